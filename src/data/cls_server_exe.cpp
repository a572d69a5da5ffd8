#include "data/cls_server_exe.h"

#include "data/migrations.h"
#include "data/schema_catalog.h"
#include "data/sql_text.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace osp {
namespace {

QAtomicInt connectionCounter;

ColumnKind kindFromField(const QSqlField& field)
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

std::unique_ptr<ClsServerExe>& moduleServer()
{
    static std::unique_ptr<ClsServerExe> server;
    return server;
}

struct ResultColumn {
    QString name;
    ColumnKind kind;
};

} // namespace

struct ClsServerExe::Impl {
    QString connectionName;
    QSqlDatabase db;
    SqlDialect dialect{SqlDialect::Kind::SQLite};
    QString errMsg;
    QString lastError;
    int depth = 0;
    qint64 statements = 0;
    int rowsAffected = 0;

    bool run(QSqlQuery& query, const QString& sql, const QList<QVariant>& bound)
    {
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        ++statements;
        // Statements without values run as they are (PostgreSQL cannot prepare DDL).
        if (bound.isEmpty()) {
            if (!query.exec(sql)) {
                lastError = query.lastError().text();
                return false;
            }
            return true;
        }
        if (!query.prepare(sql)) {
            lastError = query.lastError().text();
            return false;
        }
        for (int i = 0; i < bound.size(); ++i)
            query.bindValue(i, bound.at(i));
        if (!query.exec()) {
            lastError = query.lastError().text();
            return false;
        }
        return true;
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
            const ColumnDef* def = catalog.column(table, name);
            columns.push_back({name, def ? def->kind : kindFromField(record.field(i))});
        }
        return columns;
    }

    bool exec(const QString& sql, const QList<QVariant>& bound = {})
    {
        QSqlQuery query(db);
        return run(query, sql, bound);
    }
};

ClsServerExe::ClsServerExe() : d(std::make_unique<Impl>()) {}

ClsServerExe::~ClsServerExe()
{
    if (!d->connectionName.isEmpty()) {
        d->db.close();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->connectionName);
    }
}

QString ClsServerExe::LoginDB(const QString& DSName, const QString& DBName, const QString& UName, const QString& Pwd)
{
    const bool embedded = DSName.trimmed().isEmpty() || DSName.trimmed().compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0;
    const QString name = QStringLiteral("osp_connection_%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    bool opened = false;
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(embedded ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        if (!db.isValid()) {
            failure = QStringLiteral("database driver not available");
        } else if (embedded) {
            if (DBName.trimmed().isEmpty()) {
                failure = QStringLiteral("no database file given");
            } else {
                db.setDatabaseName(DBName);
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
                opened = db.open();
            }
        } else {
            QString host = DSName.trimmed();
            int port = -1;
            const int colon = host.lastIndexOf(QLatin1Char(':'));
            if (colon > 0) {
                bool ok = false;
                port = host.mid(colon + 1).toInt(&ok);
                if (!ok || port <= 0 || port > 65535)
                    failure = QStringLiteral("bad port in data source");
                host = host.left(colon);
            }
            if (failure.isEmpty()) {
                db.setHostName(host);
                if (port > 0)
                    db.setPort(port);
                db.setDatabaseName(DBName);
                db.setUserName(UName);
                db.setPassword(Pwd);
                db.setConnectOptions(QStringLiteral("connect_timeout=10"));
                opened = db.open();
            }
        }
        if (!opened && failure.isEmpty())
            failure = db.lastError().text();
        if (opened && embedded) {
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            pragma.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        }
        if (!opened)
            db.close();
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        d->lastError = failure;
        return QStringLiteral("Failure");
    }
    // The new connection works: only now let the old one go.
    if (!d->connectionName.isEmpty()) {
        d->db.close();
        d->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->connectionName);
    }
    d->connectionName = name;
    d->db = QSqlDatabase::database(name, false);
    d->dialect = SqlDialect(embedded ? SqlDialect::Kind::SQLite : SqlDialect::Kind::PostgreSQL);
    d->depth = 0;
    d->statements = 0;
    d->lastError.clear();
    return QStringLiteral("Success");
}

bool ClsServerExe::isOpen() const { return !d->connectionName.isEmpty() && d->db.isOpen(); }

bool ClsServerExe::EnsureSchema()
{
    if (!isOpen())
        return false;
    return runMigrations(*this);
}

