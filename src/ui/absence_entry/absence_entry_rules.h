#pragma once

#include "util/number_text.h"

#include "data/sql_selection.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace osp::ui {

// The absence entry screen's rules that need neither widgets nor a database:
// the type filter, the statements it reads with (values always bound), the
// first page, and the texts a page shows.

// The filter buttons on the left, in their order.
enum class AbsenceTypeFilter { All = 0, Sickness = 1, Holiday = 2, Other = 3 };

struct TypeFilter {
    AbsenceTypeFilter kind = AbsenceTypeFilter::All;
    QStringList tickedOtherTypes; // only read under Other
};

// The absence types the filter lists: none for every type; an empty list when
// it lists nothing (Other with no type ticked).
std::optional<QStringList> filteredTypes(const TypeFilter& filter);
// "- Sick", "- Holiday", "- Other"; "" for All.
QString filterCaptionSuffix(AbsenceTypeFilter kind);
// The Reason a new page starts with: "Sick", "Holiday" or "".
QString newPageReason(AbsenceTypeFilter kind);

// The employee's absences under the filter, earliest first (newest row first
// among those starting on the same day).
SqlSelection absenceListQuery(qint32 masterId, const TypeFilter& filter);
// The plan types of the templates the filter allows, by name.
SqlSelection planTypesQuery(AbsenceTypeFilter kind);
// The day rows of one absence, by date.
SqlSelection absenceDaysQuery(qint32 masterId, qint32 absenceNdx);

// What the user may see in a grid.
struct GridPermissions {
    bool canViewReason = true;
    bool canViewCost = true;
};
// The read-only grids: the absences, the days of a calendar year, the days of
// one absence and the plan assignments. Columns the user may not see are never
// selected.
SqlSelection absenceGridQuery(qint32 masterId, AbsenceTypeFilter kind, const GridPermissions& permissions);
SqlSelection calendarGridQuery(qint32 masterId, int year, AbsenceTypeFilter kind, const GridPermissions& permissions);
SqlSelection absenceDaysGridQuery(qint32 masterId, qint32 absenceNdx, const GridPermissions& permissions);
SqlSelection planGridQuery(qint32 masterId, AbsenceTypeFilter kind);
// "Absence Records (12 - Ann Smith) - Sick": title, " (", id, " - ", forenames,
// " ", surname, ")" and the suffix after a blank when there is one.
QString gridCaption(const QString& title, qint32 masterId, const QString& forenames, const QString& surname,
                    const QString& suffix = QString());

// The page shown first: the last absence starting on or before today, or the
// last one when every absence starts later. Starts in list order; -1 when empty.
int firstPageIndex(const std::vector<OADate>& starts, OADate today);

// The tip of a pay row: "4.5 full entitlement remaining from 10 (45%)"; "" when
// the entitlement is not above 0. `band` is the words after the amount.
QString remainingEntitlementTip(double entitlement, double takenPreviously, double takenThisPeriod,
                                const QString& band);
inline const QString kFullBandTip = QStringLiteral(" full entitlement remaining from ");
inline const QString kReduced1BandTip = QStringLiteral(" Reduced Pay 1 entitlement remaining from ");
inline const QString kReduced2BandTip = QStringLiteral(" Reduced Pay 2 entitlement remaining from ");

// The two length-of-service lines; both empty unless both dates are dates.
struct LengthOfServiceLines {
    QString entitlement; // "3 Years 2 Months "
    QString absence;     // "3 Years 4 Months"
};
LengthOfServiceLines lengthOfServiceLines(const Value& serviceDate, const Value& startDate, const Value& years,
                                          const Value& months);

// The half-day boxes as the day rows set them.
struct HalfDayTicks {
    bool start = false;
    bool end = false;
    friend bool operator==(const HalfDayTicks&, const HalfDayTicks&) = default;
};
void tickHalfDaysFromDay(HalfDayTicks& ticks, OADate day, bool halfDay, const QString& amPm, OADate start,
                         OADate end);

// "Worked AM" / "Worked PM" in place of the half-day boxes on a one-day absence.
struct WorkedHalfOptions {
    bool shown = false;
    bool workedPm = false; // optAM: the morning was the absence
    bool workedAm = false; // optPM
    friend bool operator==(const WorkedHalfOptions&, const WorkedHalfOptions&) = default;
};
WorkedHalfOptions workedHalfOptions(OADate start, OADate end, const HalfDayTicks& ticks);

// One row of the day list.
enum DayColumn {
    DayDate, DayWorking, DayPayRate, DayHours, DayExcluded, DayWaiting, DayHalf, DayAmPm, DayCost,
    DayFullPay, DayReduced1, DayReduced2, DayNoPay, kDayColumnCount
};
struct DayListRow {
    QString key;  // "Ndx" and the day row's Ndx
    QString tag;  // the date as "dd MMMM yyyy"
    std::array<QString, kDayColumnCount> cells;
    std::array<bool, kDayColumnCount> overridden{}; // shown red with the tip "Override set"
    int payType = 4;
};
// The day list's column headings and widths (pixels at the screen's scale).
const std::array<QString, kDayColumnCount>& dayColumnHeadings();
QString payRateText(int payType);
// "05 Mar 2024 (Tue)".
QString dayListDateText(OADate date);
// A whole day row from its DB_OSP_DAILY_BREAKDOWN values; costText is what the
// Cost column shows (" - " when costs are hidden).
struct DayValues {
    qint32 ndx = 0;
    OADate date;
    bool workingDay = false;
    int payType = 0;
    double hours = 0;
    bool excluded = false, waiting = false, halfDay = false;
    QString amPm;
    QString costText;
    double fullRatio = 0, reduced1Ratio = 0, reduced2Ratio = 0, noPayRatio = 0;
    bool workingDayOverridden = false, hoursOverridden = false, excludedOverridden = false,
         waitingOverridden = false, costOverridden = false;
};
DayListRow dayListRow(const DayValues& day);

// Money with two decimals after the symbol: "£12.50".
QString moneyText(double amount, const QString& symbol);

inline const QString kCostHidden = QStringLiteral(" - ");
inline const QString kOverrideSet = QStringLiteral("Override set");

} // namespace osp::ui
