/*
 * Database tests that save, reload and delete shift sessions, their breaks and a pattern's day
 * defaults, run as a parameterised suite on test::DbTest. The fixture creates one pattern and two
 * break types per test. newSession fills a clsShiftSessions for a date with one 09:00 to 17:30
 * session carrying a reducing lunch and a non-reducing tea break. Tests then save it, read the
 * tables back with rowsOf or test::countRows, and reload through InitialiseSessions or
 * InitialiseDayDefaults. Some tests rename a table mid-test to make a write or delete fail, then
 * check that nothing was left half done.
 */
#include "calendar/day_hours_source.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"
#include "calendar/working_calendar.h"
#include "calendar_rows.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

using test::day;

// Every name holds an apostrophe, so saving and reloading by name are exercised with quotes in the
// text.
const QString kPattern = QStringLiteral("Nine 'til Five");
const QString kLunch = QStringLiteral("Lunch 'n' Learn");
const QString kTea = QStringLiteral("Tea's Up");

class ShiftSessionsTest : public test::DbTest {
protected:
    // Returns before any insert when the base SetUp skipped the test or failed fatally, leaving
    // every id at 0.
    void SetUp() override
    {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        patternId = test::addPattern(kPattern);
        lunchId = test::addBreakType(kLunch);
        // Only the tea type is created with the extra arguments, while lunch takes addBreakType's
        // defaults.
        teaId = test::addBreakType(kTea, QStringLiteral("15:00"), QStringLiteral("15:15"), 0);
    }

    // A pattern session of the date with a reducing lunch (by name) and a tea break (by id).
    ShiftSessionPtr newSession(clsShiftSessions& dayOf, OADate date, SessionType type = SessionType::Session)
    {
        // The collection is given the pattern, type and date before the session joins it. The
        // session also carries its own server, date and type so it can save on its own.
        dayOf.setShiftPlanId(patternId);
        dayOf.setShiftSessionType(type);
        dayOf.setDayDate(date);
        auto s = std::make_shared<clsShiftSession>();
        s->setServer(&server());
        s->setSessionDate(date);
        s->setShiftSessionType(type);
        s->setSessionStartTime(QStringLiteral("09:00"));
        s->setSessionEndTime(QStringLiteral("17:30"));
        EXPECT_TRUE(s->AddBreakByName(kLunch, QStringLiteral("12:00"), QStringLiteral("12:30"), 0, true));
        // AddBreakByID receives the tea id as a numeric string here and as an integer in later
        // tests, and both forms are accepted.
        EXPECT_TRUE(s->AddBreakByID(Value(QString::number(teaId)), QStringLiteral("15:00"), QStringLiteral("15:15"), 0,
                                    false));
        return dayOf.Add(s);
    }

    // When the fetch returns nothing, records the server's last error as a test failure. The
    // caller still receives the null pointer.
    RecordsetPtr rowsOf(const QString& sql, const QList<Value>& params = {})
    {
        RecordsetPtr rs = server().FetchSQL(sql, params);
        EXPECT_TRUE(rs) << server().lastError().toStdString();
        return rs;
    }

    qint32 patternId = 0;
    qint32 lunchId = 0;
    qint32 teaId = 0;
};

