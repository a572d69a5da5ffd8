/*
 * Builds and serves a Qt tree model over the shown absence rows. setRows stores positions into a
 * record set it does not own, marks each column as summed or counted, and build() lays out a flat
 * node vector: group nodes per grouping level, day-row nodes under the deepest group, and a totals
 * node last at top level. Node indexes are the model indexes' internal ids, so sorting reorders
 * children lists and rowInParent without moving nodes. toTable walks the same tree to hand the
 * rows and totals to the exporters and printing.
 */
#include "ui/absence_summary/summary_grid_model.h"

#include "util/number_text.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace osp::ui {

bool isSummedSummaryField(const QString& fieldName)
{
    static const QStringList summed{
        QStringLiteral("Hours"),          QStringLiteral("Working_Day"),        QStringLiteral("Half_Day"),
        QStringLiteral("Waiting_Day"),    QStringLiteral("Excluded_Day"),       QStringLiteral("Cost"),
        QStringLiteral("Full_Pay_Ratio"), QStringLiteral("Reduced_Pay1_Ratio"), QStringLiteral("Reduced_Pay2_Ratio"),
        QStringLiteral("No_Pay_Ratio"),   QStringLiteral("Day_Ratio")};
    // Any field whose name starts with "Total", in any case, is summed as well as the fixed list.
    return summed.contains(fieldName, Qt::CaseInsensitive) || fieldName.startsWith(QLatin1String("Total"), Qt::CaseInsensitive);
}

SummaryGridModel::SummaryGridModel(QObject* parent) : QAbstractItemModel(parent) {}

// Resetting the whole model is needed because every node, and so every internal id, is rebuilt.
void SummaryGridModel::setRows(const SummaryRows* rows, const std::vector<int>& shown, const std::vector<int>& columns,
                               const std::vector<int>& groupFields)
{
    beginResetModel();
    rows_ = rows;
    shown_ = shown;
    columns_ = columns;
    groupFields_ = groupFields;
    summed_.clear();
    // summed_ runs parallel to columns_, one flag per grid column, and decides sum versus count
    // everywhere below.
    for (const int field : columns_)
        summed_.push_back(rows_ && isSummedSummaryField(rows_->fieldName(field)) ? 1 : 0);
    build();
    endResetModel();
}

void SummaryGridModel::clear()
{
    beginResetModel();
    rows_ = nullptr;
    shown_.clear();
    columns_.clear();
    groupFields_.clear();
    summed_.clear();
    nodes_.clear();
    top_.clear();
    shownCount_ = 0;
    endResetModel();
}

// Rebuilds nodes_ and top_ from shown_, columns_ and groupFields_; with no rows or nothing shown
// the tree stays empty, with not even a totals row.
void SummaryGridModel::build()
{
    nodes_.clear();
    top_.clear();
    shownCount_ = int(shown_.size());
    if (!rows_ || shown_.empty())
        return;
    nodes_.reserve(shown_.size() + shown_.size() / 4 + 8);
    // Groups are made in key order: the rows are sorted by their group keys
    // first (stable, so the host's order stands within a group).
    std::vector<std::vector<QString>> keys(shown_.size());
    for (std::size_t i = 0; i < shown_.size(); ++i)
        for (const int field : groupFields_)
            keys[i].push_back(summaryCellText(rows_->value(shown_[i], field), rows_->kind(field)));
    std::vector<std::size_t> order(shown_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Comparison is case-insensitive, so keys differing only in case fall into one group, whose
    // key is taken from the first row met.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        for (std::size_t level = 0; level < keys[a].size(); ++level) {
            const int c = keys[a][level].compare(keys[b][level], Qt::CaseInsensitive);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // open[level] is the node id of the group currently collecting rows at that level; it is only
    // read after being set.
    std::vector<int> open(groupFields_.size(), -1); // the group node open at each level
    const std::vector<QString>* previous = nullptr;
    for (const std::size_t i : order) {
        const std::vector<QString>& key = keys[i];
        std::size_t firstNew = 0;
        if (previous) {
            // firstNew is the first level where this key differs from the previous one; groups
            // from there down are opened anew. Example: previous (Sick, Brown), key (Sick, Jones)
            // gives firstNew 1, so only a Jones group is added under the open Sick group.
            while (firstNew < key.size() && key[firstNew].compare((*previous)[firstNew], Qt::CaseInsensitive) == 0)
                ++firstNew;
        }
        for (std::size_t level = firstNew; level < key.size(); ++level) {
            Node group;
            group.type = NodeType::Group;
            group.level = int(level);
            group.key = rows_->value(shown_[i], groupFields_[level]);
            group.parent = level == 0 ? -1 : open[level - 1];
            const int id = int(nodes_.size());
            nodes_.push_back(std::move(group));
            if (level == 0)
                top_.push_back(id);
            else
                nodes_[std::size_t(open[level - 1])].children.push_back(id);
            open[level] = id;
        }
        Node row;
        row.record = shown_[i];
        // Every key has one entry per group field, so an empty key means no grouping and the row
        // goes straight to the top level.
        row.parent = key.empty() ? -1 : open.back();
        const int id = int(nodes_.size());
        nodes_.push_back(std::move(row));
        if (key.empty())
            top_.push_back(id);
        else
            nodes_[std::size_t(open.back())].children.push_back(id);
        previous = &key;
    }
    Node totals;
    totals.type = NodeType::Totals;
    const int totalsId = int(nodes_.size());
    nodes_.push_back(std::move(totals));
    // The totals row sums every shown row, whatever the grouping.
    nodes_[std::size_t(totalsId)].sums.assign(columns_.size(), 0.0);
    for (const int record : shown_)
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const Value v = rows_->value(record, columns_[c]);
            // A summed column adds the value, with 0 for non-numbers; any other column adds 1 for
            // each non-empty, non-null value, so its figure is a count of filled cells.
            nodes_[std::size_t(totalsId)].sums[c] += summed_[c] ? v.doubleOr(0) : (v.isEmptyOrNull() ? 0 : 1);
        }
    // Group sums are filled depth first before the totals node joins top_, so only groups are
    // summarised.
    for (const int id : top_)
        summarise(id);
    top_.push_back(totalsId);
    // Top-level rows get their positions here; summarise sets those of every deeper level.
    renumber(top_);
}

