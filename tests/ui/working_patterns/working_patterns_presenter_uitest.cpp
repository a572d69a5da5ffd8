/*
 * Tests for WorkingPatternsPresenter against a real database. Each test seeds patterns, working
 * days, sessions, breaks, day defaults and holidays through the test helpers. It then opens a
 * presenter on the fixture's module and drives it through toggling, repeating, copying, naming,
 * flag and delete calls. Every change stays in memory until save(), so the tests check the table
 * contents before and after save() or cancel(). ScopedPromptScript records each prompt the
 * presenter raises and feeds it the queued answers in order. engineWorks asks the calendar
 * engine's GetDayType directly, which shows that a save reaches the engine.
 */
#include "ui/working_patterns/working_patterns_presenter.h"

#include "calendar/day_type.h"
#include "calendar/working_calendar.h"
#include "facade/module_state.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/working_patterns/pattern_day_styles.h"
#include "ui/working_patterns/pattern_rows.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::date;
using test::day;
using test::ScopedPromptScript;
using P = WorkingPatternsPresenter;

// A database fixture that makes module_ the current module and attaches a test session to it.
// Every presenter in these tests is built on that module.
class WorkingPatternsPresenterTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // When the base fixture skipped or failed, the module is not registered and no break type
        // is added. The test body is then not run against a missing database.
        if (IsSkipped() || HasFatalFailure())
            return;
        setCurrentModule(&module_);
        ::osp::test::attachTestSession(module_);
        // Every session and default break in these tests uses this break type id. Several captions
        // therefore read "Lunch".
        lunch_ = test::addBreakType(QStringLiteral("Lunch"));
    }
    void TearDown() override
    {
        // The current module is cleared before the base teardown, so nothing refers to module_
        // once the fixture is gone.
        setCurrentModule(nullptr);
        test::DbTest::TearDown();
    }
    // Whether the engine counts the date as a working day of the pattern.
    bool engineWorks(const QString& pattern, OADate when)
    {
        // Only the master id is set on the employee. The lambda returns the given pattern name for
        // every date and id, so the engine judges the date against that pattern alone.
        clsEmployeeExternalData employee;
        employee.setMaster_Id(1);
        return GetDayType(session(), employee, when, false, OADate(), [pattern](OADate, qint32) { return pattern; });
    }
    // A snapshot of the working dates as the presenter styles them.
    static QStringList styled(const P& p)
    {
        QStringList out;
        // dayStyles() maps a date serial to its style name. QMap iterates in key order, so the
        // snapshot lists dates in ascending order, for example "2024-12-24=Yellow" before
        // "2024-12-25=Blue".
        const QMap<long, QString> styles = p.dayStyles();
        for (auto it = styles.constBegin(); it != styles.constEnd(); ++it)
            out << OADate(double(it.key())).toQDate().toString(Qt::ISODate) + QLatin1Char('=') + it.value();
        return out;
    }

    OSPModule module_;
    // host_ is declared after module_, so module_ is already constructed when host_ is bound to
    // it.
    test::TestHost host_{module_};
    // Holds the break type id that SetUp creates.
    qint32 lunch_ = 0;
};

TEST_P(WorkingPatternsPresenterTest, ToggledDaysSavedChangeTheEnginesDayTypeAtOnce)
{
    // The third flag marks Office as the default pattern (the flags test shows that -1 there reads
    // as default), so open() selects it without a selectPattern call.
    test::addPattern(QStringLiteral("Office"), 0, 0, -1);
    test::addPatternDay(QStringLiteral("Office"), day(2024, 3, 4));
    const OADate monday = date(2024, 3, 4);
    const OADate tuesday = date(2024, 3, 5);
    // The engine has read the calendar before the screen changes it.
    ASSERT_TRUE(engineWorks(QStringLiteral("Office"), monday));
    ASSERT_FALSE(engineWorks(QStringLiteral("Office"), tuesday));

    P p(&module_);
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.patternName(), QStringLiteral("Office")) << "the default pattern is chosen";
    ScopedPromptScript prompts;
    // The first toggle makes Tuesday a working day and the second clears Monday. Both changes are
    // only pending until save().
    p.toggleDate(tuesday);
    p.toggleDate(monday);
    EXPECT_TRUE(p.pending());
    // While changes are pending, the ignore-holiday boxes are disabled.
    EXPECT_FALSE(p.ignoreBoxesEnabled());
    EXPECT_EQ(test::storedDays(QStringLiteral("Office")), QStringList{QStringLiteral("2024-03-04")})
        << "nothing is written before Save";
    ASSERT_TRUE(p.save());
    EXPECT_FALSE(p.pending());
    EXPECT_EQ(test::storedDays(QStringLiteral("Office")), QStringList{QStringLiteral("2024-03-05")});
    EXPECT_TRUE(engineWorks(QStringLiteral("Office"), tuesday));
    EXPECT_FALSE(engineWorks(QStringLiteral("Office"), monday));
    // Neither date has sessions, so neither toggle raises the "sessions exist" question.
    EXPECT_TRUE(prompts->shown().isEmpty());
}

