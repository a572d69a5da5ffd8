/*
 * Unit tests for the absence-plan template, its list type and the caption helpers for plan
 * enumerations. Each test builds its own clsPlanTemplate and drives it through setters,
 * applyLoaded, LoadPlanFromDB, SavePlanToDB, MakeCopy or clone, checking the values that result.
 * An EventCounter attached to the plan tallies the DataChanged, PlanLoaded and PlanSaved signals.
 * The Dirty flag and those signals are linked: the first edit on a clean plan raises DataChanged,
 * while loads and copies set Dirty directly. Bands and plans are addressed by one-based position
 * throughout.
 */
#include "plans/cls_plan_template.h"
#include "plans/cls_plan_templates.h"
#include "plans/plan_enums.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

// Counts the events a template raises.
struct EventCounter {
    // Connects to the plan's signals with lambdas that capture this, so only signals raised after
    // the counter is built are counted; tests create it after any setup they do not want tallied.
    explicit EventCounter(clsPlanTemplate& plan)
    {
        QObject::connect(&plan, &clsPlanTemplate::DataChanged, [this] { ++dataChanged; });
        QObject::connect(&plan, &clsPlanTemplate::PlanLoaded, [this] { ++planLoaded; });
        QObject::connect(&plan, &clsPlanTemplate::PlanSaved, [this] { ++planSaved; });
    }
    // Number of DataChanged signals, which the plan raises when it goes from clean to dirty.
    int dataChanged = 0;
    // Number of PlanLoaded signals; loads and MakeCopy raise it even when nothing is read.
    int planLoaded = 0;
    // Number of PlanSaved signals; a save refused for a missing name or type leaves it at zero.
    int planSaved = 0;
};

TEST(ClsPlanTemplate, ANewPlanHasTheDocumentedDefaults)
{
    clsPlanTemplate plan;
    EXPECT_EQ(plan.Plan_Id(), 0);
    EXPECT_EQ(plan.Plan_Name(), QString());
    EXPECT_EQ(plan.Plan_Type(), QString());
    // Year-type, overlap, service and rounding defaults are enumerators from plan_enums.h; the
    // test pins which one a fresh plan starts with.
    EXPECT_EQ(plan.Year_Type_Flag(), FixedYear);
    EXPECT_EQ(plan.Fixed_Year_Start_Month(), 1);
    EXPECT_EQ(plan.Fixed_Year_Start_Day(), 1);
    EXPECT_EQ(plan.Fixed_Year_By_Service_Date(), eNo);
    EXPECT_EQ(plan.Fixed_Year_Overlap_Behaviour(), NewYear);
    EXPECT_EQ(plan.Service_Calc_Type(), OSPStartdate);
    EXPECT_EQ(plan.Calculation_Type(), QStringLiteral("End of fixed period"));
    EXPECT_EQ(plan.ServiceDateType(), ePermanentStartDate);
    EXPECT_EQ(plan.Entitlement_Units(), OSPDays);
    EXPECT_EQ(plan.Working_Days(), 5);
    EXPECT_EQ(plan.Working_Hours(), 37.5);
    EXPECT_EQ(plan.Alert_Occurrences(), 10);
    EXPECT_EQ(plan.Alert_Remaining_Full_Days(), 2);
    EXPECT_EQ(plan.Pro_Rata_Rounding_Type(), OSPRoundingNone);
    EXPECT_EQ(plan.PWW_Rounding(), CalcRoundUpToHalfDay);
    EXPECT_EQ(plan.Max_Brought_Forward(), 0.0f);
    // The valid-start date has no set value on a new plan, so it is checked with isZero rather
    // than compared to a date.
    EXPECT_TRUE(plan.Current_Valid_Start().isZero());
    EXPECT_EQ(plan.Notes(), QString());
    // Building a plan with its defaults does not count as an edit.
    EXPECT_FALSE(plan.Dirty());
    // A new plan already holds exactly one band, so screens always have a first row; ASSERT stops
    // before Item(1) is used if it is missing.
    ASSERT_EQ(plan.Entitlement_Bands()->Count(), 1);
    // Band positions start at 1, so Item(1) is the only band here.
    const EntitlementBandPtr band = plan.Entitlement_Bands()->Item(1);
    EXPECT_EQ(band->Length_Of_Service_Years(), 0);
    EXPECT_EQ(band->Length_Of_Service_Months(), 0);
    EXPECT_EQ(band->Full_Pay_Entitlement(), 0.0);
}

