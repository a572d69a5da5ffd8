// Saving an assignment page with its plan year's amounts: both or nothing.
#include "engine/plan_year_amounts.h"

#include "engine/engine_fixture.h"

namespace osp {
namespace {

using test::D;

// A holiday plan of 25 days assigned from 2019 and a holiday in May 2020.
class PlanYearAmountsTest : public test::EngineTest {
protected:
    // Mirrors the employee's one assignment row in entry, Ndx included, so a save updates that row
    // rather than adding one. It then finds the plan year starting 1 January 2020 and targets it
    // with 3 brought forward and 2.5 adjusted.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        assign(savePlan(QStringLiteral("Annual leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}}), D(2019, 1, 1));
        holiday = create(QStringLiteral("Holiday"), D(2020, 5, 11), D(2020, 5, 12));
        RecordsetPtr plan = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ?"),
                                              {Value(int(kEmployee))});
        ASSERT_TRUE(plan && !plan->EOF_());
        entry.Ndx = plan->value(QStringLiteral("Ndx")).toLong();
        entry.Master_Id = kEmployee;
        entry.Plan_Id = plan->value(QStringLiteral("Plan_Id")).toLong();
        entry.Plan_Type = QStringLiteral("Holiday");
        entry.Start_Date = D(2019, 1, 1);
        entry.Reason = QStringLiteral("New starter");
        RecordsetPtr year = server().FetchSQL(QStringLiteral("SELECT Ndx FROM DB_OSP_YEARLY_BREAKDOWN WHERE Parent_Id = ? "
                                                             "AND Start_Date = ?"),
                                              {Value(int(entry.Ndx)), Value(D(2020, 1, 1))});
        ASSERT_TRUE(year && !year->EOF_());
        amounts.Ndx = year->value(0).toLong();
        amounts.Brought_Forward_Amount = 3;
        amounts.Full_Adjusted = 2.5;
        amounts.Notes = QStringLiteral("Carried over");
    }
    // Reads back the plan-year row that the amounts target.
    RecordsetPtr year()
    {
        return server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Ndx = ?"), {Value(int(amounts.Ndx))});
    }
    // Returns the holiday absence's full-pay entitlement, which the year's amounts feed into.
    double entitlement() { return absence(holiday)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(); }

    qint32 holiday = 0;
    PlanAssignmentEntry entry;
    PlanYearAmounts amounts;
};

TEST_P(PlanYearAmountsTest, TheAmountsAreWrittenAndTheAbsencesWorkedOutWithThem)
{
    // The first pass saves the year alone and the second saves it with the assignment.
    // Full_Adjusted differs between the passes (2.5, then 1.0), so the second pass shows the value
    // is written again.
    for (const bool assignmentChanged : {false, true}) {
        SCOPED_TRACE(assignmentChanged ? "with the assignment" : "the year alone");
        amounts.Full_Adjusted = assignmentChanged ? 1.0 : 2.5;
        const PlanAssignmentOutcome outcome = SavePlanAssignmentPage(session(), entry, assignmentChanged, amounts);
        ASSERT_TRUE(outcome.saved) << outcome.message.toStdString();
        EXPECT_EQ(outcome.Ndx, entry.Ndx);
        RecordsetPtr row = year();
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Brought_Forward_Amount")).toDouble(), 3.0);
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Adjusted")).toDouble(), amounts.Full_Adjusted);
        EXPECT_EQ(row->value(QStringLiteral("Notes")).toString(), QStringLiteral("Carried over"));
        // Worked: the band's 25 days plus 3 brought forward plus the adjustment gives 30.5 in the
        // first pass and 29 in the second.
        EXPECT_DOUBLE_EQ(entitlement(), 25 + 3 + amounts.Full_Adjusted);
    }
}

TEST_P(PlanYearAmountsTest, ARefusedPageWritesNoAmount)
{
    // Each case spoils either the assignment or the year in one way, and in every case nothing may
    // reach the year row.
    struct Case {
        const char* name;
        std::function<void(PlanAssignmentEntry&, PlanYearAmounts&)> spoil;
    } cases[] = {
        {"the assignment is refused", [](PlanAssignmentEntry& e, PlanYearAmounts&) { e.Start_Date = D(2009, 1, 1); }},
        {"the year is another employee's", [](PlanAssignmentEntry& e, PlanYearAmounts&) { e.Master_Id = 202; }},
        {"the year is not the assignment's", [](PlanAssignmentEntry&, PlanYearAmounts& y) { y.Ndx += 1000; }},
    };
    // Employee 202 exists, so the second case is refused because the year belongs to another
    // employee rather than because the employee is unknown.
    addOfficeEmployee(202, D(2010, 1, 4), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies are taken so that each case spoils a fresh pair.
        PlanAssignmentEntry e = entry;
        PlanYearAmounts y = amounts;
        c.spoil(e, y);
        const PlanAssignmentOutcome outcome = SavePlanAssignmentPage(session(), e, true, y);
        EXPECT_FALSE(outcome.saved);
        EXPECT_TRUE(outcome.refused);
        RecordsetPtr row = year();
        // The year keeps zero amounts and the absence keeps its 25 days, so the refusal wrote
        // neither the assignment nor the amounts.
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Brought_Forward_Amount")).toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Adjusted")).toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(entitlement(), 25.0);
    }
}

} // namespace

OSP_INSTANTIATE_DB_TESTS(PlanYearAmountsTest);

} // namespace osp