TEST_P(WorkingPatternsPresenterTest, HolidaysTakeTheirStylesAndClickingOneStoresOrRemovesAWorkingDay)
{
    // Creates a holiday plan with two holidays. Office works on 24 December and not on 25
    // December.
    test::addHolidayPlan(QStringLiteral("England"), 1);
    test::addHoliday(QStringLiteral("England"), day(2024, 12, 25), QStringLiteral("B"));
    test::addHoliday(QStringLiteral("England"), day(2024, 12, 24), QStringLiteral("C"));
    test::addPattern(QStringLiteral("Office"), 0, 1, -1); // ignores company holidays
    test::addPatternDay(QStringLiteral("Office"), day(2024, 12, 24));
    P p(&module_);
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.holidayPlan(), QStringLiteral("England"));
    // The working 24 December keeps the plain working style, Yellow. The non-working holiday on 25
    // December shows Blue.
    EXPECT_EQ(styled(p), (QStringList{QStringLiteral("2024-12-24=Yellow"), QStringLiteral("2024-12-25=Blue")}))
        << "an ignored company holiday leaves the working day as it is";

    // Turning the holiday into a working day gives the mixed style Aqua. Toggling it again below
    // returns it to Blue and removes the stored day on the next save.
    p.toggleDate(date(2024, 12, 25));
    EXPECT_EQ(p.dayStyle(date(2024, 12, 25)), PatternStyle::Aqua);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(test::storedDays(QStringLiteral("Office")),
              (QStringList{QStringLiteral("2024-12-24"), QStringLiteral("2024-12-25")}));
    p.toggleDate(date(2024, 12, 25));
    EXPECT_EQ(p.dayStyle(date(2024, 12, 25)), PatternStyle::Blue);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(test::storedDays(QStringLiteral("Office")), QStringList{QStringLiteral("2024-12-24")});
}

TEST_P(WorkingPatternsPresenterTest, ClearingADateWithSessionsAsksAndDeletesThemWithTheirBreaksOnlyOnSave)
{
    const qint32 id = test::addPattern(QStringLiteral("Shifts"), 0, 0, -1);
    test::addPatternDay(QStringLiteral("Shifts"), day(2024, 5, 1));
    // A session on the working day makes the presenter style that date DrkYellow rather than
    // Yellow.
    const qint32 session = test::addSession(id, day(2024, 5, 1), QStringLiteral("08:00"), QStringLiteral("16:00"));
    test::addSessionBreak(session, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    P p(&module_);
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.dayStyle(date(2024, 5, 1)), PatternStyle::DrkYellow);
    {
        ScopedPromptScript prompts;
        prompts->queueAnswer(vbNo);
        // Clearing a date that has sessions asks first. The No answer queued above leaves the date
        // working and the presenter with nothing pending.
        p.toggleDate(date(2024, 5, 1));
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].text, P::kSessionsExist);
        EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Sessions Exist"));
        EXPECT_EQ(p.dayStyle(date(2024, 5, 1)), PatternStyle::DrkYellow) << "No leaves it working";
        EXPECT_FALSE(p.pending());
    }
    {
        ScopedPromptScript prompts;
        prompts->queueAnswer(vbYes);
        // With Yes the date loses its style at once, but the session and its break stay in the
        // tables until save().
        p.toggleDate(date(2024, 5, 1));
        EXPECT_EQ(p.dayStyle(date(2024, 5, 1)), QString());
    }
    const QStringList before = test::patternTableCounts();
    // cancel() throws away the pending clear. The table counts and the session style come back
    // unchanged.
    p.cancel();
    EXPECT_EQ(test::patternTableCounts(), before) << "Cancel keeps the sessions";
    EXPECT_EQ(p.dayStyle(date(2024, 5, 1)), PatternStyle::DrkYellow);

    ScopedPromptScript prompts;
    prompts->queueAnswer(vbYes);
    p.toggleDate(date(2024, 5, 1));
    // Only this save deletes the day, its session and the session's break. The break table is
    // checked as a whole, so no orphaned break remains.
    ASSERT_TRUE(p.save());
    EXPECT_TRUE(test::storedSessions(id).isEmpty());
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 0) << "no break is left without its session";
    EXPECT_TRUE(test::storedDays(QStringLiteral("Shifts")).isEmpty());
}

