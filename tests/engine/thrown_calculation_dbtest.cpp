/*
 * Checks that when a recalculation throws, each guarded facade entry returns a failure text or
 * outcome instead of letting the throw out, and leaves the stored absences and plan assignment
 * unchanged. The fixture stores a sick plan, assigns it, and creates two absences while the host's
 * hourly rate is positive. It then makes the rate negative, so every later recalculation throws.
 * stored() renders the employee's absences as text lines, and each test compares that snapshot
 * before and after the call.
 */
#include "engine_fixture.h"

#include "facade/screen_calls.h"
#include "support/active_fetch.h"

#include <gtest/gtest.h>

#include <functional>

using namespace osp;
using namespace osp::test;

// The engine lets a calculation's throw pass (here the host answers a negative
// hourly rate, which HostAnswers refuses by throwing); the facade's entries
// catch it, answer with the text their callers have always seen, and nothing of
// the operation is written.
namespace {

class ThrownCalculationTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // If the base fixture skipped or failed fatally, the server is not ready, so nothing is
        // set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
        assign(plan, D(2020, 1, 1));
        // The rate must be positive while the two absences are created; otherwise their own
        // recalculation would throw and the key asserts below would fail.
        host_->setHourlyRate(kEmployee, OADate(), Currency::fromUnits(10));
        first_ = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
        second_ = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 11));
        // Later cases address these absences by key, so a failed create stops the test here.
        ASSERT_GT(first_, 0);
        ASSERT_GT(second_, 0);
        // From now on every day worked out again throws.
        host_->setHourlyRate(kEmployee, OADate(), -Currency::fromUnits(10));
    }

    // What is stored of the employee: each absence's key, dates and day rows.
    QStringList stored()
    {
        QStringList rows;
        RecordsetPtr rs = absences();
        // A single marker line still compares unequal to a real snapshot, so a failed read shows
        // up as a mismatch rather than a crash.
        if (!rs)
            return {QStringLiteral("unreadable")};
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            const qint32 ndx = rs->value(QStringLiteral("Ndx")).toLong();
            RecordsetPtr d = days(ndx);
            // The day count is -1 when the day rows cannot be read, so a missing days query also
            // changes the snapshot.
            rows << QStringLiteral("%1 %2-%3 days %4 cost %5")
                        .arg(ndx)
                        .arg(rs->value(QStringLiteral("Start_Date")).toDate().day())
                        .arg(rs->value(QStringLiteral("End_Date")).toDate().day())
                        .arg(d ? d->RecordCount() : -1)
                        .arg(rs->value(QStringLiteral("Total_Cost")).toString());
        }
        return rows;
    }

    // Keys of the two absences created in SetUp; both are positive once SetUp succeeds.
    qint32 first_ = 0;
    qint32 second_ = 0;
};

TEST_P(ThrownCalculationTest, EveryGuardedEntryAnswersWithItsFailureAndWritesNothing)
{
    const QStringList before = stored();
    // Both absences from SetUp must be present, or "unchanged" would prove nothing.
    ASSERT_EQ(before.size(), 2);
    struct Case {
        const char* name;
        std::function<QString()> call;
        std::function<bool(const QString&)> expected;
    };
    // Builds a check that needs both the entry's own prefix and the thrown cause.
    const auto says = [](const QString& start, const char* mentions) {
        return [start, mentions](const QString& text) { return text.startsWith(start) && text.contains(QLatin1String(mentions)); };
    };
    // RemoveAbsenceRecord answers only a fixed failure text without the cause, while the other
    // three entries pass on the thrown message, which mentions "negative".
    const Case cases[] = {
        {"OSPModule::RemoveAbsenceRecord",
         [this] { return module_->RemoveAbsenceRecord(D(2020, 3, 2), D(2020, 3, 4), kEmployee, QStringLiteral("Sick")); },
         [](const QString& text) { return text == QStringLiteral("Fail - Remove absence record failed."); }},
        {"guarded::DeleteAbsenceRecord",
         [this] { return guarded::DeleteAbsenceRecord(module_->engineSession(), kEmployee, first_); },
         says(QStringLiteral("the host's hourly rate"), "negative")},
        {"OSPModule::UpdateAbsenceRecord",
         [this] {
             // Moving the first absence's end from 4 to 5 March forces its days to be worked out
             // again, which throws.
             return update(first_, [](Recordset& rs) { rs.setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 5))); });
         },
         says(QStringLiteral("Update Absence Record: - the host's hourly rate"), "negative")},
        {"guarded::ProcessAbsenceRecord",
         [this] {
             RecordsetPtr rs = absences();
             // Edits the last absence row's end date to 12 March before passing the row to
             // ProcessAbsenceRecord, whose recalculation then throws.
             rs->MoveLast();
             rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 12)));
             rs->Update();
             ProcessAbsenceArgs args;
             return guarded::ProcessAbsenceRecord(module_->engineSession(), rs, args);
         },
         says(QStringLiteral("the host's hourly rate"), "negative")},
    };
    // The cases share one database, so each one relies on the earlier ones having written nothing.
    for (const Case& c : cases) {
        QString text;
        EXPECT_NO_THROW(text = c.call()) << c.name;
        EXPECT_TRUE(c.expected(text)) << c.name << ": " << text.toStdString();
        EXPECT_EQ(stored(), before) << c.name;
        // A throw must not leave the module marked as processing.
        EXPECT_FALSE(module_->ProcessingInProgress()) << c.name;
    }
}

