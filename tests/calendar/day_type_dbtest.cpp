/*
 * Checks GetDayType, which decides whether an employee works on a date, against patterns, holiday
 * plans, holidays and employee override days seeded in March 2021. The fixture makes an OSPModule
 * the current module and uses a TestHost that answers and records the RequestEmpWorkingPattern
 * question for the employee's pattern name. The first test walks the precedence of override days
 * over pattern days over holidays. The other tests check when and for which date the host is
 * asked, that a given resolver replaces the host, and that a throwing resolver gives no working
 * day unless an override decides.
 */
#include "calendar/day_type.h"
#include "calendar_rows.h"
#include "facade/module_state.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace osp {
namespace {

using test::day;

// Every name contains an apostrophe, so looking up a pattern or plan by name passes quoted text.
const QString kStandard = QStringLiteral("Nine 'til Five");
const QString kIgnoresPublic = QStringLiteral("Ignores Public's");
const QString kIgnoresCompany = QStringLiteral("Ignores Company's");
const QString kIgnoresBoth = QStringLiteral("Ignores Both's");
const QString kUnknown = QStringLiteral("Nobody's");
const QString kOwnPlan = QStringLiteral("St Patrick's");
const QString kDefaultPlan = QStringLiteral("England's");
const QString kSecondDefault = QStringLiteral("Scotland's");
const QString kOtherPlan = QStringLiteral("Wales's");

// Only kWithOverrides has override days; kWithout shows that those overrides apply to one employee
// only.
constexpr qint32 kWithOverrides = 7;
constexpr qint32 kWithout = 8;

// March 2021.
const Value kPlainDay = day(2021, 3, 1);
const Value kNoPatternDay = day(2021, 3, 2);
const Value kOwnPublic = day(2021, 3, 3);
const Value kOwnCompany = day(2021, 3, 4);
const Value kOwnPublicThenCompany = day(2021, 3, 5);
const Value kDefaultPublic = day(2021, 3, 8);
const Value kSecondDefaultCompany = day(2021, 3, 9);
const Value kOtherPlanPublic = day(2021, 3, 10);
const Value kOverrideOff = day(2021, 3, 11);
const Value kOverrideOnNoPattern = day(2021, 3, 12);
const Value kOverrideSessionsNoPattern = day(2021, 3, 15);
const Value kOverrideOnOwnPublic = day(2021, 3, 16);
const Value kOverrideOffThenOn = day(2021, 3, 17);
const Value kOwnCompanyThenPublic = day(2021, 3, 18);

class DayTypeTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setCurrentModule(&module);
        ::osp::test::attachTestSession(module);
        seed();
    }
    void TearDown() override
    {
        // The module is a member of this fixture, so it stops being current before the fixture and
        // the module are destroyed.
        setCurrentModule(nullptr);
        test::DbTest::TearDown();
    }

    // Every pattern gets the same pattern days, so the patterns differ only in how they treat
    // holidays.
    static void seed()
    {
        for (const QString& p : {kStandard, kIgnoresPublic, kIgnoresCompany, kIgnoresBoth}) {
            // Patterns that ignore public holidays get -1 as the public setting and those that
            // ignore company holidays get 1 as the company setting; kStandard keeps 0 in both and
            // honours both kinds.
            const int pub = p == kIgnoresPublic || p == kIgnoresBoth ? -1 : 0;
            const int comp = p == kIgnoresCompany || p == kIgnoresBoth ? 1 : 0;
            test::addPattern(p, pub, comp);
            for (const Value& d : {kPlainDay, kOwnPublic, kOwnCompany, kOwnPublicThenCompany, kDefaultPublic,
                                   kSecondDefaultCompany, kOtherPlanPublic, kOverrideOff, kOverrideOnOwnPublic,
                                   kOverrideOffThenOn, kOwnCompanyThenPublic})
                test::addPatternDay(p, d);
            test::addPatternDay(p, kNoPatternDay, 0); // a stored non-working day is no pattern day
        }
        // Plans stored with 0 are named per employee, while those stored with -1 or 1 are the
        // defaults that the no-own-plan cases expect to count.
        test::addHolidayPlan(kOwnPlan, 0);
        test::addHolidayPlan(kDefaultPlan, -1);
        test::addHolidayPlan(kSecondDefault, 1);
        test::addHolidayPlan(kOtherPlan, 0);
        // As the cases read them, B rows are public holidays and C rows are company holidays.
        const QString B = QStringLiteral("B");
        const QString C = QStringLiteral("C");
        test::addHoliday(kOwnPlan, kOwnPublic, B);
        test::addHoliday(kOwnPlan, kOwnCompany, C);
        // Both kinds fall on the 5th and the 18th, inserted in opposite orders, so the cases can
        // show that the first stored row decides.
        test::addHoliday(kOwnPlan, kOwnPublicThenCompany, B);
        test::addHoliday(kOwnPlan, kOwnPublicThenCompany, C);
        test::addHoliday(kOwnPlan, kOwnCompanyThenPublic, C);
        test::addHoliday(kOwnPlan, kOwnCompanyThenPublic, B);
        test::addHoliday(kOwnPlan, kOverrideOnOwnPublic, B);
        test::addHoliday(kDefaultPlan, kDefaultPublic, B);
        test::addHoliday(kSecondDefault, kSecondDefaultCompany, C);
        test::addHoliday(kOtherPlan, kOtherPlanPublic, B);
        // Per the cases, an override of 0 makes the day off, and 1 or 2 makes it a working day
        // even without a pattern day; the 17th gets 0 and then 1.
        test::addPersonDay(kWithOverrides, kOverrideOff, 0);
        test::addPersonDay(kWithOverrides, kOverrideOnNoPattern, 1);
        test::addPersonDay(kWithOverrides, kOverrideSessionsNoPattern, 2);
        test::addPersonDay(kWithOverrides, kOverrideOnOwnPublic, 1);
        test::addPersonDay(kWithOverrides, kOverrideOffThenOn, 0);
        test::addPersonDay(kWithOverrides, kOverrideOffThenOn, 1);
    }

    // Sets the pattern the host returns for masterId from a null date on, fills only the
    // employee's master id and holiday plan, and asks about the given date with no pattern date.
    bool dayType(qint32 masterId, const QString& pattern, const QString& holidayPlan, const Value& date)
    {
        host.setWorkingPattern(masterId, OADate(), pattern);
        clsEmployeeExternalData employee;
        employee.setMaster_Id(masterId);
        employee.setPublicHolidayPlan(holidayPlan);
        return GetDayType(session(), employee, date.toDate(), false, OADate());
    }

    // module is declared before host, so it is built before host takes it and destroyed after
    // host.
    OSPModule module;
    test::TestHost host{module};
};

