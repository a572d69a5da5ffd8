/*
 * Runs absence validation against a database through DbTest. ValidateAbsence returns a message
 * text and shows nothing. ValidateAbsenceEntry shows one prompt per failure and returns whether
 * the entry may stand. The AbsenceValidationTest fixture owns an OSPModule and a TestHost built on
 * it, with employee 7, Ann, registered. Its helpers store absences, fetch Ann's absences with an
 * unsaved new row as the current one, and assign plans. Table-driven cases call clearTables first
 * so no case sees another's rows; ScopedPromptScript records each prompt and supplies queued
 * answers.
 */
#include "data/cls_server_exe.h"
#include "data/fetch_helpers.h"
#include "engine/absence_validation.h"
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

// Master_Id of Ann, the one employee the host is given unless a case replaces her facts.
constexpr qint32 kAnn = 7;

// Short form for DateSerial so the case tables stay readable.
OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

// The defaults give a Holiday plan whose year starts 1 January and refuses absences that cross a
// year start. The start is judged against the service date. Cases override only what they need.
struct PlanSpec {
    QString type = QStringLiteral("Holiday");
    qint16 startMonth = 1;
    qint16 startDay = 1;
    eOSPFixed_Year_Overlap_Behaviour overlap = NewYear;
    eOSPServiceDateUsed serviceDateType = ePermanentStartDate;
};

// Helpers are public: the tables of cases reach them through lambdas.
class AbsenceValidationTest : public DbTest {
public:
    void SetUp() override
    {
        DbTest::SetUp();
        // Nothing is built when the base set-up skipped the test or failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Ann: continuous service from 1 Jan 2019, in her present post from 1 Jun 2019.
        ann.Forenames = QStringLiteral("Ann");
        ann.Surname = QStringLiteral("Smith");
        ann.ServiceDate = d(2019, 1, 1);
        ann.StatusDate = d(2019, 6, 1);
        freshModule();
    }
    void TearDown() override
    {
        // The current module is cleared before host and module are destroyed, and the host, made
        // from a reference to the module, goes first.
        setCurrentModule(nullptr);
        hostPtr.reset();
        modulePtr.reset();
        DbTest::TearDown();
    }