TEST_P(ThrownCalculationTest, APlanPageWhoseRecalculationThrowsKeepsTheAssignmentAsItWas)
{
    RecordsetPtr plans = server().FetchSQL(QStringLiteral("SELECT Ndx, Plan_Id, Plan_Type, Start_Date, Reason FROM DB_OSP_PLANS WHERE Master_Id = ?"),
                                           {Value(int(kEmployee))});
    ASSERT_TRUE(plans);
    // SetUp made exactly one assignment for the employee.
    ASSERT_EQ(plans->RecordCount(), 1);
    const QStringList before = stored();
    PlanAssignmentEntry entry;
    entry.Ndx = plans->value(QStringLiteral("Ndx")).toLong();
    entry.Master_Id = kEmployee;
    entry.Plan_Id = plans->value(QStringLiteral("Plan_Id")).toLong();
    entry.Plan_Type = plans->value(QStringLiteral("Plan_Type")).toString();
    // Moving the start back from 1 January 2020 to 2019 needs a recalculation, which throws.
    entry.Start_Date = D(2019, 1, 1);
    entry.Reason = QStringLiteral("moved");

    PlanAssignmentOutcome outcome;
    EXPECT_NO_THROW(outcome = guarded::SavePlanAssignmentPage(module_->engineSession(), entry, true, std::nullopt));
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.refused);
    EXPECT_TRUE(outcome.message.contains(QLatin1String("negative"))) << outcome.message.toStdString();
    EXPECT_EQ(outcome.title, QStringLiteral("Absence Plan"));

    // Deleting the assignment must also fail with the cause and save nothing.
    EXPECT_NO_THROW(outcome = guarded::DeletePlanAssignment(module_->engineSession(), kEmployee, entry.Ndx));
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.message.contains(QLatin1String("negative"))) << outcome.message.toStdString();

    RecordsetPtr after = server().FetchSQL(QStringLiteral("SELECT Start_Date FROM DB_OSP_PLANS WHERE Master_Id = ?"),
                                           {Value(int(kEmployee))});
    ASSERT_TRUE(after);
    ASSERT_EQ(after->RecordCount(), 1);
    // The assignment still starts on its original date, 1 January 2020.
    EXPECT_EQ(after->value(QStringLiteral("Start_Date")).toDate().dateOnly(), D(2020, 1, 1));
    EXPECT_EQ(stored(), before);
}

// The roll stops at the absence whose recalculation threw and reports it on
// that absence's row; the absence keeps its end date.
TEST_P(ThrownCalculationTest, ARollWhoseRecalculationThrowsReportsItAndKeepsTheAbsence)
{
    // The rate is made positive only long enough to create the open absence; Completed_Absence 0
    // leaves it open.
    host_->setHourlyRate(kEmployee, OADate(), Currency::fromUnits(10));
    const qint32 open = create(QStringLiteral("Sick"), D(2020, 4, 6), D(2020, 4, 7),
                               [](Recordset& rs) { rs.setValue(QStringLiteral("Completed_Absence"), Value(0)); });
    ASSERT_GT(open, 0);
    host_->setHourlyRate(kEmployee, OADate(), -Currency::fromUnits(10));
    host_->setToday(D(2020, 4, 17));
    ASSERT_TRUE(SaveOSPSetting(QStringLiteral("RollOEAbsenceDate"), QStringLiteral("01/04/2020")));
    const QStringList before = stored();

    RecordsetPtr result;
    // The roll returns a result recordset rather than throwing: one row whose ErrNumber is -1 and
    // whose ErrDesc carries the cause.
    EXPECT_NO_THROW(result = module_->RollOpenEndedAbsence());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->RecordCount(), 1);
    const QString said = result->value(QStringLiteral("ErrDesc")).toString();
    EXPECT_TRUE(said.startsWith(QLatin1String("Process Fail!!! - Unable to continue - the host's hourly rate"))) << said.toStdString();
    EXPECT_EQ(result->value(QStringLiteral("ErrNumber")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(stored(), before);
}

OSP_INSTANTIATE_DB_TESTS(ThrownCalculationTest);

} // namespace
