/*
 * Exercises OSPModule without a database. A TestHost bound to the module records every signal the
 * module raises and answers the request signals from data the test loads into it. Each test sets
 * the host's answers, calls a module method, and checks both the returned value and the recorded
 * events with their arguments. Further groups cover the one-entry employee data cache, defaults
 * when the host answers nothing or throws, the screen service the module forwards to, and how
 * destroying a module clears the module-wide current instance.
 */
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "facade/screen_service.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <stdexcept>

namespace osp {
namespace {

using test::EmployeeFacts;
using test::TestHost;

OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

// host is declared after module, so it is built from an already constructed module and destroyed
// before it.
class OSPModuleTest : public ::testing::Test {
protected:
    OSPModule module;
    TestHost host{module};
};

// The module's signals must be exactly these, in this order and with these parameter names,
// because the lists are compared element by element.
TEST(OSPModuleEvents, TwentyEventsWithTheirParameterNamesInDispatchOrder)
{
    const QList<QPair<const char*, QStringList>> expected = {
        {"Error", {"cError"}},
        {"RequestExternalData", {"cData"}},
        {"RequestPointInTime", {"aPIT"}},
        {"RequestHourlyRate", {"HourlyRate", "PIT", "lMasterId"}},
        {"RequestLookupValues", {"LookUpData"}},
        {"RequestDataSource", {"Source"}},
        {"RequestLocation", {"Location"}},
        {"RequestListOfPeople", {"ListOfPeople"}},
        {"RequestAbsenceSummarySQL", {"sUnitIDs"}},
        {"EditLookupValues", {"LookUpData"}},
        {"ShowChooseEmployee", {"lMasterId"}},
        {"ShowChooseForm", {"lMasterId"}},
        {"ShowGridView", {"aReadOnlyRecordSet", "GridCaption"}},
        {"RequestEmpWorkingPattern", {"AtDate", "MasterId", "EmpWorkingPattern"}},
        {"IsWorkingPatternUsed", {"WorkingPattern", "IsWorkPatternUsed"}},
        {"RequestJobDatesSQL", {"Master_Id", "Start_Date", "End_Date", "JobDatesSQL"}},
        {"RequestPeopleRecordset", {"PeopleRecordset", "QueryDate"}},
        {"RequestPersonWorkDaysRecordset", {"PeopleRecordset", "Master_Id", "QueryDate"}},
        {"RequestPersonPubHolRecordset", {"PeopleRecordset", "Master_Id", "QueryDate"}},
        {"Progress", {"FloodPercent", "strCaption"}},
    };
    const QMetaObject& meta = OSPModule::staticMetaObject;
    QList<QMetaMethod> signalList;
    // Starting at methodOffset skips signals inherited from QObject, so only the signals OSPModule
    // declares itself are counted.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signalList.append(meta.method(i));
    ASSERT_EQ(signalList.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(signalList[i].name(), QByteArray(expected[i].first)) << "event " << i + 1;
        QStringList names;
        for (const QByteArray& n : signalList[i].parameterNames())
            names.append(QString::fromLatin1(n));
        EXPECT_EQ(names, expected[i].second) << expected[i].first;
    }
}

TEST_F(OSPModuleTest, NewModuleHasDefaultsAndFullPermissions)
{
    // LinkType starts as m_Personnel and setLinkType changes it.
    EXPECT_EQ(module.LinkType(), m_Personnel);
    EXPECT_EQ(module.UserName(), QString());
    EXPECT_EQ(module.AbsenceSummarySQL(), QString());
    ASSERT_NE(module.Permissions(), nullptr);
    EXPECT_TRUE(module.Permissions()->CanViewAbsenceReason());
    EXPECT_TRUE(module.Permissions()->CanViewAbsenceCost());
    // Two reads return the same pointer, so permission changes made through it are seen by later
    // reads.
    EXPECT_EQ(module.Permissions(), module.Permissions()) << "the same instance the host changes";
    EXPECT_EQ(module.AppVersion(), QStringLiteral("4.6.68"));
    module.setLinkType(m_payroll);
    EXPECT_EQ(module.LinkType(), m_payroll);
    EXPECT_TRUE(host.events().isEmpty()) << "construction raises nothing";
}

TEST_F(OSPModuleTest, RaiseOSPErrorSendsOneErrorWithNumberLevelAndText)
{
    // The two texts fill the warning's placeholders in order: name, then count.
    module.RaiseOSPError(WarningOccurances, QStringLiteral("Jane Smith"), QStringLiteral("3"), QString());
    ASSERT_EQ(host.count(QStringLiteral("Error")), 1);
    const auto error = host.errors().first();
    EXPECT_EQ(error->Number(), WarningOccurances);
    EXPECT_EQ(error->Level(), ErrMessage);
    EXPECT_EQ(error->Description(), QStringLiteral("Jane Smith has now had 3 absence record(s) in the last year."));
}

// ---- employee data and its one-entry cache --------------------------------------

class EmployeeDataTest : public OSPModuleTest {
protected:
    void SetUp() override
    {
        // Employee 1 has two periods: 37.5 basic hours up to 2020-06-30, and 20 hours from
        // 2020-07-01 with no end. Employee 2 is open-ended. The host answers employee 3 with a
        // failure carrying its own code and text, and sends no answer for any other id.
        EmployeeFacts early;
        early.Surname = QStringLiteral("Smith");
        early.Forenames = QStringLiteral("Jane");
        early.BasicHours = 37.5f;
        EmployeeFacts late = early;
        late.BasicHours = 20.0f;
        host.addEmployee(1, d(2000, 1, 1), d(2020, 6, 30), early);
        host.addEmployee(1, d(2020, 7, 1), OADate(), late);
        EmployeeFacts other;
        other.Surname = QStringLiteral("Jones");
        host.addEmployee(2, d(2000, 1, 1), OADate(), other);
        host.failEmployee(3, d(2000, 1, 1), OADate(), CouldNotObtainCAREERInfo, QStringLiteral("No career record"));
    }
    // Counts employee data questions sent to the host, which is how the tests tell a cache hit
    // from a new request.
    int requests() const { return host.count(QStringLiteral("RequestExternalData")); }
};

TEST_F(EmployeeDataTest, SameDateAndEmployeeAsksTheHostOnce)
{
    // The point in time can be given as a PointAt wrapper or, as later tests do, as a plain date.
    const auto first = module.GetEmployeeData(PointAt(d(2020, 3, 5)), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Surname(), QStringLiteral("Smith"));
    EXPECT_EQ(first->Master_Id(), 1);
    EXPECT_EQ(first->PointInTime(), d(2020, 3, 5));
    const auto second = module.GetEmployeeData(PointAt(d(2020, 3, 5)), 1);
    // The same shared pointer comes back and only one request has been sent.
    EXPECT_EQ(second, first);
    EXPECT_EQ(requests(), 1);
    // The host is sent the master id and the date in ISO form.
    EXPECT_EQ(host.eventsNamed(QStringLiteral("RequestExternalData")).first().args,
              (QStringList{QStringLiteral("1"), QStringLiteral("2020-03-05")}));
}

TEST_F(EmployeeDataTest, ADifferentDateOrEmployeeAsksAgainAndReplacesTheEntry)
{
    const auto march = module.GetEmployeeData(d(2020, 3, 5), 1);
    // August 2020 falls in employee 1's second period, so the new entry carries 20 basic hours.
    const auto august = module.GetEmployeeData(d(2020, 8, 1), 1);
    ASSERT_NE(august, nullptr);
    EXPECT_NE(august, march);
    EXPECT_FLOAT_EQ(august->BasicHours(), 20.0f);
    EXPECT_EQ(requests(), 2);

    // A different employee on the same date also misses the cache.
    const auto jones = module.GetEmployeeData(d(2020, 8, 1), 2);
    ASSERT_NE(jones, nullptr);
    EXPECT_EQ(jones->Surname(), QStringLiteral("Jones"));
    EXPECT_EQ(requests(), 3);

    // Only one entry is kept: the first question is asked again.
    module.GetEmployeeData(d(2020, 3, 5), 1);
    EXPECT_EQ(requests(), 4);
}

TEST_F(EmployeeDataTest, HostFailureIsForwardedAsItsOwnErrorAndLeavesTheCache)
{
    const auto cached = module.GetEmployeeData(d(2020, 3, 5), 1);
    ASSERT_NE(cached, nullptr);

    // Employee 3's request fails, so null is returned and the error is raised to the host.
    EXPECT_EQ(module.GetEmployeeData(d(2020, 3, 5), 3), nullptr);
    ASSERT_EQ(host.count(QStringLiteral("Error")), 1);
    ASSERT_EQ(host.employeeRequests().size(), 2);
    const auto failedRequest = host.employeeRequests().last();
    EXPECT_EQ(host.errors().first(), failedRequest->Error()) << "the host's own error object";
    EXPECT_EQ(host.errors().first()->Number(), CouldNotObtainCAREERInfo);
    EXPECT_EQ(host.errors().first()->Description(), QStringLiteral("No career record"));

    // Request count: one for the cached March call and one for the failure. The cached call adds
    // none, and the repeated failure adds one more.
    EXPECT_EQ(module.GetEmployeeData(d(2020, 3, 5), 1), cached) << "cache unchanged by the failure";
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(module.GetEmployeeData(d(2020, 3, 5), 3), nullptr) << "a failure is not cached";
    EXPECT_EQ(requests(), 3);
    EXPECT_EQ(host.count(QStringLiteral("Error")), 2);
}

TEST_F(EmployeeDataTest, UnansweredRequestGivesEmptyButValidData)
{
    // No period is loaded for id 99, so the host sends nothing back. The module still returns an
    // object with the id filled in and an error numbered 0, and raises no Error.
    const auto unknown = module.GetEmployeeData(d(2020, 3, 5), 99);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Master_Id(), 99);
    EXPECT_TRUE(unknown->Surname().isEmpty());
    EXPECT_EQ(unknown->Error()->Number(), 0);
    EXPECT_EQ(host.count(QStringLiteral("Error")), 0);
}

TEST_F(EmployeeDataTest, HostThatThrowsCountsAsNoDataAndNothingEscapes)
{
    const auto cached = module.GetEmployeeData(d(2020, 3, 5), 1);
    // The host's handler throws, which checks that GetEmployeeData catches the exception; if it
    // escaped, this test would abort.
    host.setBeforeAnswer([](const QString& name) {
        if (name == QLatin1String("RequestExternalData"))
            throw std::runtime_error("host failure");
    });
    // 6 March misses the cache, so a request is sent, and the throw makes the call return null.
    EXPECT_EQ(module.GetEmployeeData(d(2020, 3, 6), 1), nullptr);
    host.setBeforeAnswer(nullptr);
    // The cached 5 March entry survives the failed 6 March call.
    EXPECT_EQ(module.GetEmployeeData(d(2020, 3, 5), 1), cached);
}

TEST_F(EmployeeDataTest, NoPointInTimeGivesNoData)
{
    // A null point in time returns before any request is raised.
    EXPECT_EQ(module.GetEmployeeData(PointInTimePtr(), 1), nullptr);
    EXPECT_EQ(requests(), 0);
}

// ---- point in time -----------------------------------------------------------------

TEST_F(OSPModuleTest, PointInTimeIsTodayUnlessTheHostMovesIt)
{
    const auto today = module.GetPointInTime();
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->PointDate(), OADate::today());
    // The request goes out already holding today's date, so a host that ignores it leaves today in
    // place.
    EXPECT_EQ(host.eventsNamed(QStringLiteral("RequestPointInTime")).first().args.first(),
              formatIsoDate(OADate::today()))
        << "sent already set to today";

