/*
 * Keeps the single list of schema components, starting with the component's own tables, and
 * answers name lookups through an index of case-folded names. registerComponent replaces a
 * component of the same name or appends a new one. Every change rebuilds the whole index, whose
 * entries point into components_, so a pointer handed out by table or column holds only until the
 * next registration.
 */
#include "data/schema_catalog.h"

#include <QHash>

namespace osp {

struct SchemaCatalog::Index {
    QHash<QString, const TableDef*> tables;            // folded table name
    QHash<QString, const ColumnDef*> firstColumn;       // folded column name
    QHash<QString, QString> spelling;                   // folded column name
    QHash<QString, ColumnKind> kinds;                   // folded column name; Unknown when tables disagree
};

// Returns the name of the first Identity column, or an empty string when the table has none.
QString TableDef::identityColumn() const
{
    for (const ColumnDef& c : columns)
        if (c.kind == ColumnKind::Identity)
            return c.name;
    return QString();
}

const ColumnDef* TableDef::column(const QString& wanted) const
{
    for (const ColumnDef& c : columns)
        if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

SchemaCatalog& SchemaCatalog::instance()
{
    static SchemaCatalog catalog;
    return catalog;
}

SchemaCatalog::SchemaCatalog()
{
    components_.push_back(componentSchema());
    rebuildIndex();
}

void SchemaCatalog::registerComponent(SchemaComponent component)
{
    for (SchemaComponent& existing : components_) {
        if (existing.name == component.name) {
            existing = std::move(component);
            rebuildIndex();
            return;
        }
    }
    components_.push_back(std::move(component));
    rebuildIndex();
}

void SchemaCatalog::rebuildIndex()
{
    auto index = std::make_shared<Index>();
    for (const SchemaComponent& component : components_) {
        for (const TableDef& table : component.tables) {
            // A later table with the same folded name replaces an earlier one here, while
            // firstColumn and spelling keep the first column met for each name.
            index->tables.insert(table.name.toCaseFolded(), &table);
            for (const ColumnDef& column : table.columns) {
                const QString folded = column.name.toCaseFolded();
                if (!index->firstColumn.contains(folded))
                    index->firstColumn.insert(folded, &column);
                if (!index->spelling.contains(folded))
                    index->spelling.insert(folded, column.name);
                // An identity counts as Integer, so an Id identity in one table and an Integer Id
                // in another still agree. A Text Id in a third table turns the kind to Unknown,
                // and any further table leaves it Unknown.
                const ColumnKind kind = column.kind == ColumnKind::Identity ? ColumnKind::Integer : column.kind;
                const auto known = index->kinds.constFind(folded);
                if (known == index->kinds.constEnd())
                    index->kinds.insert(folded, kind);
                else if (known.value() != kind)
                    index->kinds.insert(folded, ColumnKind::Unknown);
            }
        }
    }
    // The index is swapped in whole, only after it is fully built.
    index_ = index;
}

const TableDef* SchemaCatalog::table(const QString& name) const
{
    QString folded = name.toCaseFolded();
    // A "dbo." prefix in any case is dropped, so "DBO.Staff" finds the table Staff.
    if (folded.startsWith(QLatin1String("dbo.")))
        folded = folded.mid(4);
    return index_->tables.value(folded, nullptr);
}

const ColumnDef* SchemaCatalog::column(const QString& tableName, const QString& columnName) const
{
    if (!tableName.isEmpty()) {
        if (const TableDef* t = table(tableName))
            if (const ColumnDef* c = t->column(columnName))
                return c;
    }
    // This is also reached when the named table exists but lacks the column; the answer then comes
    // from any table.
    return index_->firstColumn.value(columnName.toCaseFolded(), nullptr);
}

ColumnKind SchemaCatalog::unambiguousKind(const QString& column) const
{
    return index_->kinds.value(column.toCaseFolded(), ColumnKind::Unknown);
}

QString SchemaCatalog::canonicalName(const QString& name) const
{
    return index_->spelling.value(name.toCaseFolded(), name);
}

} // namespace osp