TEST_P(DayTypeTest, FollowsThePrecedenceOfOverridesPatternsAndHolidays)
{
    struct Case {
        const char* what;
        qint32 masterId;
        QString pattern;
        QString holidayPlan;
        Value date;
        bool expected;
    };
    // The holiday and pattern cases use kWithout so that no override can decide them, and the
    // override cases use kWithOverrides.
    const Case cases[] = {
        {"pattern day", kWithout, kStandard, kOwnPlan, kPlainDay, true},
        {"no pattern day (stored as Type 0)", kWithout, kStandard, kOwnPlan, kNoPatternDay, false},
        {"public holiday of the own plan", kWithout, kStandard, kOwnPlan, kOwnPublic, false},
        {"company holiday of the own plan", kWithout, kStandard, kOwnPlan, kOwnCompany, false},
        {"own plan given: default plans do not count", kWithout, kStandard, kOwnPlan, kDefaultPublic, true},
        {"holiday of another plan", kWithout, kStandard, kOwnPlan, kOtherPlanPublic, true},
        {"no own plan: not the own plan's holiday", kWithout, kStandard, QString(), kOwnPublic, true},
        {"no own plan: public holiday of the default", kWithout, kStandard, QString(), kDefaultPublic, false},
        {"no own plan: any non-zero default counts", kWithout, kStandard, QString(), kSecondDefaultCompany, false},
        {"no own plan: not a default plan's holiday", kWithout, kStandard, QString(), kOtherPlanPublic, true},
        {"ignores public: public holiday", kWithout, kIgnoresPublic, kOwnPlan, kOwnPublic, true},
        {"ignores public: company holiday", kWithout, kIgnoresPublic, kOwnPlan, kOwnCompany, false},
        {"ignores public: default's public holiday", kWithout, kIgnoresPublic, QString(), kDefaultPublic, true},
        {"ignores company: public holiday", kWithout, kIgnoresCompany, kOwnPlan, kOwnPublic, false},
        {"ignores company: company holiday", kWithout, kIgnoresCompany, kOwnPlan, kOwnCompany, true},
        {"ignores company: default's company holiday", kWithout, kIgnoresCompany, QString(), kSecondDefaultCompany,
         true},
        {"ignores both: public", kWithout, kIgnoresBoth, kOwnPlan, kOwnPublic, true},
        {"ignores both: company", kWithout, kIgnoresBoth, kOwnPlan, kOwnCompany, true},
        {"ignores both: still needs a pattern day", kWithout, kIgnoresBoth, kOwnPlan, kNoPatternDay, false},
        {"public and company on one date: first row (public) decides", kWithout, kIgnoresPublic, kOwnPlan,
         kOwnPublicThenCompany, true},
        {"public and company on one date: first row decides", kWithout, kIgnoresCompany, kOwnPlan,
         kOwnPublicThenCompany, false},
        {"company and public on one date: first row (company) decides", kWithout, kIgnoresPublic, kOwnPlan,
         kOwnCompanyThenPublic, false},
        {"company and public on one date: first row decides", kWithout, kIgnoresCompany, kOwnPlan,
         kOwnCompanyThenPublic, true},
        {"unknown pattern", kWithout, kUnknown, kOwnPlan, kPlainDay, false},
        {"no pattern", kWithout, QString(), kOwnPlan, kPlainDay, false},
        {"pattern names are matched exactly", kWithout, QStringLiteral("NINE 'TIL FIVE"), kOwnPlan, kPlainDay, false},
        {"override 0 on a pattern day", kWithOverrides, kStandard, kOwnPlan, kOverrideOff, false},
        {"override 0 even when holidays are ignored", kWithOverrides, kIgnoresBoth, kOwnPlan, kOverrideOff, false},
        {"override 1 without a pattern day", kWithOverrides, kStandard, kOwnPlan, kOverrideOnNoPattern, true},
        {"override 2 without a pattern day", kWithOverrides, kStandard, kOwnPlan, kOverrideSessionsNoPattern, true},
        {"override 1 on a public holiday", kWithOverrides, kStandard, kOwnPlan, kOverrideOnOwnPublic, true},
        {"override 1 with an unknown pattern", kWithOverrides, kUnknown, kOwnPlan, kOverrideOnNoPattern, true},
        {"two overrides on a date: the first row decides", kWithOverrides, kStandard, kOwnPlan, kOverrideOffThenOn,
         false},
        {"another employee's overrides do not count", kWithout, kStandard, kOwnPlan, kOverrideOff, true},
        {"without an override the pattern decides", kWithOverrides, kStandard, kOwnPlan, kPlainDay, true},
    };
    // dayType sets the host's pattern again for every case, so one case's pattern cannot carry
    // into the next.
    for (const Case& c : cases)
        EXPECT_EQ(dayType(c.masterId, c.pattern, c.holidayPlan, c.date), c.expected) << c.what;
}

