#pragma once

#include "engine/day_row.h"
#include "util/oadate.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace osp {

// The steps of one absence's calculation as plain functions of values: the
// employee calculation reads the absences once, hands the values in and writes
// back what comes out, so each step can be checked without a database.

// One absence as linking sees it.
struct LinkSide {
    QString reason;
    OADate start, end;
    bool halfDayStart = false;
    bool halfDayEnd = false;
};

// Whether `current` does not continue the sickness of `previous` (the absence
// just before it): another reason, a working day between them, or a half day
// at either side of the gap breaks the link.
bool linkIsBroken(const LinkSide& current, const LinkSide& previous, const std::function<bool(OADate)>& isWorkingDay);

// Which sickness start an absence keeps. The first pass gives the start that
// chooses the plan; `carried` is set when a fixed year that starts anew keeps
// the previous start apart, to be stored in the end though the plan is chosen
// at the absence's own start.
// `linked`: the absence continues the previous one. `newYearStartsAgain`: the
// plan of the absence's type at its start is a fixed year whose overlap rule
// starts a new year.
OADate firstPassSickStart(bool linked, OADate start, OADate previousSick, bool newYearStartsAgain,
                          std::optional<OADate>* carried);
// The start the absence stores once its own plan is known.
OADate storedSickStart(bool linked, OADate start, OADate previousSick, bool fixedYear, bool newYearStartsAgain,
                       const std::optional<OADate>& carried);

// The days before an absence whose taken figures count against it:
// [from, to], none when `empty`.
struct TakenWindow {
    OADate from, to;
    bool empty = true;
};
// A rolling year: the year up to the sickness start's day, to the day before the absence.
TakenWindow rollingYearTakenWindow(OADate sickStart, OADate absenceStart);
// A fixed year: from its first day to the day before the absence (none on its first day).
TakenWindow fixedYearTakenWindow(OADate yearStart, OADate absenceStart);

// One band's three amounts.
struct BandAmounts {
    double full = 0.0;
    double reduced1 = 0.0;
    double reduced2 = 0.0;
};
// The entitlement an absence gets from its service band: pro rata of the
// employee's week over the plan's (a plan week of nothing is not pro-rated),
// full pay with the year's adjustment and the amount brought forward.
BandAmounts bandEntitlement(const BandAmounts& band, bool proRata, double workedPerWeek, double planWeek,
                           double adjusted, double broughtForward);

// Fixed plan years starting each year on month/day.
// The calendar year in which the plan year holding `date` starts.
int planYearOf(OADate date, int month, int day);
// The dates of the plan year starting in `year`: a year less a day. A start
// month/day the year lacks (29 February) rolls on as DateSerial rolls it.
struct PlanYearDates {
    OADate start, end;
};
PlanYearDates planYearDates(int year, int month, int day);

// What a plan year gives an absence in it: full pay is the year's figure with
// its adjustment and the amount brought forward, summed and then held in
// single precision as the year's total column holds it.
struct PlanYearAmounts {
    double entitlementFull = 0.0; // Full_Entitlement + Full_Adjusted + Brought_Forward_Amount
    double reduced1 = 0.0;
    double reduced2 = 0.0;
    double adjusted = 0.0;
    double broughtForward = 0.0;
};
PlanYearAmounts planYearAmounts(double fullEntitlement, double reduced1, double reduced2, double adjusted,
                                double broughtForward);

// Waiting days taken in one sickness before an absence.
struct WaitingDaysSource {
    QString reason;
    std::optional<OADate> sickStart;   // none when the absence has no sickness start yet
    const std::vector<DayRow>* days = nullptr;
};
// Counts the waiting days, before `absenceStart`, of the absences of the same
// reason and sickness start.
int waitingDaysTaken(const QString& reason, OADate sickStart, OADate absenceStart,
                     const std::vector<WaitingDaysSource>& candidates);

// A sickness starting soon after a return from the previous sickness is
// excluded from pay: `period` whole days or fewer between the previous
// absence's end and the sickness start (no exclusion without a period).
bool returnToWorkExcluded(OADate sickStart, const QString& previousReason, OADate previousEnd, int period);

// One absence as the long-term-sickness chain sees it.
struct ChainLink {
    double workingDaysLost = 0.0;
    bool continuous = false;
};
struct LongTermChain {
    bool longTermSick = false;
    int membersBefore = 0;   // absences before the current one that share its flag
};
// The chain of a continuous sickness: the current absence and, while it
// continues one, those before it (nearest first, each added while the one
// after it continues). Long-term sick when the chain's working days lost,
// rounded as they are added, reach a threshold above zero.
LongTermChain longTermSickChain(double threshold, const ChainLink& current, const std::vector<ChainLink>& before);

} // namespace osp
