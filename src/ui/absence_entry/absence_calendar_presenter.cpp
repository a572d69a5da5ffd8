/*
 * Builds the absence calendar's day marks and day details from database queries. fetchDays pulls
 * the day-breakdown rows of the listed absences; fill turns them into marks_ through markDay and
 * then lets markHolidays overwrite public holidays, and dayDetails reruns the same query for one
 * clicked date. The queries bind masterId_ and absenceIds_, and markDay colours by legend_.
 */
#include "ui/absence_entry/absence_calendar_presenter.h"
#include "facade/module_state.h"

#include "calendar/hours_text.h"
#include "data/cls_server_exe.h"

#include <QStringList>

namespace osp::ui {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

QString dayNumber(const QDate& date) { return QString::number(date.day()); }

} // namespace

std::vector<qint32> listedAbsenceIds(const RecordsetPtr& absences)
{
    std::vector<qint32> ids;
    if (!absences)
        return ids;
    // A record set without an Ndx column gives no keys; otherwise every visible row adds one, even
    // those whose Ndx is not above 0, which setAbsenceIds drops.
    const int ndx = absences->fieldIndex(QStringLiteral("Ndx"));
    for (int row = 0; ndx >= 0 && row < absences->visibleRowCount(); ++row)
        ids.push_back(absences->valueAt(row, ndx).toLong());
    return ids;
}

