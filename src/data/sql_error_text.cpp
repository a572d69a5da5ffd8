/*
 * Turns a QSqlError into one line for a user: the server's or driver's text, cleaned up, behind a
 * plain cause. The cause is picked from the SQLite result code or from the PostgreSQL state and
 * text. describeSqlError returns "cause (text)", or either part alone when the other is empty.
 */
#include "data/sql_error_text.h"

#include <QRegularExpression>
#include <QSqlError>

namespace osp {
namespace {

// The server's words without severity prefixes, line breaks or the hints libpq adds.
QString plainText(const QSqlError& error)
{
    // The driver's text is used when the database gives none or only whitespace.
    QString text = error.databaseText();
    if (text.trimmed().isEmpty())
        text = error.driverText();
    static const QRegularExpression severity(QStringLiteral("\\b(FATAL|ERROR|PANIC):\\s*"));
    static const QRegularExpression hint(QStringLiteral("\\s*Is the server running[^\\n]*"));
    // The hint goes first, with its leading space, and then each severity label, so "FATAL:
    // password authentication failed" keeps only the message. simplified then folds line breaks,
    // and trailing periods are cut so the text can sit inside parentheses.
    text.remove(hint);
    text.remove(severity);
    text = text.simplified();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString sqliteKind(int code)
{
    // Only the low eight bits, the primary result code, are looked at, so an extended code such as
    // 5 | 256 reads as 5. An unlisted code gives an empty string.
    switch (code & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("the database stayed locked by another program for %1 s").arg(kLockWaitSeconds);
    case 8: // SQLITE_READONLY
        return QStringLiteral("the database is read-only");
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return QStringLiteral("the database file is damaged or not a database");
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("the database file cannot be opened (a missing or read-only folder, or no permission)");
    case 13: // SQLITE_FULL
        return QStringLiteral("the disk is full");
    case 10: // SQLITE_IOERR
        return QStringLiteral("the database file could not be read or written");
    case 3: // SQLITE_PERM
    case 23: // SQLITE_AUTH
        return QStringLiteral("no permission");
    default:
        return QString();
    }
}

QString postgresKind(const QString& state, const QString& text)
{
    // The checks run in order and the first match wins; the text matches cover failures that
    // arrive with no state.
    if (state == QLatin1String("28P01") || state == QLatin1String("28000")
        || text.contains(QLatin1String("password authentication failed")) || text.contains(QLatin1String("no password supplied"))
        || text.contains(QLatin1String("no pg_hba.conf entry")))
        return QStringLiteral("the server refused the account or password");
    if (state == QLatin1String("3D000") || (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist"))))
        return QStringLiteral("the database does not exist on the server");
    // Any state beginning with 08 counts as a connection failure.
    if (state.startsWith(QLatin1String("08")) || text.contains(QLatin1String("Connection refused"))
        || text.contains(QLatin1String("could not connect")) || text.contains(QLatin1String("could not translate host name"))
        || text.contains(QLatin1String("timeout expired")) || text.contains(QLatin1String("server closed the connection")))
        return QStringLiteral("the server cannot be reached");
    if (state == QLatin1String("25006"))
        return QStringLiteral("the database is read-only");
    if (state == QLatin1String("55P03"))
        return QStringLiteral("another program held a lock for longer than %1 s").arg(kLockWaitSeconds);
    if (state == QLatin1String("40P01"))
        return QStringLiteral("two programs waited for each other");
    if (state.startsWith(QLatin1String("57P")))
        return QStringLiteral("the server ended the connection");
    if (state == QLatin1String("42501"))
        return QStringLiteral("no permission");
    if (state == QLatin1String("53100"))
        return QStringLiteral("the server's disk is full");
    return QString();
}

} // namespace

QString describeSqlError(const QSqlError& error)
{
    const QString text = plainText(error);
    const QString code = error.nativeErrorCode();
    bool numeric = false;
    // An empty code fails toInt, so an error without a code goes to postgresKind and is judged by
    // its text alone.
    const int sqliteCode = code.toInt(&numeric);
    // SQLite reports numbers, PostgreSQL five-character states (or none when it could not connect).
    const QString kind = numeric ? sqliteKind(sqliteCode) : postgresKind(code, text);
    if (kind.isEmpty())
        return text;
    if (text.isEmpty())
        return kind;
    return kind + QStringLiteral(" (") + text + QLatin1Char(')');
}

} // namespace osp
