/*
 * Database tests for saving, loading and listing plan templates with their entitlement bands, run
 * against the DbTest fixture's server(). Each test builds clsPlanTemplate objects and saves them
 * with SavePlanToDB. It then checks the stored rows directly through templateRow, storedBands and
 * countRows, or by loading them into a second object. EventCounter counts the DataChanged,
 * PlanLoaded and PlanSaved signals, so tests can check that a load is not an edit and that failed
 * loads and saves emit nothing. Faults are made with refuseInserts triggers or with direct UPDATEs
 * to a stored row.
 */
#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plan_db_helpers.h"
#include "plans/cls_plan_template.h"
#include "plans/cls_plan_templates.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <QDate>

namespace osp {
namespace {

using test::countRows;
using test::DbTest;

// Counts only the signals emitted after it is built. A counter made after the setters therefore
// sees the save and not the edits before it.
struct EventCounter {
    explicit EventCounter(clsPlanTemplate& plan)
    {
        QObject::connect(&plan, &clsPlanTemplate::DataChanged, [this] { ++dataChanged; });
        QObject::connect(&plan, &clsPlanTemplate::PlanLoaded, [this] { ++planLoaded; });
        QObject::connect(&plan, &clsPlanTemplate::PlanSaved, [this] { ++planSaved; });
    }
    int dataChanged = 0;
    int planLoaded = 0;
    int planSaved = 0;
};

// The stored template row for one id, with the id bound as an int. Callers check RecordCount or
// read columns straight off it.
RecordsetPtr templateRow(qint32 planId)
{
    return DataServer()->FetchSQL(QStringLiteral("SELECT * FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Id = ?"),
                                  {Value(int(planId))});
}

// Bands as stored: "years/months=full" in service order.
QStringList storedBands(qint32 planId)
{
    // Sorting by years then months gives service order, so the result can be compared regardless
    // of the order the bands were inserted in.
    RecordsetPtr rs = DataServer()->FetchSQL(
        QStringLiteral("SELECT * FROM REF_OSP_PLAN_ENTITLEMENT_BANDS WHERE Plan_Id = ? "
                       "ORDER BY Length_Of_Service_Years, Length_Of_Service_Months"),
        {Value(int(planId))});
    QStringList out;
    // A failed fetch yields one <failed> entry rather than an empty list, so it cannot pass for a
    // plan with no bands.
    if (!rs)
        return {QStringLiteral("<failed>")};
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        out << QStringLiteral("%1/%2=%3")
                   .arg(rs->value(QStringLiteral("Length_Of_Service_Years")).toLong())
                   .arg(rs->value(QStringLiteral("Length_Of_Service_Months")).toLong())
                   .arg(rs->value(QStringLiteral("Full_Pay_Entitlement")).toDouble());
    return out;
}

// Same "years/months=full" format as storedBands, but taken from the object's own list in its own
// order, so memory and storage can be compared.
QStringList bandsOf(const clsPlanTemplate& plan)
{
    QStringList out;
    for (const EntitlementBandPtr& band : *plan.Entitlement_Bands())
        out << QStringLiteral("%1/%2=%3")
                   .arg(band->Length_Of_Service_Years())
                   .arg(band->Length_Of_Service_Months())
                   .arg(band->Full_Pay_Entitlement());
    return out;
}

// An empty subclass that gives these parameterised tests their own suite over DbTest's server()
// and isPostgres().
class PlanTemplateDbTest : public DbTest {};

TEST_P(PlanTemplateDbTest, SaveAndLoadKeepEveryValueAndNamesWithApostrophes)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    // The double quote and apostrophes must survive both the save and the later load by name.
    plan.setPlan_Name(QStringLiteral("O'Brien's \"Sick\" Plan"));
    plan.setPlan_Type(QStringLiteral("Sick"));
    // Every field gets a non-default value, so a column dropped by either the save or the load
    // shows up as a mismatch below.
    plan.setYear_Type_Flag(FixedYear);
    plan.setFixed_Year_Start_Month(4);
    plan.setFixed_Year_Start_Day(6);
    plan.setFixed_Year_By_Service_Date(eYes);
    plan.setFixed_Year_Overlap_Behaviour(OldYear);
    plan.setService_Calc_Type(EndofFixedOSPyear);
    plan.setCalculation_Type(QStringLiteral("Start of fixed period"));
    plan.setServiceDateType(eStatusStartDate);
    plan.setEntitlement_Units(OSPHours);
    plan.setWorking_Days(4);
    plan.setWorking_Hours(32.25);
    plan.setPro_Rata_Part_Week_Worker(1);
    plan.setPWW_Rounding(CalcRoundTo2DP);
    plan.setPro_Rata_Weeks_Of_Service(1);
    plan.setWOS_Rounding(CalcRoundToNearestWholeUnlessPoint5);
    plan.setWOS_NoOfWeeks(13);
    plan.setPro_Rata_Leaver(1);
    plan.setLeaver_Rounding(CalcRoundUpToWholeDay);
    plan.setPro_Rata_Rounding_Type_Leaver(OSPLeaverRounding22nd);
    plan.setPro_Rata_Rounding_Type(OSPRoundingFirstWorkingDayAfterFirstMonday);
    plan.setOverride_Service_Month(1);
    plan.setGrace_Period(14);
    plan.setWaiting_Days(3);
    plan.setReturn_To_Work_Exclusion_Period(28);
    plan.setAlert_Occurrences(4);
    plan.setAlert_Remaining_Full_Days(5);
    plan.setMax_Brought_Forward(2.5f);
    plan.setReducedPay1_Percentage(50);
    plan.setReducedPay2_Percentage(25.5);
    plan.setLong_Term_Sick_Threshold(20);
    plan.setPro_Rata_Long_Term_Sick(1);
    plan.setPayable_Saturdays(1);
    plan.setInclude_Sundays(1);
    plan.setCurrent_Valid_Start(DateSerial(2021, 4, 6));
    plan.setCurrent_Valid_End(DateSerial(2022, 4, 5));
    plan.setNotes(QStringLiteral("It's the staff's plan; 'quoted'"));
    auto bands = std::make_shared<clsEntitlementBands>();
    // Bands are given out of service order (0y, 5y6m, 2y) to show that the load returns them
    // sorted.
    bands->Add(0, 0, 0, 0, 10, 5, 2.5);
    bands->Add(0, 0, 5, 6, 30, 15, 7.5);
    bands->Add(0, 0, 2, 0, 20, 10, 5);
    plan.setEntitlement_Bands(bands);

