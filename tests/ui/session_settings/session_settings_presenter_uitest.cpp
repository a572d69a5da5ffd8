/*
 * Tests SessionSettingsPresenter against the parameterised database fixture, then tests its static
 * field checks and totals without a database. SetUp seeds two break types, Lunch flagged 1 (which
 * breakOfType reports as reduceHours) and Tea flagged 0. It also seeds an "O'Neil shift" pattern
 * with a 4 March 2024 day whose AM/PM split is 13:00, so a test can see whether a save rewrote
 * that split. Each presenter is built from a SessionSettingsRequest (day default, pattern session
 * or override session), opened, then fed edited SessionPageEntry values through save or
 * deletePage. It is checked through captions, page navigation, stored rows and the prompts that
 * ScopedPromptScript captures.
 */
#include "ui/session_settings/session_settings_presenter.h"
#include "facade/module_state.h"

#include "calendar/day_hours_source.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/working_patterns/pattern_rows.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::date;
using test::day;
using test::ScopedPromptScript;
using P = SessionSettingsPresenter;
using R = SessionSettingsRequest;

class SessionSettingsPresenterTest : public test::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture may skip this database parameter or fail fatally. Returning here avoids
        // seeding rows when there is no usable database.
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lunch_ = test::addBreakType(QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("12:30"), 1);
        test::addBreakType(QStringLiteral("Tea"), QStringLiteral("15:00"), QStringLiteral("15:15"), 0);
        pattern_ = test::addPattern(QStringLiteral("O'Neil shift"), 0, 0, -1);
        test::addPatternDay(QStringLiteral("O'Neil shift"), day(2024, 3, 4), 1, Value(QStringLiteral("13:00")));
    }
    // Reads AM_PM_Split from the first matching row, or returns "(none)" when the query gives no
    // recordset or no rows, so a missing row never compares equal to a time. The table and
    // condition are pasted into the SQL, so callers pass fixed literals and bind the values in
    // params.
    static QString splitOf(const QString& table, const QString& where, const QList<Value>& params)
    {
        RecordsetPtr rs = DataServer()->FetchSQL(QStringLiteral("SELECT AM_PM_Split FROM ") + table +
                                                     QStringLiteral(" WHERE ") + where,
                                                 params);
        return rs && !rs->EOF_() ? rs->value(QStringLiteral("AM_PM_Split")).toString() : QStringLiteral("(none)");
    }
    QString patternSplit()
    {
        // The half-open range from 4 March up to 5 March matches the 4 March row however its time
        // of day is stored.
        return splitOf(QStringLiteral("REF_SHIFT_DAYS"), QStringLiteral("WhichDate >= ? AND WhichDate < ?"),
                       {day(2024, 3, 4), day(2024, 3, 5)});
    }

    qint32 lunch_ = 0;
    qint32 pattern_ = 0;
};

// A day default with a deducted lunch. The page totals show the clock span, but the calendar's day
// hours subtract the deducted break.
TEST_P(SessionSettingsPresenterTest, ADayDefaultWithALunchBreakGivesTheDaysHoursThroughTheCalendar)
{
    P p(R::dayDefault(pattern_));
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Edit Default Day Settings"));
    EXPECT_EQ(p.recordCaption(), QStringLiteral("New Record"));
    EXPECT_TRUE(p.editing());
    EXPECT_EQ(p.startCaption(), QStringLiteral(" Default Session Start Time"));
    EXPECT_EQ(p.entry().name, QStringLiteral("O'Neil shift"));

    SessionPageEntry e = p.entry();
    e.startTime = QStringLiteral("09:00");
    e.endTime = QStringLiteral("17:30");
    e.breaks = {p.breakOfType(QStringLiteral("Lunch"))};
    EXPECT_EQ(e.breaks[0].startTime, QStringLiteral("12:00")) << "a chosen type brings its default times";
    EXPECT_TRUE(e.breaks[0].reduceHours);
    // 09:00 to 17:30 is 8h30 on the clock. The calendar check at the end of this test expects
    // 08:00, which is that span less the 30-minute lunch flagged to reduce hours.
    EXPECT_EQ(P::workTotal(e), QStringLiteral("08:30"));
    EXPECT_EQ(P::breakTotal(e), QStringLiteral("00:30"));
    ScopedPromptScript prompts;
    // On failure, the message shows the first prompt's text, if any, to explain why save refused.
    ASSERT_TRUE(p.save(e)) << (prompts->shown().isEmpty() ? "" : prompts->shown()[0].text.toStdString());
    EXPECT_TRUE(p.wroteData());
    EXPECT_EQ(p.recordCaption(), QStringLiteral("1 of 1"));
    // After one saved page a day default offers no further page, but its single page can be
    // deleted.
    EXPECT_FALSE(p.canAddPage());
    EXPECT_TRUE(p.canDeletePage());
    ASSERT_EQ(p.entry().breaks.size(), 1u);
    // A positive ndx shows that the break was written and its stored id was read back into the
    // entry.
    EXPECT_GT(p.entry().breaks[0].ndx, 0);

    const OADate monday = date(2024, 3, 4);
    DayHoursSource hours(server(), pattern_, 0, monday, monday);
    EXPECT_EQ(hours.GetDayHours(monday, QString(), QString(), AMorPM::Both), QStringLiteral("08:00"));
}

