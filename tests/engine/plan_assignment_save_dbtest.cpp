// Saving and deleting an employee's plan assignment as the absence entry screen
// does: the previous plan is closed, the rows and years are rebuilt and the
// absences worked out again, all or nothing.
#include "engine/engine_fixture.h"
#include "engine/plan_assignment_save.h"
#include "facade/screen_calls.h"

namespace osp::test {
namespace {

// Every test starts with two sick plans whose single bands differ only in their third value, 10
// against 20, and the employee on the older plan from 1 January 2019 with no end date. Any save
// from 2020 therefore has a plan in force to close.
class PlanAssignmentSaveTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skipped backend or a fatal failure in the base setup leaves nothing to build on. gtest
        // then runs no test body, so the plans are not made either.
        if (IsSkipped() || HasFatalFailure())
            return;
        oldPlan_ = savePlan(QStringLiteral("Old sick pay"), QStringLiteral("Sick"), {{0, 0, 10, 0, 0}});
        newPlan_ = savePlan(QStringLiteral("New sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
        assign(oldPlan_, D(2019, 1, 1));
    }

    // Builds an unsaved entry, with no Ndx, that puts the employee on the newer plan. Type and
    // reason are filled in because the refused cases show that a save without either is turned
    // down.
    PlanAssignmentEntry newAssignment(OADate start) const
    {
        PlanAssignmentEntry entry;
        entry.Master_Id = kEmployee;
        entry.Plan_Id = newPlan_->Plan_Id();
        entry.Plan_Type = QStringLiteral("Sick");
        entry.Start_Date = start;
        entry.Reason = QStringLiteral("Promotion");
        return entry;
    }

    // Ordered by start date, so the closed earlier assignment is read first and the newer one is
    // reached after MoveNext.
    RecordsetPtr assignments()
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ? ORDER BY Start_Date"),
                                 {Value(int(kEmployee))});
    }

    // Each plan year as "parent start..end", in order.
    QStringList years()
    {
        // Ordered by start date and then parent, so two reads of unchanged years give equal lists.
        // This lets a refused save be checked by comparing the lists.
        RecordsetPtr rows = server().FetchSQL(
            QStringLiteral("SELECT Parent_Id, Start_Date, End_Date FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? "
                           "ORDER BY Start_Date, Parent_Id"),
            {Value(int(kEmployee))});
        QStringList out;
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
            out << QStringLiteral("%1 %2..%3")
                       .arg(rows->value(QStringLiteral("Parent_Id")).toLong())
                       .arg(formatLongDate(rows->value(QStringLiteral("Start_Date")).toDate()),
                            formatLongDate(rows->value(QStringLiteral("End_Date")).toDate()));
        return out;
    }

    std::shared_ptr<clsPlanTemplate> oldPlan_, newPlan_;
};

TEST_P(PlanAssignmentSaveTest, ANewPlanClosesThePreviousOneAndRebuildsYearsAndAbsences)
{
    const qint32 sickness = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
    ASSERT_EQ(absence(sickness)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Old sick pay"));

    // A start of 1 January 2020 is after the old plan's 2019 start, which is the case that closes
    // the old plan rather than being refused.
    const PlanAssignmentOutcome outcome = SavePlanAssignment(session(), newAssignment(D(2020, 1, 1)));
    ASSERT_TRUE(outcome.saved) << outcome.message.toStdString();
    EXPECT_FALSE(outcome.refused);

    RecordsetPtr rows = assignments();
    ASSERT_EQ(rows->RecordCount(), 2);
    const qint32 oldNdx = rows->value(QStringLiteral("Ndx")).toLong();
    // The old assignment is closed on the day before the new one starts: 1 January 2020 less one
    // day is 31 December 2019.
    EXPECT_EQ(rows->value(QStringLiteral("End_Date")).toDate(), D(2019, 12, 31));
    rows->MoveNext();
    EXPECT_EQ(rows->value(QStringLiteral("Ndx")).toLong(), outcome.Ndx);
    EXPECT_TRUE(rows->value(QStringLiteral("End_Date")).isNull());
    EXPECT_EQ(rows->value(QStringLiteral("Reason")).toString(), QStringLiteral("Promotion"));

    const QStringList built = years();
    EXPECT_TRUE(built.contains(QStringLiteral("%1 01 January 2019..31 December 2019").arg(oldNdx))) << built.join(u'|').toStdString();
    // Any year of the old assignment must be its 2019 one. A year running past 31 December 2019
    // would belong to a plan no longer in force.
    for (const QString& year : built) {
        if (year.startsWith(QString::number(oldNdx))) {
            EXPECT_TRUE(year.contains(QStringLiteral("2019..31 December 2019"))) << "a year of the closed plan after it ended: "
                                                                                   << year.toStdString();
        }
    }
    // The new assignment gets its own 2020 year, starting from its start date.
    EXPECT_TRUE(built.contains(QStringLiteral("%1 01 January 2020..31 December 2020").arg(outcome.Ndx)))
        << built.join(u'|').toStdString();
    // The sickness is now paid under the new plan.
    EXPECT_EQ(absence(sickness)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("New sick pay"));
}

TEST_P(PlanAssignmentSaveTest, ARefusedAssignmentWritesNothing)
{
    // Each case starts from a valid entry and spoils one field, so the message seen comes from
    // that field alone.
    auto missing = [this](const std::function<void(PlanAssignmentEntry&)>& change) {
        PlanAssignmentEntry entry = newAssignment(D(2020, 1, 1));
        change(entry);
        return entry;
    };
    struct Case {
        const char* what;
        PlanAssignmentEntry entry;
        QString message;
        QString title;
    };
    // The last two cases have dates that are set but wrong. 1 June 2009 is before the service
    // start named in the message. 1 June 2018 is before the old plan's 1 January 2019 start, and
    // is refused under a different title.
    const Case cases[] = {
        {"no start date", missing([](PlanAssignmentEntry& e) { e.Start_Date = OADate(); }),
         QStringLiteral("Please enter a start date for the plan"), QStringLiteral("Invalid Plan Date")},
        {"no reason", missing([](PlanAssignmentEntry& e) { e.Reason.clear(); }),
         QStringLiteral("Please enter a reason for assigning this plan"), QStringLiteral("Invalid Plan Date")},
        {"no type", missing([](PlanAssignmentEntry& e) { e.Plan_Type.clear(); }), QStringLiteral("Please choose a plan type"),
         QStringLiteral("Invalid Plan Date")},
        {"before the employee started", missing([](PlanAssignmentEntry& e) { e.Start_Date = D(2009, 6, 1); }),
         QStringLiteral("Pat O'Brien was not an employee at the start date specified.\r\rPlease assign a start date on or "
                        "after 04 January 2010 for this employee."),
         QStringLiteral("Invalid Plan Date")},
        {"starting before the plan in force", missing([](PlanAssignmentEntry& e) { e.Start_Date = D(2018, 6, 1); }),
         QStringLiteral("A plan of this type already exists with a start date on or after the one specified."),
         QStringLiteral("Absence Plan")},
    };
    // Taken once, because each case must leave the one open assignment and its years exactly as
    // set up. The next case then starts from the same state.
    const QStringList yearsBefore = years();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlanAssignmentOutcome outcome = SavePlanAssignment(session(), c.entry);
        EXPECT_FALSE(outcome.saved);
        EXPECT_TRUE(outcome.refused);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.title, c.title);
        RecordsetPtr rows = assignments();
        ASSERT_EQ(rows->RecordCount(), 1);
        EXPECT_TRUE(rows->value(QStringLiteral("End_Date")).isNull());
        EXPECT_EQ(years(), yearsBefore);
    }
}

