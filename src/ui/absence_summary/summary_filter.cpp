/*
 * Turns the summary filter into the record positions to show, and gives each shown day a calendar
 * style. Whether a type passes is worked out once per reason the rows hold and then looked up
 * through each row's reason index. The period and the working-day test then drop rows in turn.
 */
#include "ui/absence_summary/summary_filter.h"

namespace osp::ui {
namespace {

const QString kHoliday = QStringLiteral("Holiday");
const QString kSick = QStringLiteral("Sick");

} // namespace

std::vector<int> filterSummaryRows(const SummaryRows& rows, const SummaryFilter& filter)
{
    std::vector<int> shown;
    // With no type allowed, nothing can pass, so the empty list is returned without looking at any
    // row.
    if (!filter.anyType())
        return shown;
    // Decide once per type the rows hold, not once per row.
    std::vector<char> typeShown;
    for (const QString& reason : rows.reasons()) {
        bool pass = false;
        if (reason.compare(kHoliday, Qt::CaseInsensitive) == 0)
            pass = filter.holiday;
        else if (reason.compare(kSick, Qt::CaseInsensitive) == 0)
            pass = filter.sick;
        else if (filter.other)
            pass = filter.otherTypes.contains(reason, Qt::CaseInsensitive);
        // typeShown runs parallel to rows.reasons(), so a row's reasonIndex picks its answer; a
        // type other than Holiday or Sick passes only when other is on and it is ticked, ignoring
        // case.
        typeShown.push_back(pass ? 1 : 0);
    }
    // Both ends of the period are inclusive and are compared as the qint32 day numbers the rows
    // hold.
    const qint32 from = qint32(filter.from.day());
    const qint32 to = qint32(filter.to.day());
    shown.reserve(std::size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int reason = rows.reasonIndex(r);
        if (reason < 0 || !typeShown[std::size_t(reason)])
            continue;
        const qint32 day = rows.day(r);
        if (day < from || day > to)
            continue;
        if (!filter.showNoPayDays && !rows.workingDay(r))
            continue;
        shown.push_back(r);
    }
    return shown;
}

QMap<QDate, QString> summaryDayStyles(const SummaryRows& rows, const std::vector<int>& shown)
{
    QMap<QDate, QString> styles;
    for (const int r : shown) {
        const QDate day = OADate(double(rows.day(r))).toQDate();
        auto found = styles.find(day);
        if (found != styles.end()) {
            *found = kStyleMauve;
            continue;
        }
        const QString reason = rows.reason(r);
        QString style = kStyleYellow;
        if (reason.compare(kHoliday, Qt::CaseInsensitive) == 0)
            style = kStyleBlue;
        else if (reason.compare(kSick, Qt::CaseInsensitive) == 0)
            style = kStyleRed;
        styles.insert(day, style);
    }
    return styles;
}

} // namespace osp::ui