TEST_P(DayTypeTest, AsksTheHostForThePatternOnlyWhenNoOverrideDecides)
{
    host.setWorkingPattern(kWithOverrides, OADate(), kStandard);
    clsEmployeeExternalData employee;
    employee.setMaster_Id(kWithOverrides);
    employee.setPublicHolidayPlan(kOwnPlan);

    // Events are cleared so that only the questions raised by the calls below are counted.
    host.clearEvents();
    EXPECT_FALSE(GetDayType(session(), employee, kOverrideOff.toDate(), false, OADate()));
    EXPECT_TRUE(GetDayType(session(), employee, kOverrideOnNoPattern.toDate(), false, OADate()));
    // Both dates have override rows for employee 7, so they are decided without asking the host
    // for a pattern.
    EXPECT_EQ(host.count(QStringLiteral("RequestEmpWorkingPattern")), 0);

    EXPECT_TRUE(GetDayType(session(), employee, kPlainDay.toDate(), false, OADate()));
    const QList<test::RaisedEvent> asked = host.eventsNamed(QStringLiteral("RequestEmpWorkingPattern"));
    ASSERT_EQ(asked.size(), 1);
    // The question carries the master id and the day asked about, both as text.
    EXPECT_EQ(asked.front().args, (QStringList{QStringLiteral("7"), QStringLiteral("2021-03-01")}));
}

