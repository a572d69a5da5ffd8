#pragma once

#include "data/column_kind.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace osp {

struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0;          // texts: 0 = unbounded
    bool notNull = false;
    QString defaultSql;      // raw default expression ("0"), dialect-neutral
    bool defaultNow = false; // filled with the current date and time by the database
    // Kept by the database from other columns; never written by the component.
    QString generatedSqlite;
    QString generatedPostgres;
    int sinceVersion = 1;    // schema version that adds the column
    bool isGenerated() const { return !generatedSqlite.isEmpty(); }
    bool isReadOnly() const { return kind == ColumnKind::Identity || isGenerated() || defaultNow; }
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    int sinceVersion = 1;
    QString where; // a partial index's condition; empty for a whole-table index
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    int sinceVersion = 1;
    QString identityColumn() const;
    const ColumnDef* column(const QString& name) const;
};

struct SchemaComponent {
    QString name;            // "component", "host", ...
    int version = 1;         // the latest version
    std::vector<TableDef> tables;
};

// Every table the database holds, by component. The component's own tables are
// always registered; a host adds its own before the schema is ensured.
class SchemaCatalog {
public:
    static SchemaCatalog& instance();
    void registerComponent(SchemaComponent component);
    const std::vector<SchemaComponent>& components() const { return components_; }

    const TableDef* table(const QString& name) const;
    // The column of a table, or (table "") the first table that has a column of that name.
    const ColumnDef* column(const QString& table, const QString& column) const;
    // The kind every table gives a column of that name; Unknown when tables
    // disagree (a joined result's column is then typed by what the driver says).
    ColumnKind unambiguousKind(const QString& column) const;
    // The schema's spelling of a column name met in any case; the name itself when unknown.
    QString canonicalName(const QString& name) const;

private:
    SchemaCatalog();
    void rebuildIndex();
    std::vector<SchemaComponent> components_;
    struct Index;
    std::shared_ptr<Index> index_;
};

// The component's own tables.
SchemaComponent componentSchema();

} // namespace osp
