/*
 * Database tests for the two absence alerts, CheckOccurrenceAlert and CheckRemainingFullPayAlert.
 * The fixture builds a fresh OSPModule and a TestHost answering for employee Ann. assignPlan
 * stores a plan template and ties it to her, and storeAbsences writes absence rows and hands back
 * her record set positioned on one of them. Each test then runs an alert and compares the errors
 * the host recorded, read through raised(), and the message boxes caught by ScopedPromptScript
 * with the expected ones. Table-driven tests call clearAll between cases so that no rows or module
 * state carry over.
 */
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "engine/absence_alerts.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "plans/cls_plan_template.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace osp;
using osp::test::DbTest;
using osp::test::EmployeeFacts;
using osp::test::ScopedPromptScript;
using osp::test::TestHost;

namespace {

// Master_Id under which every absence and plan row here is stored, and the id the host answers
// employee data for.
constexpr qint32 kAnn = 7;

// d(2020, 1, 6) gives the OADate for 6 January 2020 through DateSerial.
OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

// One absence row as storeAbsences writes it: the start also goes into OSP_Sick_Start_Date, and
// linked sets Continuous_Period to 1, which the occurrence alert does not count as a new
// occurrence. Remaining full pay, as the remaining-pay tests check it, is fullPayEntitlement minus
// takenBefore minus takenInside, for example 10 − 6 − 2.5 = 1.5.
struct AbsenceSpec {
    OADate start;
    OADate end;
    bool linked = false;
    QString reason = QStringLiteral("Sick");
    double fullPayEntitlement = 0.0;
    double takenBefore = 0.0;   // Taken_At_Full_Pay
    double takenInside = 0.0;   // Full_Pay_Days_In_Period
};

// Plan settings with defaults: a Sick plan on a fixed year starting 1 January, alerting at 3
// occurrences or at 2 or fewer full-pay units left, counted in days. Cases change only the fields
// they test.
struct PlanSpec {
    QString type = QStringLiteral("Sick");
    eOSPYear_Type_Flag yearType = FixedYear;
    qint16 startMonth = 1;
    qint16 startDay = 1;
    eOSPFixed_Year_By_Service_Date byServiceDate = eNo;
    qint16 alertOccurrences = 3;
    qint16 alertRemaining = 2;
    eOSPEntitlement_Units units = OSPDays;
};

// Helpers are public: the tables of cases reach them through lambdas.
class AbsenceAlertsTest : public DbTest {
public:
    void SetUp() override
    {
        // When the base setup skipped the test or failed fatally, building the module is skipped
        // too.
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        freshModule();
    }
    void TearDown() override
    {
        // The current module is unset first, then the host is destroyed before the module it was
        // built on.
        setCurrentModule(nullptr);
        hostPtr.reset();
        modulePtr.reset();
        DbTest::TearDown();
    }

    // A new module (it keeps the last employee data it was given) and host,
    // answering for Ann, whose service began on 1 July 2015.
    void freshModule()
    {
        // Same order as TearDown: unset the current module and drop the old host before its module
        // is replaced.
        setCurrentModule(nullptr);
        hostPtr.reset();
        modulePtr = std::make_unique<OSPModule>();
        hostPtr = std::make_unique<TestHost>(*modulePtr);
        setCurrentModule(modulePtr.get());
        ::osp::test::attachTestSession(*modulePtr);
        // Only names and dates are set; the alert texts show them as "Ann Smith" and "'Ann,
        // Smith'".
        EmployeeFacts ann;
        ann.Forenames = QStringLiteral("Ann");
        ann.Surname = QStringLiteral("Smith");
        ann.ServiceDate = d(2015, 7, 1);
        ann.StatusDate = d(2015, 7, 1);
        host().addEmployee(kAnn, OADate(), OADate(), ann);
    }