// Sets a group's sums to its rows' values plus its inner groups' sums, recursing into inner groups
// first; non-group nodes are left alone.
void SummaryGridModel::summarise(int nodeIndex)
{
    Node& node = nodes_[std::size_t(nodeIndex)];
    if (node.type != NodeType::Group)
        return;
    std::vector<double> sums(columns_.size(), 0.0);
    const std::vector<int> children = node.children;
    for (const int child : children) {
        const Node& c = nodes_[std::size_t(child)];
        if (c.type == NodeType::Group) {
            summarise(child);
            const std::vector<double>& inner = nodes_[std::size_t(child)].sums;
            for (std::size_t k = 0; k < sums.size(); ++k)
                sums[k] += inner[k];
        } else {
            for (std::size_t k = 0; k < sums.size(); ++k) {
                const Value v = rows_->value(c.record, columns_[k]);
                sums[k] += summed_[k] ? v.doubleOr(0) : (v.isEmptyOrNull() ? 0 : 1);
            }
        }
    }
    nodes_[std::size_t(nodeIndex)].sums = std::move(sums);
    renumber(nodes_[std::size_t(nodeIndex)].children);
}

// rowInParent must match the node's place in its parent's children list, since index() and
// parent() depend on it.
void SummaryGridModel::renumber(const std::vector<int>& children)
{
    for (std::size_t i = 0; i < children.size(); ++i)
        nodes_[std::size_t(children[i])].rowInParent = int(i);
}

int SummaryGridModel::fieldAt(int column) const
{
    return column >= 0 && column < int(columns_.size()) ? columns_[std::size_t(column)] : -1;
}

int SummaryGridModel::columnOfField(const QString& fieldName) const
{
    if (!rows_)
        return -1;
    const int field = rows_->field(fieldName);
    const auto found = std::find(columns_.begin(), columns_.end(), field);
    // A field that exists but is not shown as a column also gives -1.
    return field < 0 || found == columns_.end() ? -1 : int(found - columns_.begin());
}

SummaryGridModel::NodeType SummaryGridModel::nodeType(const QModelIndex& index) const
{
    // The invisible root, an invalid index, reads as a group.
    return index.isValid() ? nodes_[std::size_t(index.internalId())].type : NodeType::Group;
}

int SummaryGridModel::recordRow(const QModelIndex& index) const
{
    return index.isValid() ? nodes_[std::size_t(index.internalId())].record : -1;
}