// Typed hours of 7.5 are stored without their switch, so they round-trip but do not count. The
// typed break switch is on with 0.15 for the morning, which replaces both clock breaks in the
// total.
TEST_P(ShiftSessionsTest, ASavedSessionReloadsWithItsBreaks)
{
    const OADate date = day(2021, 3, 1).toDate();
    clsShiftSessions editing(&server());
    editing.setMasterId(0);
    const ShiftSessionPtr s = newSession(editing, date);
    s->setOverrideHours(7.5);
    s->setOverrideBreakHoursChecked(true);
    s->setOverrideAMBreakHours(0.15);
    ASSERT_TRUE(s->SaveSession());
    ASSERT_GT(s->Ndx(), 0);
    // Saving gives each break its own row id and points it at the session's new Ndx.
    for (const SessionBreakPtr& b : *s->SessionBreaks()) {
        EXPECT_GT(b->Ndx(), 0);
        EXPECT_EQ(b->SessionID(), s->Ndx());
    }

    RecordsetPtr row = rowsOf(QStringLiteral("SELECT * FROM REF_SHIFT_SESSIONS"));
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->value(QStringLiteral("Plan_Id")).toLong(), patternId);
    EXPECT_EQ(row->value(QStringLiteral("Master_Id")).toLong(), 0);
    // The session type is stored as text: "Session" here, and "Override" for an override session.
    EXPECT_EQ(row->value(QStringLiteral("Session_Type")).toString(), QStringLiteral("Session"));
    EXPECT_EQ(row->value(QStringLiteral("Session_Date")).toDate(), date);
    EXPECT_EQ(row->value(QStringLiteral("Override_Hours_Checked")).toLong(), 0);
    EXPECT_EQ(row->value(QStringLiteral("Override_BreakHours_Checked")).toLong(), 1);
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 2);

    clsShiftSessions loaded(&server());
    ASSERT_TRUE(loaded.InitialiseSessions(date, patternId, SessionType::Session));
    EXPECT_EQ(loaded.ShiftPlanName(), kPattern);
    ASSERT_EQ(loaded.Count(), 1);
    // Items can also be looked up by a string key made of a prefix and the row's Ndx. Breaks use
    // the type name followed by the Ndx, as in the lunch lookup below.
    const ShiftSessionPtr back = loaded.Item(QStringLiteral("0") + QString::number(s->Ndx()));
    ASSERT_TRUE(back);
    // Loading sets each session's parent to the collection that read it.
    EXPECT_EQ(back->MyParent(), &loaded);
    EXPECT_EQ(back->SessionStartTime(), QStringLiteral("09:00"));
    EXPECT_EQ(back->SessionEndTime(), QStringLiteral("17:30"));
    EXPECT_DOUBLE_EQ(back->OverrideHours(), 7.5);
    EXPECT_FALSE(back->OverrideHoursChecked());
    EXPECT_TRUE(back->OverrideBreakHoursChecked());
    EXPECT_DOUBLE_EQ(back->OverrideAMBreakHours(), 0.15);
    EXPECT_EQ(back->ShiftPlanName(), kPattern);
    ASSERT_EQ(back->SessionBreaks()->Count(), 2);
    const SessionBreakPtr lunch = back->SessionBreaks()->Item(kLunch + QString::number(s->SessionBreaks()->Item(1)->Ndx()));
    ASSERT_TRUE(lunch);
    EXPECT_EQ(lunch->BreakTypeId(), lunchId);
    EXPECT_TRUE(lunch->ReduceHours());
    EXPECT_EQ(lunch->BreakParentType(), SessionType::Session);
    EXPECT_EQ(back->SessionBreaks()->Item(2)->BreakTypeName(), kTea);
    EXPECT_FALSE(back->SessionBreaks()->Item(2)->ReduceHours());
    // 8:30 less the typed 15 minutes of morning breaks.
    EXPECT_EQ(loaded.GetHours(), QStringLiteral("08:15"));
}

// A second save after editing the lunch, removing tea and adding a new tea must update rows in
// place rather than insert a second session.
TEST_P(ShiftSessionsTest, ASecondSaveChangesRowsInPlace)
{
    const OADate date = day(2021, 3, 1).toDate();
    clsShiftSessions editing(&server());
    const ShiftSessionPtr s = newSession(editing, date);
    ASSERT_TRUE(s->SaveSession());
    const qint32 sessionNdx = s->Ndx();
    const qint32 lunchNdx = s->SessionBreaks()->Item(1)->Ndx();

    s->SessionBreaks()->Item(1)->setBreakEndTime(QStringLiteral("13:00"));
    ASSERT_TRUE(s->SessionBreaks()->Remove(2));
    ASSERT_TRUE(s->AddBreakByID(Value(teaId), QStringLiteral("16:00"), QStringLiteral("16:10"), 0, true));
    s->setSessionEndTime(QStringLiteral("18:00"));
    ASSERT_TRUE(s->SaveSession());
    // The session and the kept lunch keep their Ndx. The new tea break gets a fresh, higher one,
    // and the removed tea row is gone, leaving two break rows.
    EXPECT_EQ(s->Ndx(), sessionNdx);
    EXPECT_EQ(s->SessionBreaks()->Item(1)->Ndx(), lunchNdx);
    EXPECT_GT(s->SessionBreaks()->Item(2)->Ndx(), lunchNdx);

    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSIONS")), 1);
    RecordsetPtr breaks = rowsOf(QStringLiteral("SELECT * FROM REF_SHIFT_SESSION_BREAKS ORDER BY Break_Start_Time"));
    ASSERT_EQ(breaks->RecordCount(), 2);
    EXPECT_EQ(breaks->value(QStringLiteral("Ndx")).toLong(), lunchNdx);
    EXPECT_EQ(breaks->value(QStringLiteral("Break_End_Time")).toString(), QStringLiteral("13:00"));

    clsShiftSessions loaded(&server());
    loaded.InitialiseSessions(date, patternId, SessionType::Session);
    EXPECT_EQ(loaded.GetHours(), QStringLiteral("07:50")); // 9:00 less an hour of lunch and ten minutes of tea
}

