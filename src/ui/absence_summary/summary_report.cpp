/*
 * Builds the grouped absence summary table from the shown rows and decides which groupings the
 * user may pick. buildSummaryReport first matches its describing columns and total columns to the
 * rows' fields by name, and writes the headers and kinds. If the grouping field exists, it then
 * makes one pass over the shown rows, putting each row in a group and adding to that group's
 * totals. It sorts the groups in descending order of their key. Last, it writes one line per group
 * and a grand totals line. Money totals are kept as currency ticks (qint64), and the other totals
 * as doubles.
 */
#include "ui/absence_summary/summary_report.h"

#include <QHash>
#include <algorithm>

namespace osp::ui {
namespace {

// A header shown in the report paired with the field it reads; SummaryRows::field matches the
// field name without regard to case.
struct Described {
    const char* header;
    const char* field;
};

// What describes an employee, then what describes one absence.
constexpr Described kEmployeeColumns[] = {
    {"Location", "Location"},       {"Reference Id", "Reference"},
    {"Forenames", "Forenames"},     {"Surname", "Surname"},
    {"Cost Centre", "Cost_Code1"},  {"DOB", "DOB"},
    {"Employment Start Date", "Employment_Start_Date"},
    {"Ethnic Origin", "Ethnic_Origin"}, {"Gender", "Sex"},
    {"Master_Id", "Master_Id"},
};
// Appended after the employee columns only for the AbsencePeriod grouping.
constexpr Described kAbsenceColumns[] = {
    {"Absence_Id", "Absence_Id"},
    {"Absence Start Date", "Start_Date"},
    {"Absence End Date", "End_Date"},
    {"Absence Type", "Reason"},
    {"Certification", "Certification"},
    {"Certificate Expiry", "Certificate_Expiry"},
    {"Continuous Period", "Continuous_Period"},
    {"Exclude From Entitlement", "Exclude_From_Entitlement"},
    {"Full Pay", "Full_Pay"},
    {"Long Term Sick", "Is_Long_Term_Sick"},
    {"Notes", "Notes"},
    {"Plan Name", "Plan_Name"},
    {"Unpaid", "Unpaid"},
};

// The money flag decides three things: the total is added up in currency ticks, its column kind is
// Money, and it is dropped without cost rights.
struct Total {
    const char* header;
    const char* field;
    bool money;
};
constexpr Total kTotals[] = {
    {"Total Cost", "Cost", true},
    {"Total Full_Pay_Ratio", "Full_Pay_Ratio", false},
    {"Total Hours", "Hours", false},
    {"Total No_Pay_Ratio", "No_Pay_Ratio", false},
    {"Total Reduced_Pay1_Ratio", "Reduced_Pay1_Ratio", false},
    {"Total Reduced_Pay2_Ratio", "Reduced_Pay2_Ratio", false},
    {"Total Working Days", "Working_Day", false},
};

// A describing column matched to the rows; it keeps the Text kind when the field is missing.
struct Source {
    QString header;
    int field = -1; // -1: the host's statement lacks it (the cells stay blank)
    SummaryColumnKind kind = SummaryColumnKind::Text;
};

} // namespace

// The captions double as the keys reportGroupingFromCaption matches; a value outside the enum
// gives an empty string.
QString reportGroupingCaption(ReportGrouping grouping)
{
    switch (grouping) {
    case ReportGrouping::AbsencePeriod: return QStringLiteral("Absence Period");
    case ReportGrouping::AbsenceType: return QStringLiteral("Absence Type");
    case ReportGrouping::CostCentre: return QStringLiteral("Cost Centre");
    case ReportGrouping::Employee: return QStringLiteral("Employee");
    case ReportGrouping::Location: return QStringLiteral("Location");
    }
    return QString();
}

// The match is exact and case-sensitive against each caption; on false, *grouping is left
// untouched.
bool reportGroupingFromCaption(const QString& caption, ReportGrouping* grouping)
{
    for (ReportGrouping g : {ReportGrouping::AbsencePeriod, ReportGrouping::AbsenceType, ReportGrouping::CostCentre,
                             ReportGrouping::Employee, ReportGrouping::Location})
        if (reportGroupingCaption(g) == caption) {
            *grouping = g;
            return true;
        }
    return false;
}

QString reportGroupingField(ReportGrouping grouping)
{
    switch (grouping) {
    case ReportGrouping::AbsencePeriod: return QStringLiteral("Absence_Id");
    case ReportGrouping::AbsenceType: return QStringLiteral("Reason");
    case ReportGrouping::CostCentre: return QStringLiteral("Cost_Code1");
    case ReportGrouping::Employee: return QStringLiteral("Master_Id");
    case ReportGrouping::Location: return QStringLiteral("Location");
    }
    return QString();
}

// AbsencePeriod and AbsenceType are always offered. Cost Centre is inserted between them and
// Employee when a plain case-insensitive substring test finds Cost_Code1 anywhere in the statement
// text.
QStringList offeredReportGroupings(const QString& hostSql)
{
    QStringList offered{reportGroupingCaption(ReportGrouping::AbsencePeriod),
                        reportGroupingCaption(ReportGrouping::AbsenceType)};
    if (hostSql.contains(QLatin1String("Cost_Code1"), Qt::CaseInsensitive))
        offered << reportGroupingCaption(ReportGrouping::CostCentre);
    offered << reportGroupingCaption(ReportGrouping::Employee) << reportGroupingCaption(ReportGrouping::Location);
    return offered;
}

SummaryTable buildSummaryReport(const SummaryRows& rows, const std::vector<int>& shown, ReportGrouping grouping,
                                const ReportRights& rights)
{
    // A missing field gives -1 and the Text kind, so the column still appears and its cells stay
    // blank.
    auto source = [&rows](const QString& header, const QString& fieldName) {
        Source s;
        s.header = header;
        s.field = rows.field(fieldName);
        if (s.field >= 0)
            s.kind = rows.kind(s.field);
        return s;
    };
    std::vector<Source> described;
    // Location, CostCentre and AbsenceType describe a group only by the grouped field itself.
    // Employee adds the ten employee columns; AbsencePeriod also adds the thirteen absence
    // columns, plus Reason when canViewReason is set.
    switch (grouping) {
    case ReportGrouping::Location:
        described.push_back(source(QStringLiteral("Location"), QStringLiteral("Location")));
        break;
    case ReportGrouping::CostCentre:
        described.push_back(source(QStringLiteral("Cost Centre"), QStringLiteral("Cost_Code1")));
        break;
    case ReportGrouping::AbsenceType:
        described.push_back(source(QStringLiteral("Absence Type"), QStringLiteral("Reason")));
        break;
    case ReportGrouping::AbsencePeriod:
    case ReportGrouping::Employee:
        for (const Described& d : kEmployeeColumns)
            described.push_back(source(QString::fromLatin1(d.header), QString::fromLatin1(d.field)));
        if (grouping == ReportGrouping::AbsencePeriod) {
            for (const Described& d : kAbsenceColumns)
                described.push_back(source(QString::fromLatin1(d.header), QString::fromLatin1(d.field)));
            if (rights.canViewReason)
                described.push_back(source(QStringLiteral("Reason"), QStringLiteral("Reason_For_Absence")));
        }
        break;
    }
    struct TotalSource {
        QString header;
        int field;
        bool money;
    };
    std::vector<TotalSource> totals;
    // A total whose field is missing keeps -1; it is skipped while adding up, so it shows as zero.
    for (const Total& t : kTotals) {
        if (t.money && !rights.canViewCost)
            continue;
        totals.push_back({QString::fromLatin1(t.header), rows.field(QString::fromLatin1(t.field)), t.money});
    }

    // Headers and kinds are written before the grouping field is checked, so even the early return
    // gives a table with all its columns.
    SummaryTable table;
    for (const Source& s : described) {
        table.headers << s.header;
        table.kinds.push_back(s.kind);
    }
    for (const TotalSource& t : totals) {
        table.headers << t.header;
        table.kinds.push_back(t.money ? SummaryColumnKind::Money : SummaryColumnKind::Number);
    }

    const int groupField = rows.field(reportGroupingField(grouping));
    // Without the grouping field the table has headers only: no rows and an empty totals line.
    if (groupField < 0)
        return table;

    struct Group {
        int firstRow;
        Value key;
        std::vector<double> sums;
        std::vector<qint64> ticks;
    };
    std::vector<Group> groups;
    QHash<QString, int> groupOf;
    const SummaryColumnKind groupKind = rows.kind(groupField);
    // Groups are keyed by a row's displayed text, and firstRow is the first row met in the order
    // of shown. A Date key shows as day-month-year, so two values on the same day but at different
    // times fall into one group. QHash compares keys case-sensitively, so "Sick" and "sick" form
    // two groups.
    for (const int r : shown) {
        const Value key = rows.value(r, groupField);
        // Null and blank fall into one group; numbers and dates by their text.
        const QString keyText = summaryCellText(key, groupKind);
        auto found = groupOf.constFind(keyText);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(keyText, int(groups.size()));
            groups.push_back({r, key, std::vector<double>(totals.size(), 0.0), std::vector<qint64>(totals.size(), 0)});
        }
        Group& g = groups[std::size_t(*found)];
        for (std::size_t t = 0; t < totals.size(); ++t) {
            if (totals[t].field < 0)
                continue;
            const Value v = rows.value(r, totals[t].field);
            if (totals[t].money)
                g.ticks[t] += v.isEmptyOrNull() ? 0 : v.toCurrency().ticks();
            else
                g.sums[t] += v.doubleOr(0);
        }
    }
    // The comparison uses > 0, so the order is descending. stable_sort keeps groups that compare
    // equal, such as "Sick" and "SICK" under the case-insensitive text order, in first-met order.
    std::stable_sort(groups.begin(), groups.end(), [groupKind](const Group& a, const Group& b) {
        return compareSummaryCells(a.key, b.key, groupKind) > 0;
    });