    // No absences, plans or templates, and a module that has seen nothing.
    void clearAll()
    {
        // The cases share one database, so each case deletes absences, plan links, bands and
        // templates. It then builds a new module, because the old one keeps the employee data it
        // was last given.
        for (const char* table :
             {"DB_OSP_ABSENCE", "DB_OSP_PLANS", "REF_OSP_PLAN_ENTITLEMENT_BANDS", "REF_OSP_PLAN_TEMPLATES"})
            ASSERT_EQ(DataServer()->ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)),
                      QStringLiteral("Success"));
        freshModule();
    }

    TestHost& host() const { return *hostPtr; }

    // Plan_Id, read after SavePlanToDB, keys the DB_OSP_PLANS row that assigns the plan to Ann
    // from 1 July 2015, her service date. That is before every absence used in these tests.
    void assignPlan(const PlanSpec& spec)
    {
        clsPlanTemplate plan;
        plan.setServer(&server());
        plan.setPlan_Name(spec.type + QStringLiteral(" plan"));
        plan.setPlan_Type(spec.type);
        plan.setYear_Type_Flag(spec.yearType);
        plan.setFixed_Year_Start_Month(spec.startMonth);
        plan.setFixed_Year_Start_Day(spec.startDay);
        plan.setFixed_Year_By_Service_Date(spec.byServiceDate);
        plan.setAlert_Occurrences(spec.alertOccurrences);
        plan.setAlert_Remaining_Full_Days(spec.alertRemaining);
        plan.setEntitlement_Units(spec.units);
        ASSERT_TRUE(plan.SavePlanToDB());
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, "
                                                     "Start_Date) VALUES (?, ?, ?, ?)"),
                                      {Value(kAnn), Value(int(plan.Plan_Id())), Value(spec.type), Value(d(2015, 7, 1))}),
                  QStringLiteral("Success"))
            << server().lastError().toStdString();
    }

    // Stores the absences and returns Ann's record set in start order,
    // positioned on the one at `current` (0-based, in the order given).
    RecordsetPtr storeAbsences(const QList<AbsenceSpec>& specs, int current)
    {
        // The query on Ndx = 0 only provides an updatable absence set to add the new rows to.
        RecordsetPtr rs;
        if (!FetchRecordsetForAdd(rs, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0")))
            return nullptr;
        // Bookmarks are kept in the order given, so `current` picks a row by its place in specs
        // before the batch write.
        QList<RecordsetPtr::element_type::Bookmark> added;
        for (const AbsenceSpec& spec : specs) {
            rs->AddNew();
            rs->setValue(QStringLiteral("Master_Id"), Value(kAnn));
            rs->setValue(QStringLiteral("Reason"), Value(spec.reason));
            rs->setValue(QStringLiteral("Start_Date"), Value(spec.start));
            rs->setValue(QStringLiteral("End_Date"), Value(spec.end));
            rs->setValue(QStringLiteral("OSP_Sick_Start_Date"), Value(spec.start));
            rs->setValue(QStringLiteral("Continuous_Period"), Value(spec.linked ? 1 : 0));
            rs->setValue(QStringLiteral("Full_Pay_Entitlement"), Value(spec.fullPayEntitlement));
            rs->setValue(QStringLiteral("Taken_At_Full_Pay"), Value(spec.takenBefore));
            rs->setValue(QStringLiteral("Full_Pay_Days_In_Period"), Value(spec.takenInside));
            rs->Update();
            added << rs->bookmark();
        }
        // QList::value gives -1 for an index outside the list, so a bad `current` asks setBookmark
        // for bookmark -1. If that or the batch write fails, the helper returns nullptr.
        if (!server().BatchUpdate2(rs) || !rs->setBookmark(added.value(current, -1)))
            return nullptr;
        // The row's Ndx, read after the batch write, is what finds the same absence again in the
        // re-read set.
        const qint32 currentNdx = rs->value(QStringLiteral("Ndx")).toLong();

        // A fresh query returns all of Ann's absences in start order, and Find moves it onto the
        // chosen one. A failed fetch is returned as is.
        RecordsetPtr absences = server().FetchSQL(
            QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"), {Value(kAnn)});
        if (absences)
            absences->Find(QStringLiteral("Ndx = ") + QString::number(currentNdx));
        return absences;
    }

    // One recorded host error; -1 and empty text mark fields that were never filled.
    struct Raised {
        qint32 number = -1;
        qint32 level = -1;
        QString description;
    };
    // Copies the number, level and description of each error the host holds, in the host's order,
    // reading the host anew on every call.
    QList<Raised> raised() const
    {
        QList<Raised> out;
        for (const auto& e : host().errors())
            out << Raised{e->Number(), e->Level(), e->Description()};
        return out;
    }

    std::unique_ptr<OSPModule> modulePtr;
    std::unique_ptr<TestHost> hostPtr;
};

// ---- occurrences ---------------------------------------------------------------

TEST_P(AbsenceAlertsTest, OccurrencesAtTheLimitInTheFixedYearAreReported)
{
    // The default plan counts Sick absences in calendar 2020 and alerts at 3. The third absence,
    // the current one, brings the count to 3, equal to the limit. So one WarningOccurances error
    // and one information box are expected.
    assignPlan({});
    const RecordsetPtr rs = storeAbsences({{d(2020, 1, 6), d(2020, 1, 7)},
                                           {d(2020, 3, 2), d(2020, 3, 3)},
                                           {d(2020, 5, 4), d(2020, 5, 4)}},
                                          2);
    ASSERT_TRUE(rs);
    // Catches the boxes the alert shows while it is in scope, for the checks below.
    ScopedPromptScript prompts;
    CheckOccurrenceAlert(session(), rs);

    ASSERT_EQ(raised().size(), 1);
    EXPECT_EQ(raised()[0].number, WarningOccurances);
    EXPECT_EQ(raised()[0].level, ErrMessage);
    EXPECT_EQ(raised()[0].description, QStringLiteral("Ann Smith has now had 3 absence record(s) in the last year."));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].text,
              QStringLiteral("Ann Smith has had 3 occurrence(s) for absence type 'Sick' in this absence period."));
    EXPECT_EQ(prompts->shown()[0].buttons, vbInformation);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Absence Records"));
}

