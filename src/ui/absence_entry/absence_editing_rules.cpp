/*
 * Free functions that hold the editing rules of an absence page: copying a row, the checks and
 * message texts of a save, the plan-year end, the time boxes and the Worked AM/PM options. None of
 * them touches a widget, and only CopyAbsenceFields changes data, in the recordset it is given.
 */
#include "ui/absence_entry/absence_editing_rules.h"

#include "ui/kit/date_text.h"
#include "util/time_text.h"

#include <vector>

namespace osp::ui {

// Every value is read before AddNew because AddNew moves the set to the new row, and the source
// row's values can no longer be read through value(f) after that.
void CopyAbsenceFields(Recordset& rs, const QString& startText)
{
    const int count = rs.FieldCount();
    std::vector<Value> remembered;
    remembered.reserve(std::size_t(count));
    for (int f = 0; f < count; ++f)
        remembered.push_back(rs.value(f));
    rs.AddNew();
    // The first field is the key: the copy gets its own when it is written.
    for (int f = 1; f < count; ++f) {
        const FieldInfo& field = rs.field(f);
        // Read-only fields and fields whose names start with "Total" (in any case) keep whatever
        // the new row starts with.
        if (field.readOnly || field.name.startsWith(QLatin1String("Total"), Qt::CaseInsensitive))
            continue;
        rs.setValue(f, remembered[std::size_t(f)]);
    }
    OADate start;
    // A start text that does not read as a date, or an empty one, leaves Start_Date Null.
    rs.setValue(QStringLiteral("Start_Date"), readTypedDate(startText, &start) ? Value(start) : Value::null());
    rs.setValue(QStringLiteral("End_Date"), Value::null());
    // These reason columns are optional in the set, so each one is written only where hasField
    // finds it.
    for (const char* name : {"End_Reason_Code", "End_Reason"})
        if (rs.hasField(QString::fromLatin1(name)))
            rs.setValue(QString::fromLatin1(name), Value(QString()));
    if (rs.hasField(QStringLiteral("UpdState")))
        rs.setValue(QStringLiteral("UpdState"), Value(QStringLiteral("I")));
    rs.setValue(QStringLiteral("Half_Day_Start"), Value(0));
    rs.setValue(QStringLiteral("Half_Day_End"), Value(0));
    rs.Update();
}

// The question is asked only when both dates are set and more than 49 days lie between them. For
// example, 1 March to 20 April is 50 days and asks; 1 March to 19 April is 49 days and does not.
bool asksLongAbsenceQuestion(OADate start, OADate end)
{
    return !start.isZero() && !end.isZero() && DateDiff(DateInterval::Day, start, end) > 49;
}

QString longAbsenceQuestion(long days)
{
    return QStringLiteral("The absence you have entered covers ") + QString::number(days)
         + QStringLiteral(" days and will take some time to calculate.\r\rAre you sure you want to continue?");
}

// Times of day are ignored, so two values on the same date count as one day.
bool bothHalvesOfOneDay(OADate start, OADate end, bool halfDayStart, bool halfDayEnd)
{
    return start.dateOnly() == end.dateOnly() && halfDayStart && halfDayEnd;
}

// The plan year starting on the given day and month of the absence's own year is used when the
// absence starts before that day; otherwise the one a year later is used. With a 1 April start, an
// absence from 10 January 2024 gives 1 April 2024, and one from 1 April 2024 gives 1 April 2025.
OADate nextPlanYearStart(OADate absenceStart, int startMonth, int startDay)
{
    const OADate thisYear = DateSerial(absenceStart.year(), startMonth, startDay);
    return absenceStart.day() < thisYear.day() ? thisYear : DateSerial(absenceStart.year() + 1, startMonth, startDay);
}

bool crossesPlanYearEnd(OADate start, OADate end, int startMonth, int startDay)
{
    // An end falling on the next plan year's first day already counts as crossing.
    return end.day() >= nextPlanYearStart(start, startMonth, startDay).day();
}

InvalidStartMessage invalidStartMessage(bool knownToday, const QString& forenames, const QString& surname,
                                        OADate statusDate)
{
    if (!knownToday)
        return {QStringLiteral("The absence start date specified is earlier than the employees start date.\r\r"
                               "Please assign a valid absence start date on or after the employees start date."),
                QStringLiteral("Invalid Start Date")};
    const QString name = forenames + QLatin1Char(' ') + surname;
    return {name + QStringLiteral(" was not an employee at the absence start date specified.\r\r"
                                  "Please assign a date on or after ")
                + formatShortDate(statusDate) + QStringLiteral(" for this employee."),
            name + QStringLiteral(" - Invalid Start Date")};
}

// Hidden boxes, and an empty box on either side, pass. A text that ReadTimeText cannot read fails.
// Both "00:00" passes. Otherwise the end must be strictly later: "09:00" to "17:30" passes, while
// "09:00" to "00:00" and equal times fail.
bool timesInOrder(bool shown, const QString& startTime, const QString& endTime)
{
    if (!shown)
        return true;
    QString start, end;
    if (startTime.trimmed().isEmpty() || endTime.trimmed().isEmpty())
        return true;
    if (!ReadTimeText(startTime, &start) || !ReadTimeText(endTime, &end))
        return false;
    const QString midnight = QStringLiteral("00:00");
    if (start == midnight && end == midnight)
        return true;
    return end > start; // "hh:mm" texts compare as times
}

Value timeColumnValue(const QString& hhmm)
{
    QString time;
    if (hhmm.trimmed().isEmpty() || !ReadTimeText(hhmm, &time))
        return Value::null();
    // The digit positions assume ReadTimeText gives "hh:mm". For example, "06:00" gives 360
    // minutes, which is 0.25 of a day added to the serial of 1 January 1900.
    const int minutes = time.left(2).toInt() * 60 + time.mid(3, 2).toInt();
    return Value(OADate(DateSerial(1900, 1, 1).day() + minutes / 1440.0));
}

QString dateChangeQuestion(bool startDate)
{
    return QStringLiteral("You have made a date change to an existing Absence Record.\r\r")
         + (startDate ? QStringLiteral("Are you sure you want to change the start date of this absence record?")
                      : QStringLiteral("Are you sure you want to change the end date of this absence record?"));
}

// For example, with now {start, not end} (PM chosen), clicking Worked PM gives neither, while
// clicking Worked AM gives {not start, end}. When both or neither are ticked, the clicked option
// is simply set.
HalfDayTicks workedOptionClicked(const HalfDayTicks& now, bool workedPmClicked)
{
    const bool pmChosen = now.start && !now.end;
    const bool amChosen = now.end && !now.start;
    if ((workedPmClicked && pmChosen) || (!workedPmClicked && amChosen))
        return {}; // the option already chosen: neither
    return workedPmClicked ? HalfDayTicks{true, false} : HalfDayTicks{false, true};
}

} // namespace osp::ui