TEST_P(WorkingPatternsPresenterTest, RepeatingAWeekOverAMonthCopiesDaysAndSessionsAndWritesEachDateOnce)
{
    const qint32 id = test::addPattern(QStringLiteral("Week"), 0, 0, -1);
    // Each weekday from 1 to 5 January is stored with the extra arguments 1 and "12:30". The check
    // at the end shows the "12:30" value as AM_PM_Split on a copied day.
    for (int d = 1; d <= 5; ++d) // Monday 1 to Friday 5 January 2024
        test::addPatternDay(QStringLiteral("Week"), day(2024, 1, d), 1, Value(QStringLiteral("12:30")));
    const qint32 wednesday = test::addSession(id, day(2024, 1, 3), QStringLiteral("10:00"), QStringLiteral("15:00"));
    test::addSessionBreak(wednesday, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    // Already working: must not be written a second time.
    test::addPatternDay(QStringLiteral("Week"), day(2024, 1, 8));
    // A Saturday that works with a session of its own; its source Saturday does not work.
    test::addPatternDay(QStringLiteral("Week"), day(2024, 1, 13));
    // 13 January falls inside the target range. Its source day, Saturday 6 January, does not work,
    // so the repeat must clear 13 January and drop its 09:00 session.
    test::addSession(id, day(2024, 1, 13), QStringLiteral("09:00"), QStringLiteral("12:00"));

    QString refusal;
    // The source range 1 to 7 January is 7 days long. Three occurrences from 8 January cover 21
    // days, so the range ends on 28 January (8 + 21 - 1).
    const auto end = repeatEndAfter(date(2024, 1, 8), date(2024, 1, 1), date(2024, 1, 7), QStringLiteral("3"), &refusal);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->toQDate(), QDate(2024, 1, 28));
    // An occurrence count of "0" gives no end date and fills in the refusal text.
    EXPECT_FALSE(repeatEndAfter(date(2024, 1, 8), date(2024, 1, 1), date(2024, 1, 7), QStringLiteral("0"), &refusal));
    EXPECT_EQ(refusal, QStringLiteral("Please enter a valid number greater than zero for occurrence."));

    P p(&module_);
    ASSERT_TRUE(p.open());
    ScopedPromptScript prompts;
    // The repeat takes the target start and end and then the source start and end. It copies the
    // source's days, splits, sessions and breaks onto each week of the target.
    p.repeat({date(2024, 1, 8), *end, date(2024, 1, 1), date(2024, 1, 7)});
    EXPECT_TRUE(p.pending());
    // The two sessions counted here are still the original ones on 3 and 13 January.
    EXPECT_EQ(test::storedSessions(id).size(), 2) << "nothing is written before Save";
    ASSERT_TRUE(p.save());

    QStringList weekdays;
    for (int d = 1; d <= 28; ++d)
        if (QDate(2024, 1, d).dayOfWeek() <= 5)
            weekdays << QDate(2024, 1, d).toString(Qt::ISODate);
    // The stored days are exactly the weekdays from 1 to 28 January. This shows that 8 January,
    // which was already working, is not stored twice, and that 13 January is gone.
    EXPECT_EQ(test::storedDays(QStringLiteral("Week")), weekdays) << "every date once, weekends cleared";
    // The Wednesday session and its break appear on 10, 17 and 24 January. The Saturday session is
    // removed with its day.
    EXPECT_EQ(test::storedSessions(id),
              (QStringList{QStringLiteral("2024-01-03 10:00-15:00 break 12:00-12:30"),
                           QStringLiteral("2024-01-10 10:00-15:00 break 12:00-12:30"),
                           QStringLiteral("2024-01-17 10:00-15:00 break 12:00-12:30"),
                           QStringLiteral("2024-01-24 10:00-15:00 break 12:00-12:30")}));
    // The half-open range from 24 up to 25 January picks out the row of 24 January.
    RecordsetPtr split = server().FetchSQL(
        QStringLiteral("SELECT AM_PM_Split FROM REF_SHIFT_DAYS WHERE Plan_Name = 'Week' AND WhichDate >= ? AND WhichDate < ?"),
        {day(2024, 1, 24), day(2024, 1, 25)});
    ASSERT_TRUE(split && !split->EOF_());
    EXPECT_EQ(split->value(QStringLiteral("AM_PM_Split")).toString(), QStringLiteral("12:30")) << "the split goes along";
    // There is one break per copied Wednesday session plus the original, four in all.
    EXPECT_EQ(test::countRows(QStringLiteral("REF_SHIFT_SESSION_BREAKS")), 4);
}