    // A new module and host (the module keeps the last employee data it was
    // given), with Ann as she is in `ann`.
    void freshModule()
    {
        // Same order as TearDown, so no current module or host is left pointing at a module being
        // replaced.
        setCurrentModule(nullptr);
        hostPtr.reset();
        modulePtr = std::make_unique<OSPModule>();
        hostPtr = std::make_unique<TestHost>(*modulePtr);
        setCurrentModule(modulePtr.get());
        ::osp::test::attachTestSession(*modulePtr);
        host().addEmployee(kAnn, OADate(), OADate(), ann);
    }
    // Back to no absences, plans or templates, and a module that has seen nothing.
    void clearTables()
    {
        // These include the tables that store and assignPlan write to.
        for (const char* table : {"DB_OSP_ABSENCE", "DB_OSP_PLANS", "REF_OSP_PLAN_ENTITLEMENT_BANDS",
                                  "REF_OSP_PLAN_TEMPLATES"})
            ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)),
                      QStringLiteral("Success"));
        // The module may still hold employee data from the previous case, so a new one is made
        // once the tables are empty.
        freshModule();
    }
    OSPModule& module() { return *modulePtr; }
    TestHost& host() { return *hostPtr; }

    // Stores an absence and returns its Ndx.
    qint32 store(const QString& reason, OADate start, OADate end, qint32 masterId = kAnn)
    {
        RecordsetPtr rs;
        // The Ndx = 0 query is used only to get a record set with the table's columns to add into.
        // It returns -1 when that fetch fails.
        if (!FetchRecordsetForAdd(rs, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0")))
            return -1;
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(masterId)));
        rs->setValue(QStringLiteral("Reason"), Value(reason));
        rs->setValue(QStringLiteral("Start_Date"), Value(start));
        rs->setValue(QStringLiteral("End_Date"), Value(end));
        // Update ends the edit in the record set and BatchUpdate2 writes it to the table; only
        // after that is Ndx read back and returned.
        rs->Update();
        if (!server().BatchUpdate2(rs))
            return -1;
        return rs->value(QStringLiteral("Ndx")).toLong();
    }

    // Ann's stored absences in start order, positioned on the one asked for.
    RecordsetPtr storedAbsences(qint32 currentNdx)
    {
        // The parameter limits the rows to Ann's Master_Id.
        RecordsetPtr rs = server().FetchSQL(
            QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"), {Value(kAnn)});
        if (rs)
            rs->Find(QStringLiteral("Ndx = ") + QString::number(currentNdx));
        return rs;
    }

    // Ann's absences with a new, unsaved one added as the current row.
    RecordsetPtr withNewAbsence(const Value& reason, const Value& start, const Value& end)
    {
        RecordsetPtr rs = storedAbsences(0);
        if (!rs)
            return rs;
        // The added row is committed to the record set with Update but never saved, so it has no
        // Ndx yet. The stored rows sit beside it in the same record set.
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(kAnn));
        rs->setValue(QStringLiteral("Reason"), reason);
        rs->setValue(QStringLiteral("Start_Date"), start);
        rs->setValue(QStringLiteral("End_Date"), end);
        rs->Update();
        return rs;
    }

    // Overload for cases whose values are all present; the Value form lets a case pass Null.
    RecordsetPtr withNewAbsence(const QString& reason, OADate start, OADate end)
    {
        return withNewAbsence(Value(reason), Value(start), Value(end));
    }

    // A plan template of the type assigned to Ann from 1 Jan 2019, open-ended.
    void assignPlan(const PlanSpec& spec)
    {
        // The template is saved first so that its Plan_Id is known for the DB_OSP_PLANS row that
        // ties it to Ann.
        clsPlanTemplate plan;
        plan.setServer(&server());
        plan.setPlan_Name(spec.type + QStringLiteral(" plan"));
        plan.setPlan_Type(spec.type);
        plan.setFixed_Year_Start_Month(spec.startMonth);
        plan.setFixed_Year_Start_Day(spec.startDay);
        plan.setFixed_Year_Overlap_Behaviour(spec.overlap);
        plan.setServiceDateType(spec.serviceDateType);
        ASSERT_TRUE(plan.SavePlanToDB());
        // lastError goes into the failure text, so a failed insert shows the server's reason.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, "
                                                     "Start_Date) VALUES (?, ?, ?, ?)"),
                                      {Value(kAnn), Value(int(plan.Plan_Id())), Value(spec.type), Value(d(2019, 1, 1))}),
                  QStringLiteral("Success"))
            << server().lastError().toStdString();
    }

    EmployeeFacts ann;
    std::unique_ptr<OSPModule> modulePtr;
    std::unique_ptr<TestHost> hostPtr;
};

// What a case does to the database and the host, and the record set it checks.
struct StageCase {
    const char* name;
    std::function<RecordsetPtr(AbsenceValidationTest&)> arrange;
    // An empty text means the absence passes.
    QString expected;
};

