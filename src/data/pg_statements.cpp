/*
 * Runs SQL on PostgreSQL through libpq, using the connection QtSql opened, and turns the answers
 * into the engine's values. A text seen for the first time runs unnamed. A read with values that
 * comes again is prepared under a generated name and kept, up to kKeptLimit entries, with the
 * least recently used one dropped. Result owns one pg_result and converts each cell, straight for
 * common type and kind pairs and otherwise through the dialect. runPipeline sends several
 * statements in libpq's pipeline mode: runTogether discards partial results, while
 * runEachBehindSavepoint wraps each read in its own savepoint. attach must come first; until then
 * every run reports "not connected".
 */
#include "data/pg_statements.h"

#include "data/sql_text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QTime>

#include <libpq-fe.h>


namespace osp {
namespace {

// When this many statements are kept, prepare drops the one with the smallest lastUse, both
// locally and on the server, before adding the new one.
constexpr std::size_t kKeptLimit = 64;

// Type numbers of the server's built-in types.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

QSqlError failureOf(pg_conn* connection, const pg_result* result, const QString& what, QSqlError::ErrorType type)
{
    // Prefers the result's own message and SQLSTATE. When there is no result, or its message is
    // empty, the connection's last message is used and the state is left empty.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result ? PQresultErrorMessage(result) : nullptr;
    if (!message || !*message)
        message = PQerrorMessage(connection);
    return QSqlError(what, QString::fromUtf8(message), type, state ? QString::fromLatin1(state) : QString());
}

// The kind QtSql gives a column of this type, so a column the schema does not
// name reads as it did through QtSql.
ColumnKind kindOfType(unsigned type)
{
    // Bool reads as an integer. Time and bytea are Unknown, leaving the choice to the dialect. Any
    // type not listed here, such as text or varchar, reads as Text.
    switch (type) {
    case kBool:
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return ColumnKind::Integer;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return ColumnKind::Double;
    case kDate:
        return ColumnKind::Date;
    case kTimestamp:
    case kTimestampTz:
        return ColumnKind::DateTime;
    case kTime:
    case kBytea:
        return ColumnKind::Unknown;
    default:
        return ColumnKind::Text;
    }
}

// A date as the server writes it (YYYY-MM-DD), read without making a text of
// it; an invalid date for any other form (a year past 9999, BC), which the
// general reading then takes.
QDate isoDate(const char* text, int length)
{
    // Only the exact ten-character shape with dashes at positions 4 and 7 passes. A five-digit
    // year makes the text eleven characters long and is rejected here.
    if (length != 10 || text[4] != '-' || text[7] != '-')
        return QDate();
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return QDate();
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    }
    // A month or day out of range (for example month 13) gives an invalid QDate, which makes
    // value() fall back to the dialect.
    return QDate(parts[0], parts[1], parts[2]);
}

// A value in the form QtSql's driver hands it over, for the kinds read through the dialect.
QVariant driverForm(unsigned type, const char* text, int length)
{
    // fromRawData copies nothing, so raw is only good while the pg_result behind text lives, which
    // covers this call.
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (type) {
    case kBool:
        // The server writes booleans as 't' or 'f' in text results.
        return QVariant(text[0] == 't');
    case kInt2:
    case kInt4:
        return QVariant(raw.toInt());
    case kInt8:
    case kOid:
        // A negative value goes through toLongLong. Any other value goes through toULongLong, so
        // the variant then holds an unsigned 64-bit number.
        if (text[0] == '-')
            return QVariant(raw.toLongLong());
        return QVariant(raw.toULongLong());
    case kFloat4:
    case kFloat8:
        return QVariant(raw.toDouble());
    case kNumeric:
        // Numeric stays text here, so no digits are lost before the dialect reads it.
        return QVariant(QString::fromLatin1(raw));
    case kDate:
        return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case kTimestamp:
    case kTimestampTz:
        return QVariant(QDateTime::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case kTime:
        return QVariant(QTime::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case kBytea: {
        size_t size = 0;
        // Bytea arrives escaped in text results. PQunescapeBytea allocates the decoded bytes,
        // which are copied into out before PQfreemem releases them.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        const QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(raw));
    }
}

bool isRead(const QString& sql)
{
    // Only a statement whose trimmed text begins with SELECT counts, so a WITH query is never
    // remembered in seen_ and never prepared.
    return sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

} // namespace

// One statement's server name or unnamed text, its parameter count, and the column description
// filled by the first successful result. lastUse is a stamp from clock_ used for eviction.
struct PgStatements::Kept {
    QByteArray name; // none for a text run once, unnamed
    QByteArray text; // the text as sent, for a text run once
    int parameters = 0;
    bool described = false;
    std::vector<Column> columns;
    std::vector<unsigned> types;
    quint64 lastUse = 0;
};

// Delegates to move assignment; result_ starts null here, so nothing is cleared first.
PgStatements::Result::Result(Result&& other) noexcept { *this = std::move(other); }

PgStatements::Result& PgStatements::Result::operator=(Result&& other) noexcept
{
    if (this != &other) {
        if (result_)
            PQclear(result_);
        // exchange leaves other's pointer null, so its destructor does not clear the same result a
        // second time.
        result_ = std::exchange(other.result_, nullptr);
        columns_ = std::move(other.columns_);
        types_ = std::move(other.types_);
        dialect_ = other.dialect_;
        rows_ = other.rows_;
        affected_ = other.affected_;
    }
    return *this;
}

PgStatements::Result::~Result()
{
    if (result_)
        PQclear(result_);
}

// A null cell is Value::null whatever the kind. Example: an int4 column asked for as SmallInt with
// text "300" becomes the 16-bit integer 300. A numeric that Currency cannot parse, or a date
// isoDate rejects, falls through to the dialect.
Value PgStatements::Result::value(int r, int i, ColumnKind kind) const
{
    if (PQgetisnull(result_, r, i))
        return Value::null();
    const char* text = PQgetvalue(result_, r, i);
    const int length = PQgetlength(result_, r, i);
    const unsigned type = types_[std::size_t(i)];
    // The common pairs straight into the engine's types; the rest as the dialect reads QtSql's form.
    switch (type) {
    case kInt2:
    case kInt4:
        if (kind == ColumnKind::Integer || kind == ColumnKind::Identity)
            return Value(QByteArray::fromRawData(text, length).toInt());
        if (kind == ColumnKind::SmallInt || kind == ColumnKind::Flag)
            return Value::integer(qint16(QByteArray::fromRawData(text, length).toInt()));
        break;
    case kFloat4:
    case kFloat8:
        if (kind == ColumnKind::Double)
            return Value(QByteArray::fromRawData(text, length).toDouble());
        if (kind == ColumnKind::Single)
            return Value::single(float(QByteArray::fromRawData(text, length).toDouble()));
        break;
    case kNumeric:
        if (kind == ColumnKind::Currency) {
            Currency money;
            if (Currency::parse(QLatin1String(text, length), &money))
                return Value(money);
        }
        break;
    case kDate:
        if (kind == ColumnKind::Date || kind == ColumnKind::DateTime) {
            const QDate date = isoDate(text, length);
            if (date.isValid())
                return Value(OADate::fromQDate(date));
        }
        break;
    default:
        // This default branch also catches int8, bool and timestamps, so any non-bytea type asked
        // for as Text comes back as its server text unchanged.
        if (kind == ColumnKind::Text && type != kBytea)
            return Value(QString::fromUtf8(text, length));
        break;
    }
    // Every other pair is rebuilt in the form QtSql's driver would give, and the dialect converts
    // it as it does for QtSql reads.
    return dialect_->fromDb(driverForm(type, text, length), kind);
}

pg_conn* PgStatements::connectionOf(const QSqlDatabase& db)
{
    // QtSql's PostgreSQL driver hands out its connection inside a QVariant; it is accepted under
    // either type name, and any other handle gives nullptr.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so constData points at a pg_conn* that is read
    // through.
    return *static_cast<pg_conn* const*>(handle.constData());
}

PgStatements::PgStatements() = default;

// Only local entries go; no DEALLOCATE is sent. Named statements stay on the server until the
// connection ends or clear() is called.
PgStatements::~PgStatements() { kept_.clear(); }

void PgStatements::attach(pg_conn* connection)
{
    // Attaching the same connection keeps every kept statement and seen text.
    if (connection == connection_)
        return;
    // The old connection's statements go with it.
    kept_.clear();
    // No DEALLOCATE goes to the old connection. names_ keeps counting, so a new connection never
    // receives a name used before.
    seen_.clear();
    connection_ = connection;
}

void PgStatements::clear()
{
    // The server keeps a prepared statement until it is dropped or the connection ends.
    if (connection_ && PQstatus(connection_) == CONNECTION_OK && PQtransactionStatus(connection_) != PQTRANS_INERROR) {
        for (const auto& [sql, kept] : kept_)
            PQclear(PQexec(connection_, QByteArray("DEALLOCATE " + kept->name).constData()));
    }
    kept_.clear();
}

bool PgStatements::suits(const QString& sql, const QList<QVariant>& bound)
{
    if (!isSingleDataStatement(sql))
        return false;
    for (const QVariant& value : bound) {
        // Nulls always suit, because they are sent as a null pointer whatever their type.
        if (value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::QDate:
        case QMetaType::QString:
            break;
        default:
            // Times of day and bytes keep QtSql's own way of writing them.
            return false;
        }
    }
    return true;
}

QString PgStatements::numberedPlaceholders(const QString& sql, int* count)
{
    QString out;
    out.reserve(sql.size() + 16);
    // Holds the quote character while inside '...', "..." or `...`, so a ? there stays literal.
    // Example: "a = ? AND b = '?'" becomes "a = $1 AND b = '?'" with count 1. A doubled '' closes
    // and reopens the quote, so the state stays balanced.
    QChar quote;
    int n = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`'))
                quote = ch;
            out += ch;
        }
    }
    if (count)
        *count = n;
    return out;
}

QByteArray PgStatements::parameterText(const QVariant& value, bool* isNull)
{
    *isNull = value.isNull();
    if (*isNull)
        return QByteArray();
    switch (value.typeId()) {
    case QMetaType::Bool:
        // These are spellings PostgreSQL parses for a boolean parameter.
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Infinity is spelled out in a form the server reads as a float.
        if (qIsInf(number))
            return number < 0 ? QByteArrayLiteral("-Infinity") : QByteArrayLiteral("Infinity");
        // Shortest round-trip formatting, so the server reads back exactly the same double.
        return QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        *isNull = !date.isValid();
        return date.toString(Qt::ISODate).toLatin1();
    }
    default:
        return value.toString().toUtf8();
    }
}

PgStatements::Kept* PgStatements::prepare(const QString& sql, QSqlError* error)
{
    auto kept = std::make_unique<Kept>();
    // names_ only grows, so each prepared name is unique for the lifetime of this object.
    kept->name = "osp_read_" + QByteArray::number(++names_);
    const QByteArray text = numberedPlaceholders(sql, &kept->parameters).toUtf8();
    // Passing no parameter types lets the server infer each $n from the statement.
    pg_result* prepared = PQprepare(connection_, kept->name.constData(), text.constData(), kept->parameters, nullptr);
    const bool ok = prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK;
    if (!ok && error)
        *error = failureOf(connection_, prepared, QStringLiteral("Unable to prepare statement"), QSqlError::StatementError);
    PQclear(prepared);
    // A failed prepare stores nothing, so the next run of the same text tries to prepare it again.
    if (!ok)
        return nullptr;
    // Linear scan for the smallest lastUse. In a failed transaction the DEALLOCATE is skipped and
    // only the local entry goes.
    if (kept_.size() >= kKeptLimit) {
        auto oldest = kept_.begin();
        for (auto p = kept_.begin(); p != kept_.end(); ++p)
            if (p->second->lastUse < oldest->second->lastUse)
                oldest = p;
        if (PQtransactionStatus(connection_) != PQTRANS_INERROR)
            PQclear(PQexec(connection_, QByteArray("DEALLOCATE " + oldest->second->name).constData()));
        kept_.erase(oldest);
    }
    // The entry is keyed by the caller's text with ?, not by the numbered text. The returned
    // pointer stays valid until this entry is erased.
    return kept_.emplace(sql, std::move(kept)).first->second.get();
}

// Three outcomes. A kept entry is reused. A text in seen_ is prepared now. Anything else fills
// `once` and runs unnamed. In every case the count is checked: a text with two ? but one bound
// value fails with nullptr before anything is sent.
PgStatements::Kept* PgStatements::statementFor(const QString& sql, int boundCount, Kept& once, QSqlError* error)
{
    Kept* kept = nullptr;
    if (auto found = kept_.find(sql); found != kept_.end()) {
        kept = found->second.get();
    } else if (seen_.contains(sql)) {
        if (!(kept = prepare(sql, error)))
            return nullptr;
    } else {
        // A text seen for the first time runs unnamed: one round trip, nothing left on the server.
        // Only reads with values are prepared when they come again. A batch write stays
        // unnamed so that the server plans it for the rows it carries: a kept plan
        // would be made for arrays of a size it cannot see. Texts without values are
        // mostly the host's own, with its values written in: preparing each one and
        // dropping it again would cost more than it saves.
        if (seen_.size() >= 4096)
            seen_.clear();
        if (boundCount > 0 && isRead(sql))
            seen_.insert(sql);
        once.name.clear();
        once.text = numberedPlaceholders(sql, &once.parameters).toUtf8();
        kept = &once;
    }
    // clock_ only grows, so the entry with the smallest lastUse is the least recently used one.
    kept->lastUse = ++clock_;
    if (boundCount != kept->parameters) {
        if (error)
            *error = QSqlError(QStringLiteral("Unable to bind parameters"), QStringLiteral("Parameter count mismatch"),
                               QSqlError::StatementError);
        return nullptr;
    }
    return kept;
}

// texts owns each parameter's bytes and must outlive the exec call. A null pointer in pointers is
// how libpq receives a NULL parameter.
struct PgStatements::Values {
    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;

    explicit Values(const QList<QVariant>& bound)
        : texts(std::size_t(bound.size())), pointers(std::size_t(bound.size()), nullptr)
    {
        for (int i = 0; i < bound.size(); ++i) {
            bool isNull = false;
            texts[std::size_t(i)] = parameterText(bound.at(i), &isNull);
            if (!isNull)
                pointers[std::size_t(i)] = texts[std::size_t(i)].constData();
        }
    }
    int count() const { return int(pointers.size()); }
    const char* const* data() const { return pointers.data(); }
};

PgStatements::Result PgStatements::resultOf(Kept& kept, pg_result* ran, const SqlDialect& dialect, QSqlError* error)
{
    // A null pg_result is treated as a fatal error, so the failure path reads the connection's
    // message.
    const ExecStatusType status = ran ? PQresultStatus(ran) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        if (error)
            *error = failureOf(connection_, ran, QStringLiteral("Unable to create query"), QSqlError::StatementError);
        PQclear(ran);
        return {};
    }
    // The description is filled once per Kept and copied into each Result. For an unnamed `once`
    // this happens on every run, because `once` is local to the call.
    if (!kept.described) {
        const int count = PQnfields(ran);
        kept.columns.assign(std::size_t(count), Column{});
        kept.types.assign(std::size_t(count), 0);
        for (int i = 0; i < count; ++i) {
            kept.types[std::size_t(i)] = PQftype(ran, i);
            kept.columns[std::size_t(i)].name = QString::fromUtf8(PQfname(ran, i));
            kept.columns[std::size_t(i)].driverKind = kindOfType(kept.types[std::size_t(i)]);
        }
        kept.described = true;
    }
    Result result;
    result.result_ = ran;
    result.columns_ = kept.columns;
    result.types_ = kept.types;
    result.dialect_ = &dialect;
    result.rows_ = PQntuples(ran);
    // PQcmdTuples gives "" when the command reports no count, which toInt turns into 0.
    result.affected_ = QByteArray(PQcmdTuples(ran)).toInt();
    return result;
}

bool PgStatements::notConnected(QSqlError* error) const
{
    if (connection_)
        return false;
    if (error)
        *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("not connected"), QSqlError::ConnectionError);
    return true;
}

bool PgStatements::inTransaction() const
{
    // Active and failed transactions count as open; only idle and unknown do not.
    return connection_ && PQtransactionStatus(connection_) != PQTRANS_IDLE && PQtransactionStatus(connection_) != PQTRANS_UNKNOWN;
}

PgStatements::Result PgStatements::run(const QString& sql, const QList<QVariant>& bound, const SqlDialect& dialect, QSqlError* error)
{
    if (notConnected(error))
        return {};
    Kept once;
    Kept* kept = statementFor(sql, int(bound.size()), once, error);
    if (!kept)
        return {};
    const Values values(bound);
    // Parameter types, lengths and formats are all null and the result format is 0, so everything
    // goes and comes back as text.
    pg_result* ran = kept == &once
        ? PQexecParams(connection_, once.text.constData(), values.count(), nullptr, values.data(), nullptr, nullptr, 0)
        : PQexecPrepared(connection_, kept->name.constData(), values.count(), values.data(), nullptr, nullptr, 0);
    return resultOf(*kept, ran, dialect, error);
}

std::vector<PgStatements::Result> PgStatements::runTogether(const std::vector<Request>& requests, const SqlDialect& dialect,
                                                            QSqlError* error, int* failedAt)
{
    int failed = -1;
    std::vector<Result> results = runPipeline(requests, dialect, error, &failed);
    if (failedAt)
        *failedAt = failed;
    // Results before the failed statement are dropped; only *failedAt says where the batch
    // stopped.
    if (failed >= 0)
        results.clear();
    return results;
}

std::vector<PgStatements::Result> PgStatements::runPipeline(const std::vector<Request>& requests, const SqlDialect& dialect,
                                                            QSqlError* error, int* failedAt)
{
    const std::size_t count = requests.size();
    *failedAt = -1;
    std::vector<Result> results;
    // Moves the collected results out, so the caller receives those before index `at`.
    auto failed = [&](std::size_t at) {
        *failedAt = int(at);
        return std::move(results);
    };
    if (notConnected(error))
        return failed(0);
    // Prepared statements are made before the pipeline starts: preparing waits for its answer.
    std::vector<Kept> once(count);
    std::vector<Kept*> kept(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        // A count mismatch in any request fails the batch here with that index, before anything is
        // sent.
        kept[i] = statementFor(*requests[i].sql, int(requests[i].bound->size()), once[i], error);
        if (!kept[i])
            return failed(i);
    }
    // QtSql may leave the end of its last result unread; the pipeline starts on an idle connection.
    while (pg_result* leftover = PQgetResult(connection_))
        PQclear(leftover);
    if (PQenterPipelineMode(connection_) != 1) {
        if (error)
            *error = failureOf(connection_, nullptr, QStringLiteral("Unable to execute statement"), QSqlError::ConnectionError);
        return failed(0);
    }
    std::size_t sent = 0;
    // Stops at the first send libpq refuses; `sent` is then the number of statements queued.
    for (; sent < count; ++sent) {
        const Values values(*requests[sent].bound);
        const int ok = kept[sent] == &once[sent]
            ? PQsendQueryParams(connection_, once[sent].text.constData(), values.count(), nullptr, values.data(), nullptr, nullptr, 0)
            : PQsendQueryPrepared(connection_, kept[sent]->name.constData(), values.count(), values.data(), nullptr, nullptr, 0);
        if (!ok)
            break;
    }
    // The sync marks the end of the batch. After an error the server skips queued statements until
    // it reaches the sync.
    const bool synced = PQpipelineSync(connection_) == 1;
    // Each statement's results end with an empty one; the pipeline ends with its sync.
    std::vector<pg_result*> first(count, nullptr);
    std::vector<bool> again(count, false);
    std::size_t index = 0;
    // A null result ends one statement's results and advances index. Running while index <= sent
    // lets the sync after the last statement be read. The loop stops early if the connection
    // drops.
    while (synced && index <= sent) {
        pg_result* got = PQgetResult(connection_);
        if (!got) {
            if (PQstatus(connection_) != CONNECTION_OK)
                break;
            ++index;
            continue;
        }
        if (PQresultStatus(got) == PGRES_PIPELINE_SYNC) {
            PQclear(got);
            break;
        }
        // Rows one at a time: libpq kept the mode a statement before the pipeline asked for.
        if (PQresultStatus(got) == PGRES_SINGLE_TUPLE && index < count)
            again[index] = true;
        // Only a statement's first result is kept; any extra results, or those of a row-by-row
        // statement, are freed at once.
        if (index < count && !first[index] && !again[index])
            first[index] = got;
        else
            PQclear(got);
    }
    // Exiting pipeline mode fails if results are still unread, and then every statement is
    // reported failed below.
    const bool left = PQexitPipelineMode(connection_) == 1;
    results.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (left && i < sent && again[i]) {
            // Only reads come back row by row; it runs again, alone.
            PQclear(std::exchange(first[i], nullptr));
            // run executes outside the pipeline, now that the mode has been exited.
            Result result = run(*requests[i].sql, *requests[i].bound, dialect, error);
            if (!result) {
                for (std::size_t j = i + 1; j < count; ++j)
                    PQclear(first[j]);
                return failed(i);
            }
            results.push_back(std::move(result));
            continue;
        }
        // No result for a statement (never sent, pipeline still open, or nothing arrived) is
        // reported as a connection failure at that index.
        if (!left || i >= sent || !first[i]) {
            if (error)
                *error = failureOf(connection_, nullptr, QStringLiteral("Unable to execute statement"), QSqlError::ConnectionError);
            for (std::size_t j = i; j < count; ++j)
                PQclear(first[j]);
            return failed(i);
        }
        // A statement the server skipped after a failure returns a pipeline-aborted status, which
        // resultOf rejects like any failure.
        Result result = resultOf(*kept[i], std::exchange(first[i], nullptr), dialect, error);
        if (!result) {
            // Those after the failed one did not run (the server skipped them).
            for (std::size_t j = i + 1; j < count; ++j)
                PQclear(first[j]);
            return failed(i);
        }
        results.push_back(std::move(result));
    }
    return results;
}

std::vector<PgStatements::Result> PgStatements::runEachBehindSavepoint(const std::vector<Request>& reads, const SqlDialect& dialect,
                                                                       std::vector<QSqlError>* errors, int* roundTrips)
{
    const std::size_t count = reads.size();
    std::vector<Result> results(count);
    errors->assign(count, QSqlError());
    int trips = 0;
    // Not connected: every read gets the same error. Any transaction status other than
    // in-transaction runs the reads one by one, each in its own round trip.
    if (QSqlError refused; notConnected(&refused)) {
        errors->assign(count, refused);
    } else if (PQtransactionStatus(connection_) != PQTRANS_INTRANS) {
        for (std::size_t i = 0; i < count; ++i, ++trips)
            results[i] = run(*reads[i].sql, *reads[i].bound, dialect, &(*errors)[i]);
    } else {
        // Each savepoint is released before the next one opens, so reusing one name does not pile
        // up nested savepoints.
        static const QString open = QStringLiteral("SAVEPOINT osp_guarded_read");
        static const QString release = QStringLiteral("RELEASE SAVEPOINT osp_guarded_read");
        static const QList<QVariant> none;
        std::size_t next = 0;
        while (next < count) {
            std::vector<Request> requests;
            requests.reserve(3 * (count - next));
            for (std::size_t i = next; i < count; ++i) {
                // Reads R0, R1, R2 become S, R0, Rel, S, R1, Rel, S, R2, Rel, so read i sits at
                // index 3*(i - next) + 1.
                requests.push_back({&open, &none});
                requests.push_back(reads[i]);
                requests.push_back({&release, &none});
            }
            QSqlError error;
            int failedAt = -1;
            std::vector<Result> ran = runPipeline(requests, dialect, &error, &failedAt);
            ++trips;
            // A read counts once its savepoint is released.
            const std::size_t completed = next + ran.size() / 3;
            for (std::size_t i = next; i < completed; ++i)
                results[i] = std::move(ran[3 * (i - next) + 1]);
            if (failedAt < 0)
                break;
            // Example: R1 fails with next 0, so failedAt is 4 and ran holds S, R0, Rel, S.
            // completed is 1, failed is 1, and 4 % 3 is 1, so the savepoint is rolled back and
            // next becomes 2. That takes three trips in all.
            const std::size_t failed = next + std::size_t(failedAt) / 3;
            // The server refused the read (or its release): undo it, and send those
            // after it again, since the server skipped them. Anything else (the
            // savepoint refused, the connection gone) fails every read left.
            bool undone = false;
            // ran.size() equals failedAt only when the pipeline ran up to the failure. A remainder
            // of 0 means the SAVEPOINT itself was refused, and that case is not undone.
            if (ran.size() == std::size_t(failedAt) && failedAt % 3 != 0) {
                pg_result* back = PQexec(connection_, "ROLLBACK TO SAVEPOINT osp_guarded_read; RELEASE SAVEPOINT osp_guarded_read");
                ++trips;
                undone = back && PQresultStatus(back) == PGRES_COMMAND_OK;
                PQclear(back);
            }
            if (!undone) {
                for (std::size_t i = completed; i < count; ++i)
                    (*errors)[i] = error;
                break;
            }
            (*errors)[failed] = error;
            next = failed + 1;
        }
    }
    if (roundTrips)
        *roundTrips = trips;
    return results;
}

} // namespace osp