TEST_P(ShiftSessionsTest, AFailedSaveWritesNothing)
{
    const OADate date = day(2021, 3, 1).toDate();
    clsShiftSessions editing(&server());
    const ShiftSessionPtr s = newSession(editing, date);
    // Renaming the breaks table makes the break inserts fail. The save must then leave no session
    // row, no open transaction, and an Ndx of 0 on both the session and its breaks.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE REF_SHIFT_SESSION_BREAKS RENAME TO BREAKS_AWAY")),
              QStringLiteral("Success"));
    EXPECT_FALSE(s->SaveSession());
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE BREAKS_AWAY RENAME TO REF_SHIFT_SESSION_BREAKS")),
              QStringLiteral("Success"));
    EXPECT_EQ(server().transactionDepth(), 0);
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSIONS")), 0);
    EXPECT_EQ(s->Ndx(), 0);
    EXPECT_EQ(s->SessionBreaks()->Item(1)->Ndx(), 0);

    // An invalid session is not written either.
    test::ScopedPromptScript prompts;
    // 05:00 is before the 07:00 day window, so validation refuses the save, shows one prompt and
    // writes nothing.
    s->setSessionStartTime(QStringLiteral("05:00"));
    EXPECT_FALSE(s->SaveSession());
    EXPECT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSIONS")), 0);

    // Once valid again, the same object saves normally, so the failed attempts left it reusable.
    s->setSessionStartTime(QStringLiteral("09:00"));
    EXPECT_TRUE(s->SaveSession());
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 2);
}

TEST_P(ShiftSessionsTest, DeleteSessionRemovesOnlyItsOwnRows)
{
    const OADate date = day(2021, 3, 1).toDate();
    clsShiftSessions editing(&server());
    const ShiftSessionPtr first = newSession(editing, date);
    ASSERT_TRUE(first->SaveSession());
    clsShiftSessions otherDay(&server());
    // A pattern session on the next day, in its own collection, gives rows that the delete must
    // leave alone.
    const ShiftSessionPtr second = newSession(otherDay, day(2021, 3, 2).toDate());
    ASSERT_TRUE(second->SaveSession());

    ASSERT_TRUE(first->DeleteSession());
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSIONS")), 1);
    RecordsetPtr breaks = rowsOf(QStringLiteral("SELECT Session_Id FROM REF_SHIFT_SESSION_BREAKS"));
    ASSERT_EQ(breaks->RecordCount(), 2);
    // Both remaining break rows belong to the second session.
    for (breaks->MoveFirst(); !breaks->EOF_(); breaks->MoveNext())
        EXPECT_EQ(breaks->value(QStringLiteral("Session_Id")).toLong(), second->Ndx());
}

// The breaks go first and the session after them, in one transaction: when the
// session's delete fails, its breaks come back and the delete reports failure.
TEST_P(ShiftSessionsTest, AFailedDeleteKeepsTheSessionAndItsBreaks)
{
    clsShiftSessions editing(&server());
    const ShiftSessionPtr s = newSession(editing, day(2021, 3, 1).toDate());
    ASSERT_TRUE(s->SaveSession());
    // With the sessions table renamed, the session delete fails after its breaks were removed. The
    // transaction must then restore them.
    ASSERT_TRUE(server().execute(QStringLiteral("ALTER TABLE REF_SHIFT_SESSIONS RENAME TO SESSIONS_AWAY")));
    EXPECT_FALSE(s->DeleteSession());
    ASSERT_TRUE(server().execute(QStringLiteral("ALTER TABLE SESSIONS_AWAY RENAME TO REF_SHIFT_SESSIONS")));
    EXPECT_EQ(server().transactionDepth(), 0);
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSIONS")), 1);
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 2);
    // With the table back, the same delete succeeds and takes both break rows with it.
    EXPECT_TRUE(s->DeleteSession());
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 0);
}