double SummaryGridModel::summary(const QModelIndex& index, int column) const
{
    if (!index.isValid() || column < 0 || column >= int(columns_.size()))
        return 0;
    const Node& node = nodes_[std::size_t(index.internalId())];
    // Day rows have no sums, so they answer 0.
    return node.sums.empty() ? 0 : node.sums[std::size_t(column)];
}

const std::vector<int>& SummaryGridModel::childrenOf(const QModelIndex& parent) const
{
    // An invalid parent means the root, whose children are top_, totals row included.
    return parent.isValid() ? nodes_[std::size_t(parent.internalId())].children : top_;
}

QModelIndex SummaryGridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount())
        return QModelIndex();
    const std::vector<int>& children = childrenOf(parent);
    if (row < 0 || row >= int(children.size()))
        return QModelIndex();
    // The internal id is the node's index in nodes_, which stays fixed across sorting.
    return createIndex(row, column, quintptr(children[std::size_t(row)]));
}

QModelIndex SummaryGridModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    const int p = nodes_[std::size_t(child.internalId())].parent;
    if (p < 0)
        return QModelIndex();
    // Parents are always reported in column 0, the only column that has children.
    return createIndex(nodes_[std::size_t(p)].rowInParent, 0, quintptr(p));
}

int SummaryGridModel::rowCount(const QModelIndex& parent) const
{
    // Following Qt's convention, only column-0 items have children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(parent).size());
}

int SummaryGridModel::columnCount(const QModelIndex&) const { return int(columns_.size()); }

// Day rows show their cell text; groups show a label in column 0 and only sums in summed columns;
// the totals row shows sums, counts or a row total.
QString SummaryGridModel::nodeText(const Node& node, int column) const
{
    const int field = columns_[std::size_t(column)];
    switch (node.type) {
    case NodeType::Row:
        return summaryCellText(rows_->value(node.record, field), rows_->kind(field));
    case NodeType::Group: {
        if (column == 0) {
            const int groupField = groupFields_[std::size_t(node.level)];
            const QString key = summaryCellText(node.key, rows_->kind(groupField));
            QString label = rows_->fieldName(groupField) + QStringLiteral(": ")
                            + (key.isEmpty() ? QStringLiteral("(blank)") : key);
            // The first column is counted unless it is a summed one: its count is the group's rows.
            if (!summed_[0] && !node.sums.empty())
                label += QStringLiteral(" (%1)").arg(qint64(std::llround(node.sums[0])));
            return label;
        }
        if (!summed_[std::size_t(column)])
            return QString();
        if (rows_->kind(field) == SummaryColumnKind::Money)
            return QString::number(node.sums[std::size_t(column)], 'f', 2);
        return plainNumber(node.sums[std::size_t(column)]);
    }
    case NodeType::Totals: {
        const double v = node.sums[std::size_t(column)];
        // Column 0 of the totals row shows shownCount_, the number of shown rows, rather than the
        // filled-cell count.
        if (column == 0 && !summed_[0])
            return QStringLiteral("Total: %1 rows").arg(shownCount_);
        if (!summed_[std::size_t(column)])
            return QStringLiteral("Count %1").arg(qint64(v));
        if (rows_->kind(field) == SummaryColumnKind::Money)
            return QString::number(v, 'f', 2);
        return plainNumber(v);
    }
    }
    return QString();
}

QVariant SummaryGridModel::data(const QModelIndex& index, int role) const
{
    // Without a record set nothing is shown, even for indexes still held.
    if (!index.isValid() || !rows_)
        return QVariant();
    const Node& node = nodes_[std::size_t(index.internalId())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return nodeText(node, column);
    case Qt::FontRole:
        if (node.type != NodeType::Row) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::BackgroundRole:
        if (node.type == NodeType::Totals)
            return QBrush(QColor(0xE8, 0xE8, 0xF0));
        if (node.type == NodeType::Group)
            return QBrush(node.level == 0 ? QColor(0xF2, 0xF2, 0xE6) : QColor(0xF8, 0xF8, 0xF2));
        return QVariant();
    case Qt::TextAlignmentRole: {
        const SummaryColumnKind kind = rows_->kind(columns_[std::size_t(column)]);
        const bool number = kind == SummaryColumnKind::Number || kind == SummaryColumnKind::Money;
        // Group labels sit in column 0 and stay left-aligned even when that column holds numbers.
        if (node.type == NodeType::Group && column == 0)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::UserRole:
        // Gives -1 for group and totals rows.
        return node.record;
    default:
        return QVariant();
    }
}

QVariant SummaryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers come from the field names; everything else falls back to the
    // base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !rows_ || section < 0
        || section >= int(columns_.size()))
        return QAbstractItemModel::headerData(section, orientation, role);
    return rows_->fieldName(columns_[std::size_t(section)]);
}

