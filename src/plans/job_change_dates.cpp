/*
 * Turns the host's job history into the dates that split a plan year. ReadJobChangeDatesOfYears
 * gets one statement per year from the host and runs only those that IsSingleSelectStatement
 * passes, via tokenise. It reads each result's rows and gives them, with the statement text, to
 * ComputeJobChangeDates. A list holding one default date means not split.
 */
#include "plans/job_change_dates.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "host/session.h"

#include <algorithm>

namespace osp {

QList<OADate> ComputeJobChangeDates(QList<JobRow> rows, const QString& statementText, OADate startDate,
                                    OADate endDate)
{
    const QList<OADate> noSplit{OADate()};
    if (rows.isEmpty())
        return noSplit;
    // The sort is stable, so rows with the same start keep their read order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const JobRow& a, const JobRow& b) { return a.Start_Date < b.Start_Date; });

    bool unchanged = rows.size() == 1;
    // Hours and days are compared only when the statement names both columns; otherwise more than
    // one row always counts as changed.
    if (!unchanged && statementText.contains(QLatin1String("Basic_Hours"))
        && statementText.contains(QLatin1String("Days_Per_Week"))) {
        double lastHours = 0.0;
        double lastDays = 0.0;
        int changes = 0;
        for (const JobRow& row : rows) {
            // The first row counts as a change unless it is 0 hours on 0 days, so rows that are
            // all alike give one change.
            if (row.Basic_Hours != lastHours || row.Days_Per_Week != lastDays) {
                ++changes;
                lastHours = row.Basic_Hours;
                lastDays = row.Days_Per_Week;
            }
        }
        unchanged = changes <= 1;
    }
    if (unchanged)
        return {rows.first().Start_Date.dateOnly()};

    QList<OADate> dates;
    for (const JobRow& row : rows) {
        const OADate start = row.Start_Date.dateOnly();
        // Whole weeks, truncated: a change within a week of either end does not split the year.
        const long weeksAfterStart = (start - startDate.dateOnly()) / 7;
        // With the year starting on the 1st, a change on the 5th gives 4 / 7 = 0 and is dropped,
        // while one on the 8th gives 1 and is kept.
        const long weeksBeforeEnd = (endDate.dateOnly() - start) / 7;
        if (weeksAfterStart >= 1 && weeksBeforeEnd >= 1)
            dates << start;
    }
    return dates.isEmpty() ? noSplit : dates;
}

namespace {

bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The statement's words outside quotes and comments, upper-cased, with ";" as a
// word of its own; false when a quote or comment is left open.
bool tokenise(const QString& sql, QStringList* words)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment needs no close; it ends at a newline or at the end of the text.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            if (close < 0)
                return false;
            i = close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            // Brackets close with ] and have no doubled escape. Quoted text becomes one
            // placeholder word, so keywords inside it are not seen.
            const QChar closer = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql.at(i) == closer) {
                    // A doubled quote stands for the quote itself.
                    if (closer != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == closer) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                ++i;
            }
            if (!closed)
                return false;
            words->append(QStringLiteral("<quoted>"));
        } else if (isIdentifierChar(c)) {
            const int begin = i;
            while (i < n && isIdentifierChar(sql.at(i)))
                ++i;
            words->append(sql.mid(begin, i - begin).toUpper());
        } else {
            words->append(QString(c));
            ++i;
        }
    }
    return true;
}

} // namespace

bool IsSingleSelectStatement(const QString& sql)
{
    QStringList words;
    if (!tokenise(sql, &words))
        return false;
    // Only one trailing ";" is allowed. "SELECT a FROM t; DELETE FROM t" still holds a ";" and is
    // refused, as is any statement with an INTO word.
    if (!words.isEmpty() && words.last() == QLatin1String(";"))
        words.removeLast();
    if (words.isEmpty() || words.first() != QLatin1String("SELECT"))
        return false;
    return !words.contains(QLatin1String(";")) && !words.contains(QLatin1String("INTO"));
}

QList<OADate> ReadJobChangeDates(Session& session, qint32 masterId, OADate startDate, OADate endDate)
{
    // The one result is dereferenced; an entry is emptied only when guess is set.
    return *ReadJobChangeDatesOfYears(session, masterId, {{startDate, endDate}}).front();
}

std::vector<std::optional<QList<OADate>>> ReadJobChangeDatesOfYears(Session& session, qint32 masterId,
                                                                    const std::vector<JobPeriod>& years, bool guess)
{
    const QList<OADate> noSplit{OADate()};
    // Each year starts as not split and stays so when its statement is empty, refused, fails or
    // returns no rows.
    std::vector<std::optional<QList<OADate>>> dates(years.size(), noSplit);
    std::vector<std::size_t> yearOfRead;
    std::vector<ClsServerExe::Read> reads;
    for (std::size_t y = 0; y < years.size(); ++y) {
        QString sql = session.host().GetJobDatesSQL(masterId, years[y].start, years[y].end);
        if (sql.trimmed().isEmpty() || !IsSingleSelectStatement(sql))
            continue;
        yearOfRead.push_back(y);
        reads.push_back({std::move(sql), {}});
    }
    if (reads.empty())
        return dates;
    // The host's statements may fail: none must fail the transaction it runs in.
    const std::vector<Result<RecordsetPtr>> read = session.server().fetchEachBehindSavepoint(reads, !guess);
    for (std::size_t r = 0; r < read.size(); ++r) {
        // With guess set, a failed read leaves that year without an answer instead of the
        // not-split list.
        if (!read[r] && guess)
            dates[yearOfRead[r]].reset();
        if (!read[r] || read[r].value()->EOF_())
            continue;
        const RecordsetPtr& rs = read[r].value();
        QList<JobRow> rows;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            JobRow row;
            row.Start_Date = rs->value(QStringLiteral("Start_Date")).toDate();
            row.Basic_Hours = rs->value(QStringLiteral("Basic_Hours")).toDouble();
            row.Days_Per_Week = rs->value(QStringLiteral("Days_Per_Week")).toDouble();
            rows << row;
        }
        const JobPeriod& year = years[yearOfRead[r]];
        // The text moved into reads is passed on so the column check can see it.
        dates[yearOfRead[r]] = ComputeJobChangeDates(rows, reads[r].sql, year.start, year.end);
    }
    return dates;
}

} // namespace osp