TEST_P(ShiftSessionsTest, InitialiseSessionsTakesTheSplitAndWindowOfTheDate)
{
    const qint32 bare = test::addPattern(QStringLiteral("Bare's"));
    const Value withSplit = day(2021, 3, 1);
    const Value withoutSplit = day(2021, 3, 2);
    test::addPatternDay(kPattern, withSplit, 1, Value("12:30"));
    test::addPatternDay(kPattern, withoutSplit, 1);
    test::addPersonDay(5, withSplit, 2, Value("11:00"));
    // These day defaults supply the 12:00 split and the 06:00 to 22:00 window whenever no day row
    // gives a split.
    clsShiftDayDefaults defaults(&server());
    defaults.setShiftPlanId(patternId);
    defaults.setAMPMSplit(QStringLiteral("12:00"));
    defaults.setDayStartTime(QStringLiteral("06:00"));
    defaults.setDayEndTime(QStringLiteral("22:00"));
    ASSERT_TRUE(defaults.SaveDayDefaults());

    struct Case {
        const char* what;
        Value date;
        qint32 pattern;
        SessionType type;
        qint32 masterId;
        const char* split;
        const char* dayStart;
    };
    // The split comes from the most specific row: the pattern day's own split, otherwise the day
    // defaults. An override session for employee 5 takes that person's day, while any other
    // employee falls back to the defaults. A pattern with no defaults gets 13:00 and a 07:00 day
    // start. No sessions were saved, so every count is 0.
    const Case cases[] = {
        {"the pattern day's split", withSplit, patternId, SessionType::Session, 0, "12:30", "06:00"},
        {"the day defaults' split", withoutSplit, patternId, SessionType::Session, 0, "12:00", "06:00"},
        {"the override day's split", withSplit, patternId, SessionType::OverrideSession, 5, "11:00", "06:00"},
        {"another employee: the defaults' split", withSplit, patternId, SessionType::OverrideSession, 6, "12:00",
         "06:00"},
        {"no defaults: 13:00", withoutSplit, bare, SessionType::Session, 0, "13:00", "07:00"},
    };
    for (const Case& c : cases) {
        clsShiftSessions sessions(&server());
        EXPECT_TRUE(sessions.InitialiseSessions(c.date.toDate(), c.pattern, c.type, c.masterId)) << c.what;
        EXPECT_EQ(sessions.AMPMSplit(), QString::fromLatin1(c.split)) << c.what;
        EXPECT_EQ(sessions.DayStartTime(), QString::fromLatin1(c.dayStart)) << c.what;
        EXPECT_EQ(sessions.MasterId(), c.masterId) << c.what;
        EXPECT_EQ(sessions.ShiftSessionType(), c.type) << c.what;
        EXPECT_EQ(sessions.Count(), 0) << c.what;
    }
}