    // setToday makes the host move the date, and the module returns the moved value.
    host.setToday(d(2019, 4, 1));
    EXPECT_EQ(module.GetPointInTime()->PointDate(), d(2019, 4, 1));
}

TEST_F(OSPModuleTest, PointInTimeReplacedByNothingStillGivesToday)
{
    // The host swaps the point-in-time object for nothing, and the module still gives a point set
    // to today.
    host.answerPointInTimeWithNothing(true);
    const auto point = module.GetPointInTime();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->PointDate(), OADate::today());
}

// ---- the other questions, answered and unanswered -------------------------------------

TEST_F(OSPModuleTest, UnansweredQuestionsLeaveTheirArgumentsAsSent)
{
    TestHost silent(module); // a second host that answers nothing either
    // With no answer, each getter keeps what it sent: a zero rate, empty text, 0 as the chosen
    // employee, and true for whether a pattern is in use.
    EXPECT_EQ(module.GetHourlyRate(d(2020, 3, 5), 1), Currency());
    EXPECT_EQ(module.GetEmployeeWorkingPattern(d(2020, 3, 5), 1), QString());
    EXPECT_EQ(module.GetJobDatesSQL(1, d(2020, 1, 1), d(2020, 12, 31)), QString());
    EXPECT_EQ(module.ChooseEmployee(), 0);
    EXPECT_TRUE(module.IsWorkingPatternInUse(QStringLiteral("Mon-Fri")));
    const auto lookup = module.GetLookupValues(QStringLiteral("LKP_SICK_REASON"));
    // The lookup list is empty but still names the table asked for.
    EXPECT_EQ(lookup->Count(), 0);
    EXPECT_EQ(lookup->LookUpTable(), QStringLiteral("LKP_SICK_REASON"));
    const auto location = module.GetLocation();
    EXPECT_EQ(location->LocationID(), 0);
    EXPECT_TRUE(location->LocationName().isEmpty());
    EXPECT_EQ(module.GetAbsenceSummarySQL(QStringLiteral("1,2")), QString());
    // With no host replacement, each of the three record set requests gives a non-null set with no
    // fields.
    for (const auto& rows : {module.GetPeopleRecordset(QStringLiteral("05 March 2020")),
                             module.GetPersonWorkDaysRecordset(1, QStringLiteral("05 March 2020")),
                             module.GetPersonPubHolRecordset(1, QStringLiteral("05 March 2020"))}) {
        ASSERT_NE(rows, nullptr) << "a new empty record set";
        EXPECT_EQ(rows->FieldCount(), 0);
    }
}