    // Built after all the setters, so only the save's own signals are counted.
    EventCounter saveEvents(plan);
    ASSERT_TRUE(plan.SavePlanToDB()) << server().lastError().toStdString();
    EXPECT_GT(plan.Plan_Id(), 0);
    EXPECT_EQ(saveEvents.planSaved, 1);
    EXPECT_FALSE(plan.Dirty());

    clsPlanTemplate loaded;

    loaded.setServer(&server());
    EventCounter loadEvents(loaded);
    ASSERT_TRUE(loaded.LoadPlanFromDBName(QStringLiteral("O'Brien's \"Sick\" Plan")));
    EXPECT_EQ(loadEvents.planLoaded, 1);
    EXPECT_EQ(loadEvents.dataChanged, 0) << "loading is not an edit";
    EXPECT_FALSE(loaded.Dirty());

    const clsPlanTemplateValues& a = plan.values();
    const clsPlanTemplateValues& b = loaded.values();
    // Fields are compared on the values() struct. Working_Days is read through its getter, which
    // reports whole days (see the Working_Days test).
    EXPECT_EQ(b.Plan_Id, a.Plan_Id);
    EXPECT_EQ(b.Plan_Name, a.Plan_Name);
    EXPECT_EQ(b.Plan_Type, a.Plan_Type);
    EXPECT_EQ(b.Year_Type_Flag, a.Year_Type_Flag);
    EXPECT_EQ(b.Fixed_Year_Start_Month, 4);
    EXPECT_EQ(b.Fixed_Year_Start_Day, 6);
    EXPECT_EQ(b.Fixed_Year_By_Service_Date, eYes);
    EXPECT_EQ(b.Fixed_Year_Overlap_Behaviour, OldYear) << "kept for a Sick plan";
    EXPECT_EQ(b.Service_Calc_Type, EndofFixedOSPyear);
    EXPECT_EQ(b.Calculation_Type, QStringLiteral("Start of fixed period"));
    EXPECT_EQ(b.ServiceDateType, eStatusStartDate);
    EXPECT_EQ(b.Entitlement_Units, OSPHours);
    EXPECT_EQ(loaded.Working_Days(), 4);
    EXPECT_EQ(b.Working_Hours, 32.25);
    EXPECT_EQ(b.Pro_Rata_Part_Week_Worker, 1);
    EXPECT_EQ(b.PWW_Rounding, CalcRoundTo2DP);
    EXPECT_EQ(b.Pro_Rata_Weeks_Of_Service, 1);
    EXPECT_EQ(b.WOS_Rounding, CalcRoundToNearestWholeUnlessPoint5);
    EXPECT_EQ(b.WOS_NoOfWeeks, 13);
    EXPECT_EQ(b.Pro_Rata_Leaver, 1);
    EXPECT_EQ(b.Leaver_Rounding, CalcRoundUpToWholeDay);
    EXPECT_EQ(b.Pro_Rata_Rounding_Type_Leaver, OSPLeaverRounding22nd);
    EXPECT_EQ(b.Pro_Rata_Rounding_Type, OSPRoundingFirstWorkingDayAfterFirstMonday);
    EXPECT_EQ(b.Override_Service_Month, 1);
    EXPECT_EQ(b.Grace_Period, 14);
    EXPECT_EQ(b.Waiting_Days, 3);
    EXPECT_EQ(b.Return_To_Work_Exclusion_Period, 28);
    EXPECT_EQ(b.Alert_Occurrences, 4);
    EXPECT_EQ(b.Alert_Remaining_Full_Days, 5);
    EXPECT_EQ(b.Max_Brought_Forward, 2.5f);
    EXPECT_EQ(b.ReducedPay1_Percentage, 50);
    EXPECT_EQ(b.ReducedPay2_Percentage, 25.5);
    EXPECT_EQ(b.Long_Term_Sick_Threshold, 20);
    EXPECT_EQ(b.Pro_Rata_Long_Term_Sick, 1);
    EXPECT_EQ(b.Payable_Saturdays, 1);
    EXPECT_EQ(b.Include_Sundays, 1);
    EXPECT_EQ(formatIsoDate(b.Current_Valid_Start), QStringLiteral("2021-04-06"));
    EXPECT_EQ(formatIsoDate(b.Current_Valid_End), QStringLiteral("2022-04-05"));
    EXPECT_EQ(b.Notes, a.Notes);