class ValidateAbsenceStages : public AbsenceValidationTest {
public:
    static QList<StageCase> cases()
    {
        // %1 takes the date in long form, such as 01 June 2019, unlike the short 05 Mar 2020 in
        // the overlap and year-end texts.
        const QString notEmployedAtStart = QStringLiteral(
            "Ann Smith was not an employee on the absence start date specified.\r\rPlease assign a date after %1 "
            "for this employee.");
        return {
            {"NoRecordSet", [](auto&) { return RecordsetPtr(); }, QStringLiteral("Absence Recordset is set to nothing!")},
            {"EmptyRecordSet",
             [](auto& t) { return t.storedAbsences(0); },
             QStringLiteral("Absence Recordset contains no records!")},
            {"PastTheLastRow",
             [](auto& t) {
                 t.store(QStringLiteral("Holiday"), d(2020, 3, 2), d(2020, 3, 3));
                 RecordsetPtr rs = t.storedAbsences(0);
                 // Moving past the last row leaves no current record, which gives the same text as
                 // an empty record set.
                 rs->MoveLast();
                 rs->MoveNext();
                 return rs;
             },
             QStringLiteral("Absence Recordset contains no records!")},
            {"NoStartDate",
             [](auto& t) { return t.withNewAbsence(Value("Holiday"), Value::null(), Value(d(2020, 3, 3))); },
             QStringLiteral("Please enter a start date for this absence")},
            {"NoEndDate",
             [](auto& t) { return t.withNewAbsence(Value("Holiday"), Value(d(2020, 3, 3)), Value::null()); },
             QStringLiteral("Please enter an end date for this absence")},
            {"EndBeforeStart",
             [](auto& t) { return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 4), d(2020, 3, 3)); },
             QStringLiteral("The date range for this absence is invalid")},
            {"NoType",
             [](auto& t) { return t.withNewAbsence(Value::null(), Value(d(2020, 3, 3)), Value(d(2020, 3, 3))); },
             QStringLiteral("Please enter the type of absence")},
            {"BlankType",
             [](auto& t) { return t.withNewAbsence(QStringLiteral("   "), d(2020, 3, 3), d(2020, 3, 3)); },
             QStringLiteral("Please enter the type of absence")},
            {"OverlapNamesTheEarliestStart",
             [](auto& t) {
                 // The new 6 to 9 Mar absence meets both stored ones, on 6 Mar and on 9 Mar. The
                 // text names 05 Mar, the earlier start, even though the later absence was stored
                 // first.
                 t.store(QStringLiteral("Holiday"), d(2020, 3, 9), d(2020, 3, 10));
                 t.store(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 6));
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 6), d(2020, 3, 9));
             },
             QStringLiteral("The absence dates entered overlap with an existing absence of the same type. "
                            "Date = 05 Mar 2020")},
            {"NoEmployeeData",
             [](auto& t) {
                 // The host refuses Ann's data over 2020 with code 202, and the check stops with
                 // the employee text.
                 t.host().failEmployee(kAnn, d(2020, 1, 1), d(2020, 12, 31), 202);
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 3));
             },
             QStringLiteral("Error! Unable to obtain valid details for the current employee.")},
            {"LeftBeforeTheEnd",
             [](auto& t) {
                 EmployeeFacts leaver = t.ann;
                 // A leave date of 4 Mar falls inside 3 to 5 Mar, so only the end date fails.
                 leaver.LeaveDate = d(2020, 3, 4);
                 t.host().addEmployee(kAnn, OADate(), OADate(), leaver);
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 5));
             },
             QStringLiteral("Ann Smith was not an employee on the absence end date specified.")},
            {"BeforeTheStatusDateWithoutAPlan",
             [](auto& t) { return t.withNewAbsence(QStringLiteral("Holiday"), d(2019, 3, 1), d(2019, 3, 1)); },
             notEmployedAtStart.arg(QStringLiteral("01 June 2019"))},
            {"BeforeTheStatusDateUnderAStatusDatePlan",
             [](auto& t) {
                 // Under a status-date plan, as with no plan at all, 1 Mar 2019 is judged against
                 // Ann's status date, 1 Jun 2019.
                 t.assignPlan({QStringLiteral("Holiday"), 1, 1, NewYear, eStatusStartDate});
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2019, 3, 1), d(2019, 3, 1));
             },
             notEmployedAtStart.arg(QStringLiteral("01 June 2019"))},
            {"AfterTheServiceDateUnderAServiceDatePlan",
             [](auto& t) {
                 // Under a service-date plan the same day is judged against the service date, 1
                 // Jan 2019, and passes.
                 t.assignPlan({QStringLiteral("Holiday"), 1, 1, NewYear, ePermanentStartDate});
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2019, 3, 1), d(2019, 3, 1));
             },
             QString()},
            {"BeforeTheServiceDateUnderAServiceDatePlan",
             [](auto& t) {
                 // Moving the service date to 2 Mar puts 1 Mar before it, and the text names the
                 // service date.
                 EmployeeFacts early = t.ann;
                 early.ServiceDate = d(2019, 3, 2);
                 t.host().addEmployee(kAnn, OADate(), OADate(), early);
                 t.assignPlan({QStringLiteral("Holiday"), 1, 1, NewYear, ePermanentStartDate});
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2019, 3, 1), d(2019, 3, 1));
             },
             notEmployedAtStart.arg(QStringLiteral("02 March 2019"))},
            {"CrossesThePlanYearEnd",
             [](auto& t) {
                 // The plan year starts on 1 Apr, and the NewYear default refuses crossing it. 30
                 // Mar to 2 Apr runs into the new year, whose first day the text names.
                 t.assignPlan({QStringLiteral("Holiday"), 4, 1});
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2021, 3, 30), d(2021, 4, 2));
             },
             QStringLiteral("The absence dates specified overlap the plan year end. Date = 01 Apr 2021")},
            {"Valid",
             [](auto& t) {
                 // The new absence starts the day after the stored one ends, so every check
                 // passes.
                 t.store(QStringLiteral("Holiday"), d(2020, 3, 2), d(2020, 3, 3));
                 return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 4), d(2020, 3, 6));
             },
             QString()},
        };
    }
};