// DataChanged reports the switch from clean to dirty, not every edit: three edits on a clean plan
// give a count of 1, and only after Dirty is cleared does a fourth give 2.
TEST(ClsPlanTemplate, DataChangedIsRaisedOncePerCleanToDirtyChange)
{
    clsPlanTemplate plan;
    EventCounter events(plan);
    plan.setPlan_Name(QStringLiteral("A"));
    plan.setPlan_Name(QStringLiteral("B"));
    plan.setWorking_Hours(30);
    EXPECT_TRUE(plan.Dirty());
    EXPECT_EQ(events.dataChanged, 1);

    // Clearing Dirty re-arms the signal for the next edit.
    plan.setDirty(false);
    EXPECT_EQ(events.dataChanged, 1) << "clearing Dirty raises nothing";
    plan.setPlan_Name(QStringLiteral("B")); // the same value still counts as a change
    EXPECT_EQ(events.dataChanged, 2);
    plan.setDirty(true);
    EXPECT_EQ(events.dataChanged, 2) << "setting Dirty on a dirty plan raises nothing";
}

// Calculation type, the valid start and end and the band collection can be set without marking the
// plan dirty or raising DataChanged; the other setters mark it dirty.
TEST(ClsPlanTemplate, OnlyTheUsersSettingsMarkThePlanDirty)
{
    clsPlanTemplate plan;
    EventCounter events(plan);
    plan.setCalculation_Type(QStringLiteral("Start of fixed period"));
    plan.setCurrent_Valid_Start(DateSerial(2021, 1, 1));
    plan.setCurrent_Valid_End(DateSerial(2021, 12, 31));
    plan.setEntitlement_Bands(std::make_shared<clsEntitlementBands>());
    EXPECT_FALSE(plan.Dirty());
    EXPECT_EQ(events.dataChanged, 0);

    // A sample of the others, one of each kind.
    const std::vector<std::function<void(clsPlanTemplate&)>> edits = {
        [](clsPlanTemplate& p) { p.setPlan_Type(QStringLiteral("Sick")); },
        [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); },
        [](clsPlanTemplate& p) { p.setWorking_Days(4); },
        [](clsPlanTemplate& p) { p.setMax_Brought_Forward(2.5f); },
        [](clsPlanTemplate& p) { p.setWOS_NoOfWeeks(3); },
        [](clsPlanTemplate& p) { p.setPro_Rata_Rounding_Type(OSPRounding15th); },
        [](clsPlanTemplate& p) { p.setNotes(QStringLiteral("n")); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Each edit gets a fresh plan so that Dirty can only have been set by that one edit.
        clsPlanTemplate fresh;
        edits[i](fresh);
        EXPECT_TRUE(fresh.Dirty()) << "edit " << i;
    }
}

// Working days are kept as a double and read back as qint16 rounded half to even, so 4.5 reads as
// 4 and 5.5 as 6, while 4.4 reads as 4 and 4.6 as 5.
TEST(ClsPlanTemplate, WorkingDaysReadsTheStoredNumberRoundedHalfToEven)
{
    struct Case {
        double stored;
        qint16 expected;
    };
    for (const Case c : {Case{4.5, 4}, Case{5.5, 6}, Case{4.4, 4}, Case{4.6, 5}, Case{0.0, 0}}) {
        clsPlanTemplate plan;
        clsPlanTemplateValues values;
        values.Working_Days = c.stored;
        // A null band collection is passed because only the stored working-days value matters
        // here.
        plan.applyLoaded(values, nullptr);
        EXPECT_EQ(plan.Working_Days(), c.expected) << c.stored;
        // Reading Working_Days rounds only the returned number; the stored double is unchanged.
        EXPECT_EQ(plan.values().Working_Days, c.stored) << "kept as stored until written";
    }
    clsPlanTemplate plan;
    // Writing an integer stores it as the same whole double, so 3 becomes 3.0.
    plan.setWorking_Days(3);
    EXPECT_EQ(plan.values().Working_Days, 3.0);
}