    // Bands come back in service order, under the plan's id.
    EXPECT_EQ(bandsOf(loaded), (QStringList{QStringLiteral("0/0=10"), QStringLiteral("2/0=20"), QStringLiteral("5/6=30")}));
    for (const EntitlementBandPtr& band : *loaded.Entitlement_Bands()) {
        EXPECT_EQ(band->Plan_Id(), plan.Plan_Id());
        EXPECT_GT(band->Ndx(), 0);
    }
    // Item is 1-based here. Item(3) of the sorted list is the 5y6m band, whose last Add argument
    // was 7.5.
    EXPECT_EQ(loaded.Entitlement_Bands()->Item(3)->ReducedPay2_Entitlement(), 7.5);
    // The saved objects keep their own keys.
    EXPECT_EQ(plan.Entitlement_Bands()->Item(1)->Ndx(), 0);
    EXPECT_EQ(plan.Entitlement_Bands()->Item(1)->Plan_Id(), 0);
}

TEST_P(PlanTemplateDbTest, SavingNormalisesSettingsThatDoNotApply)
{
    struct Case {
        const char* name;
        QString type;
        eOSPYear_Type_Flag yearType;
        eOSPService_Calc_Type serviceCalc;
        qint16 overrideMonth;
        eOSPFixed_Year_Overlap_Behaviour overlap;
        // Stored:
        int storedOverlap;
        int storedServiceCalc;
        int storedOverride;
    };
    // Holiday plans store NewYear for overlap even when OldYear is set. OSPStartdate service
    // clears the override month to 0. RollingYear forces OSPStartdate service, but an override of
    // 1 survives.
    const Case cases[] = {
        {"holiday plans always change entitlement in the new year", QStringLiteral("Holiday"), FixedYear,
         EndofFixedOSPyear, 1, OldYear, NewYear, EndofFixedOSPyear, 1},
        {"sick plans keep the old year", QStringLiteral("Sick"), FixedYear, EndofFixedOSPyear, 1, OldYear, OldYear,
         EndofFixedOSPyear, 1},
        {"service at absence start: no override month", QStringLiteral("Sick"), FixedYear, OSPStartdate, 1, NewYear,
         NewYear, OSPStartdate, 0},
        // The override is cleared before the rolling year resets the service type.
        {"rolling plans measure service at the absence start", QStringLiteral("Sick"), RollingYear,
         EndofFixedOSPyear, 1, NewYear, NewYear, OSPStartdate, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsPlanTemplate plan;
        plan.setServer(&server());
        // Each case's name doubles as the plan name, so every saved row is distinct.
        plan.setPlan_Name(QString::fromLatin1(c.name));
        plan.setPlan_Type(c.type);
        plan.setYear_Type_Flag(c.yearType);
        plan.setService_Calc_Type(c.serviceCalc);
        plan.setOverride_Service_Month(c.overrideMonth);
        plan.setFixed_Year_Overlap_Behaviour(c.overlap);
        ASSERT_TRUE(plan.SavePlanToDB());
        RecordsetPtr row = templateRow(plan.Plan_Id());
        ASSERT_TRUE(row && row->RecordCount() == 1);
        EXPECT_EQ(row->value(QStringLiteral("Fixed_Year_Overlap_Behaviour")).toLong(), c.storedOverlap);
        EXPECT_EQ(row->value(QStringLiteral("Service_Calc_Type")).toLong(), c.storedServiceCalc);
        EXPECT_EQ(row->value(QStringLiteral("Override_Service_Month")).toLong(), c.storedOverride);
        EXPECT_EQ(plan.Fixed_Year_Overlap_Behaviour(), c.storedOverlap) << "the object is normalised too";
    }
}

TEST_P(PlanTemplateDbTest, ASecondSaveUpdatesTheRowAndReplacesTheBands)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    const qint32 id = test::saveSickPlan(QStringLiteral("Staff"), &plan);
    ASSERT_GT(id, 0);
    plan.setPlan_Name(QStringLiteral("Staff renamed"));
    // Remove is 1-based, so index 2 drops the 2y band and leaves 0/0 and 5/6, as checked below.
    plan.Entitlement_Bands()->Remove(2);
    ASSERT_TRUE(plan.SavePlanToDB());
    EXPECT_EQ(plan.Plan_Id(), id);
    // Still one row: the second save updated the existing id rather than inserting a new one.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 1);
    EXPECT_EQ(templateRow(id)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Staff renamed"));
    EXPECT_EQ(storedBands(id), (QStringList{QStringLiteral("0/0=10"), QStringLiteral("5/6=30")}));

    // An empty band collection must delete every stored band rather than leave the old ones in
    // place.
    plan.setEntitlement_Bands(std::make_shared<clsEntitlementBands>());
    ASSERT_TRUE(plan.SavePlanToDB());
    EXPECT_TRUE(storedBands(id).isEmpty());
    clsPlanTemplate loaded;
    loaded.setServer(&server());
    ASSERT_TRUE(loaded.LoadPlanFromDB(id));
    EXPECT_EQ(loaded.Entitlement_Bands()->Count(), 0) << "no band rows: an empty list";
}

TEST_P(PlanTemplateDbTest, ACopySavesAsANewPlanAndLeavesTheSourceAlone)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    const qint32 id = test::saveSickPlan(QStringLiteral("Source"), &plan);
    ASSERT_GT(id, 0);
    // After MakeCopy the next save inserts a new template, stored under the name New Plan, while
    // the source row keeps its own name.
    plan.MakeCopy();
    ASSERT_TRUE(plan.SavePlanToDB());
    EXPECT_NE(plan.Plan_Id(), id);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 2);
    EXPECT_EQ(templateRow(id)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Source"));
    EXPECT_EQ(templateRow(plan.Plan_Id())->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("New Plan"));
    EXPECT_EQ(storedBands(id).size(), 3);
    EXPECT_EQ(storedBands(plan.Plan_Id()), storedBands(id));
    // Three source bands plus three copied bands.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS")), 6);
}

TEST_P(PlanTemplateDbTest, WorkingDaysKeepsTheStoredNumberUntilChanged)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    const qint32 id = test::saveSickPlan(QStringLiteral("Half days"), &plan);
    // Writes 4.5 directly, so the stored value differs from what Working_Days() will report.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_TEMPLATES SET Working_Days = ? WHERE Plan_Id = ?"),
                                  {Value(4.5), Value(int(id))}),
              QStringLiteral("Success"));
    clsPlanTemplate loaded;
    loaded.setServer(&server());
    ASSERT_TRUE(loaded.LoadPlanFromDB(id));
    // The getter reports 4 for a stored 4.5.
    EXPECT_EQ(loaded.Working_Days(), 4);
    loaded.setNotes(QStringLiteral("touched"));
    ASSERT_TRUE(loaded.SavePlanToDB());
    // Saving an unrelated change writes 4.5 back, so the stored number survives while Working_Days
    // is untouched.
    EXPECT_EQ(templateRow(id)->value(QStringLiteral("Working_Days")).toDouble(), 4.5);
    // Setting Working_Days, even to the value it already reports, makes the next save write 4.0.
    loaded.setWorking_Days(loaded.Working_Days());
    ASSERT_TRUE(loaded.SavePlanToDB());
    EXPECT_EQ(templateRow(id)->value(QStringLiteral("Working_Days")).toDouble(), 4.0);
}