TEST_P(ValidateAbsenceStages, EachCheckGivesItsTextSilentlyAndLeavesTheRecordSetAlone)
{
    for (const StageCase& c : cases()) {
        SCOPED_TRACE(c.name);
        clearTables();

        const RecordsetPtr rs = c.arrange(*this);
        // Bookmark, pending state and start date are taken before validating, to prove below that
        // neither call moves or changes the record set.
        const auto bookmark = rs ? rs->bookmark() : -1;
        const bool pending = rs && rs->hasPendingChanges();
        const QString start = rs ? rs->value(QStringLiteral("Start_Date")).toString() : QString();

        ScopedPromptScript prompts;
        EXPECT_EQ(ValidateAbsence(session(), rs), c.expected);
        EXPECT_EQ(module().ValidateAbsence(rs), c.expected) << "the facade gives the same answer";
        EXPECT_TRUE(prompts->shown().isEmpty()) << "never a message box";
        if (rs) {
            EXPECT_EQ(rs->bookmark(), bookmark);
            EXPECT_EQ(rs->hasPendingChanges(), pending);
            EXPECT_EQ(rs->value(QStringLiteral("Start_Date")).toString(), start);
        }
    }
}

TEST_P(AbsenceValidationTest, OverlapIsJudgedPerTypeAndDayByDay)
{
    // One stored absence, 5 to 10 Mar. Each case builds its new row in a fresh record set and
    // never saves it, so cases do not see each other.
    store(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 10));
    const QString overlap =
        QStringLiteral("The absence dates entered overlap with an existing absence of the same type. Date = 05 Mar 2020");
    struct Case {
        const char* name;
        QString reason;
        OADate start, end;
        QString expected;
    };
    // Both end days count: touching 10 Mar or 5 Mar overlaps, while 11 Mar or 4 Mar does not.
    const QList<Case> cases = {
        {"TouchesTheLastDay", QStringLiteral("Holiday"), d(2020, 3, 10), d(2020, 3, 12), overlap},
        {"TouchesTheFirstDay", QStringLiteral("Holiday"), d(2020, 3, 1), d(2020, 3, 5), overlap},
        {"LiesInside", QStringLiteral("Holiday"), d(2020, 3, 6), d(2020, 3, 6), overlap},
        {"DayAfter", QStringLiteral("Holiday"), d(2020, 3, 11), d(2020, 3, 12), QString()},
        {"DayBefore", QStringLiteral("Holiday"), d(2020, 3, 1), d(2020, 3, 4), QString()},
        {"OtherTypeOnTheSameDays", QStringLiteral("Sick"), d(2020, 3, 10), d(2020, 3, 12), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(c.reason, c.start, c.end)), c.expected);
    }
}

TEST_P(AbsenceValidationTest, AnotherEmployeesAbsenceIsNoOverlap)
{
    // Stored for Master_Id 8 with the same type and days, and still no overlap for Ann.
    store(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 10), kAnn + 1);
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 10))), QString());
}