TEST_P(AbsenceAlertsTest, OccurrenceCountFollowsThePlansPeriod)
{
    struct Case {
        const char* name;
        PlanSpec plan;
        QList<AbsenceSpec> absences;
        int current;
        int expectedCount; // 0: no alert
        // Tail of the box text, naming the kind of period: " in this absence period." for a fixed
        // year, " in the previous 12 months." for a rolling one.
        QString periodWords;
    };
    PlanSpec rolling;
    rolling.yearType = RollingYear;
    PlanSpec byService; // Ann's service began on 1 July
    byService.byServiceDate = eYes;
    PlanSpec offAtZero;
    // A limit of zero turns the alert off, so even one absence gives no alert.
    offAtZero.alertOccurrences = 0;
    // Worked cases with a rolling year: 2 December 2019 lies within the 12 months before 4 May
    // 2020 and counts, giving 3. An absence ending 3 May 2019 lies outside, leaving 2. With the
    // year from Ann's 1 July service date, 1 July 2019 to 30 June 2020 holds three absences, while
    // 1 July 2020 opens a new year holding only itself.
    const QList<Case> cases = {
        {"BelowTheLimit", {}, {{d(2020, 1, 6), d(2020, 1, 7)}, {d(2020, 3, 2), d(2020, 3, 3)}}, 1, 0, {}},
        {"LinkedAbsenceIsNoNewOccurrence",
         {},
         {{d(2020, 1, 6), d(2020, 1, 7)}, {d(2020, 1, 8), d(2020, 1, 9), true}, {d(2020, 5, 4), d(2020, 5, 4)}},
         2,
         0,
         {}},
        {"OtherTypesDoNotCount",
         {},
         {{d(2020, 1, 6), d(2020, 1, 7), false, QStringLiteral("Holiday")},
          {d(2020, 3, 2), d(2020, 3, 3)},
          {d(2020, 5, 4), d(2020, 5, 4)}},
         2,
         0,
         {}},
        {"LastYearDoesNotCount",
         {},
         {{d(2019, 12, 2), d(2019, 12, 3)}, {d(2020, 3, 2), d(2020, 3, 3)}, {d(2020, 5, 4), d(2020, 5, 4)}},
         2,
         0,
         {}},
        {"RollingCountsTheYearBefore",
         rolling,
         {{d(2019, 12, 2), d(2019, 12, 3)}, {d(2020, 3, 2), d(2020, 3, 3)}, {d(2020, 5, 4), d(2020, 5, 4)}},
         2,
         3,
         QStringLiteral(" in the previous 12 months.")},
        {"RollingLeavesOutWhatEndedOverAYearAgo",
         rolling,
         {{d(2019, 5, 1), d(2019, 5, 3)}, {d(2020, 3, 2), d(2020, 3, 3)}, {d(2020, 5, 4), d(2020, 5, 4)}},
         2,
         0,
         {}},
        {"YearFromTheServiceAnniversary",
         byService,
         {{d(2019, 7, 1), d(2019, 7, 2)}, {d(2020, 3, 2), d(2020, 3, 3)}, {d(2020, 6, 29), d(2020, 6, 30)}},
         2,
         3,
         QStringLiteral(" in this absence period.")},
        {"ServiceAnniversaryStartsANewYear",
         byService,
         {{d(2020, 3, 2), d(2020, 3, 3)}, {d(2020, 6, 29), d(2020, 6, 30)}, {d(2020, 7, 1), d(2020, 7, 1)}},
         2,
         0,
         {}},
        {"LimitZeroIsOff", offAtZero, {{d(2020, 1, 6), d(2020, 1, 7)}}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // clearAll deletes the plan too, so the case's plan is assigned again right after.
        clearAll();
        assignPlan(c.plan);
        const RecordsetPtr rs = storeAbsences(c.absences, c.current);
        ASSERT_TRUE(rs);

        ScopedPromptScript prompts;
        CheckOccurrenceAlert(session(), rs);
        // Zero means the count stays under the limit: neither an error nor a box may appear.
        if (c.expectedCount == 0) {
            EXPECT_TRUE(raised().isEmpty());
            EXPECT_TRUE(prompts->shown().isEmpty());
            continue;
        }
        ASSERT_EQ(raised().size(), 1);
        EXPECT_EQ(raised()[0].description, QStringLiteral("Ann Smith has now had %1 absence record(s) in the last year.")
                                               .arg(c.expectedCount));
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("Ann Smith has had %1 occurrence(s) for absence type 'Sick'")
                                                    .arg(c.expectedCount)
                                                + c.periodWords);
    }
}