    std::vector<double> grand(totals.size(), 0.0);
    std::vector<qint64> grandTicks(totals.size(), 0);
    // Describing cells come from the group's first row, and totals are added to the grand sums
    // while each line is written.
    for (const Group& g : groups) {
        std::vector<Value> line;
        line.reserve(std::size_t(table.columnCount()));
        for (const Source& s : described)
            line.push_back(s.field >= 0 ? rows.value(g.firstRow, s.field) : Value::null());
        for (std::size_t t = 0; t < totals.size(); ++t) {
            if (totals[t].money) {
                line.push_back(Value(Currency::fromTicks(g.ticks[t])));
                grandTicks[t] += g.ticks[t];
            } else {
                line.push_back(Value(g.sums[t]));
                grand[t] += g.sums[t];
            }
        }
        table.rows.push_back(std::move(line));
    }
    // Null cells go under the describing columns, with "Total" written in the first of them.
    table.totals.assign(described.size(), Value::null());
    if (!table.totals.empty())
        table.totals[0] = Value(QStringLiteral("Total"));
    // Built in place: a temporary Value chosen by ?: trips GCC's maybe-uninitialized check on the variant.
    for (std::size_t t = 0; t < totals.size(); ++t) {
        if (totals[t].money)
            table.totals.emplace_back(Currency::fromTicks(grandTicks[t]));
        else
            table.totals.emplace_back(grand[t]);
    }
    return table;
}

} // namespace osp::ui
