/*
 * Builds the absence entry screen's SQL statements and display texts as pure functions, with no
 * widgets and no database access. Each statement builder fills a SqlSelection with text that uses
 * ? placeholders and appends one value to params per placeholder, in the same order. Type
 * filtering comes either from appendKindCondition or, for the absence list, from an IN list built
 * from filteredTypes. GridPermissions removes columns from the grid selects. The rest turns row
 * values into page texts, and half-day ticks are gathered across day rows by tickHalfDaysFromDay
 * before workedHalfOptions reads them.
 */
#include "ui/absence_entry/absence_entry_rules.h"

#include "calendar/hours_text.h"
#include "plans/entitlement_rules.h"

#include <cmath>

namespace osp::ui {
namespace {

// The Reason and Plan_Type values that the Sickness and Holiday filters match, and that Other
// excludes.
const QString kSick = QStringLiteral("Sick");
const QString kHoliday = QStringLiteral("Holiday");

// " AND <column> = ?" for one type, " AND <column> <> ? AND <column> <> ?" for
// the types other than sick and holiday; nothing for All.
void appendKindCondition(SqlSelection& s, const QString& column, AbsenceTypeFilter kind)
{
    switch (kind) {
    case AbsenceTypeFilter::All:
        return;
    case AbsenceTypeFilter::Sickness:
        s.sql += QStringLiteral(" AND %1 = ?").arg(column);
        s.params << Value(kSick);
        return;
    case AbsenceTypeFilter::Holiday:
        s.sql += QStringLiteral(" AND %1 = ?").arg(column);
        s.params << Value(kHoliday);
        return;
    case AbsenceTypeFilter::Other:
        // Both placeholders come from %1, since arg replaces every %1 with the column. The two <>
        // tests are joined by AND, so the order of the bound values does not matter.
        s.sql += QStringLiteral(" AND %1 <> ? AND %1 <> ?").arg(column);
        s.params << Value(kHoliday) << Value(kSick);
        return;
    }
}

// Joins the select list that the grid builders assemble one column at a time.
QString columnList(const QStringList& columns) { return columns.join(QStringLiteral(", ")); }

// The pay ratio columns, renamed to their grid headings. Both day grids append this after the
// optional Cost column.
const QString kRatioColumns = QStringLiteral(
    "Full_Pay_Ratio AS \"Full Pay Units\", Reduced_Pay1_Ratio AS \"Reduced Pay 1 Units\", "
    "Reduced_Pay2_Ratio AS \"Reduced Pay 2 Units\", No_Pay_Ratio AS \"No Pay Units\"");

} // namespace

std::optional<QStringList> filteredTypes(const TypeFilter& filter)
{
    // nullopt means no Reason restriction. For Other the ticked list is returned as is, so it may
    // be empty.
    switch (filter.kind) {
    case AbsenceTypeFilter::All:
        return std::nullopt;
    case AbsenceTypeFilter::Sickness:
        return QStringList{kSick};
    case AbsenceTypeFilter::Holiday:
        return QStringList{kHoliday};
    case AbsenceTypeFilter::Other:
        return filter.tickedOtherTypes;
    }
    // Reached only for a value outside the four enumerators, which is treated like All.
    return std::nullopt;
}

QString filterCaptionSuffix(AbsenceTypeFilter kind)
{
    switch (kind) {
    case AbsenceTypeFilter::Sickness:
        return QStringLiteral("- Sick");
    case AbsenceTypeFilter::Holiday:
        return QStringLiteral("- Holiday");
    case AbsenceTypeFilter::Other:
        return QStringLiteral("- Other");
    case AbsenceTypeFilter::All:
        // All has no suffix, so gridCaption adds nothing after the name.
        break;
    }
    return QString();
}

QString newPageReason(AbsenceTypeFilter kind)
{
    if (kind == AbsenceTypeFilter::Sickness)
        return kSick;
    if (kind == AbsenceTypeFilter::Holiday)
        return kHoliday;
    // Other and All start a new page with an empty Reason.
    return QString();
}

SqlSelection absenceListQuery(qint32 masterId, const TypeFilter& filter)
{
    SqlSelection s;
    s.sql = QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ?");
    s.params << Value(int(masterId));
    // Unlike the grids, Other here keeps only the ticked types and does not exclude sick and
    // holiday.
    if (const auto types = filteredTypes(filter)) {
        // "IN ()" is not valid SQL, so an empty tick list becomes an always-false test that keeps
        // the statement valid.
        if (types->isEmpty()) {
            s.sql += QStringLiteral(" AND 1 = 0"); // nothing ticked lists nothing
        } else {
            // One placeholder per type, bound in list order after Master_Id. Two ticked types give
            // " AND Reason IN (?, ?)" with three params in all.
            QStringList marks;
            for (const QString& type : *types) {
                marks << QStringLiteral("?");
                s.params << Value(type);
            }
            s.sql += QStringLiteral(" AND Reason IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
    }
    // Ndx DESC puts the newest row first among absences starting on the same day.
    s.sql += QStringLiteral(" ORDER BY Start_Date ASC, Ndx DESC");
    return s;
}

SqlSelection planTypesQuery(AbsenceTypeFilter kind)
{
    SqlSelection s;
    s.sql = QStringLiteral("SELECT DISTINCT Plan_Type FROM REF_OSP_PLAN_TEMPLATES WHERE NOT Plan_Type IS NULL");
    // Other uses NOT IN here instead of appendKindCondition's <> pair. Both leave out the sick and
    // holiday types.
    if (kind == AbsenceTypeFilter::Other) {
        s.sql += QStringLiteral(" AND Plan_Type NOT IN (?, ?)");
        s.params << Value(kSick) << Value(kHoliday);
    } else {
        appendKindCondition(s, QStringLiteral("Plan_Type"), kind);
    }
    s.sql += QStringLiteral(" ORDER BY Plan_Type");
    return s;
}

SqlSelection absenceDaysQuery(qint32 masterId, qint32 absenceNdx)
{
    // Brace-initialises the SqlSelection's text and its two bound values directly.
    return {QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? AND Absence_Id = ? "
                           "ORDER BY Start_Date"),
            {Value(int(masterId)), Value(int(absenceNdx))}};
}

SqlSelection absenceGridQuery(qint32 masterId, AbsenceTypeFilter kind, const GridPermissions& permissions)
{
    QStringList columns{QStringLiteral("Master_Id"), QStringLiteral("Start_Date"), QStringLiteral("Reason"),
                        QStringLiteral("End_Date")};
    // Without permission the column is never selected, so the grid cannot show it.
    if (permissions.canViewReason)
        columns << QStringLiteral("Reason_For_Absence");
    columns << QStringLiteral("Certification") << QStringLiteral("Unpaid AS \"Override to No Pay\"")
            << QStringLiteral("Full_Pay AS \"Override to Full Pay\"") << QStringLiteral("Exclude_From_Entitlement")
            << QStringLiteral("Full_Pay_Days_In_Period") << QStringLiteral("ReducedPay1_Pay_Days_In_Period")
            << QStringLiteral("ReducedPay2_Pay_Days_In_Period") << QStringLiteral("No_Pay_Days_In_Period")
            << QStringLiteral("Working_Days_Lost") << QStringLiteral("Continuous_Period")
            << QStringLiteral("OSP_Sick_Start_Date")
            << QStringLiteral("CAST(Length_Of_Service_Years AS FLOAT) AS Length_Of_Service_Years")
            << QStringLiteral("CAST(Length_Of_Service_Months AS FLOAT) AS Length_Of_Service_Months")
            << QStringLiteral("Service_Date") << QStringLiteral("Full_Pay_Entitlement")
            << QStringLiteral("ReducedPay1_Entitlement") << QStringLiteral("ReducedPay2_Entitlement")
            << QStringLiteral("Taken_At_Full_Pay") << QStringLiteral("Taken_At_ReducedPay1")
            << QStringLiteral("Taken_At_ReducedPay2") << QStringLiteral("Taken_At_No_Pay")
            << QStringLiteral("Working_Days_Lost_In_Period");
    // Cost columns are left out of the statement entirely when costs are hidden.
    if (permissions.canViewCost)
        columns << QStringLiteral("Absence_Cost_To_Date") << QStringLiteral("Absence_Cost_In_Period")
                << QStringLiteral("Absence_Cost_Currency");
    columns << QStringLiteral("Plan_Name") << QStringLiteral("Is_Projected") << QStringLiteral("Certificate_Expiry")
            << QStringLiteral("Is_Long_Term_Sick") << QStringLiteral("Notes");
    SqlSelection s;
    s.sql = QStringLiteral("SELECT ") + columnList(columns) + QStringLiteral(" FROM DB_OSP_ABSENCE WHERE Master_Id = ?");
    s.params << Value(int(masterId));
    // Filters on the absence's Reason column. The day and plan grids filter on Plan_Type instead.
    appendKindCondition(s, QStringLiteral("Reason"), kind);
    s.sql += QStringLiteral(" ORDER BY Start_Date DESC");
    return s;
}

SqlSelection calendarGridQuery(qint32 masterId, int year, AbsenceTypeFilter kind, const GridPermissions& permissions)
{
    QStringList columns{QStringLiteral("Master_Id"), QStringLiteral("Plan_Type"), QStringLiteral("Start_Date"),
                        QStringLiteral("Hours"),     QStringLiteral("Half_Day"),  QStringLiteral("Waiting_Day"),
                        QStringLiteral("Excluded_Day"), QStringLiteral("Working_Day")};
    if (permissions.canViewCost)
        columns << QStringLiteral("Cost");
    columns << kRatioColumns;
    SqlSelection s;
    s.sql = QStringLiteral("SELECT ") + columnList(columns)
          + QStringLiteral(" FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? AND Start_Date >= ? AND Start_Date <= ?");
    // The range covers 1 January to 31 December of the given year, inclusive at both ends,
    // compared as DateSerial values.
    s.params << Value(int(masterId)) << Value(DateSerial(year, 1, 1)) << Value(DateSerial(year, 12, 31));
    appendKindCondition(s, QStringLiteral("Plan_Type"), kind);
    s.sql += QStringLiteral(" ORDER BY Start_Date");
    return s;
}

// Unlike the calendar grid, this grid has no type filter and adds the AM_PM_Marker column.
SqlSelection absenceDaysGridQuery(qint32 masterId, qint32 absenceNdx, const GridPermissions& permissions)
{
    QStringList columns{QStringLiteral("Master_Id"),   QStringLiteral("Plan_Type"),    QStringLiteral("Start_Date"),
                        QStringLiteral("Hours"),       QStringLiteral("Half_Day"),     QStringLiteral("AM_PM_Marker"),
                        QStringLiteral("Waiting_Day"), QStringLiteral("Excluded_Day"), QStringLiteral("Working_Day")};
    if (permissions.canViewCost)
        columns << QStringLiteral("Cost");
    columns << kRatioColumns;
    return {QStringLiteral("SELECT ") + columnList(columns)
                + QStringLiteral(" FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? AND Absence_Id = ? "
                                 "ORDER BY Start_Date ASC"),
            {Value(int(masterId)), Value(int(absenceNdx))}};
}

// Both joined tables have a Plan_Type column, so the filter column is qualified with DB_OSP_PLANS
// to avoid ambiguity.
SqlSelection planGridQuery(qint32 masterId, AbsenceTypeFilter kind)
{
    SqlSelection s;
    s.sql = QStringLiteral(
        "SELECT REF_OSP_PLAN_TEMPLATES.Plan_Name, DB_OSP_PLANS.Plan_Type, DB_OSP_PLANS.Start_Date, "
        "DB_OSP_PLANS.End_Date, DB_OSP_PLANS.Reason, DB_OSP_PLANS.End_Reason, DB_OSP_PLANS.Current_Valid_Start, "
        "DB_OSP_PLANS.Current_Valid_End FROM DB_OSP_PLANS INNER JOIN REF_OSP_PLAN_TEMPLATES "
        "ON DB_OSP_PLANS.Plan_Id = REF_OSP_PLAN_TEMPLATES.Plan_Id WHERE DB_OSP_PLANS.Master_Id = ?");
    s.params << Value(int(masterId));
    appendKindCondition(s, QStringLiteral("DB_OSP_PLANS.Plan_Type"), kind);
    s.sql += QStringLiteral(" ORDER BY DB_OSP_PLANS.Start_Date DESC");
    return s;
}

QString gridCaption(const QString& title, qint32 masterId, const QString& forenames, const QString& surname,
                    const QString& suffix)
{
    // The two-argument arg fills %3 and %4 together with forenames and surname.
    QString caption = QStringLiteral("%1 (%2 - %3 %4)").arg(title).arg(masterId).arg(forenames, surname);
    if (!suffix.isEmpty())
        caption += QLatin1Char(' ') + suffix;
    return caption;
}

// Relies on starts being in absenceListQuery's earliest-first order. Scanning backwards then finds
// the latest start on or before today.
int firstPageIndex(const std::vector<OADate>& starts, OADate today)
{
    if (starts.empty())
        return -1;
    // Zero (unset) starts are skipped, and only the date parts are compared, so an absence
    // starting later today still counts. For starts [past, today, future], index 1 is returned.
    for (int i = int(starts.size()) - 1; i >= 0; --i)
        if (!starts[size_t(i)].isZero() && starts[size_t(i)].dateOnly() <= today.dateOnly())
            return i;
    // Every start is after today or zero, so the last page is shown.
    return int(starts.size()) - 1;
}

QString moneyText(double amount, const QString& symbol)
{
    // Always rounds to two decimals. A negative amount keeps the symbol before the minus sign.
    return symbol + QString::number(amount, 'f', 2);
}

QString remainingEntitlementTip(double entitlement, double takenPreviously, double takenThisPeriod,
                                const QString& band)
{
    // Written as !(x > 0), so a NaN entitlement also gives no tip.
    if (!(entitlement > 0))
        return QString();
    // The subtraction is done in float. Remaining goes negative when more has been taken than the
    // entitlement allows.
    const float remaining = float(entitlement) - float(takenPreviously) - float(takenThisPeriod);
    // The percentage is rounded to two decimals. Entitlement 3 with 1 taken gives 2 remaining,
    // 100/3*2*100 = 6666.67, rounded to 6667, shown as 66.67.
    const double share = std::round(100.0 / entitlement * double(remaining) * 100.0) / 100.0;
    return plainNumber(remaining) + band + plainNumber(entitlement) + QStringLiteral(" (")
         + QString::number(share, 'g', 15) + QStringLiteral("%)");
}

LengthOfServiceLines lengthOfServiceLines(const Value& serviceDate, const Value& startDate, const Value& years,
                                          const Value& months)
{
    // Both dates must be date-like. Otherwise both lines stay empty.
    if (!serviceDate.isDateLike() || !startDate.isDateLike())
        return {};
    // The month count is split by /12 and %12, so 40 becomes "3 Years 4 Months".
    const qint32 total = GetServiceMonths(serviceDate.toDate(), startDate.toDate(), false);
    LengthOfServiceLines lines;
    // Taken from the stored years and months, with empty or null read as 0. It keeps the trailing
    // blank shown in the header.
    lines.entitlement = QStringLiteral("%1 Years %2 Months ").arg(years.isEmptyOrNull() ? 0 : years.toLong())
                            .arg(months.isEmptyOrNull() ? 0 : months.toLong());
    lines.absence = QStringLiteral("%1 Years %2 Months").arg(total / 12).arg(total % 12);
    return lines;
}

void tickHalfDaysFromDay(HalfDayTicks& ticks, OADate day, bool halfDay, const QString& amPm, OADate start,
                         OADate end)
{
    // Ticks are only ever set here, never cleared. The caller must reset them before passing over
    // an absence's day rows.
    if (!halfDay)
        return;
    const OADate d = day.dateOnly();
    const bool isStart = d == start.dateOnly();
    const bool isEnd = d == end.dateOnly();
    // On a one-day absence the marker decides which box is ticked. "AM" in any case, ignoring
    // blanks, ticks start, and any other marker, even an empty one, ticks end.
    if (isStart && isEnd) {
        if (amPm.trimmed().compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0)
            ticks.start = true;
        else
            ticks.end = true;
        return;
    }
    if (isStart)
        ticks.start = true;
    // End is ticked only when the end date is after the start date, so a reversed range ticks
    // nothing on its end row.
    if (isEnd && end.dateOnly() > start.dateOnly())
        ticks.end = true;
}

WorkedHalfOptions workedHalfOptions(OADate start, OADate end, const HalfDayTicks& ticks)
{
    WorkedHalfOptions o;
    // The options appear only for a one-day absence. Otherwise both stay false.
    o.shown = start.dateOnly() == end.dateOnly();
    if (o.shown) {
        // A start tick means the morning was off, so the afternoon was worked. This matches the AM
        // mapping in tickHalfDaysFromDay.
        o.workedPm = ticks.start;
        o.workedAm = ticks.end;
    }
    return o;
}

const std::array<QString, kDayColumnCount>& dayColumnHeadings()
{
    // Built once on first call. The order must match the DayColumn enum, because cells and
    // overridden are indexed by it.
    static const std::array<QString, kDayColumnCount> headings{
        QStringLiteral("Date"),         QStringLiteral("Working Day"),   QStringLiteral("Pay Rate"),
        QStringLiteral("Hours/Mins"),   QStringLiteral("Excluded Day"),  QStringLiteral("Waiting Day"),
        QStringLiteral("Half Day"),     QStringLiteral("AM/PM"),         QStringLiteral("Cost"),
        QStringLiteral("Full Pay"),     QStringLiteral("Reduced Pay 1"), QStringLiteral("Reduced Pay 2"),
        QStringLiteral("No Pay")};
    return headings;
}

QString payRateText(int payType)
{
    switch (payType) {
    case 0:
        return QStringLiteral("Full");
    case 1:
        return QStringLiteral("Reduced 1");
    case 2:
        return QStringLiteral("Reduced 2");
    case 3:
        return QStringLiteral("No Pay");
    // Any value outside 0 to 3, including DayListRow's default of 4, shows an empty pay rate.
    default:
        return QString();
    }
}

QString dayListDateText(OADate date)
{
    return QStringLiteral("%1 (%2)").arg(formatShortDate(date), englishDayName(date.weekday(), true));
}

DayListRow dayListRow(const DayValues& day)
{
    DayListRow row;
    // For example, ndx 57 gives the key "Ndx57".
    row.key = QStringLiteral("Ndx%1").arg(day.ndx);
    row.tag = formatLongDate(day.date);
    row.payType = day.payType;
    auto yesNo = [](bool b) { return b ? QStringLiteral("Yes") : QStringLiteral("No"); };
    // Hours, Excluded and Waiting are blank on a day with no hours that is not a working day. Half
    // Day, AM/PM, Cost and the ratios are always filled.
    const bool hasHours = day.hours > 0 || day.workingDay;
    row.cells[DayDate] = dayListDateText(day.date);
    row.cells[DayWorking] = day.workingDay ? QStringLiteral("Y") : QStringLiteral("N");
    row.cells[DayPayRate] = payRateText(day.payType);
    row.cells[DayHours] = hasHours ? HoursToText(day.hours) : QString();
    row.cells[DayExcluded] = hasHours ? yesNo(day.excluded) : QString();
    row.cells[DayWaiting] = hasHours ? yesNo(day.waiting) : QString();
    row.cells[DayHalf] = yesNo(day.halfDay);
    row.cells[DayAmPm] = day.amPm;
    row.cells[DayCost] = day.costText;
    row.cells[DayFullPay] = plainNumber(day.fullRatio);
    row.cells[DayReduced1] = plainNumber(day.reduced1Ratio);
    row.cells[DayReduced2] = plainNumber(day.reduced2Ratio);
    row.cells[DayNoPay] = plainNumber(day.noPayRatio);
    // Only these five columns can be flagged. The others stay false from overridden's value
    // initialisation.
    row.overridden[DayWorking] = day.workingDayOverridden;
    row.overridden[DayHours] = day.hoursOverridden;
    row.overridden[DayExcluded] = day.excludedOverridden;
    row.overridden[DayWaiting] = day.waitingOverridden;
    row.overridden[DayCost] = day.costOverridden;
    return row;
}

} // namespace osp::ui
