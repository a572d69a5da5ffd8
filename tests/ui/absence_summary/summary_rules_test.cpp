// The summary's rules that need neither widgets nor a database.

#include "ui/absence_summary/summary_export.h"
#include "ui/absence_summary/summary_report.h"
#include "ui/absence_summary/summary_rows.h"
#include "ui/absence_summary/summary_sql_guard.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

TEST(SummarySqlGuard, OnlyASingleSelectIsRun)
{
    struct Case {
        const char* sql;
        bool runs;
    };
    // Each line pairs a statement with whether it may run; the << on the check prints the failing
    // statement.
    const Case cases[] = {
        {"SELECT * FROM DB_OSP_ABSENCE", true},
        {"  select a.Reason FROM DB_OSP_ABSENCE a;  ", true},
        {"(SELECT 1) UNION (SELECT 2)", true},
        {"WITH d AS (SELECT * FROM DB_OSP_DAILY_BREAKDOWN) SELECT * FROM d", true},
        {"SELECT Notes FROM DB_OSP_ABSENCE WHERE Notes = 'drop; DELETE FROM x'", true},   // inside a text
        {"SELECT Last_Update, \"Delete Flag\" FROM T -- DELETE later", true},             // names and comments
        {"", false},
        {"DELETE FROM DB_OSP_ABSENCE", false},
        {"SELECT 1; DELETE FROM DB_OSP_ABSENCE", false},
        {"SELECT 1;; SELECT 2", false},
        {"UPDATE DB_OSP_ABSENCE SET Notes = 'SELECT'", false},
        {"WITH gone AS (DELETE FROM T RETURNING *) SELECT * FROM gone", false},
        {"SELECT * INTO Copy FROM DB_OSP_ABSENCE", false},
        {"SELECT 'unfinished FROM T", false},
        {"SELECT 1 /* unfinished", false},
        {"PRAGMA writable_schema = 1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSingleSelect(QString::fromLatin1(c.sql)), c.runs) << c.sql;
    // trimmedStatement drops the surrounding spaces and the single closing semicolon.
    EXPECT_EQ(trimmedStatement(QStringLiteral(" SELECT 1 ; ")), QStringLiteral("SELECT 1"));
}

// compareSummaryCells orders by the column's kind, not by the shown text. Numbers and numeric
// strings compare as numbers, and non-numeric text in a number column falls back to text order.
// Money compares by amount, including negatives. A blank date comes before any date. Text compares
// without regard to case.
TEST(SummaryCells, CompareByTheColumnsKind)
{
    struct Case {
        Value a;
        Value b;
        SummaryColumnKind kind;
        int sign;
    };
    const Case cases[] = {
        {Value(9.0), Value(10.0), SummaryColumnKind::Number, -1}, // as text "9" > "10"
        {Value(QStringLiteral("9")), Value(QStringLiteral("10")), SummaryColumnKind::Number, -1},
        {Value(QStringLiteral("E9")), Value(QStringLiteral("E10")), SummaryColumnKind::Number, 1}, // not numbers: as shown
        {Value(Currency::fromUnits(-5)), Value(Currency::fromUnits(2)), SummaryColumnKind::Money, -1},
        {Value(Currency::fromUnits(100)), Value(Currency::fromUnits(20)), SummaryColumnKind::Money, 1},
        {Value::null(), Value(OADate::fromQDate(QDate(1900, 1, 1))), SummaryColumnKind::Date, -1}, // blank is earliest
        {Value(OADate::fromQDate(QDate(2024, 3, 5))), Value(OADate::fromQDate(QDate(2024, 2, 10))), SummaryColumnKind::Date, 1},
        {Value(QStringLiteral("abel")), Value(QStringLiteral("Abel")), SummaryColumnKind::Text, 0},
        {Value(QStringLiteral("Baker")), Value(QStringLiteral("Abel")), SummaryColumnKind::Text, 1},
    };
    for (const Case& c : cases) {
        const int got = compareSummaryCells(c.a, c.b, c.kind);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
    }
}

TEST(SummaryCells, TextsShowOnOneLineAndDatesDayMonthYear)
{
    // Each line-break character becomes one space, so "\r\n" gives two spaces and "\n" one.
    EXPECT_EQ(summaryCellText(Value(QStringLiteral("a\r\nb\nc")), SummaryColumnKind::Text), QStringLiteral("a  b c"));
    EXPECT_EQ(summaryCellText(Value(OADate::fromQDate(QDate(2024, 3, 5))), SummaryColumnKind::Date),
              QStringLiteral("05-Mar-2024"));
    // A date kept as ISO text is formatted like a stored date.
    EXPECT_EQ(summaryCellText(Value(QStringLiteral("2024-03-05")), SummaryColumnKind::Date), QStringLiteral("05-Mar-2024"));
    EXPECT_EQ(summaryCellText(Value(3.75), SummaryColumnKind::Number), QStringLiteral("3.75"));
    // Money always shows two decimals.
    EXPECT_EQ(summaryCellText(Value(Currency::fromUnits(80)), SummaryColumnKind::Money), QStringLiteral("80.00"));
    // A null cell shows as an empty string whatever the kind.
    EXPECT_EQ(summaryCellText(Value::null(), SummaryColumnKind::Number), QString());
}

TEST(SummaryOutputs, NamesAndExtensions)
{
    // The default extension is added only when the file name has none; an existing ".xls" is kept.
    EXPECT_EQ(withDefaultExtension(QStringLiteral("/tmp/a"), QStringLiteral("xlsx")), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_EQ(withDefaultExtension(QStringLiteral("/tmp/a.xls"), QStringLiteral("xlsx")), QStringLiteral("/tmp/a.xls"));
    // A dot in a folder name is not taken as the file's extension.
    EXPECT_EQ(withDefaultExtension(QStringLiteral("/tmp/my.dir/a"), QStringLiteral("txt")), QStringLiteral("/tmp/my.dir/a.txt"));
    // xmlElementName turns spaces into underscores and puts an underscore before a leading digit,
    // so a header is a usable element name.
    EXPECT_EQ(xmlElementName(QStringLiteral("Total Hours")), QStringLiteral("Total_Hours"));
    EXPECT_EQ(xmlElementName(QStringLiteral("1st")), QStringLiteral("_1st"));
}

// The groupings come back in alphabetical order. Cost Centre is offered only when the statement
// mentions Cost_Code1.
TEST(SummaryReport, CostCentreIsOfferedOnlyWhenTheStatementNamesIt)
{
    EXPECT_EQ(offeredReportGroupings(QStringLiteral("SELECT e.Cost_Code1 FROM E")),
              (QStringList{"Absence Period", "Absence Type", "Cost Centre", "Employee", "Location"}));
    EXPECT_EQ(offeredReportGroupings(QStringLiteral("SELECT Reason FROM A")),
              (QStringList{"Absence Period", "Absence Type", "Employee", "Location"}));
}

} // namespace
} // namespace osp::ui
