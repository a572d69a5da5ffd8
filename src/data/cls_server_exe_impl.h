#pragma once

// The inside of the data server, shared by the pieces of the data layer that
// talk to the driver (the server itself and the batch writer).

#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"
#include "data/sql_error_text.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <vector>

namespace osp {

struct ResultColumn {
    QString name;
    ColumnKind kind;
};


inline ColumnKind kindFromField(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Double;
    case QMetaType::QDate:
        return ColumnKind::Date;
    case QMetaType::QDateTime:
        return ColumnKind::DateTime;
    case QMetaType::QString:
        return ColumnKind::Text;
    default:
        return ColumnKind::Unknown;
    }
}

struct ClsServerExe::Impl {
    QString connectionName;
    QSqlDatabase db;
    SqlDialect dialect{SqlDialect::Kind::SQLite};
    QString errMsg;
    QString lastError;
    int depth = 0;
    qint64 statements = 0;
    qint64 failedReads = 0;
    QString lastFailedRead;
    int rowsAffected = 0;

    // Prepared statements by their text, reused: parsing and preparing a statement
    // again costs more than running it. The least recently used go first.
    struct PreparedStatement {
        std::shared_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };
    static constexpr int kPreparedLimit = 64;
    QHash<QString, PreparedStatement> prepared;
    quint64 useClock = 0;

    // Drops every prepared statement (before the connection closes or changes,
    // and when a table changes).
    void forgetPrepared() { prepared.clear(); }
    static bool changesSchema(const QString& sql)
    {
        const QString head = sql.trimmed().left(6).toUpper();
        return head.startsWith(QLatin1String("ALTER")) || head.startsWith(QLatin1String("DROP"))
            || head.startsWith(QLatin1String("CREATE"));
    }

    // Runs the statement; the query returned holds its result (a kept prepared
    // statement, or one made for this statement alone), none when it failed. A
    // caller that reads rows reads them all or calls finish(), so that no
    // statement stays open.
    std::shared_ptr<QSqlQuery> run(const QString& sql, const QList<QVariant>& bound)
    {
        ++statements;
        // A NUL would end the text early in SQLite and fail in PostgreSQL: refused alike.
        for (const QVariant& value : bound) {
            if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
                lastError = QStringLiteral("a text value may not contain a NUL character");
                return nullptr;
            }
        }
        // Statements without values run as they are (PostgreSQL cannot prepare DDL).
        if (bound.isEmpty()) {
            auto query = std::make_shared<QSqlQuery>(db);
            query->setForwardOnly(true);
            query->setNumericalPrecisionPolicy(QSql::HighPrecision);
            // A changed table may change what a kept statement returns (PostgreSQL refuses to run it then).
            if (changesSchema(sql))
                forgetPrepared();
            if (!query->exec(sql)) {
                lastError = describeSqlError(query->lastError());
                return nullptr;
            }
            return query;
        }
        auto it = prepared.find(sql);
        if (it == prepared.end()) {
            if (prepared.size() >= kPreparedLimit) {
                auto oldest = prepared.begin();
                for (auto p = prepared.begin(); p != prepared.end(); ++p)
                    if (p->lastUse < oldest->lastUse)
                        oldest = p;
                prepared.erase(oldest);
            }
            auto fresh = std::make_shared<QSqlQuery>(db);
            fresh->setForwardOnly(true);
            fresh->setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!fresh->prepare(sql)) {
                lastError = describeSqlError(fresh->lastError());
                return nullptr;
            }
            it = prepared.insert(sql, PreparedStatement{fresh, 0});
        } else {
            it->query->finish();
        }
        it->lastUse = ++useClock;
        std::shared_ptr<QSqlQuery> query = it->query;
        for (int i = 0; i < bound.size(); ++i)
            query->bindValue(i, bound.at(i));
        if (!query->exec()) {
            lastError = describeSqlError(query->lastError());
            return nullptr;
        }
        return query;
    }

    QList<QVariant> bindAll(const QList<Value>& params) const
    {
        QList<QVariant> out;
        out.reserve(params.size());
        for (const Value& v : params)
            out.append(dialect.toDb(v));
        return out;
    }

    std::vector<ResultColumn> describe(const QSqlRecord& record, const QString& table) const
    {
        const SchemaCatalog& catalog = SchemaCatalog::instance();
        std::vector<ResultColumn> columns;
        columns.reserve(std::size_t(record.count()));
        for (int i = 0; i < record.count(); ++i) {
            const QString name = catalog.canonicalName(record.fieldName(i));
            const TableDef* source = table.isEmpty() ? nullptr : catalog.table(table);
            const ColumnDef* def = source ? source->column(name) : nullptr;
            ColumnKind kind = def ? def->kind : catalog.unambiguousKind(name);
            if (kind == ColumnKind::Unknown)
                kind = kindFromField(record.field(i));
            columns.push_back({name, kind});
        }
        return columns;
    }

    bool exec(const QString& sql, const QList<QVariant>& bound = {})
    {
        const std::shared_ptr<QSqlQuery> query = run(sql, bound);
        if (!query)
            return false;
        query->finish();
        return true;
    }
};

} // namespace osp
