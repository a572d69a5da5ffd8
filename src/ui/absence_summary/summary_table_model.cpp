/*
 * Presents a SummaryTable to Qt views. order_ maps view rows to table rows, so sorting permutes
 * only indexes and never moves the stored lines. The totals line is shown as an extra last row in
 * bold on a tinted background. toTable writes the current order and a chosen set of columns back
 * out as a new table for the outputs.
 */
#include "ui/absence_summary/summary_table_model.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

namespace osp::ui {

SummaryTableModel::SummaryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset restores the identity order, so any earlier sort is dropped.
void SummaryTableModel::setTable(SummaryTable table)
{
    beginResetModel();
    table_ = std::move(table);
    order_.resize(table_.rows.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    endResetModel();
}

// The totals row reads the totals line, and every other row maps through order_ to a stored line.
const std::vector<Value>& SummaryTableModel::lineAt(int row) const
{
    return isTotalsRow(row) ? table_.totals : table_.rows[std::size_t(order_[std::size_t(row)])];
}

// Columns are indexes into the table. A cell missing from a shorter line becomes null, and rows
// follow the current view order.
SummaryTable SummaryTableModel::toTable(const std::vector<int>& columns) const
{
    SummaryTable out;
    for (const int c : columns) {
        out.headers << table_.headers.at(c);
        out.kinds.push_back(table_.kinds[std::size_t(c)]);
    }
    auto pick = [&columns](const std::vector<Value>& line) {
        std::vector<Value> picked;
        for (const int c : columns)
            picked.push_back(c < int(line.size()) ? line[std::size_t(c)] : Value::null());
        return picked;
    };
    for (const int r : order_)
        out.rows.push_back(pick(table_.rows[std::size_t(r)]));
    if (!table_.totals.empty())
        out.totals = pick(table_.totals);
    return out;
}

int SummaryTableModel::rowCount(const QModelIndex& parent) const
{
    // An empty table shows no rows at all, not even its totals line; otherwise the totals add one
    // row.
    if (parent.isValid() || table_.rows.empty())
        return 0;
    return int(order_.size()) + (table_.totals.empty() ? 0 : 1);
}

int SummaryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant SummaryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const std::vector<Value>& line = lineAt(index.row());
    const int c = index.column();
    const SummaryColumnKind kind = table_.kinds[std::size_t(c)];
    switch (role) {
    case Qt::DisplayRole:
        // A line shorter than the column count shows an empty cell.
        return c < int(line.size()) ? summaryCellText(line[std::size_t(c)], kind) : QString();
    case Qt::TextAlignmentRole:
        return int(((kind == SummaryColumnKind::Number || kind == SummaryColumnKind::Money) ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    case Qt::FontRole:
        if (isTotalsRow(index.row())) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return isTotalsRow(index.row()) ? QVariant(QBrush(QColor(0xE8, 0xE8, 0xF0))) : QVariant();
    default:
        return QVariant();
    }
}

QVariant SummaryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < table_.columnCount())
        return table_.headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// A column out of range is ignored. stable_sort keeps earlier order among ties, so successive
// sorts nest. The totals row is not in order_, so it stays last.
void SummaryTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= table_.columnCount())
        return;
    Q_EMIT layoutAboutToBeChanged();
    const SummaryColumnKind kind = table_.kinds[std::size_t(column)];
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = compareSummaryCells(table_.rows[std::size_t(a)][std::size_t(column)],
                                          table_.rows[std::size_t(b)][std::size_t(column)], kind);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    Q_EMIT layoutChanged();
}

} // namespace osp::ui
