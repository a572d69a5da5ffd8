/*
 * Checks DayHoursSource, which loads a pattern's and an employee's calendar rows for a date range
 * up front, against hoursOneDayAtATime, which builds the session and default objects for one day
 * at a time. The fixture seeds one pattern with 09:00 to 17:00 day defaults and a half-hour lunch,
 * a second pattern with a single session, and a mix of pattern and override sessions over 1 to 5
 * March 2021. The tests compare answers case by case and across time windows, and count the
 * server's statements to show that the range is read once. They also check days outside the range,
 * and that a PatternRowsCache lets employees on one pattern reuse its rows.
 */
#include "calendar/day_hours_source.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"
#include "calendar_rows.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

using test::day;

// The employee who has seeded override days and override sessions; employee 6 also gets an
// override session, so the answers for kEmployee show that another employee's rows are ignored.
constexpr qint32 kEmployee = 5;

// The hours of a day the way a single day is looked up: the employee's override
// sessions, else the pattern's sessions, else the pattern's day defaults.
QString hoursOneDayAtATime(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate date, const QString& start, const QString& end,
                           AMorPM half)
{
    // Overrides are tried first, and any override session on the date hides the pattern's sessions
    // and defaults, as the 3 March case expects.
    clsShiftSessions overrides(&server);
    overrides.InitialiseSessions(date, patternId, SessionType::OverrideSession, masterId);
    if (overrides.Count() > 0)
        return overrides.GetHours(start, end, half);
    clsShiftSessions sessions(&server);
    sessions.InitialiseSessions(date, patternId, SessionType::Session, masterId);
    if (sessions.Count() > 0)
        return sessions.GetHours(start, end, half);
    // Day defaults belong to a pattern, so with pattern id 0 there is nothing more to read and the
    // result is an empty string.
    if (patternId > 0) {
        clsShiftDayDefaults defaults(&server);
        defaults.InitialiseDayDefaults(patternId);
        // A positive Ndx() after loading is taken here to mean that defaults exist; the bare
        // pattern has none, so its 1 March answer is empty.
        if (defaults.Ndx() > 0)
            return defaults.GetHours(start, end, half);
    }
    return QString();
}

class DayHoursSourceTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Without this return, seeding would run on a fixture whose base setup was skipped or had
        // already failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every name contains an apostrophe, so text values sent to the database include quotes.
        patternId = test::addPattern(QStringLiteral("Mixed 'Days'"));
        bareId = test::addPattern(QStringLiteral("Bare's"));
        lunchId = test::addBreakType(QStringLiteral("Lunch 'n' Learn"));

        // For days without sessions, 09:00 to 17:00 less the 12:00 to 12:30 lunch gives 07:30.
        clsShiftDayDefaults defaults(&server());
        defaults.setShiftPlanId(patternId);
        defaults.setDefaultStartTime(QStringLiteral("09:00"));
        defaults.setDefaultEndTime(QStringLiteral("17:00"));
        defaults.AddBreakByID(Value(lunchId), QStringLiteral("12:00"), QStringLiteral("12:30"), 0, true);
        ASSERT_TRUE(defaults.SaveDayDefaults());

        // 1 March: defaults only. 2 March: one pattern session, split 11:00.
        // 3 March: two pattern sessions and an override session. 4 March: a night
        // override session, override split 12:00. 5 March: pattern session of the bare pattern.
        test::addPatternDay(QStringLiteral("Mixed 'Days'"), day(2021, 3, 2), 1, Value("11:00"));
        // Override day for kEmployee on 4 March with a 12:00 split; the override session seeded
        // for that day runs overnight.
        test::addPersonDay(kEmployee, day(2021, 3, 4), 2, Value("12:00"));
        // 08:00 to 12:00 less the 11:30 to 12:00 lunch gives 03:30; before the day's 11:00 split
        // only 08:00 to 11:00 counts, which gives 03:00.
        addSession(patternId, 0, day(2021, 3, 2), "08:00", "12:00", true);
        // The two pattern sessions on 3 March add up to 08:00, but the override session below
        // hides them both.
        addSession(patternId, 0, day(2021, 3, 3), "13:00", "17:00", false);
        addSession(patternId, 0, day(2021, 3, 3), "07:00", "11:00", false);
        // 10:00 to 14:00 less the half-hour lunch is 03:30, the answer expected for 3 March.
        addSession(patternId, kEmployee, day(2021, 3, 3), "10:00", "14:00", true, SessionType::OverrideSession);
        // 22:00 to 06:00 crosses midnight and is expected to count as 08:00.
        addSession(patternId, kEmployee, day(2021, 3, 4), "22:00", "06:00", false, SessionType::OverrideSession);
        // This session belongs to the bare pattern, so it gives 01:30 only through a source built
        // for bareId; for patternId, 5 March falls back to the 07:30 defaults.
        addSession(bareId, 0, day(2021, 3, 5), "09:00", "10:30", false);
        // An override session for employee 6 and not for kEmployee, so 1 March must still answer
        // from the defaults; the shared-rows test uses employee 6 as its second employee.
        addSession(patternId, 6, day(2021, 3, 1), "09:00", "09:30", false, SessionType::OverrideSession);
    }

    // Saves one session through a clsShiftSessions day that spans 00:00 to 24:00, so the session's
    // times lie within the day. The session is added to the collection before SaveSession is
    // called.
    void addSession(qint32 pattern, qint32 masterId, const Value& date, const char* start, const char* end,
                    bool withLunch, SessionType type = SessionType::Session)
    {
        clsShiftSessions dayOf(&server());
        dayOf.setShiftPlanId(pattern);
        dayOf.setMasterId(masterId);
        dayOf.setDayStartTime(QStringLiteral("00:00"));
        dayOf.setDayEndTime(QStringLiteral("24:00"));
        // The session is given the server itself because it saves on its own through SaveSession.
        auto s = std::make_shared<clsShiftSession>();
        s->setServer(&server());
        s->setSessionDate(date.toDate());
        s->setShiftSessionType(type);
        s->setSessionStartTime(QString::fromLatin1(start));
        s->setSessionEndTime(QString::fromLatin1(end));
        if (withLunch)
            s->AddBreakByID(Value(lunchId), QStringLiteral("11:30"), QStringLiteral("12:00"), 0, true);
        dayOf.Add(s);
        ASSERT_TRUE(s->SaveSession());
    }

    // These ids come from the seeding helpers in SetUp and stay 0 if setup stops early.
    qint32 patternId = 0;
    qint32 bareId = 0;
    qint32 lunchId = 0;
};

TEST_P(DayHoursSourceTest, TakesOverridesThenSessionsThenDefaults)
{
    // One source for the whole of March answers every case below from rows loaded once.
    DayHoursSource source(server(), patternId, kEmployee, day(2021, 3, 1).toDate(), day(2021, 3, 31).toDate());
    EXPECT_TRUE(source.isLoaded());
    struct Case {
        const char* what;
        Value date;
        AMorPM half;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults", day(2021, 3, 1), AMorPM::Both, "07:30"},
        {"defaults, morning", day(2021, 3, 1), AMorPM::AM, "03:30"},
        {"pattern session", day(2021, 3, 2), AMorPM::Both, "03:30"},
        {"pattern session, morning before the day's 11:00 split", day(2021, 3, 2), AMorPM::AM, "03:00"},
        {"override sessions win over pattern sessions", day(2021, 3, 3), AMorPM::Both, "03:30"},
        {"night override session", day(2021, 3, 4), AMorPM::Both, "08:00"},
        {"another pattern's session does not count", day(2021, 3, 5), AMorPM::Both, "07:30"},
    };
    // Every case shares one EXPECT line, so the what text names the case that failed.
    for (const Case& c : cases)
        EXPECT_EQ(source.GetDayHours(c.date.toDate(), QString(), QString(), c.half), QString::fromLatin1(c.expected))
            << c.what;

    // The bare pattern has no defaults, so a day without sessions gives an empty string and not
    // 00:00.
    DayHoursSource bare(server(), bareId, kEmployee, day(2021, 3, 1).toDate(), day(2021, 3, 31).toDate());
    EXPECT_EQ(bare.GetDayHours(day(2021, 3, 1).toDate(), QString(), QString(), AMorPM::Both), QString());
    EXPECT_EQ(bare.GetDayHours(day(2021, 3, 5).toDate(), QString(), QString(), AMorPM::Both), QStringLiteral("01:30"));
    // With pattern id 0 there are no pattern rows or defaults, yet 4 March is still expected to
    // answer 08:00 from kEmployee's override session.
    DayHoursSource noPattern(server(), 0, kEmployee, day(2021, 3, 1).toDate(), day(2021, 3, 31).toDate());
    EXPECT_EQ(noPattern.GetDayHours(day(2021, 3, 1).toDate(), QString(), QString(), AMorPM::Both), QString());
    EXPECT_EQ(noPattern.GetDayHours(day(2021, 3, 4).toDate(), QString(), QString(), AMorPM::Both),
              QStringLiteral("08:00"));
}

