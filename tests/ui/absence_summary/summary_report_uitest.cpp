/*
 * Checks the absence summary window's report tab and the presenter's period report against the
 * fixture's standard unit. The first test picks each grouping in the cboReport combo. It then
 * reads the report model's table and compares each line's key, total hours, working days and cost,
 * and the table's totals. The second test checks the period report's full header list and one
 * person's cells. It also checks that the Reason column goes when the reason permission is
 * withdrawn. Both tests run once per database set up by OSP_INSTANTIATE_DB_TESTS.
 */
#include "summary_fixture.h"

#include "ui/absence_summary/absence_summary_window.h"
#include "ui/absence_summary/summary_table_model.h"

#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace osp::ui::test {
namespace {

// Empty subclass so these parameterised tests get their own fixture name and their own
// instantiation at the end of the file.
class SummaryReportTest : public SummaryTest {};

// Each grouping's rows, in order: the group's key, total hours, working days and cost.
struct ReportLine {
    // Compared with the key cell's text as summaryCellText renders it for that column's kind, so
    // ids are written as digit strings.
    QString key;
    double hours;
    double workingDays;
    // In currency units; the test multiplies by 10000 to compare against the cell's ticks.
    double cost;
};
// One grouping to check: the text chosen in cboReport, the header of the column that holds each
// group's key, and the expected lines.
struct ReportCase {
    // Passed to setCurrentText and also used as the SCOPED_TRACE label, so a failure names the
    // grouping.
    const char* grouping;
    const char* keyHeader;
    std::vector<ReportLine> lines;
};

// For every grouping, the lines must match in order and the totals must equal the sum of the
// expected lines.
TEST_P(SummaryReportTest, EachGroupingTotalsTheShownDaysOfItsGroups)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::ReportTab);
    QComboBox* grouping = window.findChild<QComboBox*>(QStringLiteral("cboReport"));
    ASSERT_TRUE(grouping);
    // Absence ids exist only after addStandardUnit has written the rows, so the period keys are
    // built from the fixture's members at run time rather than written as literals.
    const QString annHoliday = QString::number(annHoliday_);
    const QString annSick = QString::number(annSick_);
    const QString benSick = QString::number(benSick_);
    const QString catTraining = QString::number(catTraining_);
    // Absence ids are given by the database in the order written: descending is the reverse.
    const std::vector<ReportCase> cases = {
        {"Absence Type", "Absence Type", {{"Training", 7.5, 1, 50}, {"Sick", 26.25, 4, 300}, {"Holiday", 30, 4, 400}}},
        {"Employee", "Master_Id", {{"3", 7.5, 1, 50}, {"2", 18.75, 3, 200}, {"1", 37.5, 5, 500}}},
        {"Cost Centre", "Cost Centre", {{"CC2", 18.75, 3, 200}, {"CC1", 45, 6, 550}}},
        {"Location", "Location", {{"South", 7.5, 1, 50}, {"North", 56.25, 8, 700}}},
        {"Absence Period",
         "Absence_Id",
         // Cat's weekend sickness has no shown day and no line.
         {{catTraining, 7.5, 1, 50}, {benSick, 18.75, 3, 200}, {annSick, 7.5, 1, 100}, {annHoliday, 30, 4, 400}}},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.grouping);
        // Setting the combo text is expected to rebuild the report at once; the table is read
        // straight after with no extra call.
        grouping->setCurrentText(QString::fromLatin1(c.grouping));
        const SummaryTable& table = window.reportModel()->table();
        // column returns -1 for a missing header, which the ASSERT_GE checks below catch for the
        // key and cost columns.
        const int key = table.column(QString::fromLatin1(c.keyHeader));
        const int hours = table.column(QStringLiteral("Total Hours"));
        const int days = table.column(QStringLiteral("Total Working Days"));
        const int cost = table.column(QStringLiteral("Total Cost"));
        ASSERT_GE(key, 0);
        ASSERT_GE(cost, 0);
        // Absence ids: the expected order follows the ids the database gave.
        std::vector<ReportLine> expected = c.lines;
        // Only the period grouping is sorted here; the other cases already list their lines in the
        // order the report should give. The sort uses toInt so that, for example, "10" comes
        // before "9" when descending.
        if (QLatin1String(c.keyHeader) == QLatin1String("Absence_Id"))
            std::sort(expected.begin(), expected.end(),
                      [](const ReportLine& a, const ReportLine& b) { return a.key.toInt() > b.key.toInt(); });
        // The row count is checked first so the per-row loop cannot index past the expected lines.
        ASSERT_EQ(table.rowCount(), int(expected.size()));
        double allHours = 0, allCost = 0;
        for (int r = 0; r < table.rowCount(); ++r) {
            const auto& line = table.rows[std::size_t(r)];
            EXPECT_EQ(summaryCellText(line[std::size_t(key)], table.kinds[std::size_t(key)]),
                      expected[std::size_t(r)].key);
            EXPECT_DOUBLE_EQ(line[std::size_t(hours)].toDouble(), expected[std::size_t(r)].hours);
            EXPECT_DOUBLE_EQ(line[std::size_t(days)].toDouble(), expected[std::size_t(r)].workingDays);
            // Compared as whole ticks rather than doubles, so 300 units must equal exactly 3000000
            // ticks.
            EXPECT_EQ(line[std::size_t(cost)].toCurrency().ticks(), qint64(expected[std::size_t(r)].cost * 10000));
            // Running sums of the expected lines; for Absence Type that is 7.5 + 26.25 + 30 =
            // 63.75 hours and 50 + 300 + 400 = 750 cost.
            allHours += expected[std::size_t(r)].hours;
            allCost += expected[std::size_t(r)].cost;
        }
        // Totals must have one cell per column, so hours and cost can be indexed by the same
        // column numbers as the rows.
        ASSERT_EQ(table.totals.size(), std::size_t(table.columnCount()));
        EXPECT_DOUBLE_EQ(table.totals[std::size_t(hours)].toDouble(), allHours);
        EXPECT_EQ(table.totals[std::size_t(cost)].toCurrency().ticks(), qint64(allCost * 10000));
        // The totals line shows as the last row of the report grid.
        EXPECT_TRUE(window.reportModel()->isTotalsRow(window.reportModel()->rowCount() - 1));
    }
}

