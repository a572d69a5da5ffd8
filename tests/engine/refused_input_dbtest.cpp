#include "engine_fixture.h"

#include "engine/absence_operations.h"
#include "engine/recalculate_absence_data.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

// Input that cannot be a real record (a date centuries away, money beyond what
// can be held, a negative rate, a NUL in a text) is refused before any work,
// and nothing of the employee changes.
class RefusedInputTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        plan_ = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 10, 10, 0}},
                         [](clsPlanTemplate& p) { p.setReducedPay1_Percentage(50); });
        assign(plan_, D(2020, 1, 1));
        create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    }

    int count(const char* table)
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(table)));
        return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
    }

    // Row counts of the tables an absence save writes.
    QList<int> counts()
    {
        return {count("DB_OSP_ABSENCE"), count("DB_OSP_DAILY_BREAKDOWN"), count("DB_OSP_YEARLY_BREAKDOWN"),
                count("LOG_OSP_AUDIT"), count("DB_OSP_PLANS")};
    }

    QString createWith(OADate start, OADate end, const QString& notes = QString())
    {
        RecordsetPtr rs = absences();
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(start));
        rs->setValue(QStringLiteral("End_Date"), Value(end));
        rs->setValue(QStringLiteral("Notes"), Value(notes));
        rs->Update();
        return module_->CreateNewAbsenceRecord(rs);
    }

    std::shared_ptr<clsPlanTemplate> plan_;
};

TEST_P(RefusedInputTest, AbsenceAndAssignmentDatesOutsideTheWorkingYearsAreRefusedBeforeAnyWork)
{
    const QList<int> before = counts();
    struct Case {
        OADate start, end;
    };
    const Case cases[] = {
        {D(2020, 5, 4), D(2999, 12, 31)}, // the 80-second, 1.75 GB absence
        {D(9999, 12, 30), D(9999, 12, 31)}, // thousands of plan years
        {D(1899, 12, 31), D(1900, 1, 2)},
        {D(2100, 12, 31), D(2101, 1, 1)},
    };
    for (const Case& c : cases) {
        const std::string label = formatIsoDate(c.start).toStdString() + " to " + formatIsoDate(c.end).toStdString();
        const QString created = createWith(c.start, c.end);
        EXPECT_TRUE(created.contains(QLatin1String("must be between 01 January 1900 and 31 December 2100"))) << label << ": " << created.toStdString();

        host_->clearEvents();
        EXPECT_EQ(module_->AddAbsence(kEmployee, c.start, QStringLiteral("Sick"), c.end, QString()), 0) << label;
        ASSERT_FALSE(host_->errors().isEmpty()) << label;
        EXPECT_TRUE(host_->errors().last()->Description().contains(QLatin1String("31 December 2100"))) << label;

        RecordsetPtr rs = absences();
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(c.start));
        rs->setValue(QStringLiteral("End_Date"), Value(c.end));
        rs->Update();
        EXPECT_TRUE(module_->ValidateAbsence(rs).contains(QLatin1String("between 01 January 1900"))) << label;
        EXPECT_EQ(counts(), before) << label;
    }

    // The first and last days of the range are still absences like any other.
    EXPECT_EQ(createWith(D(2100, 12, 30), D(2100, 12, 31)), QString());

    // An assignment from a year out of range is refused too.
    const QList<int> withEdge = counts();
    host_->clearEvents();
    EXPECT_EQ(module_->AssignPlan(kEmployee, plan_, D(9999, 1, 1)), CreateAbsencePlanFailureUnknown);
    EXPECT_EQ(counts(), withEdge);
}

TEST_P(RefusedInputTest, StoredRowsWithDatesOutOfRangeFailTheirEmployeeInsteadOfRunningAway)
{
    // Written past the component (an old import, a hand edit): the engine must not take it on.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date) "
                                                 "VALUES (?, 'Sick', ?, ?)"),
                                  {Value(int(kEmployee)), Value(D(9999, 12, 30)), Value(D(9999, 12, 31))}),
              QStringLiteral("Success"));
    const QList<int> before = counts();
    const BulkRunResult result = RecalculateAbsenceData(session(), false, false, true, QString(), false, false, nullptr);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_TRUE(result.failures.first().contains(QLatin1String("9999-12-3"))) << result.failures.first().toStdString();
    EXPECT_EQ(counts(), before);

    // The stray absence can still be removed, and then the employee works again.
    EXPECT_TRUE(module_->RemoveAbsenceRecord(D(9999, 12, 30), D(9999, 12, 31), kEmployee, QStringLiteral("Sick"))
                    .startsWith(QLatin1String("Success")));
    EXPECT_TRUE(RecalculateAbsenceData(session(), false, false, true, QString(), false, false, nullptr).ok());
}

TEST_P(RefusedInputTest, RatesTheHostCannotMeanFailTheOperation)
{
    const QList<int> before = counts();
    struct Case {
        const char* name;
        Currency rate;
        const char* failureMentions;
    };
    const Case cases[] = {
        // 5e13 an hour over a 7.5-hour day, summed, wrapped to a large negative cost.
        {"huge", Currency::fromUnits(50000000000000LL), "too large"},
        {"negative", -Currency::fromUnits(10), "negative"},
    };
    for (const Case& c : cases) {
        host_->setHourlyRate(kEmployee, OADate(), c.rate);
        const QString outcome = createWith(D(2020, 4, 6), D(2020, 4, 10));
        EXPECT_TRUE(outcome.contains(QLatin1String(c.failureMentions))) << c.name << ": " << outcome.toStdString();
        EXPECT_EQ(counts(), before) << c.name;
    }
    host_->setHourlyRate(kEmployee, OADate(), Currency::fromUnits(10));
    EXPECT_EQ(createWith(D(2020, 4, 6), D(2020, 4, 10)), QString());
}

TEST_P(RefusedInputTest, ATextWithANulIsRefusedNotCutShort)
{
    const QList<int> before = counts();
    const QString notes = QStringLiteral("seen by") + QChar(0) + QStringLiteral(" the doctor");
    const QString outcome = createWith(D(2020, 4, 6), D(2020, 4, 7), notes);
    EXPECT_TRUE(outcome.contains(QLatin1String("NUL"))) << outcome.toStdString();
    EXPECT_EQ(counts(), before);

    // A bound value in any statement is held to the same.
    EXPECT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_ABSENCE SET Notes = ?"), {Value(notes)}),
              QStringLiteral("Failure"));
    RecordsetPtr rs = absences();
    EXPECT_TRUE(rs->value(QStringLiteral("Notes")).isEmptyOrNull());
}

OSP_INSTANTIATE_DB_TESTS(RefusedInputTest);

} // namespace