TEST_P(DayHoursSourceTest, AnswersAsTheDayByDayLookupWithoutAStatementPerDay)
{
    // The range starts before and ends after the seeded days, so days without any rows are
    // compared too.
    const OADate first = day(2021, 2, 25).toDate();
    const OADate last = day(2021, 3, 8).toDate();
    const qint64 before = server().statementCount(), roundTripsBefore = server().roundTripCount();
    DayHoursSource source(server(), patternId, kEmployee, first, last);
    const qint64 loaded = server().statementCount();
    // Loading all twelve days may take at most nine statements.
    EXPECT_LE(loaded - before, 9);
    // On PostgreSQL those statements are also expected to reach the server in a single round trip.
    if (isPostgres()) {
        EXPECT_EQ(server().roundTripCount() - roundTripsBefore, 1) << "the range is read in one round trip";
    }

    struct Window {
        const char* start;
        const char* end;
        AMorPM half;
    };
    // The windows cover no bounds, the morning and afternoon halves, an open start, an open end,
    // and a 10:30 to 15:00 window that cuts into sessions and the lunch.
    const Window windows[] = {{"", "", AMorPM::Both}, {"", "", AMorPM::AM},    {"", "", AMorPM::PM},
                              {"10:00", "", AMorPM::Both}, {"", "11:45", AMorPM::Both}, {"10:30", "15:00", AMorPM::Both}};
    std::vector<QString> answers;
    // All 72 answers (12 days by 6 windows) are gathered first, so the statement count checked
    // next covers only GetDayHours calls.
    for (OADate d = first; d <= last; d = d.addDays(1))
        for (const Window& w : windows)
            answers.push_back(source.GetDayHours(d, QString::fromLatin1(w.start), QString::fromLatin1(w.end), w.half));
    EXPECT_EQ(server().statementCount(), loaded);

    // The reference lookup runs after the count check because it issues statements of its own.
    std::size_t i = 0;
    for (OADate d = first; d <= last; d = d.addDays(1))
        for (const Window& w : windows)
            EXPECT_EQ(answers[i++], hoursOneDayAtATime(server(), patternId, kEmployee, d, QString::fromLatin1(w.start),
                                                       QString::fromLatin1(w.end), w.half))
                << d.toQDate().toString(Qt::ISODate).toStdString() << " " << w.start << "-" << w.end << " "
                << int(w.half);

    // The per-day objects are those a single day's load builds.
    for (OADate d = first; d <= last; d = d.addDays(1)) {
        // For both session kinds, the per-day collection split from the range must match a
        // single-day load in count, split, day start and plan name.
        for (SessionType type : {SessionType::Session, SessionType::OverrideSession}) {
            const auto fromRange = source.sessionsOf(d, type);
            clsShiftSessions single(&server());
            single.InitialiseSessions(d, patternId, type, kEmployee);
            const std::string at = d.toQDate().toString(Qt::ISODate).toStdString();
            EXPECT_EQ(fromRange->Count(), single.Count()) << at;
            EXPECT_EQ(fromRange->AMPMSplit(), single.AMPMSplit()) << at;
            EXPECT_EQ(fromRange->DayStartTime(), single.DayStartTime()) << at;
            EXPECT_EQ(fromRange->ShiftPlanName(), single.ShiftPlanName()) << at;
            for (int n = 1; n <= single.Count(); ++n) {
                // Items in the range collection are found by the session type number followed by
                // the session's Ndx, while the single-day collection is walked by position
                // starting at 1.
                const QString key = QString::number(int(type)) + QString::number(single.Item(n)->Ndx());
                ASSERT_TRUE(fromRange->Item(key)) << at;
                // Breaks must be attached to each session as well, not only the sessions
                // themselves.
                EXPECT_EQ(fromRange->Item(key)->SessionBreaks()->Count(), single.Item(n)->SessionBreaks()->Count());
            }
        }
    }
}