TEST_P(DayTypeTest, AsksForThePatternAtThePatternDateWhenToldTo)
{
    // Ignores both kinds of holiday until April, then a pattern that does not exist.
    host.setWorkingPattern(kWithout, OADate(), kIgnoresBoth);
    host.setWorkingPattern(kWithout, day(2021, 4, 1).toDate(), kUnknown);
    clsEmployeeExternalData employee;
    employee.setMaster_Id(kWithout);
    employee.setPublicHolidayPlan(kOwnPlan);
    const OADate holiday = kOwnPublic.toDate();
    const OADate april = day(2021, 4, 5).toDate();

    struct Case {
        const char* what;
        bool usePatternDate;
        OADate patternDate;
        bool expected;
        const char* askedAt;
    };
    // The pattern date is used only when the flag is set and the date is not null. In that case
    // the host names kUnknown, so the public holiday is not a working day; in every other case
    // kIgnoresBoth makes it one.
    const Case cases[] = {
        {"at the day date", false, OADate(), true, "2021-03-03"},
        {"flag without a date: the day date", true, OADate(), true, "2021-03-03"},
        {"date without the flag: the day date", false, april, true, "2021-03-03"},
        {"flag and date: the pattern date", true, april, false, "2021-04-05"},
    };
    for (const Case& c : cases) {
        host.clearEvents();
        EXPECT_EQ(GetDayType(session(), employee, holiday, c.usePatternDate, c.patternDate), c.expected) << c.what;
        const QList<test::RaisedEvent> asked = host.eventsNamed(QStringLiteral("RequestEmpWorkingPattern"));
        // Each call must raise exactly one question, and its second argument shows which date was
        // used.
        ASSERT_EQ(asked.size(), 1) << c.what;
        EXPECT_EQ(asked.front().args.value(1), QString::fromLatin1(c.askedAt)) << c.what;
    }
}

TEST_P(DayTypeTest, AGivenResolverReplacesTheHostQuestion)
{
    clsEmployeeExternalData employee;
    employee.setMaster_Id(kWithout);
    employee.setPublicHolidayPlan(kOwnPlan);
    QList<QPair<double, qint32>> asked;
    // The resolver records the date serial and master id of each call and always names the pattern
    // that ignores public holidays.
    const PatternNameResolver resolver = [&](OADate at, qint32 masterId) {
        asked.append({at.serial(), masterId});
        return kIgnoresPublic;
    };
    host.clearEvents();
    // Under kIgnoresPublic the own public holiday is a working day and the own company holiday is
    // not; the second call sets the flag with 1 May, so the resolver is asked about 1 May.
    EXPECT_TRUE(GetDayType(session(), employee, kOwnPublic.toDate(), false, OADate(), resolver));
    EXPECT_FALSE(GetDayType(session(), employee, kOwnCompany.toDate(), true, day(2021, 5, 1).toDate(), resolver));
    // When a resolver is given, the host is never asked.
    EXPECT_EQ(host.count(QStringLiteral("RequestEmpWorkingPattern")), 0);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], qMakePair(kOwnPublic.toDate().serial(), kWithout));
    EXPECT_EQ(asked[1], qMakePair(day(2021, 5, 1).toDate().serial(), kWithout));
}

TEST_P(DayTypeTest, AFailingResolverGivesNoWorkingDay)
{
    clsEmployeeExternalData employee;
    employee.setMaster_Id(kWithout);
    // This resolver throws on every call; GetDayType is expected to catch the exception and return
    // false.
    const PatternNameResolver throwing = [](OADate, qint32) -> QString { throw std::runtime_error("host gone"); };
    EXPECT_FALSE(GetDayType(session(), employee, kPlainDay.toDate(), false, OADate(), throwing));
    // An override day still decides without asking.
    employee.setMaster_Id(kWithOverrides);
    EXPECT_TRUE(GetDayType(session(), employee, kOverrideOnNoPattern.toDate(), false, OADate(), throwing));
}

OSP_INSTANTIATE_DB_TESTS(DayTypeTest);

} // namespace
} // namespace osp