TEST_P(PlanTemplateDbTest, OnPostgreSqlATemplateAndItsBandsAreReadInOneRoundTrip)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite has no round trips to save";
    clsPlanTemplate plan;
    plan.setServer(&server());
    const qint32 id = test::saveSickPlan(QStringLiteral("One trip"), &plan);
    ASSERT_GT(id, 0);
    clsPlanTemplate loaded;
    loaded.setServer(&server());
    // Counted after the save, so only the load's own traffic is measured.
    const qint64 before = server().roundTripCount();
    ASSERT_TRUE(loaded.LoadPlanFromDB(id));
    // The template and its bands must arrive in a single round trip.
    EXPECT_EQ(server().roundTripCount() - before, 1);
    EXPECT_EQ(loaded.Entitlement_Bands()->Count(), plan.Entitlement_Bands()->Count());
}

TEST_P(PlanTemplateDbTest, NullsReadByTheirRulesOrFailTheLoad)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    const qint32 id = test::saveSickPlan(QStringLiteral("Nulls"), &plan);
    // Nulls in these four columns are read by rule: Notes reads empty, Calculation_Type falls back
    // to End of fixed period, and both dates read as zero.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_TEMPLATES SET Notes = NULL, Calculation_Type = NULL, "
                                                 "Current_Valid_Start = NULL, Current_Valid_End = NULL WHERE Plan_Id = ?"),
                                  {Value(int(id))}),
              QStringLiteral("Success"));
    clsPlanTemplate loaded;
    loaded.setServer(&server());
    ASSERT_TRUE(loaded.LoadPlanFromDB(id));
    EXPECT_EQ(loaded.Notes(), QString());
    EXPECT_EQ(loaded.Calculation_Type(), QStringLiteral("End of fixed period"));
    EXPECT_TRUE(loaded.Current_Valid_Start().isZero());
    EXPECT_TRUE(loaded.Current_Valid_End().isZero());

    // A null Working_Hours has no such rule, so it must fail the whole load.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_OSP_PLAN_TEMPLATES SET Working_Hours = NULL WHERE Plan_Id = ?"),
                                  {Value(int(id))}),
              QStringLiteral("Success"));
    clsPlanTemplate refused;
    refused.setServer(&server());
    // A name set beforehand shows that the failed load wrote nothing into the object and left it
    // dirty.
    refused.setPlan_Name(QStringLiteral("untouched"));
    EventCounter events(refused);
    EXPECT_FALSE(refused.LoadPlanFromDB(id));
    EXPECT_EQ(events.planLoaded, 0);
    EXPECT_EQ(refused.Plan_Name(), QStringLiteral("untouched"));
    EXPECT_TRUE(refused.Dirty());
}

