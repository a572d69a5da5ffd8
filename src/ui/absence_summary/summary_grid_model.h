#pragma once

#include "ui/absence_summary/summary_rows.h"
#include "ui/absence_summary/summary_table.h"

#include <QAbstractItemModel>
#include <vector>

namespace osp::ui {

// Whether a grid column is totalled (hours, day flags, cost, pay ratios and any
// "Total..." column) rather than counted.
bool isSummedSummaryField(const QString& fieldName);

// The grid of absence days as a tree: a level of groups per grouping field
// (the type, then the surname), the day rows under the last level, and a totals
// row at the end. Group rows carry the sums of their rows; the totals row the
// sums of every shown row and, in the other columns, how many values they hold.
// The values stay in the record set; the tree holds row positions only.
class SummaryGridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class NodeType { Group, Row, Totals };

    explicit SummaryGridModel(QObject* parent = nullptr);

    // Shows the rows (positions in `rows`) with the fields as columns, grouped
    // by the group fields in turn. `rows` must outlive the model's use of it.
    void setRows(const SummaryRows* rows, const std::vector<int>& shown, const std::vector<int>& columns,
                 const std::vector<int>& groupFields);
    void clear();

    int fieldAt(int column) const;
    int columnOfField(const QString& fieldName) const;
    NodeType nodeType(const QModelIndex& index) const;
    // The record set position of a day row; -1 for group and totals rows.
    int recordRow(const QModelIndex& index) const;
    int shownRowCount() const { return shownCount_; }
    // The sum (summed columns) or count (others) of a group or of the totals row.
    double summary(const QModelIndex& index, int column) const;

    // The day rows in the order shown, the chosen columns, and the totals line.
    SummaryTable toTable(const std::vector<int>& columns) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By the column's kind, within each group; groups keep their order by key
    // (reversed when sorting descending by the group's own field).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Node {
        NodeType type = NodeType::Row;
        int parent = -1;
        int rowInParent = 0;
        int record = -1;  // Row
        int level = 0;    // Group: which group field
        Value key;        // Group
        std::vector<int> children;
        std::vector<double> sums; // Group and Totals, per column
    };
    void build();
    void summarise(int nodeIndex);
    void sortChildren(std::vector<int>& children, int column, Qt::SortOrder order);
    void renumber(const std::vector<int>& children);
    const std::vector<int>& childrenOf(const QModelIndex& parent) const;
    QString nodeText(const Node& node, int column) const;

    const SummaryRows* rows_ = nullptr;
    std::vector<int> shown_;
    std::vector<int> columns_;
    std::vector<int> groupFields_;
    std::vector<char> summed_;
    std::vector<Node> nodes_;
    std::vector<int> top_;
    int shownCount_ = 0;
};

} // namespace osp::ui