TEST_P(AbsenceValidationTest, TypeWithAnApostropheIsCompared)
{
    const QString carers = QStringLiteral("Carer's Leave");
    // The apostrophe in the type must still match the stored row: 8 Mar inside 5 to 10 Mar
    // overlaps, and 11 Mar does not.
    store(carers, d(2020, 3, 5), d(2020, 3, 10));
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(carers, d(2020, 3, 8), d(2020, 3, 8))),
              QStringLiteral("The absence dates entered overlap with an existing absence of the same type. "
                             "Date = 05 Mar 2020"));
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(carers, d(2020, 3, 11), d(2020, 3, 11))), QString());
}

TEST_P(AbsenceValidationTest, AnEditedAbsenceIsNotItsOwnOverlapButANewRowChecksAgainstAll)
{
    const qint32 first = store(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 10));
    store(QStringLiteral("Holiday"), d(2020, 4, 1), d(2020, 4, 3));

    // Positioned on the stored 5 to 10 Mar row itself, whose Ndx is set.
    RecordsetPtr rs = storedAbsences(first);
    ASSERT_EQ(rs->value(QStringLiteral("Ndx")).toLong(), first);
    EXPECT_EQ(ValidateAbsence(session(), rs), QString()) << "unchanged, it meets only itself";

    // The edit is left open, not ended with Update, yet validation sees the new end. 1 Apr touches
    // the first day of the 1 to 3 Apr row. CancelUpdate then discards the edit.
    rs->setValue(QStringLiteral("End_Date"), Value(d(2020, 4, 1)));
    EXPECT_EQ(ValidateAbsence(session(), rs), QStringLiteral("The absence dates entered overlap with an existing absence of the "
                                                  "same type. Date = 01 Apr 2020"))
        << "lengthened onto the next one";
    rs->CancelUpdate();

    // The same dates as a new row: Ndx is not set yet, so every absence counts.
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 10))),
              QStringLiteral("The absence dates entered overlap with an existing absence of the same type. "
                             "Date = 05 Mar 2020"));
}

TEST_P(AbsenceValidationTest, AnAbsenceMayEndOnTheLeaveDateButNotAfterIt)
{
    // 30 Jun is the leave date: an absence ending on it passes, and one ending 1 Jul fails.
    ann.LeaveDate = d(2020, 6, 30);
    host().addEmployee(kAnn, OADate(), OADate(), ann);
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2020, 6, 30), d(2020, 6, 30))), QString());
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2020, 6, 30), d(2020, 7, 1))),
              QStringLiteral("Ann Smith was not an employee on the absence end date specified."));
}

TEST_P(AbsenceValidationTest, EmployeeDataIsAskedForAtTheStartDate)
{
    // Ann's name changed on 1 Mar 2020; the check speaks of her as she was at the start.
    EmployeeFacts married = ann;
    married.Surname = QStringLiteral("Jones");
    married.LeaveDate = d(2020, 3, 2);
    // These facts apply from 1 Mar 2020 with a leave date of 2 Mar, so an absence from 1 to 3 Mar
    // fails on its end date.
    host().addEmployee(kAnn, d(2020, 3, 1), OADate(), married);
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 1), d(2020, 3, 3))),
              QStringLiteral("Ann Jones was not an employee on the absence end date specified."));
    ASSERT_FALSE(host().employeeRequests().isEmpty());
    // The last employee request was made at the absence start, 1 Mar.
    EXPECT_EQ(host().employeeRequests().last()->PointInTime(), d(2020, 3, 1));
}