// LoadPlanFromDB with an id of zero or less returns false without reading, yet still raises
// PlanLoaded and clears Dirty; two calls give two signals, and the unsaved name remains.
TEST(ClsPlanTemplate, LoadingIdZeroRaisesPlanLoadedAndClearsDirtyButFails)
{
    clsPlanTemplate plan;
    plan.setPlan_Name(QStringLiteral("Unsaved"));
    EventCounter events(plan);
    EXPECT_FALSE(plan.LoadPlanFromDB(0));
    EXPECT_FALSE(plan.LoadPlanFromDB(-3));
    EXPECT_EQ(events.planLoaded, 2);
    EXPECT_FALSE(plan.Dirty());
    EXPECT_EQ(plan.Plan_Name(), QStringLiteral("Unsaved")) << "nothing is read";
}

// applyLoaded raises PlanLoaded before it clears Dirty, so values a PlanLoaded handler writes back
// do not leave the plan dirty.
TEST(ClsPlanTemplate, ApplyLoadedClearsDirtyAfterPlanLoadedSoHandlerWritesDoNotCount)
{
    clsPlanTemplate plan;
    // A screen that fills its controls from PlanLoaded writes values back.
    QObject::connect(&plan, &clsPlanTemplate::PlanLoaded, [&plan] { plan.setNotes(plan.Notes()); });
    clsPlanTemplateValues values;
    values.Plan_Id = 9;
    values.Plan_Name = QStringLiteral("Loaded");
    // The loaded band collection replaces the default single band, hence a count of 0.
    plan.applyLoaded(values, std::make_shared<clsEntitlementBands>());
    EXPECT_FALSE(plan.Dirty());
    EXPECT_EQ(plan.Plan_Id(), 9);
    EXPECT_EQ(plan.Entitlement_Bands()->Count(), 0);
}

// A save needs both a name and a type; if either is empty, SavePlanToDB returns false, raises no
// PlanSaved, keeps Dirty and changes no stored value.
TEST(ClsPlanTemplate, SavingWithoutNameOrTypeDoesNothing)
{
    for (const auto& [name, type] : {std::pair{QString(), QStringLiteral("Sick")},
                                     std::pair{QStringLiteral("Plan"), QString()}}) {
        clsPlanTemplate plan;
        plan.setPlan_Name(name);
        plan.setPlan_Type(type);
        plan.setFixed_Year_Overlap_Behaviour(OldYear);
        EventCounter events(plan);
        EXPECT_FALSE(plan.SavePlanToDB());
        EXPECT_EQ(events.planSaved, 0);
        EXPECT_TRUE(plan.Dirty());
        EXPECT_EQ(plan.Fixed_Year_Overlap_Behaviour(), OldYear) << "no normalisation either";
    }
}

// MakeCopy turns a loaded plan into an unsaved one: the name becomes "New Plan", the plan id and
// each band's plan id become 0, and band keys stay. It raises PlanLoaded once, raises no
// DataChanged, and leaves Dirty as it was, so both starting states are tried.
TEST(ClsPlanTemplate, MakeCopyRenamesAndForgetsTheIdsWithoutTouchingDirty)
{
    for (bool dirtyBefore : {false, true}) {
        clsPlanTemplate plan;
        clsPlanTemplateValues values;
        values.Plan_Id = 12;
        values.Plan_Name = QStringLiteral("Staff Sick");
        auto bands = std::make_shared<clsEntitlementBands>();
        // The first Add argument is the band key that Ndx returns, as checked below.
        bands->Add(101, 12, 0, 0, 10);
        bands->Add(102, 12, 2, 0, 20);
        plan.applyLoaded(values, bands);
        plan.setDirty(dirtyBefore);
        EventCounter events(plan);

        plan.MakeCopy();
        EXPECT_EQ(plan.Plan_Name(), QStringLiteral("New Plan"));
        EXPECT_EQ(plan.Plan_Id(), 0);
        for (const EntitlementBandPtr& band : *plan.Entitlement_Bands())
            EXPECT_EQ(band->Plan_Id(), 0);
        EXPECT_EQ(plan.Entitlement_Bands()->Item(1)->Ndx(), 101) << "band keys are kept";
        EXPECT_EQ(events.planLoaded, 1);
        EXPECT_EQ(events.dataChanged, 0);
        EXPECT_EQ(plan.Dirty(), dirtyBefore);
    }
}

