/*
 * Recognises two shapes of statement text by pattern alone, without parsing SQL: a SELECT that
 * reads from exactly one table, whose name it returns, and a single data statement whose only ';'
 * ends it.
 */
#include "data/sql_text.h"

#include <algorithm>
#include <iterator>

#include <QRegularExpression>

namespace osp {

SingleTableSource singleTableSource(const QString& sql)
{
    // Accepts an optional TOP n, the column list, FROM with an optional dbo. prefix, one table
    // name, an optional alias with or without AS, then only a WHERE or ORDER BY tail: "select *
    // from dbo.Absence a where x = 1" gives Absence, while a comma and a second table leave
    // nothing that reaches the end.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*select\s+(?:top\s+\d+\s+)?(.+?)\s+from\s+(?:dbo\.)?([A-Za-z_][A-Za-z0-9_]*)\s*(?:(?:as\s+)?([A-Za-z_][A-Za-z0-9_]*))?\s*(where\b.*|order\s+by\b.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Searched over the whole text, so one of these words even inside a quoted literal refuses it.
    static const QRegularExpression forbidden(QStringLiteral(R"(\b(join|group\s+by|union|distinct)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(sql);
    if (!match.hasMatch() || forbidden.match(sql).hasMatch())
        return {};
    const QString alias = match.captured(3);
    // The optional alias is tried first, so "select * from T where" puts "where" into the alias
    // group; such text is refused.
    static const QRegularExpression keywords(QStringLiteral("^(where|order)$"), QRegularExpression::CaseInsensitiveOption);
    if (!alias.isEmpty() && keywords.match(alias).hasMatch())
        return {};
    return {match.captured(2)};
}

bool isSingleDataStatement(const QString& sql)
{
    const QString text = sql.trimmed();
    static const QLatin1String kinds[] = {QLatin1String("SELECT"), QLatin1String("INSERT"), QLatin1String("UPDATE"),
                                          QLatin1String("DELETE")};
    if (std::none_of(std::begin(kinds), std::end(kinds), [&](QLatin1String kind) { return text.startsWith(kind, Qt::CaseInsensitive); }))
        return false;
    // The first ';' must be the trimmed text's last character: "DELETE FROM T;" passes, "DELETE
    // FROM T; DROP TABLE T" does not.
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    return semicolon < 0 || semicolon == text.size() - 1;
}

} // namespace osp