TEST_P(PlanTemplateDbTest, LoadingAPlanThatIsNotThereChangesNothing)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    ASSERT_GT(test::saveSickPlan(QStringLiteral("There"), &plan), 0);
    clsPlanTemplate other;
    other.setServer(&server());
    other.setPlan_Name(QStringLiteral("Mine"));
    EventCounter events(other);
    EXPECT_FALSE(other.LoadPlanFromDB(plan.Plan_Id() + 100));
    EXPECT_FALSE(other.LoadPlanFromDBName(QStringLiteral("Not there")));
    // Quotes and an OR clause in the name are matched as one plain value, so nothing is found.
    EXPECT_FALSE(other.LoadPlanFromDBName(QStringLiteral("There' OR '1'='1")));
    EXPECT_EQ(events.planLoaded, 0);
    EXPECT_EQ(other.Plan_Name(), QStringLiteral("Mine"));
    // All three misses keep the object's own name and its dirty state.
    EXPECT_TRUE(other.Dirty());
}

TEST_P(PlanTemplateDbTest, AFailedSaveLeavesTheStoredPlanAsItWas)
{
    clsPlanTemplate plan;
    plan.setServer(&server());
    const qint32 id = test::saveSickPlan(QStringLiteral("Stored"), &plan);
    ASSERT_GT(id, 0);
    // From here on, any band insert with Length_Of_Service_Years 99 raises an error inside the
    // database.
    ASSERT_TRUE(test::refuseInserts(isPostgres(), QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS"),
                                    QStringLiteral("Length_Of_Service_Years"), 99))
        << server().lastError().toStdString();

    // The template row and the band delete succeed before the last band insert fails.
    plan.setPlan_Name(QStringLiteral("Changed"));
    // This fourth band, at 99 years, is the one the trigger refuses.
    plan.Entitlement_Bands()->Add(0, 0, 99, 0, 1);
    EventCounter events(plan);
    EXPECT_FALSE(plan.SavePlanToDB());
    EXPECT_EQ(events.planSaved, 0);
    EXPECT_TRUE(plan.Dirty());
    EXPECT_EQ(plan.Plan_Id(), id);
    // The save's transaction is rolled back and closed: the depth is 0, and the template and bands
    // read as they did before the call.
    EXPECT_EQ(server().transactionDepth(), 0);
    EXPECT_EQ(templateRow(id)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Stored"));
    EXPECT_EQ(storedBands(id), (QStringList{QStringLiteral("0/0=10"), QStringLiteral("2/0=20"), QStringLiteral("5/6=30")}));

    // A new plan that fails leaves no row behind and no id.
    clsPlanTemplate fresh;
    fresh.setServer(&server());
    fresh.setPlan_Name(QStringLiteral("Fresh"));
    fresh.setPlan_Type(QStringLiteral("Holiday"));
    fresh.Entitlement_Bands()->Add(0, 0, 99, 0, 1);
    EXPECT_FALSE(fresh.SavePlanToDB());
    // A failed first save must not keep the id the insert would have produced.
    EXPECT_EQ(fresh.Plan_Id(), 0);
    // Only the row of the plan named Stored remains.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 1);
    // Asked for the reason, the same failure carries the database's own (the trigger's text).
    const Status why = fresh.SavePlanWithReason();
    EXPECT_FALSE(why.ok());
    EXPECT_TRUE(why.error().text.contains(QLatin1String("refused"))) << why.error().text.toStdString();
    EXPECT_EQ(fresh.Plan_Id(), 0);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 1);
    EXPECT_EQ(server().transactionDepth(), 0);

    // Once the fault is gone the same object saves.
    plan.Entitlement_Bands()->Remove(plan.Entitlement_Bands()->Count());
    ASSERT_TRUE(plan.SavePlanToDB());
    EXPECT_EQ(templateRow(id)->value(QStringLiteral("Plan_Name")).toString(), QStringLiteral("Changed"));
}

