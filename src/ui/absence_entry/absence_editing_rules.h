#pragma once

#include "data/recordset.h"
#include "ui/absence_entry/absence_entry_rules.h"
#include "util/oadate.h"

#include <QString>

namespace osp::ui {

// The rules of editing an absence page that need neither widgets nor a
// database: copying a page, the questions and refusals of a save, the half-day
// options and the time boxes.

// Adds a row continuing the current one: every value but the key and the
// totals ("Total*"); Start_Date the start text when it is a date (else Null),
// End_Date Null, End_Reason_Code/End_Reason "" where the set has them,
// UpdState "I", both half days 0. The row is committed in memory only.
void CopyAbsenceFields(Recordset& rs, const QString& startText);

// ---- saving -----------------------------------------------------------------------
inline const QString kNoPatternQuestion = QStringLiteral(
    "A working pattern is not available for this employee for this absence period.\r"
    "If you continue working days and entitlement will not be calculated.\r\rDo you want to continue?");
inline const QString kNoPatternTitle = QStringLiteral("Working Pattern");
inline const QString kNoDatesMessage = QStringLiteral("Please supply a valid start and end date.");
inline const QString kLongAbsenceTitle = QStringLiteral("Long Absence - Continue?");
inline const QString kBadTimesMessage = QStringLiteral("Please enter a valid start and end time.");
inline const QString kTimeOrderMessage =
    QStringLiteral("If times are specified then the end time must be later than the start time.");
inline const QString kNoHolidayPlanQuestion = QStringLiteral(
    "A public holiday plan is not available for this employee for this absence period.\r"
    "If you continue the default public holiday plan will be used.\r\rDo you want to continue?");
inline const QString kNoHolidayPlanTitle = QStringLiteral("Public Holiday Plan");
inline const QString kSingleDayBothHalvesMessage =
    QStringLiteral("A 'single day absence' can only have half day start or half day end marked, not both.");
inline const QString kAbsenceRecordTitle = QStringLiteral("Absence Record");
inline const QString kNoPlanMessage = QStringLiteral("This employee is not on a plan for the specified absence period.");
inline const QString kNoPlanTitle = QStringLiteral("No Absence Plan.");
inline const QString kOverlapsYearEndMessage = QStringLiteral(
    "The absence you have entered overlaps the year end.\r\rPlease enter this absence as two seperate records.");
inline const QString kOverlapsYearEndTitle = QStringLiteral("Absence overlaps year end.");
inline const QString kZeroDaysMessage = QStringLiteral(
    "0 working days were covered by this absence.\r\rPlease ensure that the employee's working pattern is\r"
    "configured correctly for the absence period specified.");
inline const QString kZeroDaysTitle = QStringLiteral("Zero Working days");
inline const QString kFullPayQuestion = QStringLiteral(
    "There are no absences of this type in the past 6 months and zero full pay entitlement remaining.\r\r"
    "Do you want to override this absence to full pay?");
inline const QString kFullPayTitle = QStringLiteral("Full pay?");

// The long-absence question is asked when the absence covers more than 49 days
// (the difference from start to end); its text for that difference.
bool asksLongAbsenceQuestion(OADate start, OADate end);
QString longAbsenceQuestion(long days);

// A one-day absence may have one half day, not both.
bool bothHalvesOfOneDay(OADate start, OADate end, bool halfDayStart, bool halfDayEnd);

// The first day of the next plan year of a fixed-year plan starting on
// day/month, as seen from the absence start; an absence reaching it crosses the year end.
OADate nextPlanYearStart(OADate absenceStart, int startMonth, int startDay);
bool crossesPlanYearEnd(OADate start, OADate end, int startMonth, int startDay);

// The employee had no data at the absence start: the message and its title.
struct InvalidStartMessage {
    QString text;
    QString title;
};
// `knownToday`: the host knows the employee today (so he joined later).
InvalidStartMessage invalidStartMessage(bool knownToday, const QString& forenames, const QString& surname,
                                        OADate statusDate);

// The time check: both boxes shown and holding times of which at least one is
// not "00:00" need the end after the start. Empty boxes pass.
bool timesInOrder(bool shown, const QString& startTime, const QString& endTime);
// The Start_Time/End_Time value of a time text: that time on 1 January 1900; Null when empty.
Value timeColumnValue(const QString& hhmm);

// ---- editing -----------------------------------------------------------------------
inline const QString kDateChangeTitle = QStringLiteral("Absence Record");
QString dateChangeQuestion(bool startDate);

// A click on "Worked AM" / "Worked PM" of a one-day absence: the half days it
// leaves. Worked PM is the morning off (half day start), Worked AM the
// afternoon off (half day end); clicking the option already chosen clears both.
HalfDayTicks workedOptionClicked(const HalfDayTicks& now, bool workedPmClicked);

// ---- deleting ------------------------------------------------------------------------
inline const QString kDeleteQuestion =
    QStringLiteral("Delete Absence Record.\r\n\r\nAre you sure you want to delete this absence record?");
inline const QString kDeleteTitle = QStringLiteral("WARNING!");
inline const QString kLockedPageMessage = QStringLiteral("The current page is locked and cannot be deleted.");
inline const QString kLockedPageTitle = QStringLiteral("Absence");

// ---- recalculate and options ------------------------------------------------------------
inline const QString kRecalcQuestion = QStringLiteral(
    "Recalculating this absence will also recalculate future absence records of this type.\r\r"
    "Do you wish to continue?");
inline const QString kRecalcTitle = QStringLiteral("Recalculate Absence?");
inline const QString kShowTimeFieldsCaption = QStringLiteral("Show Time Fields");
inline const QString kHideTimeFieldsCaption = QStringLiteral("Hide Time Fields");

} // namespace osp::ui