TEST_P(DayHoursSourceTest, DaysOutsideTheRangeAreReadOnTheirOwn)
{
    // The range holds 1 March alone, so 4 March and 3 March must be read on demand and give the
    // same answers as the March-wide source.
    DayHoursSource source(server(), patternId, kEmployee, day(2021, 3, 1).toDate(), day(2021, 3, 1).toDate());
    EXPECT_FALSE(source.covers(day(2021, 3, 4).toDate()));
    EXPECT_EQ(source.GetDayHours(day(2021, 3, 4).toDate(), QString(), QString(), AMorPM::Both),
              QStringLiteral("08:00"));
    EXPECT_EQ(source.GetDayHours(day(2021, 3, 3).toDate(), QString(), QString(), AMorPM::Both),
              QStringLiteral("03:30"));
}

// A run over many employees reads a pattern's own rows once: the next
// employees on the pattern read only their own, and answer exactly as the
// day-by-day lookup does; a range not covered, or a calendar written since,
// reads the pattern again.
TEST_P(DayHoursSourceTest, EmployeesOnOnePatternShareItsRows)
{
    // This cache lives across all steps; each DayHoursSource that is given it may reuse the
    // pattern rows read by an earlier source.
    PatternRowsCache shared;
    struct Step {
        const char* what;
        qint32 masterId;
        Value from;
        Value to;
        qint64 statementsAtMost;
        bool addsASessionFirst = false;
    };
    // A bound of 9 means the pattern is read again and a bound of 3 means only the employee's own
    // rows are read. In the fourth step, 25 February to 9 March lies inside the union of the first
    // and third ranges, 20 February to 10 March.
    const Step steps[] = {
        {"the first employee reads everything", kEmployee, day(2021, 3, 1), day(2021, 3, 10), 9},
        {"the next one, inside that range, reads only his own", 6, day(2021, 3, 2), day(2021, 3, 5), 3},
        {"a range reaching further reads the pattern again", kEmployee, day(2021, 2, 20), day(2021, 3, 6), 9},
        {"and covers both ranges from then on", 6, day(2021, 2, 25), day(2021, 3, 9), 3},
        {"a session written since is read", 6, day(2021, 3, 2), day(2021, 3, 9), 9, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Writing a session for 8 March makes the cached pattern rows stale, so this step must
        // read the pattern again.
        if (step.addsASessionFirst)
            addSession(patternId, 0, day(2021, 3, 8), "06:00", "07:00", false);
        const qint64 before = server().statementCount();
        DayHoursSource source(server(), patternId, step.masterId, step.from.toDate(), step.to.toDate(), &shared);
        ASSERT_TRUE(source.isLoaded());
        const qint64 read = server().statementCount() - before;
        EXPECT_LE(read, step.statementsAtMost);
        // Only the steps that are expected to reread the pattern check a lower bound, which tells
        // a reread apart from a reuse.
        if (step.statementsAtMost == 9) {
            EXPECT_GT(read, 3) << "the pattern's rows were read";
        }
        // Every day of the step's range, as a whole day and as a morning, is checked against the
        // single-day lookup for that step's employee.
        for (OADate d = step.from.toDate(); d <= step.to.toDate(); d = d.addDays(1))
            for (AMorPM half : {AMorPM::Both, AMorPM::AM})
                EXPECT_EQ(source.GetDayHours(d, QString(), QString(), half),
                          hoursOneDayAtATime(server(), patternId, step.masterId, d, QString(), QString(), half))
                    << d.toQDate().toString(Qt::ISODate).toStdString() << " " << int(half);
    }
}

OSP_INSTANTIATE_DB_TESTS(DayHoursSourceTest);

} // namespace
} // namespace osp