RecordsetPtr ClsServerExe::FetchSQL(const QString& sql, const QList<Value>& params)
{
    d->errMsg.clear();
    if (!isOpen()) {
        d->errMsg = QStringLiteral("Failure");
        d->lastError = QStringLiteral("not logged on");
        return nullptr;
    }
    QSqlQuery query(d->db);
    if (!d->run(query, sql, d->bindAll(params))) {
        d->errMsg = QStringLiteral("Failure");
        return nullptr;
    }
    const SingleTableSource source = singleTableSource(sql);
    const TableDef* table = source.table.isEmpty() ? nullptr : SchemaCatalog::instance().table(source.table);
    const QSqlRecord record = query.record();
    const std::vector<ResultColumn> columns = d->describe(record, table ? table->name : QString());

    auto rs = std::make_shared<Recordset>();
    for (const ResultColumn& column : columns) {
        const ColumnDef* def = table ? table->column(column.name) : nullptr;
        const bool readOnly = !table || !def || def->isReadOnly();
        ValueType type = valueTypeFor(column.kind);
        if (type == ValueType::Empty)
            type = ValueType::String;
        rs->appendField(column.name, type, readOnly);
    }
    const int count = int(columns.size());
    while (query.next()) {
        std::vector<Value> values;
        values.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            values.push_back(d->dialect.fromDb(query.value(i), columns[std::size_t(i)].kind));
        rs->appendFetchedRow(std::move(values));
    }
    if (table && !table->identityColumn().isEmpty() && rs->hasField(table->identityColumn())) {
        rs->setSource(table->name, table->identityColumn());
        const QString tableName = table->name;
        const QString keyName = table->identityColumn();
        rs->setResyncer([this, tableName, keyName](Recordset& target) {
            const int keyIndex = target.fieldIndex(keyName);
            for (int row = 0; row < target.visibleRowCount(); ++row) {
                const Value key = target.valueAt(row, keyIndex);
                if (key.isEmptyOrNull())
                    continue;
                RecordsetPtr fresh = FetchSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tableName, keyName), {key});
                if (!fresh || fresh->EOF_())
                    continue;
                std::vector<Value> values;
                for (int f = 0; f < target.FieldCount(); ++f)
                    values.push_back(fresh->value(target.field(f).name));
                target.refreshRow(target.bookmarkAt(row), std::move(values));
            }
            return true;
        });
    }
    rs->MoveFirst();
    d->errMsg = rs->RecordCount() == 0 ? QStringLiteral("Failure") : QStringLiteral("Success");
    return rs;
}

QString ClsServerExe::ExecuteSQL(const QString& sql, const QList<Value>& params)
{
    if (!isOpen()) {
        d->lastError = QStringLiteral("not logged on");
        return QStringLiteral("Failure");
    }
    QSqlQuery query(d->db);
    if (!d->run(query, sql, d->bindAll(params))) {
        d->rowsAffected = 0;
        return QStringLiteral("Failure");
    }
    d->rowsAffected = query.numRowsAffected();
    return QStringLiteral("Success");
}

int ClsServerExe::rowsAffected() const { return d->rowsAffected; }