TEST_P(WorkingPatternsPresenterTest, ACopyLivesInMemoryUntilSavedAndCancellingLeavesNothingBehind)
{
    // Nights has its first flag set, which the copy must carry as ignorePublicHolidays. It also
    // has a split day, a session with a break, and day defaults with a break, so every part of a
    // copy can be checked.
    const qint32 id = test::addPattern(QStringLiteral("Nights"), 1, 0, -1);
    test::addPatternDay(QStringLiteral("Nights"), day(2024, 2, 1), 1, Value(QStringLiteral("02:00")));
    test::addPatternDay(QStringLiteral("Nights"), day(2024, 2, 2));
    const qint32 session = test::addSession(id, day(2024, 2, 1), QStringLiteral("20:00"), QStringLiteral("24:00"));
    test::addSessionBreak(session, lunch_, QStringLiteral("22:00"), QStringLiteral("22:30"));
    const qint32 defaults = test::addDayDefaults(id, QStringLiteral("09:00"), QStringLiteral("17:00"));
    test::addDefaultBreak(defaults, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    const QStringList before = test::patternTableCounts();

    P p(&module_);
    ASSERT_TRUE(p.open());
    ScopedPromptScript prompts;
    // A copy exists only in the presenter's memory. After acceptName the presenter shows the copy
    // under its new name, and the day view stays disabled until the copy is saved.
    ASSERT_TRUE(p.beginCopy());
    ASSERT_TRUE(p.acceptName(QStringLiteral("Nights copy")).accepted);
    EXPECT_EQ(p.patternName(), QStringLiteral("Nights copy"));
    EXPECT_TRUE(p.pending());
    EXPECT_FALSE(p.dayViewEnabled());
    EXPECT_EQ(p.dayStyle(date(2024, 2, 1)), PatternStyle::DrkYellow) << "the copy shows the copied sessions";
    // An edit to the unsaved copy still writes nothing, as the table counts that follow show.
    p.toggleDate(date(2024, 2, 3));
    EXPECT_EQ(test::patternTableCounts(), before) << "nothing is written while copying";
    // Cancelling the copy brings back the source pattern, and the new name never appears in the
    // list.
    p.cancel();
    EXPECT_EQ(test::patternTableCounts(), before);
    EXPECT_EQ(p.patternName(), QStringLiteral("Nights"));
    EXPECT_FALSE(p.patternNames().contains(QStringLiteral("Nights copy")));

    ASSERT_TRUE(p.beginCopy());
    ASSERT_TRUE(p.acceptName(QStringLiteral("Nights copy")).accepted);
    // Saving the copy writes a new plan row, which gets a higher id than the source. It also
    // writes the days, the sessions with their breaks, and the day defaults with their break.
    ASSERT_TRUE(p.save());
    const qint32 copy = p.patternId();
    ASSERT_GT(copy, id);
    EXPECT_EQ(test::storedDays(QStringLiteral("Nights copy")), test::storedDays(QStringLiteral("Nights")));
    EXPECT_EQ(test::storedSessions(copy),
              QStringList{QStringLiteral("2024-02-01 20:00-24:00 break 22:00-22:30")});
    EXPECT_TRUE(p.hasDayDefaults());
    EXPECT_EQ(p.dayDefaults()->DefaultBreaks()->Count(), 1);
    EXPECT_TRUE(p.flags().ignorePublicHolidays) << "the flags come along";
    // The default flag is not copied, so the copy does not take over as default from the source.
    EXPECT_FALSE(p.flags().isDefault);
}

TEST_P(WorkingPatternsPresenterTest, NamesAreCheckedAndNamesWithApostrophesWorkThroughout)
{
    test::addPattern(QStringLiteral("Office"), 0, 0, -1);
    P p(&module_);
    ASSERT_TRUE(p.open());
    ScopedPromptScript prompts;
    // beginNew starts a new pattern in memory. Each acceptName below either accepts the typed name
    // or returns the title and prompt the view should show.
    p.beginNew();
    struct Case {
        QString typed;
        QString prompt;
    } refused[] = {
        {QString(), QStringLiteral("You must enter a name before a new plan can be created.  \rPlease enter a name for the plan.")},
        {QStringLiteral("office"), QStringLiteral("'office' is already in the list of plans. Please enter another name.")},
    };
    for (const Case& c : refused) {
        const P::NameAnswer answer = p.acceptName(c.typed);
        EXPECT_FALSE(answer.accepted) << c.typed.toStdString();
        EXPECT_EQ(answer.title, QStringLiteral("New Plan"));
        EXPECT_EQ(answer.prompt, c.prompt);
    }
    const P::NameAnswer badAnswer = p.acceptName(QStringLiteral("A#B"));
    EXPECT_FALSE(badAnswer.accepted);
    EXPECT_EQ(badAnswer.prompt, QStringLiteral("'A#B' is not a valid name because it contains the following "
                                               "Characters: :\r\r'#'\r\r Please enter a valid name for the new Plan.\r"));
    // None of the three refused names started a pending change.
    EXPECT_FALSE(p.pending()) << "a refused name changes nothing";

    // The apostrophes test quoting in every SQL path: save, reload, select and delete.
    const QString name = QStringLiteral("O'Brien's shift");
    ASSERT_TRUE(p.acceptName(name).accepted);
    p.toggleDate(date(2024, 6, 3));
    ASSERT_TRUE(p.save());
    EXPECT_GT(p.patternId(), 0);
    EXPECT_EQ(test::storedDays(name), QStringList{QStringLiteral("2024-06-03")});
    ASSERT_TRUE(p.selectPattern(name));
    EXPECT_TRUE(p.isWorkingDate(date(2024, 6, 3)));

    ASSERT_TRUE(p.beginCopy());
    ASSERT_TRUE(p.acceptName(QStringLiteral("Smith's copy")).accepted);
    ASSERT_TRUE(p.save());
    EXPECT_EQ(test::storedDays(QStringLiteral("Smith's copy")), QStringList{QStringLiteral("2024-06-03")});

    // The pattern is marked as not in use so that deletePattern can go ahead. The queued Yes is
    // there for the confirmation the delete asks for.
    host_.setWorkingPatternUsed(name, false);
    prompts->queueAnswer(vbYes);
    ASSERT_TRUE(p.selectPattern(name));
    ASSERT_TRUE(p.deletePattern());
    EXPECT_TRUE(test::storedDays(name).isEmpty());
    EXPECT_FALSE(p.patternNames().contains(name));
}

TEST_P(WorkingPatternsPresenterTest, FlagsStoredAsOneOrMinusOneReadAsSetAndHiddenPatternsShowOnlyWhenAsked)
{
    // The first two flags are stored as -1 on Minus and as 1 on Plus, and both read back as set.
    // The third flag makes Minus the default.
    test::addPattern(QStringLiteral("Minus"), -1, -1, -1);
    test::addPattern(QStringLiteral("Plus"), 1, 1, 0);
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE REF_SHIFT_PLANS SET HiddenPlan = 1 WHERE Plan_Name = 'Plus'")),
              QStringLiteral("Success"));
    P p(&module_);
    // Hidden plans are excluded before open(), so the first list leaves out Plus.
    p.setShowHiddenPlans(false);
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.patternNames(), QStringList{QStringLiteral("Minus")});
    EXPECT_TRUE(p.flags().isDefault);
    EXPECT_TRUE(p.flags().ignorePublicHolidays);
    EXPECT_TRUE(p.flags().ignoreCompanyHolidays);
    EXPECT_FALSE(p.hiddenEnabled()) << "the default pattern cannot be hidden";
    {
        ScopedPromptScript prompts;
        // A default pattern cannot have its default flag removed. The presenter refuses, shows the
        // "Remove Default Setting" prompt, and keeps the flag.
        EXPECT_FALSE(p.setDefault(false));
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Remove Default Setting"));
        EXPECT_TRUE(p.flags().isDefault);
    }

    p.setShowHiddenPlans(true);
    EXPECT_EQ(p.patternNames(), (QStringList{QStringLiteral("Minus"), QStringLiteral("Plus")}));
    ASSERT_TRUE(p.selectPattern(QStringLiteral("Plus")));
    EXPECT_TRUE(p.flags().ignorePublicHolidays);
    EXPECT_TRUE(p.flags().hidden);
    EXPECT_FALSE(p.flags().isDefault);
    // Puts the option back to the value it had at the start of the test.
    p.setShowHiddenPlans(false);
}

