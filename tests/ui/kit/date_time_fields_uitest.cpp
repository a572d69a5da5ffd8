/*
 * Widget tests for the date and time entry boxes. Text typed into DateField or TimeField is read
 * on commit, and accepted values are redrawn in a fixed form. Bad text is refused with a prompt,
 * and the last good value stays. The DateField tests share a fixture that pins today's date and
 * records every prompt the field raises, so each test can check both signals and prompts.
 * TimeField is checked in one test that builds its own prompt recorder.
 */
#include "support/test_host.h"
#include "ui/kit/date_field.h"
#include "ui/kit/date_text.h"
#include "ui/kit/time_field.h"
#include "ui/kit/today_source.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// Builds an OADate from year, month and day so that expected values read plainly.
OADate day(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This message is the text the refusal test expects every prompt to carry.
        field.setRefusalMessage(kInvalidEndDateMessage);
        field.show();
        // The field is shown and waited on so that key clicks reach a visible window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    }
    // Types into the box and leaves it, as a user would.
    bool typeAndLeave(const QString& text)
    {
        // Clearing first makes each case start from an empty box.
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), text);
        // commitText stands in for leaving the box; its result says whether the text was taken.
        return field.commitText();
    }

    // Members are built in declaration order, so the pinned today (14 Jun 2024) and the prompt
    // recorder exist before the field and outlive it.
    ScopedTodaySource today{[] { return day(2024, 6, 14); }};
    test::ScopedPromptScript prompts;
    DateField field;
};

TEST_F(DateFieldTest, TypedFormsAreReadAndShownAsDayMonthYear)
{
    const struct {
        const char* typed;
        QDate expected;
        const char* shown;
    } cases[] = {
        {"010320", QDate(2020, 3, 1), "01 Mar 2020"},
        {"01032020", QDate(2020, 3, 1), "01 Mar 2020"},
        {"01.03.2020", QDate(2020, 3, 1), "01 Mar 2020"},
        {"5/3/20", QDate(2020, 3, 5), "05 Mar 2020"},
        {"5 March 2021", QDate(2021, 3, 5), "05 Mar 2021"},
    };
    // The spy counts announcements across all cases. 010320 sets 1 Mar 2020 (one), and 01032020
    // repeats that date (none). 5/3/20 gives 5 Mar 2020 (two) and 5 March 2021 gives three.
    QSignalSpy changed(&field, &DateField::dateChanged);
    for (const auto& c : cases) {
        EXPECT_TRUE(typeAndLeave(QString::fromLatin1(c.typed))) << c.typed;
        EXPECT_EQ(field.date().toQDate(), c.expected) << c.typed;
        EXPECT_EQ(field.text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    // Readable text raises no prompt.
    EXPECT_TRUE(prompts->shown().isEmpty());
    // 01.03.2020 after 01032020 is the same date: no second announcement.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(DateFieldTest, BadTextIsRefusedWithTheBoxMessageAndTheLastGoodDateStays)
{
    ASSERT_TRUE(typeAndLeave(QStringLiteral("01032020")));
    QSignalSpy changed(&field, &DateField::dateChanged);
    QSignalSpy refused(&field, &DateField::dateRefused);
    // Each entry fails in a different way: 31 April and day 32 do not exist, and seven digits
    // match no form. Words and a time are not dates, and 29 Feb 2023 falls outside a leap year.
    const char* const bad[] = {"310420", "32/01/2020", "0103202", "next week", "12:30", "29.02.2023"};
    for (const char* text : bad) {
        EXPECT_FALSE(typeAndLeave(QString::fromLatin1(text))) << text;
        EXPECT_EQ(field.date(), day(2020, 3, 1)) << text;
        EXPECT_EQ(field.text(), QString::fromLatin1(text)) << text << ": the text stays to be mended";
    }
    // One prompt per refusal, each with the message set in SetUp, no title and the vbInformation
    // style.
    ASSERT_EQ(prompts->shown().size(), int(std::size(bad)));
    EXPECT_EQ(prompts->shown().first().text, QStringLiteral("Please enter a valid end date."));
    EXPECT_EQ(prompts->shown().first().title, QString());
    EXPECT_EQ(prompts->shown().first().buttons, vbInformation);
    EXPECT_EQ(changed.count(), 0);
    // Refusals are announced on dateRefused only; dateChanged stays silent.
    EXPECT_EQ(refused.count(), int(std::size(bad)));
}

TEST_F(DateFieldTest, EmptiedBoxHoldsNoDate)
{
    ASSERT_TRUE(typeAndLeave(QStringLiteral("01032020")));
    QSignalSpy changed(&field, &DateField::dateChanged);
    // An empty commit is taken, not refused, and announces a zero OADate as the new value.
    EXPECT_TRUE(typeAndLeave(QString()));
    EXPECT_FALSE(field.hasDate());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).value<OADate>().isZero());
    EXPECT_TRUE(prompts->shown().isEmpty());
}

TEST_F(DateFieldTest, TKeyInAnEmptyBoxIsTodayAndIsSwallowed)
{
    QSignalSpy changed(&field, &DateField::dateChanged);
    // In an empty box, T sets today's date and the letter never lands in the text, which shows the
    // formatted date instead.
    QTest::keyClick(field.lineEdit(), Qt::Key_T);
    EXPECT_EQ(field.date(), day(2024, 6, 14));
    EXPECT_EQ(field.text(), QStringLiteral("14 Jun 2024"));
    EXPECT_EQ(changed.count(), 1);

    // In a box with text, "t" is an ordinary (bad) key.
    field.lineEdit()->setText(QStringLiteral("1"));
    QTest::keyClick(field.lineEdit(), Qt::Key_T);
    EXPECT_EQ(field.text(), QStringLiteral("1t"));
    // "1t" is refused on commit, and the date set by T stays.
    EXPECT_FALSE(field.commitText());
    EXPECT_EQ(field.date(), day(2024, 6, 14));
}

TEST_F(DateFieldTest, LeavingTheBoxReadsItAndPickingFromTheCalendarSetsIt)
{
    QLineEdit other;
    other.show();
    field.activateWindow();
    field.lineEdit()->setFocus();
    QTest::keyClicks(field.lineEdit(), QStringLiteral("020224"));
    // The focus-out is sent straight to the line edit, so the box reads its text on that event
    // whatever real focus does.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field.lineEdit(), &out);
    EXPECT_EQ(field.date(), day(2024, 2, 2));

    QSignalSpy changed(&field, &DateField::dateChanged);
    field.showPopup();
    QCalendarWidget* calendar = field.popupCalendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 2)) << "the drop-down opens on the box's date";
    // Emitting clicked stands in for picking 29 Feb 2024 in the drop-down; the field takes the
    // date, redraws it and announces it once.
    Q_EMIT calendar->clicked(QDate(2024, 2, 29));
    EXPECT_EQ(field.date(), day(2024, 2, 29));
    EXPECT_EQ(field.text(), QStringLiteral("29 Feb 2024"));
    EXPECT_EQ(changed.count(), 1);
}