TEST_P(PlanAssignmentSaveTest, AFailedRecalculationLeavesThePreviousPlanAndItsYearsAsTheyWere)
{
    create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
    const QStringList yearsBefore = years();
    // The host gives a rate no one can be paid at: the calculation fails after the previous plan was closed.
    host_->setHourlyRate(kEmployee, D(2020, 3, 1), Currency::fromUnits(-1));
    // The engine lets the calculation's throw pass; the screens save through the facade's guarded entry.
    PlanAssignmentOutcome outcome;
    // The page is saved with its assignment marked as changed and no plan-year amounts.
    EXPECT_NO_THROW(outcome = guarded::SavePlanAssignmentPage(session(), newAssignment(D(2020, 1, 1)), true, std::nullopt));
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(outcome.refused);
    EXPECT_TRUE(outcome.message.contains(QLatin1String("negative"))) << outcome.message.toStdString();
    RecordsetPtr rows = assignments();
    // There is still one row with no end date, so closing the old plan was undone with the rest,
    // and the years compare equal to those read before.
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_TRUE(rows->value(QStringLiteral("End_Date")).isNull()) << "the previous plan stays open";
    EXPECT_EQ(years(), yearsBefore);
}

TEST_P(PlanAssignmentSaveTest, DeletingAnAssignmentTakesItsYearsAndRepaysItsAbsences)
{
    // The sickness is created after the new assignment, so it is paid under the new plan until the
    // delete.
    ASSERT_TRUE(SavePlanAssignment(session(), newAssignment(D(2020, 1, 1))).saved);
    const qint32 sickness = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
    RecordsetPtr rows = assignments();
    // Rows are ordered by start date, so the last one is the 2020 assignment.
    rows->MoveLast();
    const qint32 newNdx = rows->value(QStringLiteral("Ndx")).toLong();

    const PlanAssignmentOutcome outcome = DeletePlanAssignment(session(), kEmployee, newNdx);
    ASSERT_TRUE(outcome.saved) << outcome.message.toStdString();
    EXPECT_EQ(assignments()->RecordCount(), 1);
    // The trailing space keeps an Ndx such as 12 from matching a year of assignment 123.
    for (const QString& year : years())
        EXPECT_FALSE(year.startsWith(QString::number(newNdx) + QLatin1Char(' '))) << year.toStdString();
    // Without the new plan the sickness falls outside any plan in force.
    EXPECT_NE(absence(sickness)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("New sick pay"));

    // Deleting the same Ndx again is refused with the locked-page message rather than succeeding a
    // second time.
    const PlanAssignmentOutcome again = DeletePlanAssignment(session(), kEmployee, newNdx);
    EXPECT_TRUE(again.refused);
    EXPECT_EQ(again.message, QStringLiteral("The current page is locked and cannot be deleted."));
}

// The parametrised cases above are instantiated through this macro.
OSP_INSTANTIATE_DB_TESTS(PlanAssignmentSaveTest);

} // namespace
} // namespace osp::test
