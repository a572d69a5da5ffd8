/*
 * Checks what the plan assignments tab shows for assignments and plan years written straight into
 * the database: which assignment and which plan year it opens on, stepping between years, the
 * superseded notice on the last year of a closed assignment, the boxes hidden for a holiday plan,
 * and the accrued tab with its Bradford line for a rolling sickness plan. The fixture inserts a
 * closed holiday assignment with three yearly rows and an open successor of the same type. Each
 * test builds a tab, and load gives it the employee and a type filter and then reloads it before
 * any box is read. Boxes are read by object name through text(), whatever widget kind they are.
 */
#include "ui/absence_entry/plan_assignments_tab.h"

#include "engine/engine_fixture.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace osp::ui {
namespace {

using test::D;

// A holiday plan assignment from 2019 closed on 30 June 2021 with plan years
// 2019 to 2021, and a later assignment of the same type; today is 31 December 2020.
class PlanAssignmentsTabTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        leave = savePlan(QStringLiteral("Annual leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}});
        closed = insertAssignment(leave, QStringLiteral("Holiday"), D(2019, 1, 1), D(2021, 6, 30));
        // Years 2019, 2020 and 2021 get full entitlements 20, 21 and 22 and taken amounts 1, 2 and
        // 3. For 2020 that is 21 and 2, and with the brought forward of 2 the tab later shows a
        // total of 23 and 23 − 2 = 21 remaining.
        for (int year : {2019, 2020, 2021})
            insertYear(closed, QStringLiteral("Holiday"), D(year, 1, 1), D(year, 12, 31), 20 + year - 2019, year - 2018);
        // Starts the day after the closed assignment ends; the default OADate writes a null end
        // date, leaving it open.
        successor = insertAssignment(leave, QStringLiteral("Holiday"), D(2021, 7, 1), OADate());
    }

    // An end date whose day() is above 0 counts as set; otherwise both End_Date and End_Reason are
    // written as null. Returns the new row's Ndx, or 0 if the fetch fails.
    qint32 insertAssignment(const std::shared_ptr<clsPlanTemplate>& plan, const QString& type, OADate start, OADate end)
    {
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, Start_Date, "
                                                     "End_Date, Reason, End_Reason) VALUES (?, ?, ?, ?, ?, 'New starter', ?)"),
                                      {Value(int(kEmployee)), Value(int(plan->Plan_Id())), Value(type), Value(start),
                                       end.day() > 0 ? Value(end) : Value::null(),
                                       end.day() > 0 ? Value("Changed contract") : Value::null()}),
                  QStringLiteral("Success"));
        // Takes the largest Ndx of the whole table, so it is the row just inserted only while
        // nothing else inserts in between.
        RecordsetPtr last = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS Last FROM DB_OSP_PLANS"));
        return last ? last->value(0).toLong() : 0;
    }
    void insertYear(qint32 assignment, const QString& type, OADate start, OADate end, double full, double taken)
    {
        // The brought forward amount is the literal 2 for every year, and Notes become "Year
        // <start year>".
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_YEARLY_BREAKDOWN (Master_Id, Parent_Id, Plan_Type, "
                                                     "Start_Date, End_Date, Full_Entitlement, Full_Taken, "
                                                     "Brought_Forward_Amount, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, 2, ?)"),
                                      {Value(int(kEmployee)), Value(int(assignment)), Value(type), Value(start), Value(end),
                                       Value(full), Value(taken), Value(QStringLiteral("Year %1").arg(start.year()))}),
                  QStringLiteral("Success"));
    }

    // Records a non-fatal failure naming the widget when it is absent, and then returns null.
    template <class W>
    static W* child(QWidget& parent, const char* name)
    {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Tries a line edit, then a label, then a combo under the name, and the first match wins; when
    // none exists it records a failure and returns an empty string.
    static QString text(QWidget& parent, const char* name)
    {
        if (auto* edit = parent.findChild<QLineEdit*>(QString::fromLatin1(name)))
            return edit->text();
        if (auto* label = parent.findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        if (auto* combo = parent.findChild<QComboBox*>(QString::fromLatin1(name)))
            return combo->currentText();
        ADD_FAILURE() << "no box " << name;
        return QString();
    }

    // The filter is passed through as given: "All", or a quoted type such as "'Holiday'".
    void load(PlanAssignmentsTab& tab, const QString& filter = QStringLiteral("All"))
    {
        tab.setMasterId(kEmployee);
        tab.setTypeFilter(filter);
        tab.reload();
    }

    std::shared_ptr<clsPlanTemplate> leave;
    qint32 closed = 0;
    qint32 successor = 0;
};

TEST_P(PlanAssignmentsTabTest, ShowsTheCurrentPlanYearFirstAndStepsThroughTheYears)
{
    PlanAssignmentsTab tab(*module_);
    load(tab);
    ASSERT_TRUE(tab.plans());
    // On 31 December 2020 the closed assignment, 2019 to June 2021, is in force; the successor
    // starts only in July 2021.
    EXPECT_EQ(tab.plans()->value(QStringLiteral("Ndx")).toLong(), closed) << "the assignment in force today";
    EXPECT_EQ(text(tab, "txtPlanStartDate"), QStringLiteral("01 Jan 2019"));
    EXPECT_EQ(text(tab, "cboPlanName"), QStringLiteral("Annual leave"));
    EXPECT_EQ(text(tab, "cboPlanType"), QStringLiteral("Holiday"));
    EXPECT_EQ(text(tab, "lblPlanEndDate"), QStringLiteral("30 Jun 2021"));
    EXPECT_EQ(text(tab, "lblPlanEndReason"), QStringLiteral("Changed contract"));
    EXPECT_EQ(text(tab, "lblPlanEntitlementUnits"), QStringLiteral("Days"));
    EXPECT_EQ(child<QPushButton>(tab, "cmdRecalc(0)")->toolTip(), QStringLiteral("Cick here to recalculate the plan assignment"));
    EXPECT_EQ(child<QWidget>(tab, "cmdOutputYearGrid")->toolTip(), QStringLiteral("Click here to view Yearly breakdown as a grid."));

    auto* previous = child<QPushButton>(tab, "cmdPrevYear");
    auto* next = child<QPushButton>(tab, "cmdNextYear");
    EXPECT_EQ(previous->text(), QStringLiteral("<  Prev. Year "));
    EXPECT_EQ(next->text(), QStringLiteral("Next Year  > "));
    auto* notice = child<QFrame>(tab, "elaHideTaken");

    // 2020, the year holding today, comes first.
    EXPECT_EQ(text(tab, "lblPlanRange"), QStringLiteral("Duration:   01 Jan 2020  -  31 Dec 2020"));
    EXPECT_EQ(text(tab, "txtFull_Entitlement"), QStringLiteral("21"));
    EXPECT_EQ(text(tab, "txtTotal_Full_Entitlement"), QStringLiteral("23"));
    EXPECT_EQ(text(tab, "txtFull_Taken"), QStringLiteral("2"));
    EXPECT_EQ(text(tab, "txtFull_Remaining"), QStringLiteral("21"));
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(notice->isHidden()) << "not the last year";

    // The last year of a closed assignment that a later one of its type succeeds.
    next->click();
    EXPECT_EQ(text(tab, "lblPlanRange"), QStringLiteral("Duration:   01 Jan 2021  -  31 Dec 2021"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(child<QLineEdit>(tab, "txtFull_Taken")->isHidden()) << "the notice covers the taken column";
    EXPECT_EQ(notice->findChild<QLabel*>()->text(),
              QStringLiteral("This plan assignment has been superseded. Please see the new plan of this type for taken "
                             "and remaining values."));

    // Two steps back from 2021 reach 2019, the first year, so Previous is disabled.
    previous->click();
    previous->click();
    EXPECT_EQ(text(tab, "lblPlanRange"), QStringLiteral("Duration:   01 Jan 2019  -  31 Dec 2019"));
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(notice->isHidden());

    // The window's navigator moves the assignments; the tab follows.
    tab.plans()->MoveNext();
    tab.showCurrentPlan();
    EXPECT_EQ(text(tab, "txtPlanStartDate"), QStringLiteral("01 Jul 2021"));
    EXPECT_EQ(text(tab, "lblPlanRange"), QString()) << "no plan years yet";
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
}

// Each case rewrites the successor's type and start and builds a fresh tab, so no state carries
// over, then steps to the 2021 year. Only a successor of the same type starting inside that year
// (1 July 2021) shows the notice; one starting in 2022, or one of another type, does not.
TEST_P(PlanAssignmentsTabTest, SupersededOnlyByALaterPlanOfTheTypeStartingInsideThisOne)
{
    struct Case {
        const char* name;
        const char* type;
        OADate start;
        bool notice;
    } cases[] = {
        {"starts inside the last year", "Holiday", D(2021, 7, 1), true},
        {"starts after the end year", "Holiday", D(2022, 1, 1), false},
        {"another type", "Sick", D(2021, 7, 1), false},
    };
    for (const Case& c : cases) {
        // An ASSERT here ends the whole test, not just the case.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_PLANS SET Plan_Type = ?, Start_Date = ? WHERE Ndx = ?"),
                                      {Value(QString::fromLatin1(c.type)), Value(c.start), Value(int(successor))}),
                  QStringLiteral("Success"));
        PlanAssignmentsTab tab(*module_);
        load(tab);
        child<QPushButton>(tab, "cmdNextYear")->click();
        EXPECT_EQ(tab.presenter().supersededNoticeVisible(), c.notice) << c.name;
        EXPECT_EQ(child<QFrame>(tab, "elaHideTaken")->isHidden(), !c.notice) << c.name;
    }
}

TEST_P(PlanAssignmentsTabTest, HolidayPlanHidesTheReducedRowsAndTheBradfordLine)
{
    PlanAssignmentsTab tab(*module_);
    load(tab, QStringLiteral("'Holiday'"));
    EXPECT_TRUE(child<QLineEdit>(tab, "txtReduced1_Entitlement")->isHidden());
    EXPECT_TRUE(child<QLineEdit>(tab, "txtAccrued_Reduced2_Taken")->isHidden());
    EXPECT_FALSE(child<QLineEdit>(tab, "txtCurrent_Brought_Forward_Amount")->isHidden()) << "brought forward is not for sickness only";
    // The plan-year tab (index 0) is enabled for this fixed-year holiday plan.
    EXPECT_TRUE(child<QTabWidget>(tab, "tabPlanAssignmentDetails")->isTabEnabled(0)) << "a fixed-year plan";
    EXPECT_TRUE(child<QFrame>(tab, "elaBradford")->isHidden());
    // The accrued panel of the fixed year: brought forward of the year holding today.
    EXPECT_EQ(text(tab, "txtAccrued_Brought_Forward_Amount"), QStringLiteral("2"));
    EXPECT_EQ(text(tab, "lblAccruedDateRange"), QStringLiteral("Duration:   01 Jan 2020  -  31 Dec 2020"));

    // Under the "Sickness" filter the employee has no assignment: every box is empty.
    load(tab, QStringLiteral("'Sick'"));
    EXPECT_EQ(text(tab, "txtPlanStartDate"), QString());
    EXPECT_EQ(text(tab, "lblPlanRange"), QString());
    EXPECT_EQ(text(tab, "txtAccrued_Full_Entitlement"), QString());
}

TEST_P(PlanAssignmentsTabTest, RollingSicknessPlanShowsTheAccruedTabWithTheBradfordFactor)
{
    // The lambda adjusts the template before it is saved: a rolling year, and reduced pay band 1
    // at 50%, which the accrued label then shows.
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 0}}, [](clsPlanTemplate& p) {
        p.setYear_Type_Flag(RollingYear);
        p.setReducedPay1_Percentage(50);
    });
    assign(sick, D(2019, 1, 1));
    // Three absences, each starting on a Monday: 5 weekdays in February, 3 in May and 2 in
    // September, 10 in all. The Bradford factor is occurrences² × days = 3² × 10 = 90.
    ASSERT_GT(create(QStringLiteral("Sick"), D(2020, 2, 3), D(2020, 2, 7)), 0);
    ASSERT_GT(create(QStringLiteral("Sick"), D(2020, 5, 4), D(2020, 5, 6)), 0);
    ASSERT_GT(create(QStringLiteral("Sick"), D(2020, 9, 7), D(2020, 9, 8)), 0);

    PlanAssignmentsTab tab(*module_);
    load(tab, QStringLiteral("'Sick'"));
    auto* details = child<QTabWidget>(tab, "tabPlanAssignmentDetails");
    // A rolling plan disables the plan-year tab and selects the accrued tab, index 1.
    EXPECT_FALSE(details->isTabEnabled(0));
    EXPECT_EQ(details->currentIndex(), 1);
    EXPECT_EQ(text(tab, "lblAccruedReduced1"), QStringLiteral("Reduced Pay 50%"));
    EXPECT_FALSE(child<QFrame>(tab, "elaBradford")->isHidden());
    EXPECT_EQ(text(tab, "lblBradfordFactor"), QStringLiteral("90"));
    EXPECT_EQ(text(tab, "lblBradfordDetails"), QStringLiteral("10 working days lost in 3 occurrences since 30 Dec 2019"));
    EXPECT_EQ(text(tab, "txtAccrued_Full_Entitlement"), QStringLiteral("20"));
    // Taken equals the 10 working days lost, leaving 20 − 10 = 10.
    EXPECT_EQ(text(tab, "txtAccrued_Full_Taken"), QStringLiteral("10"));
    EXPECT_EQ(text(tab, "txtAccrued_Full_Remaining"), QStringLiteral("10"));
    EXPECT_TRUE(child<QLineEdit>(tab, "txtAccruedManuallyAdjusted")->isHidden());

    // Back on the holiday plan the plan-year tab is offered again and shown.
    load(tab, QStringLiteral("'Holiday'"));
    EXPECT_TRUE(details->isTabEnabled(0));
    EXPECT_EQ(details->currentIndex(), 0);
}

OSP_INSTANTIATE_DB_TESTS(PlanAssignmentsTabTest);

} // namespace
} // namespace osp::ui
