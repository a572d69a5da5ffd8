/*
 * Drives the absence engine against the database that EngineTest sets up, and checks what the
 * engine writes. Each test saves a plan with savePlan, assigns it to the test employee, then
 * creates or updates absences. It reads back the per-day rows through days and the absence row
 * through absence. The expectDays helper walks the day rows in order and compares each pay and
 * flag column with an ExpectedDay list. Costs follow a 7.5 hour day at 10 an hour, so a full day
 * costs 75. The second suite makes the database refuse writes and checks that no partial save is
 * left behind.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

// One expected day-breakdown row. The four ratio fields hold the share of the day put into full
// pay, reduced pay 1, reduced pay 2 and no pay. Under an hours plan they hold hours instead.
struct ExpectedDay {
    OADate date;
    int working;
    // In these tests, 0 is full pay, 1 is reduced pay 1, 2 is reduced pay 2 and 3 is no pay.
    // Unpaid weekend days show 4. A day split across two bands shows the earlier band.
    int payType;
    double full, reduced1, reduced2, noPay;
    double cost;
    // Because of these trailing defaults, most rows can give just nine values. Only the
    // waiting-day and exclusion tests spell out waiting and excluded.
    int waiting = 0;
    int excluded = 0;
};

// Asserts the row count first, so the walk below never steps past the end. It then compares rows
// in order, so the expected list must follow the order in which days returns them, which here is
// by date. Each check streams the ISO date, so a failure names the day.
void expectDays(const RecordsetPtr& rows, const std::vector<ExpectedDay>& expected)
{
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->RecordCount(), long(expected.size()));
    rows->MoveFirst();
    for (const ExpectedDay& e : expected) {
        const std::string day = formatIsoDate(e.date).toStdString();
        EXPECT_EQ(rows->value(QStringLiteral("Start_Date")).toDate().day(), e.date.day()) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Working_Day")).toLong(), e.working) << day;
        EXPECT_EQ(rows->value(QStringLiteral("OSP_Pay_Type")).toLong(), e.payType) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Full_Pay_Ratio")).toDouble(), e.full) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Reduced_Pay1_Ratio")).toDouble(), e.reduced1) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Reduced_Pay2_Ratio")).toDouble(), e.reduced2) << day;
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("No_Pay_Ratio")).toDouble(), e.noPay) << day;
        // Cost is compared as a Currency value built from the double, not with a floating-point
        // tolerance.
        EXPECT_EQ(rows->value(QStringLiteral("Cost")).toCurrency(), Currency::fromDouble(e.cost)) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Waiting_Day")).toLong(), e.waiting) << day;
        EXPECT_EQ(rows->value(QStringLiteral("Excluded_Day")).toLong(), e.excluded) << day;
        rows->MoveNext();
    }
}

// Adds nothing of its own. The unqualified helpers used below, such as savePlan, assign, create,
// days and server, come from EngineTest or osp::test.
class AbsenceProcessingTest : public EngineTest {};

// 7.5 basic hours a day at 10 an hour: a full day costs 75. Full pay 3 days,
// reduced pay 1 two days at 50%, reduced pay 2 one day at 25%, then no pay.
TEST_P(AbsenceProcessingTest, DaysFillTheBandsInTurn)
{
    // The last three band values are the full, reduced pay 1 and reduced pay 2 allowances. Mon 2
    // to Wed 4 use the 3 full days at 75 each. Thu 5 and Fri 6 use reduced pay 1 at 50%, 37.5
    // each. The weekend is non-working and uses nothing. Mon 9 uses reduced pay 2 at 25%, 18.75.
    // Tue 10 finds every band empty and falls to no pay.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 3, 2, 1}}, [](clsPlanTemplate& p) {
        p.setReducedPay1_Percentage(50);
        p.setReducedPay2_Percentage(25);
    });
    assign(plan, D(2020, 1, 1));
    // Cleared so that the progress events checked below come only from this create.
    host_->clearEvents();
    // The test takes a positive id as a saved absence.
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 10));
    ASSERT_GT(id, 0);
    // The host hears progress while the absence is worked through, then -1 with no caption.
    const QList<RaisedEvent> progress = host_->eventsNamed(QStringLiteral("Progress"));
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first().args, (QStringList{QStringLiteral("0"), QStringLiteral("Processing affected records...")}));
    EXPECT_EQ(progress.last().args, (QStringList{QStringLiteral("-1"), QString()}));
    // The processing flag must be off again once create returns.
    EXPECT_FALSE(ProcessingInProgress());
    expectDays(days(id), {
                             {D(2020, 3, 2), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 3), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 4), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 5), 1, 1, 0, 1, 0, 0, 37.5},
                             {D(2020, 3, 6), 1, 1, 0, 1, 0, 0, 37.5},
                             {D(2020, 3, 7), 0, 4, 0, 0, 0, 0, 0},
                             {D(2020, 3, 8), 0, 4, 0, 0, 0, 0, 0},
                             {D(2020, 3, 9), 1, 2, 0, 0, 1, 0, 18.75},
                             {D(2020, 3, 10), 1, 3, 0, 0, 0, 1, 0},
                         });
    RecordsetPtr row = absence(id);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("ReducedPay1_Pay_Days_In_Period")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("ReducedPay2_Pay_Days_In_Period")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 1);
    // Only the seven weekdays count as working days lost; the weekend is left out.
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Working_Days_Lost")).toDouble(), 7);
    // 318.75 = 3 × 75 + 2 × 37.5 + 18.75, with the no-pay day adding 0.
    EXPECT_EQ(row->value(QStringLiteral("Absence_Cost_In_Period")).toCurrency(), Currency::fromDouble(318.75));
    EXPECT_EQ(row->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Sick pay"));
    EXPECT_EQ(row->value(QStringLiteral("Service_Date")).toString(), QStringLiteral("04 January 2010"));
    EXPECT_EQ(row->value(QStringLiteral("Absence_Cost_Currency")).toString(), QStringLiteral("£"));
    // The sickness start is this absence's own start, because nothing before it links.
    EXPECT_EQ(row->value(QStringLiteral("OSP_Sick_Start_Date")).toDate().day(), D(2020, 3, 2).day());
}


TEST_P(AbsenceProcessingTest, ADaySplitBetweenBandsIsCostedPartByPart)
{
    // Bands of 1.5, 1 and 1 days at 50% and 20%. Tue is half full pay (37.5) and half reduced pay
    // 1 (18.75), 56.25 in all. Wed is the other half of reduced pay 1 (18.75) plus half a day at
    // 20% of 75 (7.5), 26.25 in all.
    auto plan = savePlan(QStringLiteral("Split"), QStringLiteral("Sick"), {{0, 0, 1.5, 1, 1}}, [](clsPlanTemplate& p) {
        p.setReducedPay1_Percentage(50);
        p.setReducedPay2_Percentage(20);
    });
    assign(plan, D(2020, 1, 1));
    // Reduced pay 1 of 1 day is split over Tuesday and Wednesday, then reduced pay 2.
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
    // The pay type on a split day is the earlier band: 0 on Tue and 1 on Wed.
    expectDays(days(id), {
                             {D(2020, 3, 2), 1, 0, 1, 0, 0, 0, 75},
                             {D(2020, 3, 3), 1, 0, 0.5, 0.5, 0, 0, 37.5 + 18.75},
                             {D(2020, 3, 4), 1, 1, 0, 0.5, 0.5, 0, 18.75 + 7.5},
                         });
}

TEST_P(AbsenceProcessingTest, HalfDaysAtStartEndAndOnASingleDay)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 10, 0, 0}});
    assign(plan, D(2020, 1, 1));
    RecordsetPtr rs = absences();
    ASSERT_TRUE(rs);
    // The row is written and saved here first. CreateNewAbsenceRecord then processes it, with the
    // half-day start and end passed as arguments, and returns an empty string on success.
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
    rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 4)));
    rs->Update();
    ASSERT_EQ(module_->CreateNewAbsenceRecord(rs, false, false, true, IsHalfDay, IsHalfDay, D(2020, 3, 2), D(2020, 3, 4),
                                              QStringLiteral("Sick")),
              QString());
    // Ndx is read from the same recordset after processing to find the day rows.
    const qint32 id = rs->value(QStringLiteral("Ndx")).toLong();
    RecordsetPtr rows = days(id);
    ASSERT_TRUE(rows);
    // A half-day start becomes the afternoon (PM) and a half-day end the morning (AM). Each half
    // costs 37.5 and the whole middle day costs 75.
    const std::vector<std::tuple<QString, double, double>> expected = {
        {QStringLiteral("PM"), 0.5, 37.5}, {QString(), 1, 75}, {QStringLiteral("AM"), 0.5, 37.5}};
    for (const auto& [marker, amount, cost] : expected) {
        EXPECT_EQ(rows->value(QStringLiteral("AM_PM_Marker")).toString(), marker);
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Full_Pay_Ratio")).toDouble(), amount);
        EXPECT_EQ(rows->value(QStringLiteral("Cost")).toCurrency(), Currency::fromDouble(cost));
        rows->MoveNext();
    }
    RecordsetPtr row = absence(id);
    EXPECT_EQ(row->value(QStringLiteral("Half_Day_Start")).toLong(), 1);
    EXPECT_EQ(row->value(QStringLiteral("Half_Day_End")).toLong(), 1);
    // 0.5 + 1 + 0.5 = 2 working days lost.
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Working_Days_Lost")).toDouble(), 2);

    // A single day whose end is a half day is the afternoon.
    rs = absences();
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 4, 1)));
    rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 4, 1)));
    rs->Update();
    ASSERT_EQ(module_->CreateNewAbsenceRecord(rs, false, false, true, IsNotHalfDay, IsHalfDay, D(2020, 4, 1), D(2020, 4, 1),
                                              QStringLiteral("Sick")),
              QString());
    rows = days(rs->value(QStringLiteral("Ndx")).toLong());
    EXPECT_EQ(rows->value(QStringLiteral("AM_PM_Marker")).toString(), QStringLiteral("PM"));
    // Half of the 7.5 hour day.
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Hours")).toDouble(), 3.75);
    EXPECT_EQ(absence(rs->value(QStringLiteral("Ndx")).toLong())->value(QStringLiteral("Half_Day_End")).toLong(), 1);
}

// One linking scenario. It gives where the second absence starts, optional setup run before both
// absences are created, the half-day flags to set, and whether the second absence should link to
// the first.
struct LinkCase {
    const char* name;
    OADate secondStart;
    // Gets the fixture and the day shift, so that its setup (such as a bank holiday) falls in the
    // same shifted week as the absences.
    std::function<void(EngineTest&, int shift)> arrange;
    bool firstEndsHalf;
    bool secondStartsHalf;
    bool linked;
};

TEST_P(AbsenceProcessingTest, LinkingAcrossNonWorkingDaysAndWhatBreaksIt)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    // First absence Thursday 5 to Friday 6 March (in its own month each time).
    const std::vector<LinkCase> cases = {
        {"over a weekend", D(2020, 3, 9), {}, false, false, true},
        {"a working day between", D(2020, 3, 10), {}, false, false, false},
        {"over a weekend and a bank holiday", D(2020, 3, 10),
         [](EngineTest& t, int shift) { t.addHoliday(QStringLiteral("Bank"), D(2020, 3, 9).addDays(shift)); }, false, false,
         true},
        {"first ends with a half day", D(2020, 3, 9), {}, true, false, false},
        {"second starts with a half day", D(2020, 3, 9), {}, false, true, false},
    };
    int month = 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 35 days is exactly five weeks, so each shifted date keeps its weekday. Thu 5 March plus
        // 35 days is Thu 9 April.
        const int shift = 35 * month++;
        // An empty std::function tests false, so cases without setup skip this step.
        if (c.arrange)
            c.arrange(*this, shift);
        // Each case lies five weeks after the one before (still Thursday to Friday), so the cases do not meet.
        const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 5).addDays(shift), D(2020, 3, 6).addDays(shift),
                                    [&](Recordset& r) {
                                        if (c.firstEndsHalf)
                                            r.setValue(QStringLiteral("Half_Day_End"), Value(1));
                                    });
        const qint32 second = create(QStringLiteral("Sick"), c.secondStart.addDays(shift), c.secondStart.addDays(shift + 1),
                                     [&](Recordset& r) {
                                         if (c.secondStartsHalf)
                                             r.setValue(QStringLiteral("Half_Day_Start"), Value(1));
                                     });
        RecordsetPtr row = absence(second);
        ASSERT_TRUE(row);
        // The second absence links when only non-working days (weekend or bank holiday) lie
        // between the two. A working day between them, or a half day at either joining end, breaks
        // the link.
        EXPECT_EQ(row->value(QStringLiteral("Continuous_Period")).toLong(), c.linked ? 1 : 0);
        // A linked absence takes the first absence's start as its sickness start; otherwise it
        // keeps its own start.
        EXPECT_EQ(row->value(QStringLiteral("OSP_Sick_Start_Date")).toDate().day(),
                  (c.linked ? D(2020, 3, 5).addDays(shift) : c.secondStart.addDays(shift)).day());
        // The first absence's id is not checked; only the second row carries the link.
        Q_UNUSED(first);
    }
}

TEST_P(AbsenceProcessingTest, HolidaysAreNeverLinkedAndAnotherTypeBreaksALink)
{
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    auto holiday = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}});
    assign(sick, D(2020, 1, 1));
    assign(holiday, D(2020, 1, 1));
    create(QStringLiteral("Holiday"), D(2020, 3, 5), D(2020, 3, 6));
    const qint32 nextHoliday = create(QStringLiteral("Holiday"), D(2020, 3, 9), D(2020, 3, 9));
    // Two holidays with only a weekend between them are still not linked.
    EXPECT_EQ(absence(nextHoliday)->value(QStringLiteral("Continuous_Period")).toLong(), 0);
    const qint32 sickAfter = create(QStringLiteral("Sick"), D(2020, 3, 10), D(2020, 3, 10));
    // A sickness straight after a holiday does not link to it either.
    EXPECT_EQ(absence(sickAfter)->value(QStringLiteral("Continuous_Period")).toLong(), 0);
}

TEST_P(AbsenceProcessingTest, WaitingDaysAreNotGivenAgainToALinkedContinuation)
{
    // With 3 waiting days, Thu 5 and Fri 6 use two of them (no pay, waiting flag set). The linked
    // Mon 9 uses the third, so Tue 10 and Wed 11 are paid in full. The whole chain shares one
    // allowance of waiting days.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setWaiting_Days(3); });
    assign(plan, D(2020, 1, 1));
    const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 6));
    const qint32 second = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 11));
    expectDays(days(first), {{D(2020, 3, 5), 1, 3, 0, 0, 0, 1, 0, 1}, {D(2020, 3, 6), 1, 3, 0, 0, 0, 1, 0, 1}});
    expectDays(days(second), {{D(2020, 3, 9), 1, 3, 0, 0, 0, 1, 0, 1},
                              {D(2020, 3, 10), 1, 0, 1, 0, 0, 0, 75},
                              {D(2020, 3, 11), 1, 0, 1, 0, 0, 0, 75}});
    // A new sickness gets its waiting days again.
    const qint32 third = create(QStringLiteral("Sick"), D(2020, 5, 4), D(2020, 5, 4));
    expectDays(days(third), {{D(2020, 5, 4), 1, 3, 0, 0, 0, 1, 0, 1}});
}

TEST_P(AbsenceProcessingTest, ReturnToWorkExclusionAndItsLinkedContinuation)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setReturn_To_Work_Exclusion_Period(14); });
    assign(plan, D(2020, 1, 1));
    create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // Back on the 4th, sick again within 14 days: excluded.
    const qint32 excluded = create(QStringLiteral("Sick"), D(2020, 3, 12), D(2020, 3, 13));
    // Excluded days go to no pay (type 3), with the excluded flag set and the waiting flag clear.
    expectDays(days(excluded), {{D(2020, 3, 12), 1, 3, 0, 0, 0, 1, 0, 0, 1}, {D(2020, 3, 13), 1, 3, 0, 0, 0, 1, 0, 0, 1}});
    // Its continuation over the weekend is excluded because its start was.
    const qint32 continued = create(QStringLiteral("Sick"), D(2020, 3, 16), D(2020, 3, 16));
    // Mon 16 links to Thu 12 to Fri 13 across the weekend.
    EXPECT_EQ(absence(continued)->value(QStringLiteral("Continuous_Period")).toLong(), 1);
    expectDays(days(continued), {{D(2020, 3, 16), 1, 3, 0, 0, 0, 1, 0, 0, 1}});

    // A sickness long after, continued over a weekend: neither part is excluded.
    const qint32 fresh = create(QStringLiteral("Sick"), D(2020, 6, 4), D(2020, 6, 5));
    const qint32 freshContinued = create(QStringLiteral("Sick"), D(2020, 6, 8), D(2020, 6, 8));
    EXPECT_EQ(absence(freshContinued)->value(QStringLiteral("Continuous_Period")).toLong(), 1);
    // 4 June is far more than 14 days after the March absences, so both parts are paid in full.
    expectDays(days(fresh), {{D(2020, 6, 4), 1, 0, 1, 0, 0, 0, 75}, {D(2020, 6, 5), 1, 0, 1, 0, 0, 0, 75}});
    expectDays(days(freshContinued), {{D(2020, 6, 8), 1, 0, 1, 0, 0, 0, 75}});
}

TEST_P(AbsenceProcessingTest, ForcedBandsAndPayableWeekendDays)
{
    // With payable Saturdays and included Sundays, Sat 7 and Sun 8 stay non-working (working 0)
    // yet are paid in full at 75.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 10, 0, 0}}, [](clsPlanTemplate& p) {
        p.setPayable_Saturdays(1);
        p.setInclude_Sundays(1);
    });
    assign(plan, D(2020, 1, 1));
    const qint32 weekend = create(QStringLiteral("Sick"), D(2020, 3, 6), D(2020, 3, 9));
    expectDays(days(weekend), {{D(2020, 3, 6), 1, 0, 1, 0, 0, 0, 75},
                               {D(2020, 3, 7), 0, 0, 1, 0, 0, 0, 75},
                               {D(2020, 3, 8), 0, 0, 1, 0, 0, 0, 75},
                               {D(2020, 3, 9), 1, 0, 1, 0, 0, 0, 75}});
    RecordsetPtr rows = days(weekend);
    // Move(2) from the first row lands on the third row, Sunday 8 March.
    rows->Move(2);
    EXPECT_EQ(rows->value(QStringLiteral("Reduce_Entitlement")).toLong(), 0); // the Sunday uses nothing
    // Fri, Sat and Mon count as full-pay days. The Sunday is paid but not counted, giving 3 of the
    // 4 days.
    EXPECT_DOUBLE_EQ(absence(weekend)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);

    const qint32 unpaid = create(QStringLiteral("Sick"), D(2020, 5, 4), D(2020, 5, 4),
                                 [](Recordset& r) { r.setValue(QStringLiteral("Unpaid"), Value(1)); });
    // The Unpaid flag puts the day into no pay at cost 0, even though full-pay days remain.
    expectDays(days(unpaid), {{D(2020, 5, 4), 1, 3, 0, 0, 0, 1, 0}});
}

TEST_P(AbsenceProcessingTest, FullPayFlagPaysWhateverIsLeft)
{
    // No allowance in any band.
    auto plan = savePlan(QStringLiteral("Nothing"), QStringLiteral("Sick"), {{0, 0, 0, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3),
                             [](Recordset& r) { r.setValue(QStringLiteral("Full_Pay"), Value(1)); });
    // Full_Pay on the absence overrides the empty bands and pays both days in full.
    expectDays(days(id), {{D(2020, 3, 2), 1, 0, 1, 0, 0, 0, 75}, {D(2020, 3, 3), 1, 0, 1, 0, 0, 0, 75}});
}

TEST_P(AbsenceProcessingTest, HoursPlanAllocatesTheDaysHours)
{
    // The units are hours, so the 11.25 allowance is in hours. Mon uses 7.5 of it. Tue gets the
    // remaining 3.75 hours at full pay (37.5) and its other 3.75 hours as no pay.
    auto plan = savePlan(QStringLiteral("Hours"), QStringLiteral("Sick"), {{0, 0, 11.25, 0, 0}},
                         [](clsPlanTemplate& p) { p.setEntitlement_Units(OSPHours); });
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    expectDays(days(id), {{D(2020, 3, 2), 1, 0, 7.5, 0, 0, 0, 75}, {D(2020, 3, 3), 1, 0, 3.75, 0, 0, 3.75, 37.5}});
}

TEST_P(AbsenceProcessingTest, LongTermSicknessMarksTheWholeChain)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setLong_Term_Sick_Threshold(5); });
    assign(plan, D(2020, 1, 1));
    const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 4), D(2020, 3, 6));
    EXPECT_EQ(absence(first)->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 0);
    const qint32 second = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 10));
    // With Mon 9 and Tue 10 linked, the chain reaches 5 days. The flag is set on the new part and
    // also written back to the first part.
    EXPECT_EQ(absence(second)->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 1);
    EXPECT_EQ(absence(first)->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 1);
    // Shortening the continuation below the threshold clears the whole chain again.
    ASSERT_EQ(update(second, [](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 9))); }), QString());
    EXPECT_EQ(absence(second)->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 0);
    // Cutting the second part to one day leaves 4 days in the chain, so both parts lose the flag
    // and its day rows shrink to one.
    EXPECT_EQ(absence(first)->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 0);
    EXPECT_EQ(days(second)->RecordCount(), 1);
}

// A holiday changed into a sickness that continues one begun in the old year is
// linked and priced under the sickness plan, as a new sickness would be; the
// holiday plan's year rule plays no part.
TEST_P(AbsenceProcessingTest, ChangingTheTypePricesUnderTheNewTypesPlan)
{
    // The sick plan of 18 days keeps an overlapping absence in the old year; the leave plan moves
    // it into the new year.
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 18, 0, 0}},
                         [](clsPlanTemplate& p) { p.setFixed_Year_Overlap_Behaviour(OldYear); });
    auto leave = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                          [](clsPlanTemplate& p) { p.setFixed_Year_Overlap_Behaviour(NewYear); });
    assign(sick, D(2020, 1, 1));
    assign(leave, D(2020, 1, 1));
    // 15 working days of the 18 (14 December to 1 January).
    create(QStringLiteral("Sick"), D(2020, 12, 14), D(2021, 1, 1));

    struct Case {
        const char* name;
        bool changed; // saved as a holiday first, then changed to a sickness
    };
    // Each case creates Mon 4 to Fri 8 January 2021, checks it and removes it, so the second case
    // starts from the same state as the first.
    for (const Case c : {Case{"created as a sickness", false}, Case{"changed from a holiday", true}}) {
        SCOPED_TRACE(c.name);
        const qint32 id = create(c.changed ? QStringLiteral("Holiday") : QStringLiteral("Sick"), D(2021, 1, 4), D(2021, 1, 8));
        if (c.changed) {
            // Before the change, the absence is priced under the leave plan.
            ASSERT_EQ(absence(id)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Leave"));
            ASSERT_EQ(update(id, [](Recordset& r) { r.setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick"))); }),
                      QString());
        }
        RecordsetPtr row = absence(id);
        EXPECT_EQ(row->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Sick pay"));
        EXPECT_EQ(row->value(QStringLiteral("Continuous_Period")).toLong(), 1);
        // Linked across the New Year weekend to the December sickness, so its sickness start is 14
        // December.
        EXPECT_EQ(row->value(QStringLiteral("OSP_Sick_Start_Date")).toDate().day(), D(2020, 12, 14).day());
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Taken_At_Full_Pay")).toDouble(), 15);
        // 18 − 15 leaves 3 full-pay days: Mon 4 to Wed 6 are full pay, and Thu 7 and Fri 8 fall to
        // no pay.
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 3);
        EXPECT_DOUBLE_EQ(row->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 2);
        // Removal is matched by dates, employee and type, and reports success as text.
        ASSERT_EQ(module_->RemoveAbsenceRecord(D(2021, 1, 4), D(2021, 1, 8), kEmployee, QStringLiteral("Sick")),
                  QStringLiteral("Success - Remove absence record successful."));
    }
}

TEST_P(AbsenceProcessingTest, TakenBeforeInFixedAndRollingYears)
{
    // Both plans are assigned from 2019, so dates in 2019 and 2020 are covered.
    auto holiday = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                            [](clsPlanTemplate& p) { p.setFixed_Year_Overlap_Behaviour(OldYear); });
    auto sick = savePlan(QStringLiteral("Rolling"), QStringLiteral("Sick"), {{0, 0, 3, 0, 0}},
                         [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    assign(holiday, D(2019, 1, 1));
    assign(sick, D(2019, 1, 1));
    // The plan year's first day takes nothing before it; the second day sees the first.
    create(QStringLiteral("Holiday"), D(2020, 1, 1), D(2020, 1, 1));
    const qint32 second = create(QStringLiteral("Holiday"), D(2020, 1, 2), D(2020, 1, 2));
    // Taken-before for the second holiday counts the 1 January day; the entitlement stays at 25.
    EXPECT_DOUBLE_EQ(absence(second)->value(QStringLiteral("Taken_At_Full_Pay")).toDouble(), 1);
    EXPECT_DOUBLE_EQ(absence(second)->value(QStringLiteral("Full_Pay_Entitlement")).toDouble(), 25);

    // Rolling: what was taken in the year back from the sickness start.
    create(QStringLiteral("Sick"), D(2019, 6, 3), D(2019, 6, 4));
    const qint32 later = create(QStringLiteral("Sick"), D(2020, 5, 4), D(2020, 5, 5));
    // The rolling year counted back from 4 May 2020 still holds 3 to 4 June 2019. So 2 of the 3
    // days are already taken, and only Mon 4 May is paid.
    EXPECT_DOUBLE_EQ(absence(later)->value(QStringLiteral("Taken_At_Full_Pay")).toDouble(), 2);
    expectDays(days(later), {{D(2020, 5, 4), 1, 0, 1, 0, 0, 0, 75}, {D(2020, 5, 5), 1, 3, 0, 0, 0, 1, 0}});
    const qint32 yearLater = create(QStringLiteral("Sick"), D(2020, 6, 8), D(2020, 6, 8));
    // Counting back from 8 June 2020 leaves June 2019 outside the year. Only the full-pay day of 4
    // May counts, because 5 May was no pay.
    EXPECT_DOUBLE_EQ(absence(yearLater)->value(QStringLiteral("Taken_At_Full_Pay")).toDouble(), 1);
}

TEST_P(AbsenceProcessingTest, AnAbsenceReachingANewPlanYearIsRefused)
{
    auto holiday = savePlan(QStringLiteral("April year"), QStringLiteral("Holiday"), {{0, 0, 25, 0, 0}},
                            [](clsPlanTemplate& p) { p.setFixed_Year_Start_Month(4); });
    assign(holiday, D(2019, 4, 1));
    RecordsetPtr rs = absences();
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Holiday")));
    rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 30)));
    rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 4, 2)));
    rs->Update();
    // 30 March to 2 April 2020 crosses the 1 April year start, so processing refuses it with this
    // message.
    EXPECT_EQ(module_->CreateNewAbsenceRecord(rs), QStringLiteral("The absence entered overlaps the year end."));
    // The row saved by Update above is gone too, so a refused create leaves no absence behind.
    EXPECT_EQ(absences()->RecordCount(), 0);
    const qint32 inside = create(QStringLiteral("Holiday"), D(2020, 4, 2), D(2020, 4, 3));
    // Moving a stored absence's start back across the year start is refused the same way.
    EXPECT_EQ(update(inside, [](Recordset& r) { r.setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 31))); }),
              QStringLiteral("The absence entered overlaps the year end."));
    // The stored start stays at 2 April.
    EXPECT_EQ(absence(inside)->value(QStringLiteral("Start_Date")).toDate().day(), D(2020, 4, 2).day());
}

TEST_P(AbsenceProcessingTest, HandMadeValuesSurviveARecalculation)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 4));
    // Tuesday 3 March gets hand-set hours and cost with both override flags set. The checks below
    // expect the cost to read back as 12.34.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_DAILY_BREAKDOWN SET Hours = 3, Hours_Overriden = 1, "
                                                 "Cost = 123400, Cost_Overriden = -1 WHERE Absence_Id = ? AND Start_Date = ?"),
                                  {Value(int(id)), Value(D(2020, 3, 3))}),
              QStringLiteral("Success"));
    // On Postgres the cost is written as 12.34 directly, so each backend holds the cost the later
    // check expects.
    if (isPostgres())
        server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_DAILY_BREAKDOWN SET Cost = 12.34 WHERE Cost_Overriden <> 0"));
    // Extending the end to Thu 5 reprocesses the absence and adds a fourth day.
    ASSERT_EQ(update(id, [](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 5))); }), QString());
    RecordsetPtr rows = days(id);
    ASSERT_EQ(rows->RecordCount(), 4);
    rows->MoveNext();
    // The overridden Tuesday keeps its 3 hours and 12.34 cost through the recalculation.
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Hours")).toDouble(), 3);
    EXPECT_EQ(rows->value(QStringLiteral("Cost")).toCurrency(), Currency::fromDouble(12.34));
    rows->MoveNext();
    // Wednesday has no override and keeps the computed 7.5 hours.
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Hours")).toDouble(), 7.5);
}

TEST_P(AbsenceProcessingTest, AuditRowsOnlyForRealChanges)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // Reads every audit row in Ndx order, so the newest row is last.
    auto audit = [this]() {
        return server().FetchSQL(QStringLiteral("SELECT * FROM LOG_OSP_AUDIT ORDER BY Ndx"));
    };
    RecordsetPtr rows = audit();
    ASSERT_EQ(rows->RecordCount(), 1);
    // A first save has no previous values, so Prev_Start_Date is null.
    EXPECT_TRUE(rows->value(QStringLiteral("Prev_Start_Date")).isNull());
    EXPECT_EQ(rows->value(QStringLiteral("Absence_Id")).toLong(), id);
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("New_Taken_At_Full_Pay")).toDouble(), 2);
    EXPECT_EQ(rows->value(QStringLiteral("Absence_Type")).toString(), QStringLiteral("Sick"));

    ASSERT_EQ(update(id, [](Recordset& r) { r.setValue(QStringLiteral("Notes"), Value(QStringLiteral("it's fine"))); }), QString());
    // A change to the notes alone writes no audit row.
    EXPECT_EQ(audit()->RecordCount(), 1);

    ASSERT_EQ(update(id, [](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 4))); }), QString());
    rows = audit();
    // Changing the end date adds a second row holding the before and after values.
    ASSERT_EQ(rows->RecordCount(), 2);
    rows->MoveLast();
    EXPECT_EQ(rows->value(QStringLiteral("Prev_End_Date")).toDate().day(), D(2020, 3, 3).day());
    EXPECT_EQ(rows->value(QStringLiteral("New_End_Date")).toDate().day(), D(2020, 3, 4).day());
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Prev_Taken_At_Full_Pay")).toDouble(), 2);
    // Taken at full pay rises from 2 to 3 with the added Wednesday.
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("New_Taken_At_Full_Pay")).toDouble(), 3);
}

// TEST_P cases run only once instantiated; this macro gives the suite its parameters.
OSP_INSTANTIATE_DB_TESTS(AbsenceProcessingTest);

} // namespace

namespace {

// A separate suite for saves that the database rejects.
class AbsenceSaveFailureTest : public EngineTest {};

// A save that cannot be completed leaves the database as it was and says why.
TEST_P(AbsenceSaveFailureTest, NothingIsHalfWritten)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 kept = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // Day row count before the failures, to show later that they left it unchanged.
    const long daysBefore = days(kept)->RecordCount();

    // The daily rows refuse new rows: the absence, its audit row and its days all stay out.
    if (isPostgres()) {
        // Postgres needs a trigger function; raising an exception in it aborts each insert into
        // the day table.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral(
                      "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql")),
                  QStringLiteral("Success"));
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TRIGGER refuse_days BEFORE INSERT ON DB_OSP_DAILY_BREAKDOWN "
                                                     "FOR EACH ROW EXECUTE FUNCTION refuse()")),
                  QStringLiteral("Success"));
    } else {
        // The other backend writes the abort inline in the trigger body.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TRIGGER refuse_days BEFORE INSERT ON DB_OSP_DAILY_BREAKDOWN "
                                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
                  QStringLiteral("Success"));
    }
    RecordsetPtr rs = absences();
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 5, 4)));
    rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 5, 5)));
    rs->Update();
    // The create fails at the refused day insert, and the result carries the engine's error
    // prefix.
    const QString result = module_->CreateNewAbsenceRecord(rs);
    EXPECT_TRUE(result.startsWith(QStringLiteral("Create Absence Record: - "))) << result.toStdString();
    // Only the kept absence remains.
    EXPECT_EQ(absences()->RecordCount(), 1);
    // Only the kept absence's audit row remains.
    EXPECT_EQ(server().FetchSQL(QStringLiteral("SELECT * FROM LOG_OSP_AUDIT"))->RecordCount(), 1);
    // Changing the kept absence (its days are updated, one is added) fails the same way.
    EXPECT_NE(update(kept, [](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 4))); }), QString());
    // The failed update left the end date and the day rows as they were.
    EXPECT_EQ(absence(kept)->value(QStringLiteral("End_Date")).toDate().day(), D(2020, 3, 3).day());
    EXPECT_EQ(days(kept)->RecordCount(), daysBefore);
    // The processing flag is cleared even after a failed run.
    EXPECT_FALSE(ProcessingInProgress());

    // Without the audit table nothing is saved and the host hears of it.
    server().ExecuteSQL(QStringLiteral("DROP TRIGGER refuse_days") + (isPostgres() ? QStringLiteral(" ON DB_OSP_DAILY_BREAKDOWN") : QString()));
    // The trigger was dropped just above (Postgres needs its table named), so the missing audit
    // table is now the only cause of failure.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE LOG_OSP_AUDIT")), QStringLiteral("Success"));
    host_->clearEvents();
    rs = absences();
    rs->AddNew();
    rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
    rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 6, 1)));
    rs->setValue(QStringLiteral("End_Date"), Value(D(2020, 6, 1)));
    rs->Update();
    // Nothing is saved, and the message names the table that could not be opened.
    EXPECT_EQ(module_->CreateNewAbsenceRecord(rs), QStringLiteral("Create Absence Record: - Could not open the LOG_OSP_AUDIT Table."));
    ASSERT_EQ(host_->errors().size(), 1);
    // Because the events were cleared above, this single error comes from this create.
    EXPECT_EQ(host_->errors().first()->Number(), 105);
    EXPECT_EQ(absences()->RecordCount(), 1);
}

// Instantiates the failure suite the same way as the suite above.
OSP_INSTANTIATE_DB_TESTS(AbsenceSaveFailureTest);

} // namespace