TEST_P(AbsenceValidationTest, NewYearPlanRefusesCrossingItsYearStart)
{
    // A Holiday plan year starting 1 Apr that refuses crossing.
    assignPlan({QStringLiteral("Holiday"), 4, 1, NewYear});
    struct Case {
        const char* name;
        OADate start, end;
        QString expected;
    };
    const QString crosses = QStringLiteral("The absence dates specified overlap the plan year end. Date = ");
    // Ending on 1 Apr already crosses. 1 Apr 2021 to 31 Mar 2022 fills exactly one plan year and
    // passes. 2 Apr 2021 to 1 Apr 2022 crosses the 2022 start, which the text names.
    const QList<Case> cases = {
        {"EndsOnTheNewYearsFirstDay", d(2021, 3, 30), d(2021, 4, 1), crosses + QStringLiteral("01 Apr 2021")},
        {"RunsIntoTheNewYear", d(2021, 3, 30), d(2021, 4, 2), crosses + QStringLiteral("01 Apr 2021")},
        {"EndsTheDayBefore", d(2021, 3, 30), d(2021, 3, 31), QString()},
        {"InsideTheNewYear", d(2021, 4, 2), d(2021, 4, 5), QString()},
        {"StartsOnTheFirstDay", d(2021, 4, 1), d(2022, 3, 31), QString()},
        {"RunsIntoTheYearAfter", d(2021, 4, 2), d(2022, 4, 1), crosses + QStringLiteral("01 Apr 2022")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), c.start, c.end)), c.expected);
    }
}

TEST_P(AbsenceValidationTest, OldYearPlanAndOtherTypesMayCrossTheYearStart)
{
    // An OldYear Sick plan lets 30 Mar to 2 Apr run over its 1 Apr year start.
    assignPlan({QStringLiteral("Sick"), 4, 1, OldYear});
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Sick"), d(2021, 3, 30), d(2021, 4, 2))), QString());
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2021, 3, 30), d(2021, 4, 2))), QString())
        << "no Holiday plan is assigned";
}

TEST_P(AbsenceValidationTest, APlanAssignedAfterTheStartDoesNotApply)
{
    assignPlan({QStringLiteral("Holiday"), 4, 1, NewYear});
    // Moves Ann's plan start to 31 Mar 2021, a day after the absence start, so the plan does not
    // apply and no year-end check fails.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_PLANS SET Start_Date = ?"), {Value(d(2021, 3, 31))}),
              QStringLiteral("Success"));
    EXPECT_EQ(ValidateAbsence(session(), withNewAbsence(QStringLiteral("Holiday"), d(2021, 3, 30), d(2021, 4, 2))), QString());
}

TEST_P(AbsenceValidationTest, AFailingStatementIsReportedWithTheStageReached)
{
    // Both record sets are built before any table is dropped, since building one reads the absence
    // table.
    const RecordsetPtr forAbsences = withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 3));
    const RecordsetPtr forPlans = withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 3));
    struct Case {
        const char* droppedTable;
        RecordsetPtr rs;
        int stage;
    };
    // The absence table goes first: with the plan table still there the
    // checks get past the plan to the overlap.
    for (const Case& c : {Case{"DB_OSP_ABSENCE", forAbsences, 8}, Case{"DB_OSP_PLANS", forPlans, 7}}) {
        SCOPED_TRACE(c.droppedTable);
        ASSERT_TRUE(c.rs);
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE ") + QLatin1String(c.droppedTable)),
                  QStringLiteral("Success"));
        ScopedPromptScript prompts;
        const QString result = ValidateAbsence(session(), c.rs);
        // The text is the failure prefix, an error number, a message, and last the stage reached.
        EXPECT_TRUE(result.startsWith(QStringLiteral("Absence Validation Failure - -2147467259 ")))
            << result.toStdString();
        EXPECT_TRUE(result.endsWith(QStringLiteral(" at Error stage ") + QString::number(c.stage)))
            << result.toStdString();
        EXPECT_TRUE(prompts->shown().isEmpty());
    }
}

// ---- the interactive form ---------------------------------------------------

struct EntryCase {
    const char* name;
    std::function<RecordsetPtr(AbsenceValidationTest&)> arrange;
    QString message;
};