TEST_F(OSPModuleTest, HourlyRateIsTheHostsRateOnThatDay)
{
    // Rates take effect from their dates. 31 March 2020 still uses the 1 January rate and 1 April
    // uses the new one. A date before any rate, or an employee with no rate, gives zero.
    host.setHourlyRate(1, d(2020, 1, 1), Currency::fromTicks(100000));
    host.setHourlyRate(1, d(2020, 4, 1), Currency::fromTicks(110000));
    EXPECT_EQ(module.GetHourlyRate(d(2020, 3, 31), 1).ticks(), 100000);
    EXPECT_EQ(module.GetHourlyRate(d(2020, 4, 1), 1).ticks(), 110000);
    EXPECT_EQ(module.GetHourlyRate(d(2019, 12, 31), 1).ticks(), 0);
    EXPECT_EQ(module.GetHourlyRate(d(2020, 4, 1), 2).ticks(), 0);
    const auto events = host.eventsNamed(QStringLiteral("RequestHourlyRate"));
    // One request is sent per call, including calls that find no rate.
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[1].args, (QStringList{QStringLiteral("1"), QStringLiteral("2020-04-01")}));
}

TEST_F(OSPModuleTest, HourlyRateHostThatThrowsGivesZero)
{
    host.setHourlyRate(1, d(2020, 1, 1), Currency::fromTicks(100000));
    // An exception from the host that is not a std::exception also yields zero rather than
    // escaping.
    host.setBeforeAnswer([](const QString&) { throw 42; });
    EXPECT_EQ(module.GetHourlyRate(d(2020, 3, 31), 1).ticks(), 0);
}

