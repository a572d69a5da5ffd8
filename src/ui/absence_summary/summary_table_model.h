#pragma once

#include "ui/absence_summary/summary_table.h"

#include <QAbstractTableModel>

namespace osp::ui {

// The report as a flat table: one row per group, the totals line last (it stays
// last when sorted). Sorting compares by the column's kind.
class SummaryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryTableModel(QObject* parent = nullptr);

    void setTable(SummaryTable table);
    const SummaryTable& table() const { return table_; }
    // The rows in the order shown with only these columns (and the totals line).
    SummaryTable toTable(const std::vector<int>& columns) const;
    bool isTotalsRow(int row) const { return !table_.totals.empty() && row == int(order_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const std::vector<Value>& lineAt(int row) const;

    SummaryTable table_;
    std::vector<int> order_;
};

} // namespace osp::ui