TEST_P(ShiftSessionsTest, OverrideAndPatternSessionsAreKeptApart)
{
    const OADate date = day(2021, 3, 1).toDate();
    clsShiftSessions pattern(&server());
    ASSERT_TRUE(newSession(pattern, date)->SaveSession());
    clsShiftSessions own(&server());
    // The master id is set only on the collection. The early session below sets none itself, yet
    // both rows carry Master_Id 5, so the id comes from the collection each session was added to.
    own.setMasterId(5);
    const ShiftSessionPtr late = newSession(own, date, SessionType::OverrideSession);
    late->setSessionStartTime(QStringLiteral("13:00"));
    late->setSessionEndTime(QStringLiteral("20:00"));
    // Clearing the two breaks leaves 13:00 to 20:00 as seven full hours.
    late->ClearBreaks();
    ASSERT_TRUE(late->SaveSession());
    auto early = std::make_shared<clsShiftSession>();
    early->setServer(&server());
    early->setSessionDate(date);
    early->setShiftSessionType(SessionType::OverrideSession);
    early->setSessionStartTime(QStringLiteral("08:00"));
    early->setSessionEndTime(QStringLiteral("10:00"));
    own.Add(early);
    ASSERT_TRUE(early->SaveSession());

    RecordsetPtr rows = rowsOf(QStringLiteral("SELECT * FROM REF_SHIFT_SESSIONS WHERE Master_Id = ?"), {Value(5)});
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ(rows->value(QStringLiteral("Session_Type")).toString(), QStringLiteral("Override"));

    clsShiftSessions overrides(&server());
    ASSERT_TRUE(overrides.InitialiseSessions(date, patternId, SessionType::OverrideSession, 5));
    ASSERT_EQ(overrides.Count(), 2);
    EXPECT_EQ(overrides.Item(1)->SessionStartTime(), QStringLiteral("08:00")); // by start time
    EXPECT_EQ(overrides.Item(1)->ShiftSessionType(), SessionType::OverrideSession);
    EXPECT_TRUE(overrides.Item(QStringLiteral("2") + QString::number(early->Ndx())));
    // 08:00 to 10:00 plus 13:00 to 20:00, with no breaks, totals 09:00.
    EXPECT_EQ(overrides.GetHours(), QStringLiteral("09:00"));

    // The pattern session and the override sessions of the same date load separately, and employee
    // 6 sees none of employee 5's.
    clsShiftSessions patternOnly(&server());
    ASSERT_TRUE(patternOnly.InitialiseSessions(date, patternId, SessionType::Session));
    EXPECT_EQ(patternOnly.Count(), 1);
    clsShiftSessions otherEmployee(&server());
    ASSERT_TRUE(otherEmployee.InitialiseSessions(date, patternId, SessionType::OverrideSession, 6));
    EXPECT_EQ(otherEmployee.Count(), 0);
}

TEST_P(ShiftSessionsTest, BreaksAreFoundByTypeId)
{
    clsShiftSession s;
    s.setServer(&server());
    // An unknown type name adds no break and returns false.
    EXPECT_FALSE(s.AddBreakByName(QStringLiteral("Nobody's Break"), QStringLiteral("12:00"), QStringLiteral("12:30")));
    EXPECT_EQ(s.SessionBreaks()->Count(), 0);
    const SessionBreakPtr b = s.AddBreakByID(Value(teaId), QStringLiteral("15:00"), QStringLiteral("15:15"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->BreakTypeName(), kTea);
    // Changing the type id changes the reported name, so the name follows the type row.
    b->setBreakTypeId(lunchId);
    EXPECT_EQ(b->BreakTypeName(), kLunch);

    // A break whose type row is gone is not loaded.
    const OADate date = day(2021, 3, 1).toDate();
    clsShiftSessions editing(&server());
    const ShiftSessionPtr saved = newSession(editing, date);
    ASSERT_TRUE(saved->SaveSession());
    // With its type row deleted, the tea break is dropped on load and only the lunch remains.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM REF_SHIFT_BREAK_TYPES WHERE Ndx = ?"), {Value(teaId)}),
              QStringLiteral("Success"));
    clsShiftSessions loaded(&server());
    loaded.InitialiseSessions(date, patternId, SessionType::Session);
    ASSERT_EQ(loaded.Count(), 1);
    ASSERT_EQ(loaded.Item(1)->SessionBreaks()->Count(), 1);
    EXPECT_EQ(loaded.Item(1)->SessionBreaks()->Item(1)->BreakTypeName(), kLunch);
}