// Two saves are refused, one per check: Lunch 12:00–13:00 overlapping Tea 12:30–13:00 gives
// "Overlapping Breaks", and a 17:00–17:30 break gives "Validate Session". Both entries set a 12:15
// split to show that a refused save does not write the split either.
TEST_P(SessionSettingsPresenterTest, ASessionRefusedByItsChecksWritesNothingNotEvenTheSplit)
{
    const QStringList before = test::patternTableCounts();
    ScopedPromptScript prompts;
    P p(R::patternSession(pattern_, date(2024, 3, 4)));
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Add a new Work Session"));

    SessionPageEntry overlapping = p.entry();
    overlapping.ampmSplit = QStringLiteral("12:15");
    overlapping.breaks = {{QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("13:00"), 0, true},
                          {QStringLiteral("Tea"), QStringLiteral("12:30"), QStringLiteral("13:00"), 0, false}};
    EXPECT_FALSE(p.save(overlapping));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Overlapping Breaks"));

    SessionPageEntry outside = p.entry();
    outside.ampmSplit = QStringLiteral("12:15");
    outside.breaks = {{QStringLiteral("Lunch"), QStringLiteral("17:00"), QStringLiteral("17:30"), 0, true}};
    EXPECT_FALSE(p.save(outside));
    ASSERT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(prompts->shown()[1].title, QStringLiteral("Validate Session"));

    // Table counts are unchanged and the split still reads the 13:00 seeded in SetUp.
    EXPECT_EQ(test::patternTableCounts(), before);
    EXPECT_EQ(patternSplit(), QStringLiteral("13:00")) << "the split is stored only with a saved session";
    EXPECT_EQ(p.pageCount(), 0) << "the refused session is not held";

    // The same overlapping entry on an employee's override session is refused as well, and leaves
    // no person-day row behind.
    P person(R::overrideSession(7, QStringLiteral("Ann O'Hara"), date(2024, 3, 4)));
    ASSERT_TRUE(person.open());
    EXPECT_FALSE(person.save(overlapping));
    EXPECT_EQ(test::patternTableCounts(), before) << "no override day is created either";
}