TEST_F(OSPModuleTest, WorkingPatternJobSqlAndPatternUseComeFromTheHost)
{
    // Patterns apply from their dates, so 31 May gets the January pattern and 1 June gets the new
    // one.
    host.setWorkingPattern(1, d(2020, 1, 1), QStringLiteral("Mon-Fri"));
    host.setWorkingPattern(1, d(2020, 6, 1), QStringLiteral("Four Days"));
    EXPECT_EQ(module.GetEmployeeWorkingPattern(d(2020, 5, 31), 1), QStringLiteral("Mon-Fri"));
    EXPECT_EQ(module.GetEmployeeWorkingPattern(d(2020, 6, 1), 1), QStringLiteral("Four Days"));

    host.setJobDatesSQL(1, QStringLiteral("SELECT Start_Date FROM JOBS WHERE Master_Id = 1"));
    EXPECT_EQ(module.GetJobDatesSQL(1, d(2020, 1, 1), d(2020, 12, 31)),
              QStringLiteral("SELECT Start_Date FROM JOBS WHERE Master_Id = 1"));
    // The request carries the master id, then both dates in ISO form.
    EXPECT_EQ(host.eventsNamed(QStringLiteral("RequestJobDatesSQL")).first().args,
              (QStringList{QStringLiteral("1"), QStringLiteral("2020-01-01"), QStringLiteral("2020-12-31")}));

    // Only a pattern the host marks unused reads false; any other pattern keeps the default of
    // true.
    host.setWorkingPatternUsed(QStringLiteral("Old Shift"), false);
    EXPECT_FALSE(module.IsWorkingPatternInUse(QStringLiteral("Old Shift")));
    EXPECT_TRUE(module.IsWorkingPatternInUse(QStringLiteral("Mon-Fri")));
}