TEST(TimeFieldBox, TypedTimesAreReadBadOnesRefusedKeepingTheLastGoodTime)
{
    test::ScopedPromptScript prompts;
    TimeField field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QSignalSpy changed(&field, &TimeField::timeChanged);

    const struct {
        const char* typed;
        const char* time; // nullptr: refused
    } cases[] = {
        {"9", "09:00"}, {"930", nullptr}, {"9:30", "09:30"}, {"1230", "12:30"},
        {"24:00", "24:00"}, {"24:30", nullptr}, {"12:60", nullptr}, {"0000", "00:00"}, {":30", nullptr},
    };
    // lastGood follows the last accepted time, since each refusal must leave field.time() at the
    // previous good value; "930" after "9" leaves "09:00".
    QString lastGood;
    int refusals = 0;
    for (const auto& c : cases) {
        // clear() alone does not announce, which keeps the final spy count at six.
        field.clear();
        QTest::keyClicks(&field, QString::fromLatin1(c.typed));
        const bool taken = field.commitText();
        EXPECT_EQ(taken, c.time != nullptr) << c.typed;
        if (c.time)
            lastGood = QString::fromLatin1(c.time);
        else
            ++refusals;
        EXPECT_EQ(field.time(), lastGood) << c.typed;
    }
    // Four refusals: "930", "24:30", "12:60" and ":30". One digit reads as an hour, four digits as
    // HHMM, and 24:00 is accepted.
    ASSERT_EQ(prompts->shown().size(), refusals);
    // The prompt splits its lines with a carriage return.
    EXPECT_EQ(prompts->shown().first().text, QStringLiteral("Please enter a valid time value.\rExample: '09:00'"));
    EXPECT_EQ(prompts->shown().first().title, QStringLiteral("Validate Time Value"));

    // The key filter drops letters, "." and "/"; five characters at most.
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("1a2./345"));
    // Letters, "." and "/" are dropped as they are typed, leaving "12345" within the
    // five-character limit.
    EXPECT_EQ(field.text(), QStringLiteral("12345").left(5));
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("08:15:00"));
    // Keys past the fifth character are not taken, so the seconds are cut off.
    EXPECT_EQ(field.text(), QStringLiteral("08:15"));

    // Emptied: no time.
    field.clear();
    // An empty box commits to no time, which is the sixth change.
    EXPECT_TRUE(field.commitText());
    EXPECT_EQ(field.time(), QString());
    EXPECT_EQ(changed.count(), 6); // 09:00, 09:30, 12:30, 24:00, 00:00, ""
}

} // namespace
} // namespace osp::ui
