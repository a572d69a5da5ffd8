/*
 * Screens the host's statement before it is run. bareWords strips comments and quoted texts or
 * names, each becoming one blank, and reports whether one of them never ends. isSingleSelect then
 * refuses the statement unless the remaining words start with SELECT or WITH, hold no inner ";"
 * and name no data-changing keyword.
 */
#include "ui/absence_summary/summary_sql_guard.h"

#include <QRegularExpression>

namespace osp::ui {
namespace {

// The statement with comments removed and every quoted text or name replaced
// by a blank, so that what remains is only the statement's own words.
QString bareWords(const QString& sql, bool* unterminated)
{
    QString out;
    out.reserve(sql.size());
    *unterminated = false;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // A line comment runs up to its newline. The loop's ++i then also skips the newline, and
        // one blank replaces both.
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            out += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment stops the scan and returns only the text before it, with
            // the flag set.
            if (end < 0) {
                *unterminated = true;
                return out;
            }
            i = end + 1;
            out += QLatin1Char(' ');
            continue;
        }
        // Quotes may be ', ", ` or [ ... ]. A doubled closing character stays inside the text,
        // except for ], which ends at its first occurrence.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            for (;;) {
                j = sql.indexOf(close, j);
                if (j < 0) {
                    *unterminated = true;
                    return out;
                }
                // A doubled quote is a quote inside the text.
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            i = j;
            out += QLatin1Char(' ');
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

QString trimmedStatement(const QString& sql)
{
    QString text = sql.trimmed();
    // Trailing semicolons are removed one at a time, so "SELECT 1 ; ;" gives "SELECT 1".
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    return text;
}

bool isSingleSelect(const QString& sql)
{
    bool unterminated = false;
    const QString words = trimmedStatement(bareWords(sql, &unterminated));
    // After the final semicolons are trimmed, any remaining ";" means a second statement, so
    // "SELECT 1; SELECT 2" is refused.
    if (unterminated || words.isEmpty() || words.contains(QLatin1Char(';')))
        return false;
    // Leading parentheses are allowed, as in "(SELECT ...)".
    static const QRegularExpression start(QStringLiteral("^\\(*\\s*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!start.match(words).hasMatch())
        return false;
    // A WITH may carry a data-changing statement; SELECT ... INTO makes a table.
    static const QRegularExpression changes(
        QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|DROP|ALTER|CREATE|TRUNCATE|GRANT|REVOKE|ATTACH|DETACH|PRAGMA|"
                       "VACUUM|REINDEX|COPY|CALL|EXEC|EXECUTE|INTO)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // A keyword counts only as a whole word outside quotes and comments, so a name like Created_At
    // does not trip CREATE, but a bare INTO anywhere refuses the statement.
    return !changes.match(words).hasMatch();
}

} // namespace osp::ui