TEST_F(OSPModuleTest, ChooseEmployeeReturnsTheHostsAnswerIncludingNothingChosen)
{
    // Each answer, including -1 and 0, is returned unchanged.
    for (qint32 answer : {17, -1, 0}) {
        host.setChooseEmployeeAnswer(answer);
        EXPECT_EQ(module.ChooseEmployee(), answer);
    }
    for (const auto& e : host.eventsNamed(QStringLiteral("ShowChooseEmployee")))
        EXPECT_EQ(e.args, QStringList{QStringLiteral("0")}) << "always sent with 0";
}

TEST_F(OSPModuleTest, LookupListsAreFilledByTheHost)
{
    // The two flags come back as Column0Visible and Column1Visible.
    host.setLookupList(QStringLiteral("LKP_REASON_FOR_ABSENCE"),
                       {{QStringLiteral("S"), QStringLiteral("Sick")}, {QStringLiteral("H"), QStringLiteral("Holiday")}},
                       false, true);
    const auto list = module.GetLookupValues(QStringLiteral("LKP_REASON_FOR_ABSENCE"));
    ASSERT_EQ(list->Count(), 2);
    // Items are numbered from 1, so Item(2) is the second entry, H.
    EXPECT_EQ(list->Item(2)->Code(), QStringLiteral("H"));
    EXPECT_EQ(list->Item(2)->Description(), QStringLiteral("Holiday"));
    EXPECT_FALSE(list->Column0Visible());
    EXPECT_TRUE(list->Column1Visible());

    // Editing only raises EditLookupValues with the table name.
    module.EditLookupList(QStringLiteral("LKP_CERTIFICATION"));
    EXPECT_EQ(host.eventsNamed(QStringLiteral("EditLookupValues")).first().args,
              QStringList{QStringLiteral("LKP_CERTIFICATION")});
    EXPECT_EQ(host.count(QStringLiteral("RequestLookupValues")), 1) << "editing does not refill the list";
}

