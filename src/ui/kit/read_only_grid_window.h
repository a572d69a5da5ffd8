#pragma once

#include "data/recordset.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace osp::ui {

class RecordsetTableModel;

// A record set shown read-only under a caption, with Print and Close: what a
// host shows when the component raises ShowGridView.
class ReadOnlyGridWindow : public QWidget {
public:
    ReadOnlyGridWindow(RecordsetPtr recordset, const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    QTableView* table() const { return table_; }
    RecordsetTableModel* model() const { return model_; }

private:
    QLabel* heading_;
    QTableView* table_;
    RecordsetTableModel* model_;
};

} // namespace osp::ui
