/*
 * Runs single data statements directly on the SQLite handle under a QtSql connection, keeping
 * prepared statements keyed by their text. run() takes a free kept statement or prepares one,
 * binds the values as QtSql's driver would, steps to the first row and describes the columns, then
 * returns a Run that reads values straight into Value by column kind. A Run marks its statement
 * busy until it ends, and ending resets it and frees it when it was made for that run alone.
 * attach() must give a connection before run() can work.
 */
#include "data/sqlite_statements.h"

#include "data/sql_text.h"

#include <QDate>
#include <QSqlDriver>
#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

namespace osp {
namespace {

// When every kept statement is busy none can be dropped, so the map then grows past this count.
constexpr std::size_t kKeptLimit = 64;

QString errorText(sqlite3* connection)
{
    return QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(connection)));
}

// The SQLite result code goes into the error as text, beside the context and SQLite's own message.
QSqlError failureOf(sqlite3* connection, const QString& what, QSqlError::ErrorType type, int code)
{
    return QSqlError(what, errorText(connection), type, QString::number(code));
}

// The kind QtSql gives a column with this declared type, so a column the
// schema does not name reads as it did through QtSql.
ColumnKind kindOfDeclared(const QString& declared)
{
    // Whole names, any case: "INTEGER" is Integer but "int(11)" or "varchar(20)" fall to Text;
    // only the numeric family matches by prefix, as "numeric(10,2)".
    const QString name = declared.toLower();
    if (name == QLatin1String("integer") || name == QLatin1String("int") || name == QLatin1String("boolean")
        || name == QLatin1String("bool"))
        return ColumnKind::Integer;
    if (name == QLatin1String("double") || name == QLatin1String("float") || name == QLatin1String("real")
        || name.startsWith(QLatin1String("numeric")))
        return ColumnKind::Double;
    if (name == QLatin1String("blob"))
        return ColumnKind::Unknown;
    return ColumnKind::Text;
}

// The same for a column without a declared type (an expression): its first value decides.
ColumnKind kindOfStored(int storage)
{
    switch (storage) {
    case SQLITE_INTEGER:
        return ColumnKind::Integer;
    case SQLITE_FLOAT:
        return ColumnKind::Double;
    case SQLITE_TEXT:
        return ColumnKind::Text;
    default:
        return ColumnKind::Unknown;
    }
}

// Text goes in as UTF-8, the database's encoding: Qt's encoder is many times
// faster than SQLite's conversion from UTF-16, and the stored text is the same.
int bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Binds one value the way QtSql's SQLite driver does, so stored values do not change.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    // A null of any type binds as SQL NULL before its type is looked at.
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    // UInt goes in as 64 bits, since its range exceeds a signed 32-bit int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::QDateTime: {
        return bindText(statement, index, value.toDateTime().toString(Qt::ISODateWithMs));
    }
    case QMetaType::QTime: {
        return bindText(statement, index, value.toTime().toString(u"hh:mm:ss.zzz"));
    }
    // Anything else, QDate and QString among them, goes in as its QVariant string form.
    default: {
        return bindText(statement, index, value.toString());
    }
    }
}

} // namespace

// Owns one prepared statement and finalizes it when destroyed; its owner is either the map of kept
// statements or, through selfIfOnce, the Kept itself.
struct SqliteStatements::Run::Kept {
    explicit Kept(sqlite3_stmt* prepared) : statement(prepared) {}
    ~Kept() { sqlite3_finalize(statement); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

    sqlite3_stmt* statement;
    std::vector<Column> columns;
    bool described = false;
    // Set false when any column lacked a declared type, so run() describes again with the next
    // run's first row.
    bool declared = true;
    // Set while a Run holds the statement, so run() never gives one statement to two open runs.
    bool busy = false;
    // The owner's clock at the statement's last run; the lowest free one is dropped first.
    quint64 lastUse = 0;
    std::unique_ptr<Kept> selfIfOnce; // a statement made for one run only, freed with it

    void describe(bool onRow)
    {
        const int count = sqlite3_column_count(statement);
        columns.assign(std::size_t(count), Column{});
        declared = true;
        for (int i = 0; i < count; ++i) {
            // As QtSql names them: quotes dropped, no table prefix.
            QString name = QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(statement, i))).remove(QLatin1Char('"'));
            // "Absence.Start_Date" becomes Start_Date.
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                name = name.mid(dot + 1);
            columns[std::size_t(i)].name = name;
            const void* declaredType = sqlite3_column_decltype16(statement, i);
            if (declaredType) {
                columns[std::size_t(i)].driverKind = kindOfDeclared(QString(reinterpret_cast<const QChar*>(declaredType)));
            } else {
                // With no row to look at the kind stays Unknown until a later run sees one.
                columns[std::size_t(i)].driverKind = onRow ? kindOfStored(sqlite3_column_type(statement, i)) : ColumnKind::Unknown;
                declared = false;
            }
        }
        described = true;
    }
};