TEST_F(OSPModuleTest, LocationAndListOfPeople)
{
    host.setLocation(10, QStringLiteral("North"));
    const auto location = module.GetLocation();
    EXPECT_EQ(location->LocationID(), 10);
    EXPECT_EQ(location->LocationName(), QStringLiteral("North"));

    host.addSubUnit(10, 11);
    // Ash is in unit 10, Birch in sub-unit 11, and Cedar in unit 10 but with an end date before
    // the 2020 range.
    host.addPerson({1, QStringLiteral("Ash"), QStringLiteral("Al"), QStringLiteral("Al Ash"), 10,
                    QStringLiteral("North"), d(2010, 1, 1), OADate()});
    host.addPerson({2, QStringLiteral("Birch"), QStringLiteral("Bo"), QStringLiteral("Bo Birch"), 11,
                    QStringLiteral("North East"), d(2010, 1, 1), OADate()});
    host.addPerson({3, QStringLiteral("Cedar"), QStringLiteral("Cy"), QStringLiteral("Cy Cedar"), 10,
                    QStringLiteral("North"), d(2010, 1, 1), d(2019, 12, 31)});

    // For the unit alone only Ash is returned, because Birch is in the sub-unit and Cedar left
    // before 1 January 2020. The list also keeps the location, flag and dates it was asked with.
    const auto unitOnly = module.GetListOfPeople(location, d(2020, 1, 1), d(2020, 12, 31), false);
    EXPECT_EQ(unitOnly->Location(), location);
    EXPECT_FALSE(unitOnly->IncludeSubUnits());
    EXPECT_EQ(unitOnly->StartDate(), d(2020, 1, 1));
    EXPECT_EQ(unitOnly->EndDate(), d(2020, 12, 31));
    ASSERT_EQ(unitOnly->Count(), 1);
    EXPECT_EQ(unitOnly->Item(1)->Master_Id(), 1);

    // Including sub-units brings in Birch as the second item.
    const auto withSubUnits = module.GetListOfPeople(location, d(2020, 1, 1), d(2020, 12, 31), true);
    ASSERT_EQ(withSubUnits->Count(), 2);
    EXPECT_EQ(withSubUnits->Item(2)->Full_Name(), QStringLiteral("Bo Birch"));
    // The request carries the unit id, the sub-unit flag as True, and the range in ISO form.
    EXPECT_EQ(host.eventsNamed(QStringLiteral("RequestListOfPeople")).last().args,
              (QStringList{QStringLiteral("10"), QStringLiteral("True"), QStringLiteral("2020-01-01"),
                           QStringLiteral("2020-12-31")}));
}

TEST_F(OSPModuleTest, AbsenceSummarySqlIsReadFromTheModuleWideInstance)
{
    host.setAbsenceSummarySQL(QStringLiteral("SELECT Master_Id FROM PEOPLE WHERE Unit IN (1, 2)"));
    // GetAbsenceSummarySQL reads through the module-wide current instance, so this module is made
    // current for the call. It is cleared afterwards so no later test sees a pointer to a
    // destroyed fixture.
    setCurrentModule(&module);
    EXPECT_EQ(module.GetAbsenceSummarySQL(QStringLiteral("1,2")),
              QStringLiteral("SELECT Master_Id FROM PEOPLE WHERE Unit IN (1, 2)"));
    EXPECT_EQ(host.eventsNamed(QStringLiteral("RequestAbsenceSummarySQL")).first().args,
              QStringList{QStringLiteral("1,2")});
    setCurrentModule(nullptr);
}

