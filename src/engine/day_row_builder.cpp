/*
 * Builds each day row of an absence: working day, hours, half-day mark and, through allocateDay,
 * pay bands and cost, keeping values set by hand. buildDayRow runs once per day with the shared
 * allocation state. applyHalfDayMarks sets the AM/PM mark and writes the absence's half-day flags
 * back from the rows. settleHalfDayMarks runs that marking on copies only, to settle the flags
 * before linking. BasicHours writes contract hours only when they are in use and the hours are not
 * overridden.
 */
#include "engine/day_row_builder.h"

#include "util/currency.h"

#include <map>

namespace osp {
namespace {

AMorPM halfOf(const QString& marker)
{
    if (marker == QLatin1String("AM"))
        return AMorPM::AM;
    if (marker == QLatin1String("PM"))
        return AMorPM::PM;
    return AMorPM::Both;
}

// Hours of a day that takes its hours from the contract. Hours set by hand stay.
class BasicHours {
public:
    BasicHours(DayRow& row, bool inUse, double daily) : row_(row), inUse_(inUse), daily_(daily) {}
    bool inUse() const { return inUse_; }
    void full()
    {
        if (inUse_ && !DayRow::set(row_.Hours_Overriden))
            row_.Hours = daily_;
    }
    void halved()
    {
        if (inUse_ && !DayRow::set(row_.Hours_Overriden))
            row_.Hours = daily_ > 0.0 ? daily_ / 2.0 : daily_;
    }

private:
    DayRow& row_;
    bool inUse_;
    double daily_;
};

void markHalf(DayRow& row, const char* marker)
{
    row.Half_Day = 1;
    row.AM_PM_Marker = QString::fromLatin1(marker);
}

void clearHalf(DayRow& row)
{
    row.Half_Day = 0;
    row.AM_PM_Marker.clear();
}

// The half-day marks of one day; returns whether the day is a half day.
bool applyHalfDayMarks(DayRow& row, OADate day, DayAbsence& absence, const HalfDaySettings& settings, BasicHours& basic)
{
    const bool firstDay = day.day() == absence.Start_Date.day();
    const bool lastDay = day.day() == absence.End_Date.day();
    bool half = false;

    if (settings.RebuildHalfDays) {
        if (absence.singleDay()) {
            if (absence.Half_Day_Start == 1)
                markHalf(row, "AM");
            else if (absence.Half_Day_End == 1)
                markHalf(row, "PM");
            else
                clearHalf(row);
        } else if (firstDay && absence.Half_Day_Start == 1) {
            markHalf(row, "PM");
        } else if (lastDay && absence.Half_Day_End == 1) {
            markHalf(row, "AM");
        } else {
            clearHalf(row);
        }
        // With contract hours the row first gets full hours, then half of them on a marked day.
        if (basic.inUse()) {
            basic.full();
            if (row.Half_Day == 0) {
                row.AM_PM_Marker.clear();
            } else {
                basic.halved();
                half = true;
            }
        }
    }

    // Rows of any absence other than the saved one, or of every absence when no type is given,
    // follow their stored marks and copy them onto the absence's flags. An unmarked row is only
    // normalised to 0.
    const bool explicitSettings = !settings.AbsenceType.isEmpty() && absence.isSavedAbsence;
    if (!explicitSettings) {
        if (row.Half_Day == 1) {
            half = true;
            if (absence.singleDay()) {
                if (row.AM_PM_Marker == QLatin1String("PM"))
                    absence.Half_Day_End = 1;
                else
                    absence.Half_Day_Start = 1;
            } else if (firstDay) {
                absence.Half_Day_Start = 1;
            } else if (lastDay) {
                absence.Half_Day_End = 1;
            }
        } else {
            row.Half_Day = 0;
            half = false;
        }
        return half;
    }

    // The saved absence, with the caller's settings.
    const bool wasHalf = row.Half_Day == 1;
    const bool sameType = absence.Reason == settings.AbsenceType;
    // Only a day of the same reason on the caller's start or end date takes the caller's setting;
    // any other day of the saved absence becomes a full day.
    if (sameType && day.day() == settings.AbsenceStartDate.day()) {
        if (settings.HalfDayStart == IsHalfDay) {
            markHalf(row, "PM");
            absence.Half_Day_Start = 1;
            basic.halved();
            half = true;
        } else {
            clearHalf(row);
            absence.Half_Day_Start = 0;
            // Full hours return only where the day had been halved.
            if (wasHalf)
                basic.full();
            half = false;
        }
    } else if (sameType && day.day() == settings.AbsenceEndDate.day()) {
        if (settings.HalfDayEnd == IsHalfDay) {
            markHalf(row, "AM");
            absence.Half_Day_End = 1;
            basic.halved();
            half = true;
        } else {
            clearHalf(row);
            absence.Half_Day_End = 0;
            if (wasHalf)
                basic.full();
            half = false;
        }
    } else {
        clearHalf(row);
        basic.full();
        half = false;
    }

    // When the caller's start and end are one day, that day is settled again so the single-day
    // rule overrides the start branch: a half end marks PM, else a half start marks AM. With
    // neither, a day that was half becomes full and both flags clear.
    if (settings.AbsenceStartDate.day() == settings.AbsenceEndDate.day() && day.day() == settings.AbsenceStartDate.day()) {
        if (settings.HalfDayEnd == IsHalfDay) {
            markHalf(row, "PM");
            absence.Half_Day_End = 1;
            basic.halved();
            half = true;
        } else if (settings.HalfDayStart == IsHalfDay) {
            markHalf(row, "AM");
            absence.Half_Day_Start = 1;
            basic.halved();
            half = true;
        } else if (wasHalf) {
            clearHalf(row);
            absence.Half_Day_Start = 0;
            absence.Half_Day_End = 0;
            basic.full();
            half = false;
        }
    }
    return half;
}

} // namespace

double basicDailyHours(double basicHours, double daysPerWeek)
{
    // Example: 37.5 hours over 5 days gives 7.5.
    if (daysPerWeek == 0.0)
        return 0.0;
    return roundTo(basicHours / daysPerWeek, 4, Rounding::HalfAwayFromZero);
}

double TextToHours(const QString& raw)
{
    if (raw.isEmpty())
        return 0.0;
    QString text = raw;
    // "7.30" reads as 7 hours 30 minutes, not 7.3, and text after the first colon is minutes, so
    // "1:90" gives 2.5.
    text.replace(QLatin1Char('.'), QLatin1Char(':'));
    const int colon = text.indexOf(QLatin1Char(':'));
    const double hours = (colon < 0 ? text : text.left(colon)).toDouble();
    const double minutes = colon < 0 ? 0.0 : text.mid(colon + 1).toDouble();
    return roundTo(hours + minutes / 60.0, 4, Rounding::HalfAwayFromZero);
}

void settleHalfDayMarks(DayAbsence& absence, const std::vector<DayRow>& rows, const HalfDaySettings& settings)
{
    std::map<long, const DayRow*> byDay;
    for (const DayRow& row : rows)
        byDay.emplace(row.Start_Date.day(), &row);
    for (OADate d = absence.Start_Date; d.day() <= absence.End_Date.day(); d = d.addDays(1)) {
        const auto it = byDay.find(d.day());
        // Each row is a copy, and a day without a row uses an empty one, so only the absence's
        // flags change.
        DayRow row = it != byDay.end() ? *it->second : DayRow();
        BasicHours unused(row, false, 0.0);
        applyHalfDayMarks(row, d, absence, settings, unused);
    }
}

void buildDayRow(DayRow& row, OADate day, DayAbsence& absence, const HalfDaySettings& settings, double dailyBasicHours,
                 const DayServices& services, const AllocationRules& rules, AllocationState& state)
{
    const bool firstDay = day.day() == absence.Start_Date.day();
    const bool lastDay = day.day() == absence.End_Date.day();
    const QString startTime = firstDay ? absence.startTime : QString();
    const QString endTime = lastDay ? absence.endTime : QString();

    // Contract hours for a legacy absence, or when neither sessions nor day defaults give any.
    bool useBasic = absence.legacyRecord;
    // The probe passes no start or end time and uses the row's current marker, which the half-day
    // marking below may still change.
    if (!useBasic && !DayRow::set(row.Hours_Overriden))
        useBasic = services.dayHoursText(day, QString(), QString(), halfOf(row.AM_PM_Marker)).isEmpty();
    BasicHours basic(row, useBasic, dailyBasicHours);

    row.Master_Id = absence.Master_Id;
    row.Absence_Id = absence.Ndx;
    row.Start_Date = day.dateOnly();
    row.Day_Of_Week = qint16(day.weekday());
    row.Plan_Type = absence.Reason;

    bool working;
    // A stored row with a Null working-day override keeps its stored Working_Day; only an override
    // of 0 or a new row looks the day up again.
    if (row.isNew || (row.WorkingDay_Overriden && *row.WorkingDay_Overriden == 0)) {
        working = services.isWorkingDay(day);
        row.Working_Day = working ? 1 : 0;
        if (useBasic) {
            if (row.Half_Day == 1)
                basic.halved();
            else
                basic.full();
        }
    } else {
        working = DayRow::set(row.Working_Day);
    }

    const bool half = applyHalfDayMarks(row, day, absence, settings, basic);

    // The start time applies only on the first day and the end time only on the last.
    if (!useBasic && !DayRow::set(row.Hours_Overriden))
        row.Hours = TextToHours(services.dayHoursText(day, startTime, endTime, halfOf(row.AM_PM_Marker)));

    const Currency cost = allocateDay(row, working, half, services.hourlyRate(day), rules, state);
    // A hand-set cost stays on the row, though allocateDay has already added the computed cost to
    // the absence's total.
    if (!DayRow::set(row.Cost_Overriden))
        row.Cost = cost;
}

} // namespace osp