SqliteStatements::Run::Run(Run&& other) noexcept { *this = std::move(other); }

SqliteStatements::Run& SqliteStatements::Run::operator=(Run&& other) noexcept
{
    if (this != &other) {
        // Ends whatever this run held first; std::exchange leaves other without a statement, so
        // its destructor neither resets nor frees the one taken.
        finish();
        statement_ = std::exchange(other.statement_, nullptr);
        dialect_ = other.dialect_;
        row_ = other.row_;
        failure_ = other.failure_;
    }
    return *this;
}

SqliteStatements::Run::~Run() { finish(); }

const std::vector<SqliteStatements::Column>& SqliteStatements::Run::columns() const { return statement_->columns; }

void SqliteStatements::Run::step()
{
    const int result = sqlite3_step(statement_->statement);
    row_ = result == SQLITE_ROW;
    // SQLITE_DONE ends quietly; any other non-row result is kept with its code, and row_ false
    // stops next().
    if (!row_ && result != SQLITE_DONE)
        failure_ = failureOf(sqlite3_db_handle(statement_->statement), QStringLiteral("Unable to fetch row"),
                             QSqlError::ConnectionError, result);
}

int SqliteStatements::Run::changes() const
{
    // sqlite3_changes counts the connection's most recent finished INSERT, UPDATE or DELETE, so it
    // is right once stepping is done.
    return statement_ ? sqlite3_changes(sqlite3_db_handle(statement_->statement)) : 0;
}

bool SqliteStatements::Run::next()
{
    // Steps only from a row, so a finished or failed run is never stepped again.
    if (!statement_ || !row_)
        return false;
    step();
    return row_;
}

void SqliteStatements::Run::finish()
{
    if (!statement_)
        return;
    // Resetting ends the statement's run and its read lock and readies it for reuse; the next run
    // binds every marker again.
    sqlite3_reset(statement_->statement);
    statement_->busy = false;
    // A statement made for this run alone goes with it.
    std::unique_ptr<Kept> once = std::move(statement_->selfIfOnce);
    statement_ = nullptr;
    row_ = false;
}

Value SqliteStatements::Run::value(int i, ColumnKind kind) const
{
    sqlite3_stmt* statement = statement_->statement;
    // The stored type of this row's value chooses the read and kind what it becomes; any pairing
    // not handled here goes through the dialect's conversion.
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL:
        return Value::null();
    case SQLITE_INTEGER: {
        const qint64 stored = sqlite3_column_int64(statement, i);
        switch (kind) {
        case ColumnKind::Identity:
        case ColumnKind::Integer:
            // Integer and Identity cut the stored 64 bits to int, SmallInt and Flag to 16 bits.
            return Value(int(stored));
        case ColumnKind::SmallInt:
        case ColumnKind::Flag:
            return Value::integer(qint16(int(stored)));
        case ColumnKind::Currency:
            return Value(Currency::fromTicks(stored));
        default:
            return dialect_->fromDb(QVariant(qlonglong(stored)), kind);
        }
    }
    case SQLITE_FLOAT: {
        const double stored = sqlite3_column_double(statement, i);
        if (kind == ColumnKind::Double)
            return Value(stored);
        if (kind == ColumnKind::Single)
            return Value::single(float(stored));
        return dialect_->fromDb(QVariant(stored), kind);
    }
    case SQLITE_BLOB: {
        const QByteArray bytes(static_cast<const char*>(sqlite3_column_blob(statement, i)), sqlite3_column_bytes(statement, i));
        return dialect_->fromDb(QVariant(bytes), kind);
    }
    default: {
        // Text is stored as UTF-8: Qt's decoder reads it many times faster than
        // SQLite's own conversion to UTF-16 would.
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        // The byte count is asked after sqlite3_column_text, so it counts that text's UTF-8 bytes.
        QString text = QString::fromUtf8(utf8, sqlite3_column_bytes(statement, i));
        if (kind == ColumnKind::Text)
            return Value(std::move(text));
        return dialect_->fromDb(QVariant(std::move(text)), kind);
    }
    }
}