TEST_P(AbsenceAlertsTest, OccurrenceAlertMovesARecordSetLeftAtItsEndToTheLastAbsence)
{
    assignPlan({});
    const RecordsetPtr rs = storeAbsences({{d(2019, 3, 2), d(2019, 3, 3)},
                                           {d(2020, 3, 2), d(2020, 3, 3)},
                                           {d(2020, 4, 2), d(2020, 4, 3)},
                                           {d(2020, 5, 4), d(2020, 5, 4)}},
                                          0);
    ASSERT_TRUE(rs);
    // Moving past the last row leaves the set at its end. The alert moves it back to the last
    // absence, 4 May 2020, and counts in that year: 2 March, 2 April and 4 May 2020 make 3, while
    // the 2019 absence lies outside.
    rs->MoveLast();
    rs->MoveNext();
    ASSERT_TRUE(rs->EOF_());
    ScopedPromptScript prompts;
    CheckOccurrenceAlert(session(), rs);
    EXPECT_EQ(raised().size(), 1) << "counted in 2020, the year of the last absence";
    // The set is left on that last absence, not at its end.
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->value(QStringLiteral("Start_Date")).toDate(), d(2020, 5, 4));
}

TEST_P(AbsenceAlertsTest, AlertsStaySilentWithoutWhatTheyNeed)
{
    // By the figures of the other tests, these three reach both alerts once a plan is present.
    // Three Sick absences in 2020 meet the limit of 3, and the May one leaves 10 − 9.5 − 0 = 0.5
    // full-pay days, under the level of 2. Each case takes away one thing the alerts need.
    const QList<AbsenceSpec> three = {{d(2020, 1, 6), d(2020, 1, 7), false, QStringLiteral("Sick"), 10, 9, 0},
                                      {d(2020, 3, 2), d(2020, 3, 3), false, QStringLiteral("Sick"), 10, 9, 0},
                                      {d(2020, 5, 4), d(2020, 5, 4), false, QStringLiteral("Sick"), 10, 9.5, 0}};
    struct Case {
        const char* name;
        std::function<RecordsetPtr(AbsenceAlertsTest&)> arrange;
    };
    const QList<Case> cases = {
        {"NoRecordSet", [](AbsenceAlertsTest&) { return RecordsetPtr(); }},
        {"EmptyRecordSet",
         [](AbsenceAlertsTest& t) {
             // A set with no current absence; the fixture argument is not used.
             return DataServer()->FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
         }},
        {"NoPlanAssigned", [&](AbsenceAlertsTest& t) { return t.storeAbsences(three, 2); }},
        {"CurrentAbsenceDeleted",
         [&](AbsenceAlertsTest& t) {
             t.assignPlan({});
             RecordsetPtr rs = t.storeAbsences(three, 2);
             // Deleting the current row leaves the set on a deleted record when the alerts run.
             rs->Delete();
             return rs;
         }},
        {"NoEmployeeData",
         [&](AbsenceAlertsTest& t) {
             t.assignPlan({});
             // The host fails Ann's data for May 2020 with error 203. That error may reach the
             // host's list, but no alert error may.
             t.host().failEmployee(kAnn, d(2020, 5, 1), d(2020, 5, 31), 203);
             return t.storeAbsences(three, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        const RecordsetPtr rs = c.arrange(*this);
        // Cleared after arrange, so errors from storing rows and assigning plans are not counted.
        host().clearEvents();
        ScopedPromptScript prompts;
        // Both alerts run on the same set, one after the other, and must both stay silent.
        CheckOccurrenceAlert(session(), rs);
        CheckRemainingFullPayAlert(session(), rs);
        EXPECT_TRUE(host().errors().isEmpty() || host().errors().last()->Number() == 203)
            << "only the host's own error is passed on";
        for (const auto& e : host().errors())
            EXPECT_NE(e->Number(), WarningOccurances);
        for (const auto& e : host().errors())
            EXPECT_NE(e->Number(), WarningFullPayDays);
        EXPECT_TRUE(prompts->shown().isEmpty());
    }
}

// ---- remaining full pay --------------------------------------------------------------

TEST_P(AbsenceAlertsTest, RemainingFullPayAtOrBelowTheLevelIsReported)
{
    struct Case {
        const char* name;
        PlanSpec plan;
        double entitlement, takenBefore, takenInside;
        QString expectedError; // empty: no alert
        QString expectedBox;
    };
    PlanSpec hours;
    hours.units = OSPHours;
    PlanSpec off;
    // A level above 50 turns the alert off.
    off.alertRemaining = 51;
    PlanSpec fifty;
    fifty.alertRemaining = 50;
    // Remaining is entitlement minus taken before minus taken inside, compared with the plan's
    // level, 2 unless set. So 10 − 6 − 2.5 = 1.5 and 10 − 8 − 0 = 2 alert, while 10 − 7 − 0.5 =
    // 2.5 does not. The hours plan gives 75 − 60 − 14 = 1, shown as Hours in the box while the
    // error text still says day(s). A level of 51 is off even at 0 left, while 50 still alerts at
    // 60 − 20 = 40.
    const QList<Case> cases = {
        {"HalfDaysLeft", {}, 10, 6, 2.5,
         QStringLiteral("Ann Smith now has 1.5 full entitlement day(s) remaining."),
         QStringLiteral("Employee 'Ann, Smith' has 1.5 Days remaining at full pay for absence type 'Sick'.")},
        {"ExactlyAtTheLevel", {}, 10, 8, 0, QStringLiteral("Ann Smith now has 2 full entitlement day(s) remaining."),
         QStringLiteral("Employee 'Ann, Smith' has 2 Days remaining at full pay for absence type 'Sick'.")},
        {"AboveTheLevel", {}, 10, 7, 0.5, {}, {}},
        {"HoursPlan", hours, 75, 60, 14, QStringLiteral("Ann Smith now has 1 full entitlement day(s) remaining."),
         QStringLiteral("Employee 'Ann, Smith' has 1 Hours remaining at full pay for absence type 'Sick'.")},
        {"LevelAbove50IsOff", off, 10, 10, 0, {}, {}},
        {"Level50StillWarns", fifty, 60, 20, 0, QStringLiteral("Ann Smith now has 40 full entitlement day(s) remaining."),
         QStringLiteral("Employee 'Ann, Smith' has 40 Days remaining at full pay for absence type 'Sick'.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        assignPlan(c.plan);
        // One Sick absence per case, 2 to 6 March 2020, which is also the current one.
        const RecordsetPtr rs = storeAbsences(
            {{d(2020, 3, 2), d(2020, 3, 6), false, QStringLiteral("Sick"), c.entitlement, c.takenBefore, c.takenInside}},
            0);
        ASSERT_TRUE(rs);

        ScopedPromptScript prompts;
        CheckRemainingFullPayAlert(session(), rs);
        if (c.expectedError.isEmpty()) {
            EXPECT_TRUE(raised().isEmpty());
            EXPECT_TRUE(prompts->shown().isEmpty());
            continue;
        }
        ASSERT_EQ(raised().size(), 1);
        EXPECT_EQ(raised()[0].number, WarningFullPayDays);
        EXPECT_EQ(raised()[0].level, ErrMessage);
        EXPECT_EQ(raised()[0].description, c.expectedError);
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].text, c.expectedBox);
        EXPECT_EQ(prompts->shown()[0].buttons, vbInformation);
        EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Entitlement Remaining"));
    }
}

TEST_P(AbsenceAlertsTest, RemainingIsReadFromTheLatestAbsenceOfTheTypeInThePlanYear)
{
    assignPlan({});
    // Saved first, the March absence is current; April is the latest of 2020
    // and its running total counts. The 2021 absence lies in another year and
    // the Holiday one is another type.
    const RecordsetPtr rs =
        storeAbsences({{d(2020, 3, 2), d(2020, 3, 6), false, QStringLiteral("Sick"), 10, 0, 5},
                       {d(2020, 4, 6), d(2020, 4, 8), false, QStringLiteral("Sick"), 10, 5, 3.5},
                       {d(2020, 5, 4), d(2020, 5, 4), false, QStringLiteral("Holiday"), 25, 0, 24},
                       {d(2021, 1, 4), d(2021, 1, 4), false, QStringLiteral("Sick"), 10, 0, 10}},
                      0);
    ASSERT_TRUE(rs);
    // Kept to check that the alert puts the set back on March after reading April.
    const auto bookmark = rs->bookmark();
    ScopedPromptScript prompts;
    CheckRemainingFullPayAlert(session(), rs);
    ASSERT_EQ(raised().size(), 1);
    // April's figures give 10 − 5 − 3.5 = 1.5, under the level; March's alone would give 10 − 0 −
    // 5 = 5, above it.
    EXPECT_EQ(raised()[0].description, QStringLiteral("Ann Smith now has 1.5 full entitlement day(s) remaining."));
    EXPECT_EQ(rs->bookmark(), bookmark) << "the caller's absence stays current";
}

TEST_P(AbsenceAlertsTest, RemainingAlertWorksForATypeWithAnApostrophe)
{
    PlanSpec carers;
    carers.type = QStringLiteral("Carer's Leave");
    // The type is stored and matched with its apostrophe, and the box quotes it as written. 5 − 0
    // − 4 = 1 day is left, under the level of 2.
    assignPlan(carers);
    const RecordsetPtr rs =
        storeAbsences({{d(2020, 3, 2), d(2020, 3, 6), false, QStringLiteral("Carer's Leave"), 5, 0, 4}}, 0);
    ASSERT_TRUE(rs);
    ScopedPromptScript prompts;
    CheckRemainingFullPayAlert(session(), rs);
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].text,
              QStringLiteral("Employee 'Ann, Smith' has 1 Days remaining at full pay for absence type 'Carer's Leave'."));
}

} // namespace

// Instantiates the parameterised fixture through the project's database-test macro.
OSP_INSTANTIATE_DB_TESTS(AbsenceAlertsTest);