// A plan year must start on a day every year has, and reduced pay is a share of
// full pay: anything else is refused at the save, with the stored plan untouched.
TEST_P(PlanTemplateDbTest, PlansWithImpossibleYearStartsOrPercentagesAreNotSaved)
{
    struct Case {
        int month, day;
        double reduced1, reduced2;
        OADate currentStart;
        bool saves;
        const char* refusalMentions;
    };
    // Year 9999 lies past the 1900 to 2100 range allowed for the current plan year start.
    const OADate far = OADate::fromQDate(QDate(9999, 1, 1));
    // February 29 is refused because not every year has it, while 28 February, 31 December and a
    // start of 30 April 2100 are accepted. Percentages of exactly 0 and 100 pass; -1 and 100.5 do
    // not.
    const Case cases[] = {
        {2, 31, 50, 25, OADate(), false, "day 31 of February"},
        {2, 29, 50, 25, OADate(), false, "day 29 of February"},
        {4, 31, 50, 25, OADate(), false, "day 31 of April"},
        {1, 0, 50, 25, OADate(), false, "day 0 of January"},
        {13, 1, 50, 25, OADate(), false, "month must be from 1 to 12, not 13"},
        {0, 1, 50, 25, OADate(), false, "not 0"},
        {-3, -5, 50, 25, OADate(), false, "not -3"},
        {1, 1, -1, 25, OADate(), false, "reduced pay 1 percentage must be from 0 to 100, not -1"},
        {1, 1, 50, 1000000, OADate(), false, "reduced pay 2 percentage must be from 0 to 100, not 1e+06"},
        {1, 1, 100.5, 0, OADate(), false, "not 100.5"},
        {1, 1, 50, 25, far, false, "current plan year start must be between 01 January 1900 and 31 December 2100"},
        {2, 28, 100, 0, OADate(), true, ""},
        {12, 31, 0, 100, OADate(), true, ""},
        {4, 30, 50, 25, OADate::fromQDate(QDate(2100, 4, 30)), true, ""},
    };
    int saved = 0;
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1/%2 %3%% %4%%").arg(c.day).arg(c.month).arg(c.reduced1).arg(c.reduced2);
        clsPlanTemplate plan;
        plan.setServer(&server());
        plan.setPlan_Name(label);
        plan.setPlan_Type(QStringLiteral("Sick"));
        plan.setFixed_Year_Start_Month(qint16(c.month));
        plan.setFixed_Year_Start_Day(qint16(c.day));
        plan.setReducedPay1_Percentage(c.reduced1);
        plan.setReducedPay2_Percentage(c.reduced2);
        plan.setCurrent_Valid_Start(c.currentStart);
        EXPECT_EQ(plan.SavePlanToDB(), c.saves) << label.toStdString();
        // An empty expected text is contained in any string, so for the cases that save this line
        // checks nothing beyond the call itself.
        EXPECT_TRUE(plan.SaveRefusal().contains(QLatin1String(c.refusalMentions)))
            << label.toStdString() << ": " << plan.SaveRefusal().toStdString();
        if (c.saves)
            ++saved;
        // saved counts only the successful cases, so each refusal must leave the row count where
        // it was.
        EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), saved) << label.toStdString();
    }
}