sqlite3* SqliteStatements::connectionOf(const QSqlDatabase& db)
{
    // Only the SQLite driver's handle is typed "sqlite3*"; another driver, or none, gives nullptr.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatements::SqliteStatements() = default;

SqliteStatements::~SqliteStatements() { clear(); }

void SqliteStatements::attach(sqlite3* connection)
{
    // Prepared statements belong to the connection that made them, so a different connection, or
    // nullptr, first drops them all.
    if (connection == connection_)
        return;
    clear();
    connection_ = connection;
}

// Destroying each Kept finalizes its statement.
void SqliteStatements::clear() { kept_.clear(); }

bool SqliteStatements::suits(const QString& sql)
{
    // One statement: a second after a ';' would be left unrun here. Changes of
    // tables stay with QtSql, where the kept statements are dropped.
    return isSingleDataStatement(sql);
}

SqliteStatements::Run::Kept* SqliteStatements::prepare(const QString& sql, QSqlError* error)
{
    sqlite3_stmt* statement = nullptr;
    // The length is given in bytes of UTF-16; PERSISTENT tells SQLite the statement is kept and
    // reused.
    const int result = sqlite3_prepare16_v3(connection_, sql.utf16(), int(sql.size() * sizeof(QChar)), SQLITE_PREPARE_PERSISTENT,
                                            &statement, nullptr);
    if (result != SQLITE_OK) {
        if (error)
            *error = failureOf(connection_, QStringLiteral("Unable to execute statement"), QSqlError::StatementError, result);
        sqlite3_finalize(statement);
        return nullptr;
    }
    // Text holding no statement, such as blank text or only a comment, prepares without error but
    // gives a null statement.
    if (!statement) {
        if (error)
            *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("no statement"), QSqlError::StatementError);
        return nullptr;
    }
    return new Run::Kept(statement);
}

SqliteStatements::Run SqliteStatements::run(const QString& sql, const QList<QVariant>& bound, const SqlDialect& dialect, QSqlError* error)
{
    if (!connection_) {
        if (error)
            *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("not connected"), QSqlError::ConnectionError);
        return {};
    }
    Run::Kept* kept = nullptr;
    if (auto found = kept_.find(sql); found != kept_.end() && !found->second->busy) {
        kept = found->second.get();
    } else {
        std::unique_ptr<Run::Kept> made(prepare(sql, error));
        if (!made)
            return {};
        kept = made.get();
        // found is still valid here, as nothing was added to the map since the lookup.
        if (found != kept_.end()) {
            // The kept one is in use by a run still open: this one serves only this run.
            Run::Kept* once = made.release();
            // This Kept owns itself and never enters the map; finish() frees it.
            once->selfIfOnce.reset(once);
        } else {
            // With 64 kept at lastUse 5 to 68 and none busy, the one at 5 is erased before the new
            // one goes in.
            if (kept_.size() >= kKeptLimit) {
                auto oldest = kept_.end();
                for (auto p = kept_.begin(); p != kept_.end(); ++p)
                    if (!p->second->busy && (oldest == kept_.end() || p->second->lastUse < oldest->second->lastUse))
                        oldest = p;
                if (oldest != kept_.end())
                    kept_.erase(oldest);
            }
            kept_.emplace(sql, std::move(made));
        }
    }
    // Set before the Run exists, so each early return below destroys the Run, whose finish()
    // resets the statement and clears busy again.
    kept->lastUse = ++clock_;
    kept->busy = true;
    Run run(kept, &dialect);
    const int parameters = sqlite3_bind_parameter_count(kept->statement);
    // SQLite numbers markers from 1; the loop binds up to the shorter count and the check after
    // refuses either more or fewer values: 3 markers and 2 values bind two, then fail.
    for (int i = 0; i < parameters; ++i) {
        if (i >= bound.size())
            break;
        const int result = bindValue(kept->statement, i + 1, bound.at(i));
        if (result != SQLITE_OK) {
            if (error)
                *error = failureOf(connection_, QStringLiteral("Unable to bind parameters"), QSqlError::StatementError, result);
            return {};
        }
    }
    if (bound.size() != parameters) {
        if (error)
            *error = QSqlError(QStringLiteral("Unable to bind parameters"), QStringLiteral("Parameter count mismatch"),
                               QSqlError::StatementError);
        return {};
    }
    // The first step runs the statement, so an INSERT, UPDATE or DELETE does its work here.
    run.step();
    if (run.failed()) {
        if (error)
            *error = run.failure();
        return {};
    }
    // Described on the first run, and again whenever kinds came from values rather than declared
    // types.
    if (!kept->described || !kept->declared)
        kept->describe(run.hasRow());
    return run;
}

} // namespace osp