TEST_P(ShiftSessionsTest, DayDefaultsSaveReloadAndDelete)
{
    EXPECT_FALSE(HasDayDefaults(server(), patternId));
    clsShiftDayDefaults none(&server());
    // With no defaults row, InitialiseDayDefaults still succeeds, leaving Ndx 0, the pattern's
    // name and a 09:00 default start.
    ASSERT_TRUE(none.InitialiseDayDefaults(patternId));
    EXPECT_EQ(none.Ndx(), 0);
    EXPECT_EQ(none.ShiftPlanName(), kPattern);
    EXPECT_EQ(none.DefaultStartTime(), QStringLiteral("09:00"));

    clsShiftDayDefaults defaults(&server());
    defaults.setShiftPlanId(patternId);
    defaults.setDayStartTime(QStringLiteral("00:00"));
    defaults.setDayEndTime(QStringLiteral("24:00"));
    defaults.setDefaultStartTime(QStringLiteral("16:00"));
    // A 00:00 end is held and stored as 24:00, as the Default_End_Time check below shows.
    defaults.setDefaultEndTime(QStringLiteral("00:00"));
    // Typed hours of 7.3 are saved without their switch, so the reloaded total is clock time:
    // 16:00 to 24:00 less the 30-minute reducing lunch, 07:30. The PM half gives the same because
    // the whole block lies after the split.
    defaults.setOverrideHours(7.3);
    ASSERT_TRUE(defaults.AddBreakByName(kLunch, QStringLiteral("20:00"), QStringLiteral("20:30"), 0, true));
    ASSERT_TRUE(defaults.SaveDayDefaults());
    ASSERT_GT(defaults.Ndx(), 0);
    // Saving points each default break at the new defaults row.
    EXPECT_EQ(defaults.DefaultBreaks()->Item(1)->DefaultID(), defaults.Ndx());
    EXPECT_TRUE(HasDayDefaults(server(), patternId));

    RecordsetPtr row = rowsOf(QStringLiteral("SELECT * FROM REF_SHIFT_DAY_DEFAULTS"));
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->value(QStringLiteral("Default_End_Time")).toString(), QStringLiteral("24:00"));

    clsShiftDayDefaults loaded(&server());
    ASSERT_TRUE(loaded.InitialiseDayDefaults(patternId));
    EXPECT_EQ(loaded.Ndx(), defaults.Ndx());
    EXPECT_EQ(loaded.DefaultEndTime(), QStringLiteral("24:00"));
    EXPECT_DOUBLE_EQ(loaded.OverrideHours(), 7.3);
    ASSERT_EQ(loaded.DefaultBreaks()->Count(), 1);
    EXPECT_EQ(loaded.DefaultBreaks()->Item(1)->BreakParentType(), SessionType::DefaultDay);
    EXPECT_EQ(loaded.DefaultBreaks()->Item(1)->BreakTypeName(), kLunch);
    EXPECT_EQ(loaded.GetHours(), QStringLiteral("07:30"));
    EXPECT_EQ(loaded.GetHours(QString(), QString(), AMorPM::PM), QStringLiteral("07:30"));

    // Deleting removes the defaults row and all of its breaks.
    ASSERT_TRUE(loaded.DeleteDayDefaults());
    EXPECT_FALSE(HasDayDefaults(server(), patternId));
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_DEFAULT_BREAKS")), 0);
}

TEST_P(ShiftSessionsTest, WritesInvalidateWhatWasReadBefore)
{
    const OADate date = day(2021, 3, 1).toDate();
    // A DayHoursSource built before any session exists is current and returns an empty string for
    // the date.
    DayHoursSource source(server(), patternId, 5, date, date);
    EXPECT_TRUE(source.isCurrent());
    EXPECT_EQ(source.GetDayHours(date, QString(), QString(), AMorPM::Both), QString());

    clsShiftSessions editing(&server());
    // Saving a session makes the earlier source stale. A fresh source sees 09:00 to 17:30 less the
    // reducing lunch, 08:00, since the tea break does not reduce.
    ASSERT_TRUE(newSession(editing, date)->SaveSession());
    EXPECT_FALSE(source.isCurrent());
    DayHoursSource fresh(server(), patternId, 5, date, date);
    EXPECT_TRUE(fresh.isCurrent());
    EXPECT_EQ(fresh.GetDayHours(date, QString(), QString(), AMorPM::Both), QStringLiteral("08:00"));

    clsShiftDayDefaults defaults(&server());
    defaults.setShiftPlanId(patternId);
    // Saving day defaults also marks the fresh source as stale.
    ASSERT_TRUE(defaults.SaveDayDefaults());
    EXPECT_FALSE(fresh.isCurrent());
}

// Runs each TEST_P of the fixture once for every parameter this macro instantiates.
OSP_INSTANTIATE_DB_TESTS(ShiftSessionsTest);

} // namespace
} // namespace osp