// The period report must carry the employee's and the absence's details in a fixed column order,
// and must drop Reason when reasons may not be seen.
TEST_P(SummaryReportTest, PeriodLinesDescribeTheEmployeeAndTheAbsence)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    // Taken from the presenter directly, without touching the report tab or its combo.
    const SummaryTable table = window.presenter().report(ReportGrouping::AbsencePeriod);
    const QStringList expectedHeaders{
        "Location", "Reference Id", "Forenames", "Surname", "Cost Centre", "DOB", "Employment Start Date",
        "Ethnic Origin", "Gender", "Master_Id", "Absence_Id", "Absence Start Date", "Absence End Date", "Absence Type",
        "Certification", "Certificate Expiry", "Continuous Period", "Exclude From Entitlement", "Full Pay",
        "Long Term Sick", "Notes", "Plan Name", "Unpaid", "Reason", "Total Cost", "Total Full_Pay_Ratio", "Total Hours",
        "Total No_Pay_Ratio", "Total Reduced_Pay1_Ratio", "Total Reduced_Pay2_Ratio", "Total Working Days"};
    // The whole list is compared, so any added, removed or reordered column fails here.
    EXPECT_EQ(table.headers, expectedHeaders);
    // Picks Ben's sickness line by matching its Absence_Id to the id the fixture stored.
    const auto& ben = *std::find_if(table.rows.begin(), table.rows.end(), [&](const std::vector<Value>& line) {
        return line[std::size_t(table.column(QStringLiteral("Absence_Id")))].toLong() == benSick_;
    });
    EXPECT_EQ(ben[std::size_t(table.column(QStringLiteral("Surname")))].toString(), QStringLiteral("Baker"));
    EXPECT_EQ(ben[std::size_t(table.column(QStringLiteral("Cost Centre")))].toString(), QStringLiteral("CC2"));
    EXPECT_EQ(ben[std::size_t(table.column(QStringLiteral("Reason")))].toString(), QStringLiteral("Flu"));
    // Formatted through the Date kind, giving day-month-year as "dd-MMM-yyyy".
    EXPECT_EQ(summaryCellText(ben[std::size_t(table.column(QStringLiteral("Absence End Date")))], SummaryColumnKind::Date),
              QStringLiteral("06-Mar-2024"));
    // 0.5 is the no-pay ratio the fixture gives Ben's sickness, summed over its days.
    EXPECT_DOUBLE_EQ(ben[std::size_t(table.column(QStringLiteral("Total No_Pay_Ratio")))].toDouble(), 0.5);
    // Columns the host's statement lacks stay blank.
    EXPECT_TRUE(ben[std::size_t(table.column(QStringLiteral("Gender")))].isNull());

    // Without the right to see reasons there is no Reason column.
    module_->Permissions()->setCanViewAbsenceReason(false);
    EXPECT_EQ(window.presenter().report(ReportGrouping::AbsencePeriod).column(QStringLiteral("Reason")), -1);
}

// Runs every SummaryReportTest case once for each database the project's test macro sets up.
OSP_INSTANTIATE_DB_TESTS(SummaryReportTest);

} // namespace
} // namespace osp::ui::test