TEST_P(PlanTemplateDbTest, ASaveInsideTheCallersTransactionGoesWithIt)
{
    // The save runs inside the caller's open transaction and must join it rather than commit on
    // its own.
    ASSERT_TRUE(server().BeginTrans());
    clsPlanTemplate plan;
    plan.setServer(&server());
    ASSERT_GT(test::saveSickPlan(QStringLiteral("Nested"), &plan), 0);
    ASSERT_TRUE(server().RollbackTrans());
    // The rollback removes both the template and its bands, so the save committed nothing by
    // itself.
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_TEMPLATES")), 0);
    EXPECT_EQ(countRows(QStringLiteral("REF_OSP_PLAN_ENTITLEMENT_BANDS")), 0);
}

TEST_P(PlanTemplateDbTest, GetOSPPlansListsEveryPlanByNameWithItsBands)
{
    OSPModule module;
    // With no plans stored yet, the list is empty rather than null.
    EXPECT_EQ(module.GetOSPPlans()->Count(), 0);

    for (const char* name : {"Monthly staff", "Apprentices", "Hourly staff"}) {
        clsPlanTemplate plan;
        plan.setServer(&server());
        ASSERT_GT(test::saveSickPlan(QString::fromLatin1(name), &plan), 0);
    }
    clsPlanTemplate bare;
    bare.setServer(&server());
    bare.setPlan_Name(QStringLiteral("Bare"));
    bare.setPlan_Type(QStringLiteral("Holiday"));
    // A plan with no bands shows that listing still returns it, with an empty band list.
    bare.setEntitlement_Bands(std::make_shared<clsEntitlementBands>());
    ASSERT_TRUE(bare.SavePlanToDB());

    const std::shared_ptr<clsPlanTemplates> plans = module.GetOSPPlans();
    ASSERT_TRUE(plans);
    QStringList names;
    for (const PlanTemplatePtr& plan : *plans) {
        names << plan->Plan_Name();
        EXPECT_FALSE(plan->Dirty());
    }
    // Plans are listed by name in ascending order, whatever the save order. Item is 1-based, so
    // Item(1) is Apprentices, Item(2) is Bare and Item(3) is Hourly staff.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Apprentices"), QStringLiteral("Bare"), QStringLiteral("Hourly staff"),
                                  QStringLiteral("Monthly staff")}));
    EXPECT_EQ(bandsOf(*plans->Item(1)), (QStringList{QStringLiteral("0/0=10"), QStringLiteral("2/0=20"), QStringLiteral("5/6=30")}));
    EXPECT_EQ(plans->Item(2)->Entitlement_Bands()->Count(), 0);
    // Each listed plan is the same as one loaded on its own.
    clsPlanTemplate single;
    single.setServer(&server());
    // Loading Item(3) on its own must give the same name and bands as the list did.
    ASSERT_TRUE(single.LoadPlanFromDB(plans->Item(3)->Plan_Id()));
    EXPECT_EQ(single.Plan_Name(), plans->Item(3)->Plan_Name());
    EXPECT_EQ(bandsOf(single), bandsOf(*plans->Item(3)));
}

// Registers the parameterised suite with the fixture's database instantiation. The test bodies
// check isPostgres() where the backend matters.
OSP_INSTANTIATE_DB_TESTS(PlanTemplateDbTest);

} // namespace
} // namespace osp
