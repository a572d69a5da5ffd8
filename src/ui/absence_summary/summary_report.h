#pragma once

#include "ui/absence_summary/summary_table.h"

#include <QString>
#include <QStringList>

namespace osp::ui {

enum class ReportGrouping { AbsencePeriod, AbsenceType, CostCentre, Employee, Location };

// "Absence Period", "Absence Type", "Cost Centre", "Employee", "Location".
QString reportGroupingCaption(ReportGrouping grouping);
bool reportGroupingFromCaption(const QString& caption, ReportGrouping* grouping);
// The field a grouping collects rows by: Absence_Id, Reason, Cost_Code1, Master_Id, Location.
QString reportGroupingField(ReportGrouping grouping);
// The groupings offered: "Cost Centre" only when the host's statement names Cost_Code1.
QStringList offeredReportGroupings(const QString& hostSql);

struct ReportRights {
    bool canViewCost = true;
    bool canViewReason = true;
};

// The report: one row per value of the grouping's field among the shown rows,
// in descending order of that value, with what describes the group (taken from
// its first row) and the totals of its shown rows. "Total Cost" only with cost
// rights. The table's totals line sums every total column.
SummaryTable buildSummaryReport(const SummaryRows& rows, const std::vector<int>& shown, ReportGrouping grouping,
                                const ReportRights& rights);

} // namespace osp::ui