TEST_F(OSPModuleTest, RecordSetsTheHostReplacesAreReturned)
{
    auto people = std::make_shared<Recordset>();
    people->appendField(QStringLiteral("Master_Id"), ValueType::Long);
    auto workDays = std::make_shared<Recordset>();
    auto holidays = std::make_shared<Recordset>();
    host.setPeopleRecordset(people);
    host.setPersonWorkDaysRecordset(4, workDays);
    host.setPersonPubHolRecordset(4, holidays);
    // Each getter returns the host's own object, compared by pointer.
    EXPECT_EQ(module.GetPeopleRecordset(QStringLiteral("05 March 2020")), people);
    EXPECT_EQ(module.GetPersonWorkDaysRecordset(4, QStringLiteral("05 March 2020")), workDays);
    EXPECT_EQ(module.GetPersonPubHolRecordset(4, QStringLiteral("05 March 2020")), holidays);
    // Another master id gets a different set, not the one loaded for 4.
    EXPECT_NE(module.GetPersonPubHolRecordset(5, QStringLiteral("05 March 2020")), holidays);
    // The query date text is passed through as given, not reformatted.
    EXPECT_EQ(host.eventsNamed(QStringLiteral("RequestPersonWorkDaysRecordset")).first().args,
              (QStringList{QStringLiteral("4"), QStringLiteral("05 March 2020")}));
}

TEST_F(OSPModuleTest, NotificationsCarryTheirArguments)
{
    auto rows = std::make_shared<Recordset>();
    // The grid's record set reaches the host by pointer; only the caption appears in the recorded
    // arguments.
    module.ShowReadOnlyGrid(rows, QStringLiteral("Daily Breakdown"));
    EXPECT_EQ(host.lastGrid(), rows);
    EXPECT_EQ(host.eventsNamed(QStringLiteral("ShowGridView")).first().args,
              QStringList{QStringLiteral("Daily Breakdown")});

    module.ShowChooseFormFor(12);
    EXPECT_EQ(host.eventsNamed(QStringLiteral("ShowChooseForm")).first().args, QStringList{QStringLiteral("12")});

    module.RaiseProgress(50, QStringLiteral("Processing affected records..."));
    // -1 and an empty caption are passed on unchanged.
    module.RaiseProgress(-1, QString());
    const auto progress = host.eventsNamed(QStringLiteral("Progress"));
    ASSERT_EQ(progress.size(), 2);
    EXPECT_EQ(progress[0].args, (QStringList{QStringLiteral("50"), QStringLiteral("Processing affected records...")}));
    EXPECT_EQ(progress[1].args, (QStringList{QStringLiteral("-1"), QString()}));
    EXPECT_EQ(host.count(QStringLiteral("RequestDataSource")), 0) << "never raised";
}

// ---- screens --------------------------------------------------------------------------

class RecordingScreens : public ScreenService {
public:
    // Each call is stored as a short name in the order it arrived. The absence entry adds its id,
    // and the hourglass call records which way it was switched.
    QStringList calls;
    void ShowScreenPlanSetup() override { calls << QStringLiteral("PlanSetup"); }
    void ShowScreenPublicHolidaySetup() override { calls << QStringLiteral("PublicHolidaySetup"); }
    void ShowScreenWorkingPatternSetup() override { calls << QStringLiteral("WorkingPatternSetup"); }
    void ShowScreenPersonWorkingPattern() override { calls << QStringLiteral("PersonWorkingPattern"); }
    void ShowScreenAbsenceSummary() override { calls << QStringLiteral("AbsenceSummary"); }
    void ShowScreenAbsenceEntry(qint32 id, std::shared_ptr<clsAbsenceEntryOptions>) override
    {
        calls << QStringLiteral("AbsenceEntry %1").arg(id);
    }
    void ShowScreenYearEnd() override { calls << QStringLiteral("YearEnd"); }
    void CloseAllForms() override { calls << QStringLiteral("CloseAll"); }
    void ShowHourglass(bool busy) override { calls << (busy ? QStringLiteral("Hourglass") : QStringLiteral("Pointer")); }
};