// clone copies the bands as well as the plan fields, so editing the copy's band leaves the
// original's band at 10.
TEST(ClsPlanTemplate, CloneIsDetached)
{
    clsPlanTemplate plan;
    plan.setPlan_Name(QStringLiteral("Original"));
    plan.Entitlement_Bands()->Item(1)->setFull_Pay_Entitlement(10);
    const PlanTemplatePtr copy = plan.clone();
    copy->setPlan_Name(QStringLiteral("Copy"));
    copy->Entitlement_Bands()->Item(1)->setFull_Pay_Entitlement(99);
    EXPECT_EQ(plan.Plan_Name(), QStringLiteral("Original"));
    EXPECT_EQ(plan.Entitlement_Bands()->Item(1)->Full_Pay_Entitlement(), 10);
    // The copy is dirty here because setPlan_Name was called on it after cloning.
    EXPECT_TRUE(copy->Dirty());
}

// AddPlanTemplate ignores a null pointer, so three adds give a count of 2. Positions run from 1, a
// position past the end gives null, and removing position 1 moves b down to it.
TEST(ClsPlanTemplates, IsAPositionalListFromOne)
{
    clsPlanTemplates plans;
    auto a = std::make_shared<clsPlanTemplate>();
    auto b = std::make_shared<clsPlanTemplate>();
    plans.AddPlanTemplate(a);
    plans.AddPlanTemplate(nullptr);
    plans.AddPlanTemplate(b);
    ASSERT_EQ(plans.Count(), 2);
    EXPECT_EQ(plans.Item(1), a);
    EXPECT_EQ(plans.Item(2), b);
    EXPECT_FALSE(plans.Item(3));
    EXPECT_TRUE(plans.Remove(1));
    EXPECT_EQ(plans.Item(1), b);
}

// Starter cut-off values 101 to 131 stand for days 1 to 31 of the month, and the captions add the
// English ordinal suffix, with 11 to 13 taking "th". Values 0 to 3 are named cut-off points, and
// values outside both ranges, such as 132 and 50, give an empty caption.
TEST(PlanEnumerations, CaptionsOfTheCutOffs)
{
    EXPECT_EQ(OSPRounding1st, 101);
    EXPECT_EQ(OSPRounding31st, 131);
    EXPECT_EQ(OSPLeaverRounding22nd, 122);
    EXPECT_EQ(CreateAbsencePlanSuccess, -1);
    const QList<QPair<qint32, QString>> starter = {
        {0, QStringLiteral("No Cut-off Point")},
        {1, QStringLiteral("First Working Day")},
        {2, QStringLiteral("First Monday")},
        {3, QStringLiteral("First Working Day After First Monday")},
        {101, QStringLiteral("1st")},
        {102, QStringLiteral("2nd")},
        {103, QStringLiteral("3rd")},
        {104, QStringLiteral("4th")},
        {111, QStringLiteral("11th")},
        {112, QStringLiteral("12th")},
        {113, QStringLiteral("13th")},
        {121, QStringLiteral("21st")},
        {122, QStringLiteral("22nd")},
        {123, QStringLiteral("23rd")},
        {131, QStringLiteral("31st")},
        {132, QString()},
        {50, QString()},
    };
    // The loop streams the value on failure so the failing entry can be identified.
    for (const auto& [value, caption] : starter)
        EXPECT_EQ(RoundingTypeCaption(value), caption) << value;
    EXPECT_EQ(LeaverRoundingTypeCaption(OSPLeaverRoundingLastWorkingDayBeforeLastFriday),
              QStringLiteral("Last Working Day Before the Last Friday"));
    EXPECT_EQ(LeaverRoundingTypeCaption(OSPLeaverRounding2nd), QStringLiteral("2nd"));
    EXPECT_EQ(OverlapBehaviourCaption(OldYear), QStringLiteral("Use entitlement only from the previous year"));
    EXPECT_EQ(ServiceDateUsedCaption(eStatusStartDate), QStringLiteral("Statutory Start Date"));
}

} // namespace
} // namespace osp