TEST_P(AbsenceValidationTest, EntryShowsEachFailureOnceAndRefuses)
{
    // The entry's overlap text has no Date part, unlike ValidateAbsence's.
    const QList<EntryCase> cases = {
        {"NoStartDate",
         [](auto& t) { return t.withNewAbsence(Value("Holiday"), Value::null(), Value(d(2020, 3, 3))); },
         QStringLiteral("Please enter a start date for this absence")},
        {"NoEndDate",
         [](auto& t) { return t.withNewAbsence(Value("Holiday"), Value(d(2020, 3, 3)), Value::null()); },
         QStringLiteral("Please enter an end date for this absence")},
        {"EndBeforeStart",
         [](auto& t) { return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 4), d(2020, 3, 3)); },
         QStringLiteral("The date range for this absence is invalid")},
        {"NoType",
         [](auto& t) { return t.withNewAbsence(Value::null(), Value(d(2020, 3, 3)), Value(d(2020, 3, 3))); },
         QStringLiteral("Please enter the type of absence")},
        {"BlankType",
         [](auto& t) { return t.withNewAbsence(QStringLiteral(" "), d(2020, 3, 3), d(2020, 3, 3)); },
         QStringLiteral("Please enter the type of absence")},
        {"Overlap",
         [](auto& t) {
             t.store(QStringLiteral("Holiday"), d(2020, 3, 5), d(2020, 3, 6));
             return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 6), d(2020, 3, 9));
         },
         QStringLiteral("The absence dates entered overlap with an existing absence of the same type.")},
        {"NoEmployeeData",
         [](auto& t) {
             // The host refuses Ann's data with code 200.
             t.host().failEmployee(kAnn, OADate(), OADate(), 200);
             return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 3));
         },
         QStringLiteral("Error! Unable to obtain valid details for the current employee.")},
        {"LeftBeforeTheEnd",
         [](auto& t) {
             EmployeeFacts leaver = t.ann;
             // A leave date of 3 Mar lets the absence start but not end on 4 Mar.
             leaver.LeaveDate = d(2020, 3, 3);
             t.host().addEmployee(kAnn, OADate(), OADate(), leaver);
             return t.withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 4));
         },
         QStringLiteral("Ann Smith was not an employee on the absence end date specified.")},
        {"BeforeTheStatusDateEvenUnderAServiceDatePlan",
         [](auto& t) {
             // ValidateAbsence passes this same case under a service-date plan. The entry check
             // still judges the start against the status date, 1 Jun 2019.
             t.assignPlan({QStringLiteral("Holiday"), 1, 1, NewYear, ePermanentStartDate});
             return t.withNewAbsence(QStringLiteral("Holiday"), d(2019, 3, 1), d(2019, 3, 1));
         },
         QStringLiteral("Ann Smith was not an employee on the absence start date specified.\r\rPlease assign a "
                        "date after 01 June 2019 for this employee.")},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        clearTables();
        const RecordsetPtr rs = c.arrange(*this);
        // Every arrange here returns a record set, so its bookmark is read without a null check.
        const auto bookmark = rs->bookmark();

        ScopedPromptScript prompts;
        EXPECT_FALSE(ValidateAbsenceEntry(session(), rs));
        // Each failure shows exactly one exclamation box titled Validation Error, and the entry
        // returns false.
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].text, c.message);
        EXPECT_EQ(prompts->shown()[0].buttons, vbExclamation);
        EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Validation Error"));
        EXPECT_EQ(rs->bookmark(), bookmark);
    }
}

TEST_P(AbsenceValidationTest, EntryWithNothingToCheckShowsAFailureWithoutAnError)
{
    store(QStringLiteral("Holiday"), d(2020, 3, 2), d(2020, 3, 3));
    RecordsetPtr pastTheEnd = storedAbsences(0);
    pastTheEnd->MoveLast();
    pastTheEnd->MoveNext();
    // A null record set and one past its last row both give a single OK-only box with error number
    // 0 and nothing after it. ValidateAbsence gives its own texts for these.
    for (const RecordsetPtr& rs : {RecordsetPtr(), pastTheEnd}) {
        ScopedPromptScript prompts;
        EXPECT_FALSE(ValidateAbsenceEntry(session(), rs));
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("Absence Validation Failure - 0 "));
        EXPECT_EQ(prompts->shown()[0].buttons, vbOKOnly);
    }
}