QColor colourFromBgr(quint32 bgr)
{
    // The low byte is red and the high byte blue: 0x0080FF gives red 255, green 128, blue 0.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

const QList<CalendarStyleColour>& absenceCalendarDayStyles()
{
    static const QList<CalendarStyleColour> styles = {
        {F("FullPay"), colourFromBgr(0xC0FFC0)},     {F("ReducedPay1"), colourFromBgr(0xFFFFC0)},
        {F("ReducedPay2"), colourFromBgr(0xFFC0C0)}, {F("NoPay"), colourFromBgr(0x808000)},
        {F("NonWorkingDay"), colourFromBgr(0x400040)}, {F("Sick"), colourFromBgr(0x0000FF)},
        {F("Holiday"), colourFromBgr(0xFF0000)},     {F("Other"), colourFromBgr(0x00FFFF)},
        {F("Overlap"), colourFromBgr(0x008000)},     {F("OverLap"), colourFromBgr(0x008000)},
        {F("BankHoliday"), colourFromBgr(0x0080FF)},
    };
    return styles;
}

const QList<CalendarStyleColour>& absenceCalendarCaptionStyles()
{
    static const QList<CalendarStyleColour> styles = {
        {F("CaptionBlack"), colourFromBgr(0x000000)}, {F("CaptionWhite"), colourFromBgr(0xFFFFFF)},
        {F("CaptionBlue"), colourFromBgr(0xFF0000)},  {F("CaptionRed"), colourFromBgr(0x0000FF)},
        {F("CaptionYellow"), colourFromBgr(0x00FFFF)}, {F("CaptionGreen"), colourFromBgr(0x00FF00)},
    };
    return styles;
}

void AbsenceCalendarPresenter::setAbsenceIds(const std::vector<qint32>& ids)
{
    absenceIds_.clear();
    // Keys of 0 or below are dropped, so a list holding only unsaved rows leaves fetchDays with
    // nothing to query.
    for (qint32 id : ids)
        if (id > 0)
            absenceIds_.push_back(id);
}

ClsServerExe* AbsenceCalendarPresenter::server() const { return &SessionOf(module_).server(); }

RecordsetPtr AbsenceCalendarPresenter::fetchDays(OADate startDate) const
{
    ClsServerExe* server = this->server();
    if (!server || absenceIds_.empty())
        return nullptr;
    QString sql = F("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ?");
    QList<Value> params{Value(int(masterId_))};
    // A start date whose day is 0 adds no lower bound, so fill() and dayDetails() with the default
    // fetch every day of the listed absences.
    if (startDate.day() > 0) {
        sql += F(" AND Start_Date >= ?");
        params << Value(startDate.dateOnly());
    }
    QStringList marks;
    // One placeholder per key: keys 12 and 15 give "IN (?, ?)" with the parameters masterId, the
    // start date if any, 12 and 15, in the order of the question marks.
    for (qint32 id : absenceIds_) {
        marks << F("?");
        params << Value(int(id));
    }
    sql += F(" AND Absence_Id IN (") + marks.join(F(", ")) + F(") ORDER BY Start_Date, Ndx");
    return server->FetchSQL(sql, params);
}

QList<QDate> AbsenceCalendarPresenter::fill(OADate startDate)
{
    // The old keys are taken before marks_ is cleared, so the caller can blank days that may not
    // be marked again.
    const QList<QDate> previous = marks_.keys();
    marks_.clear();
    if (RecordsetPtr days = fetchDays(startDate)) {
        for (days->MoveFirst(); !days->EOF_(); days->MoveNext())
            markDay(*days);
    }
    // Holidays are marked after the absence days, so a holiday replaces any absence mark on its
    // date.
    markHolidays();
    return previous;
}

void AbsenceCalendarPresenter::markDay(const Recordset& day)
{
    const Value start = day.value(F("Start_Date"));
    if (start.isEmptyOrNull())
        return;
    const QDate date = start.toDate().toQDate();
    if (!date.isValid())
        return;
    // operator[] creates an empty mark for a new date; an existing one means an earlier row of the
    // query fell on the same day.
    CalendarDayMark& mark = marks_[date];
    const bool halfDay = day.value(F("Half_Day")).toLong() == 1;
    if (legend_ == CalendarLegend::PayType) {
        static const char* const bandStyles[] = {"FullPay", "ReducedPay1", "ReducedPay2", "NoPay", "NonWorkingDay"};
        const qint32 band = day.value(F("OSP_Pay_Type")).toLong();
        // A band outside 0 to 4 leaves the style as it was, but the caption style is still set
        // from the band's comparisons.
        if (band >= 0 && band <= 4)
            mark.style = F(bandStyles[band]);
        if (halfDay)
            mark.captionStyle = band <= 2 ? F("CaptionRed") : band == 3 ? F("CaptionYellow") : F("CaptionWhite");
        else
            mark.captionStyle = band <= 2 ? F("CaptionBlack") : F("CaptionWhite");
    } else if (day.value(F("Working_Day")).toLong() == 0) {
        mark.style = F("NonWorkingDay");
        mark.captionStyle = F("CaptionWhite");
    } else if (mark.style.isEmpty()) {
        const QString type = day.value(F("Plan_Type")).toString();
        if (type == QLatin1String("Sick")) {
            mark.style = F("Sick");
            mark.captionStyle = halfDay ? F("CaptionGreen") : F("CaptionWhite");
        } else if (type == QLatin1String("Holiday")) {
            mark.style = F("Holiday");
            mark.captionStyle = halfDay ? F("CaptionYellow") : F("CaptionWhite");
        } else {
            mark.style = F("Other");
            mark.captionStyle = halfDay ? F("CaptionRed") : F("CaptionBlack");
        }
    } else {
        // A working-day row on a date that an earlier row already styled marks an overlap.
        mark.style = F("Overlap");
        mark.captionStyle = F("CaptionWhite");
    }
    mark.caption = dayNumber(date);
    if (halfDay)
        mark.caption += F(" *");
}

void AbsenceCalendarPresenter::markHolidays()
{
    ClsServerExe* server = this->server();
    if (!server)
        return;
    // Holidays of each career's public holiday plan, inside the career only.
    RecordsetPtr holidays = server->FetchSQL(
        F("SELECT SYS_BANK_HOLIDAYS.WhichDate FROM DB_CAREER INNER JOIN SYS_BANK_HOLIDAYS"
          " ON SYS_BANK_HOLIDAYS.WhichDate >= DB_CAREER.Start_Date"
          " AND SYS_BANK_HOLIDAYS.Plan_Name = DB_CAREER.Public_Plan"
          " WHERE DB_CAREER.Master_Id = ?"
          " AND (SYS_BANK_HOLIDAYS.WhichDate <= DB_CAREER.End_Date OR DB_CAREER.End_Date IS NULL)"
          " ORDER BY SYS_BANK_HOLIDAYS.WhichDate ASC"),
        {Value(int(masterId_))});
    if (!holidays)
        return;
    for (holidays->MoveFirst(); !holidays->EOF_(); holidays->MoveNext()) {
        const Value which = holidays->value(0);
        if (which.isEmptyOrNull())
            continue;
        const QDate date = which.toDate().toQDate();
        if (!date.isValid())
            continue;
        // Assignment replaces the whole mark, caption included, so a half-day star on that date is
        // lost.
        marks_[date] = {F("BankHoliday"), F("CaptionBlack"), dayNumber(date)};
    }
}

CalendarYearSetup AbsenceCalendarPresenter::setupCalendarYear(OADate absenceStart, const QString& planName) const
{
    CalendarYearSetup setup;
    // selectDate stays invalid when the absence has no start date, which also rules out the
    // rolling year below.
    if (absenceStart.day() > 0)
        setup.selectDate = absenceStart.toQDate();
    int yearType = 0;
    int startMonth = 0;
    if (ClsServerExe* server = this->server()) {
        RecordsetPtr plan = server->FetchSQL(
            F("SELECT Year_Type_Flag, Fixed_Year_Start_Month FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Name = ?"),
            {Value(planName)});
        if (plan && !plan->EOF_()) {
            yearType = plan->value(0).toLong();
            startMonth = plan->value(1).toLong();
        }
    }
    if (yearType == 1 && setup.selectDate.isValid()) {
        // The twelve months that end with the absence's month.
        const int month = setup.selectDate.month();
        // An absence in March gives firstMonth 4, so April to March is shown; December gives
        // January.
        setup.firstMonth = month == 12 ? 1 : month + 1;
    } else {
        setup.firstMonth = startMonth >= 1 && startMonth <= 12 ? startMonth : 1;
    }
    return setup;
}

CalendarDayDetails AbsenceCalendarPresenter::dayDetails(const QDate& date) const
{
    CalendarDayDetails details;
    if (!date.isValid())
        return details;
    // All day rows of the listed absences are fetched, with no start bound, and filtered by date
    // here.
    RecordsetPtr days = fetchDays();
    if (!days)
        return details;
    const OADate wanted = OADate::fromQDate(date);
    int count = 0;
    for (days->MoveFirst(); !days->EOF_(); days->MoveNext()) {
        if (days->value(F("Start_Date")).toDate().dateOnly() != wanted)
            continue;
        ++count;
        // Details come from the first matching row only; a second match stops the scan, since the
        // result then carries no details.
        if (count > 1)
            break;
        details.absenceId = days->value(F("Absence_Id")).toLong();
        static const char* const bands[] = {" at full pay", " at reduced pay 1", " at reduced pay 2", " at no pay",
                                            " (non-working)"};
        const qint32 band = days->value(F("OSP_Pay_Type")).toLong();
        details.absenceType = days->value(F("Plan_Type")).toString() + (band >= 0 && band <= 4 ? F(bands[band]) : QString());
        details.hours = HoursToText(days->value(F("Hours")).toDouble());
        details.cost = QString::number(days->value(F("Cost")).toDouble(), 'f', 2);
        details.excludedDay = days->value(F("Excluded_Day")).flag();
        details.halfDay = days->value(F("Half_Day")).flag();
        details.waitingDay = days->value(F("Waiting_Day")).flag();
        details.workingDay = days->value(F("Working_Day")).flag();
        details.duration = details.halfDay ? F("Half Day") : F("Full Day");
    }
    if (count == 0)
        return CalendarDayDetails();
    details.visible = true;
    details.caption = F("Details for ") + formatLongDate(wanted);
    // Several rows return a fresh result with only visible and multipleRecords set, without
    // caption or absence key.
    if (count > 1) {
        CalendarDayDetails multiple;
        multiple.visible = true;
        multiple.multipleRecords = true;
        return multiple;
    }
    return details;
}

bool AbsenceCalendarPresenter::isAbsenceStyle(const QString& style)
{
    // Holiday and non-working styles are not absences, so Overlap and every absence-type or
    // pay-band style except NonWorkingDay count.
    return !style.isEmpty() && style != QLatin1String("BankHoliday") && style != QLatin1String("NonWorkingDay");
}

} // namespace osp::ui