TEST_F(OSPModuleTest, InitialiseShowsTheHourglassOnlyWhileItLogsOn)
{
    auto screens = std::make_shared<RecordingScreens>();
    // The module forwards screen calls to this service.
    module.setScreenService(screens);
    QStringList seen;
    // Takes a snapshot of the screen calls at the moment Error is raised.
    QObject::connect(&module, &OSPModule::Error, [&](std::shared_ptr<clsOSPError>) { seen = screens->calls; });
    QString source, database = QStringLiteral("/no/such/folder/osp.sqlite"), user, account, password, office;
    // The database path is in a folder that does not exist, so the logon fails.
    EXPECT_FALSE(module.Initialise(source, database, user, account, password, office));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Hourglass"), QStringLiteral("Pointer")}))
        << "the pointer is back before the host hears of the failure";
    // No screen calls follow the error.
    EXPECT_EQ(screens->calls, seen);
}

TEST_F(OSPModuleTest, ScreenMethodsDoNothingWithoutScreens)
{
    module.ShowScreenPlanSetup();
    module.ShowScreenPublicHolidaySetup();
    module.ShowScreenWorkingPatternSetup();
    module.ShowScreenPersonWorkingPattern();
    module.ShowScreenAbsenceSummary();
    module.ShowScreenAbsenceEntry(5);
    module.ShowScreenYearEnd();
    // CloseAllForms gives an empty result when no screens are installed.
    EXPECT_TRUE(module.CloseAllForms().isEmpty());
    EXPECT_TRUE(host.events().isEmpty());
}

TEST_F(OSPModuleTest, ScreenMethodsGoToTheInstalledScreens)
{
    auto screens = std::make_shared<RecordingScreens>();
    module.setScreenService(screens);
    module.ShowScreenAbsenceEntry(5, std::make_shared<clsAbsenceEntryOptions>());
    // The options argument can be left out; both forms reach the screens with their id.
    module.ShowScreenAbsenceEntry(6);
    module.ShowScreenPlanSetup();
    module.ShowScreenYearEnd();
    EXPECT_TRUE(module.CloseAllForms().isEmpty());
    EXPECT_EQ(screens->calls, (QStringList{QStringLiteral("AbsenceEntry 5"), QStringLiteral("AbsenceEntry 6"),
                                           QStringLiteral("PlanSetup"), QStringLiteral("YearEnd"),
                                           QStringLiteral("CloseAll")}));
    // A second module without screens of its own must not reach the first module's.
    OSPModule other;
    other.ShowScreenPlanSetup();
    EXPECT_EQ(screens->calls.size(), 5) << "the screens belong to the module that installed them";
}

TEST(OSPModuleLifetime, DestroyingTheCurrentModuleClearsItAndUnloadsScreens)
{
    // The screens outlive the module, so the calls its destructor makes can be read afterwards.
    auto screens = std::make_shared<RecordingScreens>();
    {
        OSPModule module;
        module.setScreenService(screens);
        setCurrentModule(&module);
    }
    // The destructor reset the current module and called CloseAllForms exactly once.
    EXPECT_EQ(CurrentModule(), nullptr);
    EXPECT_EQ(screens->calls, QStringList{QStringLiteral("CloseAll")});

    OSPModule kept;
    setCurrentModule(&kept);
    {
        // A module that is not current is destroyed here.
        OSPModule other;
    }
    EXPECT_EQ(CurrentModule(), &kept) << "another instance's end leaves the current one alone";
    // Clears the current module so later tests start with none.
    setCurrentModule(nullptr);
}

} // namespace
} // namespace osp