TEST_P(AbsenceValidationTest, EntryReportsAFailingStatementWithAnOkBox)
{
    const RecordsetPtr rs = withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 3), d(2020, 3, 3));
    // Dropping the absence table makes a statement fail. The entry shows that in an OK-only box,
    // not an exclamation.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DROP TABLE DB_OSP_ABSENCE")), QStringLiteral("Success"));
    ScopedPromptScript prompts;
    EXPECT_FALSE(ValidateAbsenceEntry(session(), rs));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_TRUE(prompts->shown()[0].text.startsWith(QStringLiteral("Absence Validation Failure - -2147467259 ")))
        << prompts->shown()[0].text.toStdString();
    EXPECT_EQ(prompts->shown()[0].buttons, vbOKOnly);
}

TEST_P(AbsenceValidationTest, EntryAsksAboutSicknessInTheFuture)
{
    // The host's today is 1 Jun 2020. Only Sick absences starting or ending after it are
    // questioned.
    host().setToday(d(2020, 6, 1));
    const QString startQuestion = QStringLiteral(
        "The sickness start date you have entered is in the future.\r\rDo you still wish to continue?");
    const QString endQuestion = QStringLiteral(
        "The sickness end date you have entered is in the future.\r\rDo you still wish to continue?");
    struct Case {
        const char* name;
        QString reason;
        OADate start, end;
        QList<int> answers;
        bool expected;
        QStringList questions;
    };
    // When the start is ahead, only the start question is asked, though the end, 3 Jun, is ahead
    // too; a Yes accepts the entry. Ending today, 1 Jun, asks nothing, and a Holiday ahead is
    // never questioned.
    const QList<Case> cases = {
        {"StartAheadRefused", QStringLiteral("Sick"), d(2020, 6, 2), d(2020, 6, 3), {vbNo}, false, {startQuestion}},
        {"StartAheadAcceptedAsksNoMore", QStringLiteral("Sick"), d(2020, 6, 2), d(2020, 6, 3), {vbYes}, true,
         {startQuestion}},
        {"EndAheadRefused", QStringLiteral("Sick"), d(2020, 5, 28), d(2020, 6, 2), {vbNo}, false, {endQuestion}},
        {"EndAheadAccepted", QStringLiteral("Sick"), d(2020, 5, 28), d(2020, 6, 2), {vbYes}, true, {endQuestion}},
        {"EndsToday", QStringLiteral("Sick"), d(2020, 5, 28), d(2020, 6, 1), {}, true, {}},
        {"HolidayAhead", QStringLiteral("Holiday"), d(2020, 6, 2), d(2020, 6, 3), {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPromptScript prompts;
        // Answers are queued before the call, in the order the prompts are expected.
        for (int answer : c.answers)
            prompts->queueAnswer(answer);
        EXPECT_EQ(ValidateAbsenceEntry(session(), withNewAbsence(c.reason, c.start, c.end)), c.expected);
        QStringList asked;
        for (const auto& shown : prompts->shown()) {
            asked << shown.text;
            EXPECT_EQ(shown.buttons, vbYesNo + vbQuestion);
            EXPECT_EQ(shown.title, QStringLiteral("Sick Record"));
        }
        EXPECT_EQ(asked, c.questions);
    }
    // Calls to RequestPointInTime show that the future check takes today from the host.
    EXPECT_GT(host().count(QStringLiteral("RequestPointInTime")), 0) << "today is the host's";
}

TEST_P(AbsenceValidationTest, EntryAcceptsAValidAbsenceWithoutAWord)
{
    // The new absence on 4 Mar follows the stored 2 to 3 Mar one, so every check passes.
    store(QStringLiteral("Holiday"), d(2020, 3, 2), d(2020, 3, 3));
    ScopedPromptScript prompts;
    EXPECT_TRUE(ValidateAbsenceEntry(session(), withNewAbsence(QStringLiteral("Holiday"), d(2020, 3, 4), d(2020, 3, 4))));
    EXPECT_TRUE(prompts->shown().isEmpty());
}

} // namespace

OSP_INSTANTIATE_DB_TESTS(AbsenceValidationTest);
OSP_INSTANTIATE_DB_TESTS(ValidateAbsenceStages);