TEST_P(WorkingPatternsPresenterTest, ANewPatternSavedWhileNoneIsDefaultBecomesTheDefault)
{
    P p(&module_);
    ASSERT_TRUE(p.open());
    EXPECT_TRUE(p.patternNames().isEmpty());
    ScopedPromptScript prompts;
    p.beginNew();
    ASSERT_TRUE(p.acceptName(QStringLiteral("First")).accepted);
    // No other pattern is default, so the first pattern saved is stored as default. The flag is
    // stored as -1.
    ASSERT_TRUE(p.save());
    RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT SetToDefault FROM REF_SHIFT_PLANS WHERE Plan_Name = 'First'"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->value(QStringLiteral("SetToDefault")).toLong(), -1);
}

TEST_P(WorkingPatternsPresenterTest, APatternInUseIsNotDeleted)
{
    const qint32 id = test::addPattern(QStringLiteral("Used"), 0, 0, -1);
    test::addPatternDay(QStringLiteral("Used"), day(2024, 1, 2));
    test::addSession(id, day(2024, 1, 2), QStringLiteral("09:00"), QStringLiteral("12:00"));
    // The host reports the pattern as used. deletePattern must then show kInUse and leave every
    // pattern table as it was.
    host_.setWorkingPatternUsed(QStringLiteral("Used"), true);
    const QStringList before = test::patternTableCounts();
    P p(&module_);
    ASSERT_TRUE(p.open());
    ScopedPromptScript prompts;
    EXPECT_FALSE(p.deletePattern());
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].text, P::kInUse);
    EXPECT_EQ(test::patternTableCounts(), before);
}