// Two sessions on one day. The second page is pre-filled to start at 12:00, where the first ended.
// The split saved with the morning session becomes the day's split. Reopening with start time
// 13:30 lands on that session, page 2 of 2.
TEST_P(SessionSettingsPresenterTest, SavedSessionsKeepTheirBreaksAndSplitAndAreFoundByStartTime)
{
    ScopedPromptScript prompts;
    P p(R::patternSession(pattern_, date(2024, 3, 4)));
    ASSERT_TRUE(p.open());
    SessionPageEntry morning = p.entry();
    morning.startTime = QStringLiteral("08:00");
    morning.endTime = QStringLiteral("12:00");
    morning.ampmSplit = QStringLiteral("12:00");
    morning.breaks = {{QStringLiteral("Tea"), QStringLiteral("10:00"), QStringLiteral("10:15"), 0, false}};
    ASSERT_TRUE(p.save(morning));
    EXPECT_EQ(p.recordCaption(), QStringLiteral("1 of 1"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Edit a Work Session"));
    p.addPage();
    EXPECT_EQ(p.recordCaption(), QStringLiteral("New Record"));
    EXPECT_EQ(p.entry().startTime, QStringLiteral("12:00")) << "a new page starts where the last one ended";
    SessionPageEntry afternoon = p.entry();
    afternoon.startTime = QStringLiteral("13:30");
    afternoon.endTime = QStringLiteral("17:00");
    ASSERT_TRUE(p.save(afternoon));
    EXPECT_EQ(p.recordCaption(), QStringLiteral("2 of 2"));
    // storedSessions sorts whole lines, so with zero-padded times the 08:00 session comes before
    // the 13:30 one. Only the morning line carries its Tea break.
    EXPECT_EQ(test::storedSessions(pattern_),
              (QStringList{QStringLiteral("2024-03-04 08:00-12:00 break 10:00-10:15"),
                           QStringLiteral("2024-03-04 13:30-17:00")}));
    EXPECT_EQ(patternSplit(), QStringLiteral("12:00"));

    P edit(R::patternSession(pattern_, date(2024, 3, 4), QStringLiteral("13:30")));
    ASSERT_TRUE(edit.open());
    EXPECT_EQ(edit.recordCaption(), QStringLiteral("2 of 2"));
    EXPECT_EQ(edit.entry().startTime, QStringLiteral("13:30"));
    EXPECT_TRUE(edit.canPrevious());
    EXPECT_FALSE(edit.canNext());
    edit.previousPage();
    EXPECT_EQ(edit.entry().startTime, QStringLiteral("08:00"));
    ASSERT_EQ(edit.entry().breaks.size(), 1u);
    EXPECT_EQ(edit.entry().breaks[0].breakType, QStringLiteral("Tea"));
    EXPECT_TRUE(prompts->shown().isEmpty());
}

// Deleting asks first. The queued vbNo keeps the session, while vbYes removes it together with its
// break rows. Because that was the only page, the presenter then asks for the dialog to close.
TEST_P(SessionSettingsPresenterTest, DeletingASessionAsksFirstTakesItsBreaksAndTheLastOneClosesTheDialog)
{
    const qint32 only = test::addSession(pattern_, day(2024, 3, 4), QStringLiteral("09:00"), QStringLiteral("17:00"));
    test::addSessionBreak(only, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    P p(R::patternSession(pattern_, date(2024, 3, 4), QStringLiteral("09:00")));
    ASSERT_TRUE(p.open());
    ScopedPromptScript prompts;
    prompts->queueAnswer(vbNo);
    EXPECT_FALSE(p.deletePage());
    EXPECT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Delete Session?"));
    EXPECT_EQ(test::storedSessions(pattern_).size(), 1);

    prompts->queueAnswer(vbYes);
    ASSERT_TRUE(p.deletePage());
    EXPECT_TRUE(test::storedSessions(pattern_).isEmpty());
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 0);
    EXPECT_TRUE(p.closeRequested());
}

// An override session for master 7 on Tuesday 5 March. Saving writes a REF_SHIFT_PERSON_DAYS row
// of Type 2 holding the 12:00 split, and the calendar read for master 7 gives 04:00 for the
// 10:00–14:00 session.
TEST_P(SessionSettingsPresenterTest, AnOverrideSessionStoresTheEmployeesDayAndItsHours)
{
    ScopedPromptScript prompts;
    P p(R::overrideSession(7, QStringLiteral("Ann O'Hara"), date(2024, 3, 5)));
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Add an Override Session"));
    EXPECT_EQ(p.nameLabel(), QStringLiteral("Employee Name"));
    EXPECT_EQ(p.entry().name, QStringLiteral("Ann O'Hara"));
    // The expected date text keeps a trailing space, as the presenter formats it.
    EXPECT_EQ(p.dateText(), QStringLiteral("05 Mar 2024 "));
    EXPECT_EQ(p.weekdayText(), QStringLiteral("Tuesday"));
    SessionPageEntry e = p.entry();
    e.startTime = QStringLiteral("10:00");
    e.endTime = QStringLiteral("14:00");
    e.ampmSplit = QStringLiteral("12:00");
    ASSERT_TRUE(p.save(e));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Edit an Override Session"));
    EXPECT_EQ(splitOf(QStringLiteral("REF_SHIFT_PERSON_DAYS"), QStringLiteral("Master_Id = ? AND Type = 2"),
                      {Value(7)}),
              QStringLiteral("12:00"));
    const OADate tuesday = date(2024, 3, 5);
    DayHoursSource hours(server(), pattern_, 7, tuesday, tuesday);
    EXPECT_EQ(hours.GetDayHours(tuesday, QString(), QString(), AMorPM::Both), QStringLiteral("04:00"));
}

OSP_INSTANTIATE_DB_TESTS(SessionSettingsPresenterTest);

// Start fields read 24:00 and blank as 00:00, while end fields read 0:00 and 00:00 as 24:00, so a
// session can end at midnight. A dot separates minutes rather than a decimal fraction: "17.3"
// reads as 17:30 and hours "7.5" as 07:50.
TEST(SessionSettingsFields, MidnightIsNormalisedAndTheSplitMustLieInsideTheDay)
{
    struct Case {
        QString (*check)(const QString&);
        const char* typed;
        const char* read;
    } cases[] = {
        {&P::checkedSessionStart, "24:00", "00:00"}, {&P::checkedSessionStart, "", "00:00"},
        {&P::checkedSessionStart, "9", "09:00"},     {&P::checkedSessionEnd, "0:00", "24:00"},
        {&P::checkedSessionEnd, "00:00", "24:00"},   {&P::checkedSessionEnd, "17.3", "17:30"},
        {&P::checkedBreakStart, "24:00", "00:00"},   {&P::checkedBreakEnd, "00:00", "24:00"},
        {&P::checkedBreakEnd, "", "00:00"},          {&P::checkedHours, "", "00:00"},
        {&P::checkedHours, "7.5", "07:50"},          {&P::checkedSplit, "12:30", "12:30"},
    };
    // None of the cases in the table may raise a prompt. Only the invalid split and the blank day
    // end checked after the loop do.
    ScopedPromptScript prompts;
    for (const Case& c : cases)
        EXPECT_EQ(c.check(QString::fromLatin1(c.typed)), QString::fromLatin1(c.read)) << c.typed;
    EXPECT_TRUE(prompts->shown().isEmpty());
    // A split of 24:00 lies outside the day, so it is refused with an "Invalid Time" prompt and
    // reads back as 00:00.
    EXPECT_EQ(P::checkedSplit(QStringLiteral("24:00")), QStringLiteral("00:00"));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("AM/PM split must be a valid time > 00:00 and < 24:00."));
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Invalid Time"));
    EXPECT_EQ(P::checkedDayStart(QStringLiteral("24:00")), QStringLiteral("00:00"));
    EXPECT_EQ(P::checkedDayEnd(QStringLiteral("0")), QStringLiteral("24:00"));
    // A blank day end gives no value at all, unlike the other checks, and raises its own prompt.
    EXPECT_FALSE(P::checkedDayEnd(QString()).has_value());
    EXPECT_EQ(prompts->shown().last().text, QStringLiteral("Please enter a valid day end time."));
}

// With no overrides, 20:00 to 24:00 gives 04:00 of work. The break total counts only the deducted
// 30-minute Lunch and leaves out the 15-minute Tea.
TEST(SessionSettingsTotals, OverridesReplaceTheClockAndOnlyDeductedBreaksCount)
{
    SessionPageEntry e;
    e.startTime = QStringLiteral("20:00");
    e.endTime = QStringLiteral("24:00");
    e.breaks = {{QStringLiteral("Lunch"), QStringLiteral("21:00"), QStringLiteral("21:30"), 0, true},
                {QStringLiteral("Tea"), QStringLiteral("22:00"), QStringLiteral("22:15"), 0, false}};
    EXPECT_EQ(P::workTotal(e), QStringLiteral("04:00")) << "24:00 counts to the end of the day";
    EXPECT_EQ(P::breakTotal(e), QStringLiteral("00:30"));
    // With the overrides ticked, the work total becomes the typed 03:15, while clockHours still
    // reports the 04:00 span. The break total of 00:30 also equals AM 00:10 plus PM 00:20.
    e.overrideHoursChecked = true;
    e.overrideHours = QStringLiteral("03:15");
    e.overrideBreakHoursChecked = true;
    e.amBreakHours = QStringLiteral("00:10");
    e.pmBreakHours = QStringLiteral("00:20");
    EXPECT_EQ(P::workTotal(e), QStringLiteral("03:15"));
    EXPECT_EQ(P::breakTotal(e), QStringLiteral("00:30"));
    EXPECT_EQ(P::clockHours(e), QStringLiteral("04:00"));
}

} // namespace
} // namespace osp::ui