Qt::ItemFlags SummaryGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Sorts one children list and then, recursively, every group beneath it, then renumbers the list
// it was given.
void SummaryGridModel::sortChildren(std::vector<int>& children, int column, Qt::SortOrder order)
{
    const int field = columns_[std::size_t(column)];
    const SummaryColumnKind kind = rows_->kind(field);
    // The totals row stays last.
    auto end = children.end();
    // Only the top-level list ever ends with the totals node; it is kept out of the sort.
    if (!children.empty() && nodes_[std::size_t(children.back())].type == NodeType::Totals)
        --end;
    std::stable_sort(children.begin(), end, [&](int a, int b) {
        const Node& x = nodes_[std::size_t(a)];
        const Node& y = nodes_[std::size_t(b)];
        int c = 0;
        if (x.type == NodeType::Group && y.type == NodeType::Group) {
            const int groupField = groupFields_[std::size_t(x.level)];
            c = compareSummaryCells(x.key, y.key, rows_->kind(groupField));
            // Groups sorted by another column stay in ascending key order whatever the direction;
            // only a sort on the group's own field may reverse them.
            if (groupField != field)
                return c < 0; // groups keep their key order under another column's sort
        } else {
            c = compareSummaryCells(rows_->value(x.record, field), rows_->value(y.record, field), kind);
        }
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    for (const int child : children)
        if (nodes_[std::size_t(child)].type == NodeType::Group)
            sortChildren(nodes_[std::size_t(child)].children, column, order);
    renumber(children);
}

void SummaryGridModel::sort(int column, Qt::SortOrder order)
{
    if (!rows_ || column < 0 || column >= int(columns_.size()))
        return;
    Q_EMIT layoutAboutToBeChanged();
    // Persistent indexes are remapped by node id, since sorting changes only each node's
    // rowInParent, not its id.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> nodesBefore;
    for (const QModelIndex& i : before)
        nodesBefore.push_back(int(i.internalId()));
    sortChildren(top_, column, order);
    QModelIndexList after;
    for (std::size_t i = 0; i < nodesBefore.size(); ++i)
        after << createIndex(nodes_[std::size_t(nodesBefore[i])].rowInParent, before[int(i)].column(),
                             quintptr(nodesBefore[i]));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

// columns are grid column positions, not field indexes; each must be in range, since they index
// columns_ and summed_ without checks.
SummaryTable SummaryGridModel::toTable(const std::vector<int>& columns) const
{
    SummaryTable table;
    if (!rows_)
        return table;
    for (const int column : columns) {
        const int field = columns_[std::size_t(column)];
        table.headers << rows_->fieldName(field);
        table.kinds.push_back(rows_->kind(field));
    }
    // A stack seeded in reverse gives a depth-first, pre-order walk, so day rows come out in the
    // order the tree shows them and group nodes add nothing of their own.
    std::vector<int> pending(top_.rbegin(), top_.rend());
    while (!pending.empty()) {
        const int id = pending.back();
        pending.pop_back();
        const Node& node = nodes_[std::size_t(id)];
        if (node.type == NodeType::Group) {
            pending.insert(pending.end(), node.children.rbegin(), node.children.rend());
            continue;
        }
        if (node.type == NodeType::Totals) {
            for (const int column : columns) {
                const int field = columns_[std::size_t(column)];
                // Counted columns get a null total here, unlike the "Count n" text in the grid;
                // money sums become Currency values.
                if (!summed_[std::size_t(column)])
                    table.totals.push_back(Value::null());
                else if (rows_->kind(field) == SummaryColumnKind::Money)
                    table.totals.push_back(Value(Currency::fromDouble(node.sums[std::size_t(column)])));
                else
                    table.totals.push_back(Value(node.sums[std::size_t(column)]));
            }
            // When the first chosen column is counted, its blank total cell is labelled "Total".
            if (!table.totals.empty() && !summed_[std::size_t(columns.front())])
                table.totals[0] = Value(QStringLiteral("Total"));
            continue;
        }
        std::vector<Value> line;
        line.reserve(columns.size());
        for (const int column : columns)
            line.push_back(rows_->value(node.record, columns_[std::size_t(column)]));
        table.rows.push_back(std::move(line));
    }
    return table;
}

} // namespace osp::ui