TEST_P(WorkingPatternsPresenterTest, TheDayViewShowsTheDefaultSessionOrTheDatesOwnSessions)
{
    const qint32 id = test::addPattern(QStringLiteral("Office"), 0, 0, -1);
    test::addPatternDay(QStringLiteral("Office"), day(2024, 4, 1));
    test::addPatternDay(QStringLiteral("Office"), day(2024, 4, 2));
    // 1 April has only the day defaults. 2 April has its own session, which replaces the defaults
    // for that date.
    const qint32 defaults = test::addDayDefaults(id, QStringLiteral("09:00"), QStringLiteral("17:30"));
    test::addDefaultBreak(defaults, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    const qint32 session = test::addSession(id, day(2024, 4, 2), QStringLiteral("08:00"), QStringLiteral("12:00"));
    test::addSessionBreak(session, lunch_, QStringLiteral("10:00"), QStringLiteral("10:15"));
    P p(&module_);
    ASSERT_TRUE(p.open());
    EXPECT_TRUE(p.hasDayDefaults());
    EXPECT_EQ(p.defaultsButtonCaption(), QStringLiteral("Edit Default Day Settings"));

    const DayViewContent plain = p.dayContent(date(2024, 4, 1));
    ASSERT_EQ(plain.tasks.size(), 2u);
    EXPECT_EQ(plain.tasks[0].caption, QStringLiteral("Default Session: 09:00 - 17:30"));
    EXPECT_EQ(plain.tasks[0].type, TaskType::DefaultTask);
    EXPECT_EQ(plain.tasks[1].caption, QStringLiteral("Lunch: 12:00 - 12:30"));
    EXPECT_EQ(plain.tasks[1].type, TaskType::DefaultBreak);
    // The default session runs 09:00 to 17:30 (8:30) and the lunch break takes 0:30, which leaves
    // 08:00 of work.
    EXPECT_EQ(plain.totalWorkHours, QStringLiteral("08:00"));
    EXPECT_EQ(plain.totalBreakHours, QStringLiteral("00:30"));
    EXPECT_EQ(plain.dayStartTime, QStringLiteral("07:00"));

    const DayViewContent own = p.dayContent(date(2024, 4, 2));
    ASSERT_EQ(own.tasks.size(), 2u);
    EXPECT_EQ(own.tasks[0].caption, QStringLiteral("Work Session 1: 08:00 - 12:00"));
    EXPECT_EQ(own.tasks[1].type, TaskType::SessionBreak);
    // The date's own session of 08:00 to 12:00 (4:00), less its 15-minute break, gives 03:45. The
    // day defaults add nothing here.
    EXPECT_EQ(own.totalWorkHours, QStringLiteral("03:45"));
}

TEST_P(WorkingPatternsPresenterTest, ReportsForTheHostsGridComeOnlyWithRows)
{
    test::addHolidayPlan(QStringLiteral("England"), 1);
    test::addHoliday(QStringLiteral("England"), day(2024, 12, 25), QStringLiteral("B"));
    const qint32 id = test::addPattern(QStringLiteral("Kate's hours"), 0, 0, -1);
    test::addPatternDay(QStringLiteral("Kate's hours"), day(2024, 12, 2));
    P p(&module_);
    ASSERT_TRUE(p.open());
    // Formats each report as its caption followed by its record count in brackets. An empty report
    // would show as "(0)", so the lists below show that only reports with rows are returned.
    auto captions = [&p] {
        QStringList out;
        for (const P::GridReport& r : p.reports(true, true, true, true))
            out << QStringLiteral("%1 (%2)").arg(r.caption).arg(r.rows->RecordCount());
        return out;
    };
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("Working Pattern days for Kate's hours (1)"),
                                       QStringLiteral("Public holiday days: England (1)")}))
        << "no sessions and no day defaults: no report of them";

    // Adding a session and day defaults makes the two reports that were missing appear, each with
    // one row.
    const qint32 session = test::addSession(id, day(2024, 12, 2), QStringLiteral("09:00"), QStringLiteral("17:00"));
    test::addSessionBreak(session, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    const qint32 defaults = test::addDayDefaults(id, QStringLiteral("09:00"), QStringLiteral("17:00"));
    test::addDefaultBreak(defaults, lunch_, QStringLiteral("12:00"), QStringLiteral("12:30"));
    EXPECT_EQ(captions(),
              (QStringList{QStringLiteral("Working Pattern days for Kate's hours (1)"),
                           QStringLiteral("Public holiday days: England (1)"),
                           QStringLiteral("Non default days for working pattern 'Kate's hours' (1)"),
                           QStringLiteral("Default day and break settings for working pattern 'Kate's hours' (1)")}));
}

// TEST_P cases run only once instantiated. The macro supplies the parameters for each run.
OSP_INSTANTIATE_DB_TESTS(WorkingPatternsPresenterTest);

} // namespace
} // namespace osp::ui
