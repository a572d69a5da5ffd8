#pragma once

#include "data/column_kind.h"
#include "data/recordset.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace osp::ui {

// A table over a record set's visible rows (in its sort and filter), one column
// per field or per chosen field. Values show by the column's kind in the
// schema: dates "05 Mar 2024" (with the time when they carry one), money with
// two decimals and thousands separators, flags as check boxes, Null as blank.
// Read-only refuses every edit; Editable writes each accepted edit into the
// record set's row (moving its current record there, as a bound grid does) and
// leaves the batch to the caller.
class RecordsetTableModel : public QAbstractTableModel {
public:
    enum class Mode { ReadOnly, Editable };

    explicit RecordsetTableModel(RecordsetPtr recordset, Mode mode = Mode::ReadOnly, QObject* parent = nullptr);

    // Shows only these fields, in this order (unknown names are left out); empty = all.
    void setColumns(const QStringList& fieldNames);
    // Replaces the record set (or re-reads the same after it changed underneath).
    void setRecordset(RecordsetPtr recordset);
    void refresh();
    RecordsetPtr recordset() const { return recordset_; }
    Mode mode() const { return mode_; }
    // The field index behind a column; -1 when out of range.
    int fieldAt(int column) const;
    ColumnKind kindAt(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void rebuildColumns();
    ColumnKind kindOfField(int field) const;

    RecordsetPtr recordset_;
    Mode mode_;
    QStringList chosen_;
    std::vector<int> fields_;
    std::vector<ColumnKind> kinds_;
};

// How a value of the kind reads in a grid ("" for Null and flags).
QString displayText(const Value& value, ColumnKind kind);
// Money with two decimals and thousands separators: "-1,234.50".
QString moneyText(Currency amount);

} // namespace osp::ui