RecordsetPtr ClsServerExe::BatchUpdate2(const RecordsetPtr& rs)
{
    if (!rs || !isOpen())
        return nullptr;
    const std::vector<Recordset::PendingRow> pending = rs->pendingRows();
    if (pending.empty())
        return rs;
    const TableDef* table = SchemaCatalog::instance().table(rs->sourceTable());
    const QString keyName = rs->keyField();
    if (!table || keyName.isEmpty() || rs->isReadOnly()) {
        d->lastError = QStringLiteral("record set is not updatable");
        return nullptr;
    }
    const int keyIndex = rs->fieldIndex(keyName);

    // Which record-set fields are written, and their column definitions.
    std::vector<const ColumnDef*> columnOf(std::size_t(rs->FieldCount()), nullptr);
    for (int f = 0; f < rs->FieldCount(); ++f) {
        const ColumnDef* def = table->column(rs->field(f).name);
        if (def && !def->isReadOnly())
            columnOf[std::size_t(f)] = def;
    }

    struct ReadBack {
        Recordset::Bookmark bookmark;
        std::vector<std::pair<int, Value>> values;
    };
    std::vector<ReadBack> readBacks;

    auto readReturned = [&](QSqlQuery& query, Recordset::Bookmark bookmark) {
        ReadBack back{bookmark, {}};
        const QSqlRecord record = query.record();
        const std::vector<ResultColumn> columns = d->describe(record, table->name);
        for (int i = 0; i < record.count(); ++i) {
            const int field = rs->fieldIndex(columns[std::size_t(i)].name);
            if (field >= 0 && rs->field(field).readOnly)
                back.values.emplace_back(field, d->dialect.fromDb(query.value(i), columns[std::size_t(i)].kind));
        }
        readBacks.push_back(std::move(back));
    };

    if (!BeginTrans())
        return nullptr;
    bool ok = true;
    for (const Recordset::PendingRow& row : pending) {
        QSqlQuery query(d->db);
        if (row.status == RowStatus::New) {
            QStringList names;
            QList<QVariant> bound;
            for (int f = 0; f < rs->FieldCount(); ++f) {
                const ColumnDef* def = columnOf[std::size_t(f)];
                const Value& v = row.values[std::size_t(f)];
                if (!def || (v.isEmptyOrNull() && (!def->defaultSql.isEmpty() || def->defaultNow)))
                    continue;
                names << def->name;
                bound << d->dialect.toDb(v, def->kind);
            }
            QString sql;
            if (names.isEmpty()) {
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(table->name);
            } else {
                QStringList marks;
                for (int i = 0; i < names.size(); ++i)
                    marks << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                          .arg(table->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
            ok = d->run(query, sql, bound) && query.next();
            if (ok)
                readReturned(query, row.bookmark);
        } else if (row.status == RowStatus::Modified) {
            QStringList sets;
            QStringList checks;
            QList<QVariant> bound;
            QList<QVariant> checkValues;
            for (int f = 0; f < rs->FieldCount(); ++f) {
                const ColumnDef* def = columnOf[std::size_t(f)];
                if (!def || row.values[std::size_t(f)] == row.original[std::size_t(f)])
                    continue;
                sets << def->name + QStringLiteral(" = ?");
                bound << d->dialect.toDb(row.values[std::size_t(f)], def->kind);
                // Optimistic check: the column still holds what was read. A Single is
                // held with float precision here, so it is compared within that precision.
                const Value& original = row.original[std::size_t(f)];
                if (def->kind == ColumnKind::Single && !original.isEmptyOrNull()) {
                    checks << QStringLiteral("ABS(%1 - ?) <= 0.000001 * (1 + ABS(%1))").arg(def->name);
                    checkValues << QVariant(original.toDouble());
                } else {
                    checks << d->dialect.nullSafeEquals(def->name);
                    checkValues << d->dialect.toDb(original, def->kind);
                }
            }
            if (sets.isEmpty())
                continue;
            bound << d->dialect.toDb(row.original[std::size_t(keyIndex)], ColumnKind::Integer);
            bound << checkValues;
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 RETURNING *")
                                    .arg(table->name, sets.join(QStringLiteral(", ")), keyName,
                                         checks.join(QStringLiteral(" AND ")));
            ok = d->run(query, sql, bound);
            if (ok && !query.next()) {
                ok = false;
                d->lastError = QStringLiteral("row %1 of %2 was changed by someone else")
                                   .arg(row.original[std::size_t(keyIndex)].toString(), table->name);
            }
            if (ok)
                readReturned(query, row.bookmark);
        } else if (row.status == RowStatus::Deleted) {
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table->name, keyName);
            ok = d->run(query, sql, {d->dialect.toDb(row.original[std::size_t(keyIndex)], ColumnKind::Integer)});
            if (ok && query.numRowsAffected() != 1) {
                ok = false;
                d->lastError = QStringLiteral("row %1 of %2 was removed by someone else")
                                   .arg(row.original[std::size_t(keyIndex)].toString(), table->name);
            }
        }
        if (!ok)
            break;
    }
    if (!ok || !CommitTrans()) {
        const QString reason = d->lastError;
        RollbackTrans();
        d->lastError = reason;
        return nullptr;
    }
    for (const ReadBack& back : readBacks)
        for (const auto& [field, value] : back.values)
            rs->setValueByBookmark(back.bookmark, field, value);
    rs->acceptChanges();
    return rs;
}

QString ClsServerExe::RetErrMsg() const { return d->errMsg; }
QString ClsServerExe::lastError() const { return d->lastError; }

bool ClsServerExe::BeginTrans()
{
    if (!isOpen())
        return false;
    bool ok;
    if (d->depth == 0) {
        ++d->statements;
        ok = d->db.transaction();
        if (!ok)
            d->lastError = d->db.lastError().text();
    } else {
        ok = d->exec(QStringLiteral("SAVEPOINT osp_sp_%1").arg(d->depth));
    }
    if (ok)
        ++d->depth;
    return ok;
}

bool ClsServerExe::CommitTrans()
{
    if (d->depth <= 0)
        return false;
    bool ok;
    if (d->depth == 1) {
        ++d->statements;
        ok = d->db.commit();
        if (!ok)
            d->lastError = d->db.lastError().text();
    } else {
        ok = d->exec(QStringLiteral("RELEASE SAVEPOINT osp_sp_%1").arg(d->depth - 1));
    }
    if (ok)
        --d->depth;
    return ok;
}

bool ClsServerExe::RollbackTrans()
{
    if (d->depth <= 0)
        return false;
    bool ok;
    if (d->depth == 1) {
        ++d->statements;
        ok = d->db.rollback();
    } else {
        const int level = d->depth - 1;
        ok = d->exec(QStringLiteral("ROLLBACK TO SAVEPOINT osp_sp_%1").arg(level))
            && d->exec(QStringLiteral("RELEASE SAVEPOINT osp_sp_%1").arg(level));
    }
    --d->depth;
    return ok;
}

int ClsServerExe::transactionDepth() const { return d->depth; }
const SqlDialect& ClsServerExe::dialect() const { return d->dialect; }
QSqlDatabase ClsServerExe::database() const { return d->db; }
qint64 ClsServerExe::statementCount() const { return d->statements; }

ClsServerExe* DataServer() { return moduleServer().get(); }

void setDataServer(std::unique_ptr<ClsServerExe> server) { moduleServer() = std::move(server); }

std::unique_ptr<ClsServerExe> CreateDataServer() { return std::make_unique<ClsServerExe>(); }

} // namespace osp
