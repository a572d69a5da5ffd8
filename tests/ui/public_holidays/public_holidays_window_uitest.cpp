/*
 * GoogleTest UI tests for the public holiday plan window, written as TEST_P cases on a database
 * fixture and checked against what lands in REF_PUBLIC_HOLIDAYS and SYS_BANK_HOLIDAYS. The fixture
 * seeds plans and days by SQL and reads both tables back as "Ndx|Plan_Name|..." strings, so a save
 * can be compared row by row with the state before it. The window is driven as a user drives it: a
 * plan chosen in the combo box, days clicked with real mouse events, buttons clicked. Name prompts
 * are answered through the presenter's name asker and message boxes through ScopedPromptScript.
 */
#include "ui/public_holidays/public_holidays_window.h"

#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/kit/year_calendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::ScopedPromptScript;
using Kind = PublicHolidaysPresenter::Kind;

// The default plan in addPlans, which holds four of the five seeded day rows.
const QString kEngland = QStringLiteral("England");
// Its apostrophe checks that a name with a quote loads, saves and becomes the default like any
// other.
const QString kStDavids = QStringLiteral("St David's");

// server() and isPostgres() come from test::DbTest; each test starts from the tables this fixture
// fills itself.
class PublicHolidaysWindowTest : public test::DbTest {
protected:
    // setToDefault is -1 for the default plan and 0 otherwise, as defaultPlans() reads it back.
    // ASSERT_EQ in a void helper returns from the helper only, so the calling test goes on after a
    // failed insert.
    void addPlan(const QString& name, int setToDefault)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, ?)"),
                                      {Value(name), Value(setToDefault)}),
                  QStringLiteral("Success"));
    }
    // Dates are stored as OADate values. Type "B" shows as the Blue public holiday and "C" as the
    // Red company day; any other letter is stored but not shown.
    void addDay(const QString& plan, const QDate& date, const char* type)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, ?)"),
                                      {Value(plan), Value(OADate::fromQDate(date)), Value(QString::fromLatin1(type))}),
                  QStringLiteral("Success"));
    }
    // England (the default) with two public holidays, a company day and a row of another kind; St David's with one day.
    void addPlans()
    {
        // -1 makes England the default plan that defaultPlans() reports until a save moves it.
        addPlan(kEngland, -1);
        addPlan(kStDavids, 0);
        addDay(kEngland, QDate(2024, 1, 1), "B");
        addDay(kEngland, QDate(2024, 3, 29), "B");
        addDay(kEngland, QDate(2024, 12, 27), "C");
        // A type the window neither shows nor copies, yet a save must keep it.
        addDay(kEngland, QDate(2024, 8, 1), "X");
        addDay(kStDavids, QDate(2024, 3, 1), "B");
    }
    // Every row of both tables with its key, in key order: what a save must leave alone.
    QStringList tableRows(const char* table)
    {
        // Chooses the row format: "Ndx|Plan|yyyy-MM-dd|Type" for days, "Ndx|Plan|SetToDefault" for
        // plans.
        const bool days = QByteArray(table) == "SYS_BANK_HOLIDAYS";
        // Ordering by key returns seeded rows in insert order, which the tests index: in
        // SYS_BANK_HOLIDAYS at(0) is 1 January, at(1) 29 March, at(2) 27 December, at(3) the X row
        // and at(4) St David's day.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM %1 ORDER BY Ndx").arg(QString::fromLatin1(table)));
        QStringList rows;
        for (rs->MoveFirst(); rs && !rs->EOF_(); rs->MoveNext()) {
            QString row = rs->value(QStringLiteral("Ndx")).toString() + QLatin1Char('|') +
                          rs->value(QStringLiteral("Plan_Name")).toString() + QLatin1Char('|');
            // A new public holiday row reads, for example, "n|England|2024-05-06|B", with n its
            // key; the save tests match on the part after the key.
            row += days ? formatIsoDate(rs->value(QStringLiteral("WhichDate")).toDate()) + QLatin1Char('|') +
                              rs->value(QStringLiteral("Type")).toString()
                        : rs->value(QStringLiteral("SetToDefault")).toString();
            rows << row;
        }
        return rows;
    }
    // One list of both tables, so one comparison proves that nothing at all was written.
    QStringList allRows() { return tableRows("REF_PUBLIC_HOLIDAYS") + tableRows("SYS_BANK_HOLIDAYS"); }
    // Names are sorted and comma-joined, so two defaults compare as one string naming both and no
    // default as a string naming none.
    QString defaultPlans()
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT Plan_Name FROM REF_PUBLIC_HOLIDAYS WHERE SetToDefault = -1"));
        QStringList names;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            names << rs->value(QStringLiteral("Plan_Name")).toString();
        names.sort();
        return names.join(QLatin1Char(','));
    }

    // Finds a widget by object name, the names the window is expected to carry. A missing one is
    // reported with its name, but null is still returned.
    template <class W>
    static W* child(QWidget& window, const char* name)
    {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // setCurrentIndex on its own does not emit activated, which Qt emits only for user choices, so
    // the signal is emitted by hand to load the plan as a user's choice would.
    static void choosePlan(PublicHolidaysWindow& window, const QString& name)
    {
        QComboBox* plans = child<QComboBox>(window, "dcboExistingPlans");
        const int index = plans->findText(name);
        ASSERT_GE(index, 0);
        plans->setCurrentIndex(index);
        Q_EMIT plans->activated(index);
    }
    // A click on a day of the shown calendar, as the mouse gives it.
    static void clickDay(PublicHolidaysWindow& window, const QDate& date)
    {
        // The year is set first so the date's cell is on screen; dayRect gives the cell in
        // calendar coordinates.
        YearCalendar* calendar = window.calendar();
        calendar->setYear(date.year());
        const QPoint at = calendar->dayRect(date).center();
        // The click goes to the child widget under the cell's centre, with the point mapped into
        // that child's coordinates, because QTest::mouseClick takes a position local to its
        // target.
        QWidget* target = calendar->childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(calendar, at));
    }
    static void show(PublicHolidaysWindow& window)
    {
        // Waiting for exposure lets mouse clicks reach a window that is really on screen; tests
        // that only click buttons skip this.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Answers the name boxes in turn, recording their titles and prompts; nothing once out of answers.
    static void scriptNames(PublicHolidaysWindow& window, QList<std::optional<QString>> answers, QStringList* asked)
    {
        // answers is copied into the mutable lambda and consumed from the front, one per call; a
        // later scriptNames replaces the asker with a fresh list. std::nullopt stands for a
        // dismissed box.
        window.presenter().setNameAsker([answers, asked](const QString& title, const QString& prompt) mutable {
            asked->append(title + QStringLiteral(" / ") + prompt);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    // Browsing and editing are exclusive: Save and Cancel are enabled only while editing, and the
    // plan list and Create New Plan only while browsing, so one call checks all four and returns
    // whether the window is editing.
    static bool editing(PublicHolidaysWindow& window)
    {
        const bool save = child<QPushButton>(window, "cmdOK")->isEnabled();
        EXPECT_EQ(child<QPushButton>(window, "cmdCancel")->isEnabled(), save);
        EXPECT_EQ(child<QComboBox>(window, "dcboExistingPlans")->isEnabled(), !save);
        EXPECT_EQ(child<QPushButton>(window, "CmdAddPlan")->isEnabled(), !save);
        return save;
    }
};

// England is current after loading, since it is the plan the combo box shows.
TEST_P(PublicHolidaysWindowTest, ShowsTheFirstPlanWithItsDaysAndTheNamedControls)
{
    addPlans();
    PublicHolidaysWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("frmBankHolidayDef"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Public Holiday and Company Holiday Definition"));
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {{"CmdAddPlan", "Create &New Plan"}, {"cmdCopyPlan", "Copy Existing Plan"},
                   {"cmdPrint", "&Print Calendar"},    {"cmdCancel", "&Cancel"},
                   {"cmdOK", "&Save"}};
    for (const auto& b : buttons)
        EXPECT_EQ(child<QPushButton>(window, b.name)->text(), QString::fromLatin1(b.text)) << b.name;
    // Save is the default button, so Enter saves.
    EXPECT_TRUE(child<QPushButton>(window, "cmdOK")->isDefault());
    EXPECT_EQ(child<QLabel>(window, "lblExistingPlans")->text(), QStringLiteral("Existing Plans : "));
    EXPECT_EQ(child<QGroupBox>(window, "fraLegend")->title(), QStringLiteral("Legend"));
    EXPECT_EQ(child<QGroupBox>(window, "fraOptions")->title(), QStringLiteral("Options"));
    EXPECT_EQ(child<QLabel>(window, "lblCompanyHoliday")->text(), QStringLiteral("Company Holiday"));
    EXPECT_EQ(child<QLabel>(window, "lblPublicHoliday")->text(), QStringLiteral("Public Holiday"));
    EXPECT_EQ(child<QCheckBox>(window, "chkDefault")->text(), QStringLiteral("Set this plan as the default"));
    EXPECT_EQ(child<YearCalendar>(window, "SSYear1")->caption(), QStringLiteral("Public Holidays and Company Days Definition"));
    EXPECT_FALSE(child<QComboBox>(window, "dcboExistingPlans")->isEditable());
    EXPECT_FALSE(editing(window)) << "Save and Cancel start disabled";
    // The public holiday kind is chosen on opening, so a first click marks a "B" day.
    EXPECT_TRUE(child<HolidayLegendEntry>(window, "fraPublicHoliday")->isChosen());
    EXPECT_FALSE(child<HolidayLegendEntry>(window, "fraCompanyHoliday")->isChosen());

    QComboBox* plans = child<QComboBox>(window, "dcboExistingPlans");
    EXPECT_EQ(plans->count(), 2);
    EXPECT_EQ(plans->currentText(), kEngland);
    EXPECT_TRUE(child<QCheckBox>(window, "chkDefault")->isChecked());
    YearCalendar* calendar = window.calendar();
    // "B" days are styled Blue and "C" days Red; the X row on 1 August gets no style.
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 1, 1)), QStringLiteral("Blue"));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 12, 27)), QStringLiteral("Red"));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 8, 1)), QString()) << "another kind is not shown";
    EXPECT_EQ(calendar->style(QStringLiteral("Red")).backColor, QColor(255, 0, 0));
    EXPECT_EQ(calendar->style(QStringLiteral("Blue")).backColor, QColor(0, 0, 255));
    EXPECT_EQ(calendar->style(QStringLiteral("Blue")).foreColor, QColor(255, 255, 255));

    // The plan with an apostrophe in its name: its own days and no default tick, and still browsing.
    choosePlan(window, kStDavids);
    EXPECT_FALSE(child<QCheckBox>(window, "chkDefault")->isChecked());
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 3, 1)), QStringLiteral("Blue"));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 1, 1)), QString());
    EXPECT_FALSE(editing(window));
}

TEST_P(PublicHolidaysWindowTest, ClickingMarksWithTheLegendsKindAndUnmarksWhateverItSays)
{
    addPlans();
    PublicHolidaysWindow window;
    show(window);
    YearCalendar* calendar = window.calendar();

    // The legend chooses company days; a marked public holiday is unmarked all the same.
    QTest::mouseClick(child<QLabel>(window, "lblCompanyHoliday"), Qt::LeftButton);
    EXPECT_TRUE(child<HolidayLegendEntry>(window, "fraCompanyHoliday")->isChosen());
    EXPECT_FALSE(child<HolidayLegendEntry>(window, "fraPublicHoliday")->isChosen());
    // 1 January is a marked "B" day, so the click unmarks it even though company days are chosen,
    // and the first change puts the window into editing.
    clickDay(window, QDate(2024, 1, 1));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 1, 1)), QString());
    EXPECT_TRUE(editing(window));
    EXPECT_FALSE(calendar->selectedDate().isValid()) << "the selection is cleared after a click";
    // An unmarked day takes the chosen kind: 6 May becomes a company day, "C", shown Red.
    clickDay(window, QDate(2024, 5, 6));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 5, 6)), QStringLiteral("Red"));
    // The legend's shape chooses a kind just as its label does.
    QTest::mouseClick(child<QLabel>(window, "shpPublicHoliday"), Qt::LeftButton);
    clickDay(window, QDate(2024, 5, 27));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 5, 27)), QStringLiteral("Blue"));
    // The presenter keeps the edited days as a date to type-letter map.
    EXPECT_EQ(window.presenter().days().value(QDate(2024, 5, 27)), QStringLiteral("B"));
    EXPECT_EQ(window.presenter().days().value(QDate(2024, 5, 6)), QStringLiteral("C"));

    // Cancel shows the plan as stored; nothing was written.
    const QStringList before = allRows();
    child<QPushButton>(window, "cmdCancel")->click();
    EXPECT_FALSE(editing(window));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 1, 1)), QStringLiteral("Blue"));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 5, 6)), QString());
    EXPECT_EQ(allRows(), before);

    // Ticking the default box is an edit too.
    choosePlan(window, kStDavids);
    child<QCheckBox>(window, "chkDefault")->click();
    EXPECT_TRUE(editing(window));
}

// Expected outcome: of the five rows, 1 January, the X row and St David's day keep their keys;
// Good Friday goes; 27 December is replaced by a new "B" row; 6 May is added as "B"; 1 July,
// marked and unmarked, leaves no row.
TEST_P(PublicHolidaysWindowTest, SavingWritesOnlyTheDaysThatChanged)
{
    addPlans();
    PublicHolidaysWindow window;
    show(window);
    const QStringList days = tableRows("SYS_BANK_HOLIDAYS");
    const QStringList plans = tableRows("REF_PUBLIC_HOLIDAYS");
    ASSERT_EQ(days.size(), 5);

    clickDay(window, QDate(2024, 3, 29));  // Good Friday off
    clickDay(window, QDate(2024, 5, 6));   // a new public holiday
    // Public holidays are still chosen from opening, so this click unmarks the "C" day; the legend
    // click that follows keeps public holidays chosen for the second click.
    clickDay(window, QDate(2024, 12, 27)); // off and on again with another kind: changed
    QTest::mouseClick(child<QLabel>(window, "lblPublicHoliday"), Qt::LeftButton);
    clickDay(window, QDate(2024, 12, 27));
    clickDay(window, QDate(2024, 7, 1)); // on and off again: no change
    clickDay(window, QDate(2024, 7, 1));
    child<QPushButton>(window, "cmdOK")->click();
    EXPECT_FALSE(editing(window));

    const QStringList after = tableRows("SYS_BANK_HOLIDAYS");
    // Untouched rows keep their keys and values; the plan rows are as they were.
    EXPECT_TRUE(after.contains(days.at(0))) << "1 January";
    EXPECT_TRUE(after.contains(days.at(3))) << "the row of another kind";
    EXPECT_TRUE(after.contains(days.at(4))) << "the other plan's day";
    EXPECT_FALSE(after.contains(days.at(1))) << "Good Friday was removed";
    EXPECT_FALSE(after.contains(days.at(2))) << "the company day was replaced";
    EXPECT_EQ(after.size(), 5);
    // The three untouched rows keep their lower keys, so the two new rows are the last two; their
    // order between themselves is not fixed, hence either position is accepted.
    const QStringList added = after.mid(3); // new keys come after the old ones
    EXPECT_TRUE(added.at(0).endsWith(QStringLiteral("|England|2024-05-06|B")) || added.at(1).endsWith(QStringLiteral("|England|2024-05-06|B")))
        << added.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(added.join(QLatin1Char(' ')).contains(QStringLiteral("|England|2024-12-27|B")));
    EXPECT_FALSE(after.join(QLatin1Char(' ')).contains(QStringLiteral("2024-07-01")));
    // England's default flag did not change, so the plan rows match exactly.
    EXPECT_EQ(tableRows("REF_PUBLIC_HOLIDAYS"), plans);
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 12, 27)), QStringLiteral("Blue")) << "shown again as stored";

    // The plan whose name has an apostrophe saves and becomes the only default.
    choosePlan(window, kStDavids);
    // St David's only day is a "B" day, so with public holidays chosen this click removes it.
    clickDay(window, QDate(2024, 3, 1));
    child<QCheckBox>(window, "chkDefault")->click();
    child<QPushButton>(window, "cmdOK")->click();
    EXPECT_FALSE(editing(window));
    EXPECT_EQ(defaultPlans(), kStDavids);
    EXPECT_FALSE(tableRows("SYS_BANK_HOLIDAYS").join(QLatin1Char(' ')).contains(QStringLiteral("St David's|2024-03-01")));
    // The key and name of the first plan row are unchanged: saving updates it in place rather than
    // writing a new row.
    EXPECT_EQ(tableRows("REF_PUBLIC_HOLIDAYS").first().section(QLatin1Char('|'), 0, 1),
              plans.first().section(QLatin1Char('|'), 0, 1))
        << "the plan row is updated in place, not written anew";
}

// Trace: England default and Wales unticked leaves England; no default at all makes the saved
// Wales the default; ticking Wales moves the default from England to Wales.
TEST_P(PublicHolidaysWindowTest, ThereIsAlwaysOneDefaultPlanAfterASave)
{
    const struct {
        const char* name;
        int englandDefault;
        bool tickWales;
        const char* expected;
    } cases[] = {
        {"unticked beside another default", -1, false, "England"},
        {"unticked with no default at all", 0, false, "Wales"},
        {"ticked takes the default over", -1, true, "Wales"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so each case starts only from its own two plans.
        server().ExecuteSQL(QStringLiteral("DELETE FROM SYS_BANK_HOLIDAYS"));
        server().ExecuteSQL(QStringLiteral("DELETE FROM REF_PUBLIC_HOLIDAYS"));
        addPlan(kEngland, c.englandDefault);
        addPlan(QStringLiteral("Wales"), 0);
        PublicHolidaysWindow window;
        show(window);
        choosePlan(window, QStringLiteral("Wales"));
        // The click is only there to make an edit, so that Save is enabled.
        clickDay(window, QDate(2024, 3, 1));
        if (c.tickWales)
            child<QCheckBox>(window, "chkDefault")->click();
        child<QPushButton>(window, "cmdOK")->click();
        EXPECT_EQ(defaultPlans(), QString::fromLatin1(c.expected));
        // After the save the tick box shows whether the shown plan, Wales, is now the default.
        EXPECT_EQ(child<QCheckBox>(window, "chkDefault")->isChecked(), QString::fromLatin1(c.expected) == QStringLiteral("Wales"));
    }
}

TEST_P(PublicHolidaysWindowTest, AFailedSaveChangesNothingAndKeepsTheEdits)
{
    addPlans();
    // Any new holiday row is refused: the save fails after it has removed a day and moved the default.
    const QStringList refuse = isPostgres()
        ? QStringList{QStringLiteral("CREATE FUNCTION refuse_days() RETURNS trigger AS $body$ BEGIN "
                                     "RAISE EXCEPTION 'refused'; END $body$ LANGUAGE plpgsql"),
                      QStringLiteral("CREATE TRIGGER refuse_days BEFORE INSERT ON SYS_BANK_HOLIDAYS "
                                     "FOR EACH ROW EXECUTE FUNCTION refuse_days()")}
        : QStringList{QStringLiteral("CREATE TRIGGER refuse_days BEFORE INSERT ON SYS_BANK_HOLIDAYS "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")};
    // PostgreSQL needs a trigger function plus a trigger; SQLite raises the abort inside the
    // trigger itself.
    for (const QString& sql : refuse)
        ASSERT_EQ(server().ExecuteSQL(sql), QStringLiteral("Success"));
    const QStringList before = allRows();

    PublicHolidaysWindow window;
    show(window);
    choosePlan(window, kStDavids);
    clickDay(window, QDate(2024, 3, 1));
    // 1 April is a new day, so the save must insert and hits the refusing trigger; removing 1
    // March and moving the default come before it.
    clickDay(window, QDate(2024, 4, 1));
    child<QCheckBox>(window, "chkDefault")->click();
    // Records every message box the save shows, in place of a user.
    ScopedPromptScript prompts;
    child<QPushButton>(window, "cmdOK")->click();

    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().at(0).text, PublicHolidaysPresenter::kSaveFailed);
    // Unchanged rows and the old default mean the removal and the default move were undone with
    // the failed insert.
    EXPECT_EQ(allRows(), before);
    EXPECT_EQ(defaultPlans(), kEngland);
    EXPECT_TRUE(editing(window)) << "the edits stay to be saved again or cancelled";
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 4, 1)), QStringLiteral("Blue"));
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 3, 1)), QString());
    EXPECT_TRUE(child<QCheckBox>(window, "chkDefault")->isChecked());
}

TEST_P(PublicHolidaysWindowTest, ACopyIsWrittenOnlyWhenSavedAndCancellingLeavesNothing)
{
    // The copy is made from England, the plan shown on opening.
    addPlans();
    PublicHolidaysWindow window;
    const QStringList before = allRows();
    QStringList asked;
    scriptNames(window, {QStringLiteral("Wales")}, &asked);
    // One name is asked for; "Wales" is taken and listed as the current plan in CreateCopy mode.
    child<QPushButton>(window, "cmdCopyPlan")->click();

    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0), QStringLiteral("New Public Holiday Plan / Please enter a name for the new public holiday plan."));
    EXPECT_EQ(child<QComboBox>(window, "dcboExistingPlans")->currentText(), QStringLiteral("Wales"));
    EXPECT_EQ(window.presenter().mode(), PublicHolidaysPresenter::PlanMode::CreateCopy);
    EXPECT_TRUE(editing(window));
    // A copy starts with the shown plan's days and without the default tick.
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 3, 29)), QStringLiteral("Blue")) << "England's days, copied";
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 12, 27)), QStringLiteral("Red"));
    EXPECT_FALSE(child<QCheckBox>(window, "chkDefault")->isChecked());
    EXPECT_EQ(allRows(), before) << "nothing is written before the save";

    ScopedPromptScript prompts;
    child<QPushButton>(window, "cmdCancel")->click();
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().at(0).text, QStringLiteral("The new plan was not created."));
    EXPECT_EQ(prompts->shown().at(0).title, QStringLiteral("New plan cancelled"));
    // The informational box has a single OK button.
    EXPECT_EQ(prompts->shown().at(0).buttons, vbOKOnly + vbInformation);
    EXPECT_EQ(allRows(), before);
    // Cancelling a copy removes its name from the list and returns to England.
    EXPECT_EQ(child<QComboBox>(window, "dcboExistingPlans")->findText(QStringLiteral("Wales")), -1);
    EXPECT_EQ(child<QComboBox>(window, "dcboExistingPlans")->currentText(), kEngland);
    EXPECT_FALSE(editing(window));

    // Copied and saved: the new plan has England's days under its own name, and England is untouched.
    scriptNames(window, {QStringLiteral("Wales")}, &asked);
    child<QPushButton>(window, "cmdCopyPlan")->click();
    child<QPushButton>(window, "cmdOK")->click();
    const QStringList after = allRows();
    for (const QString& row : before)
        EXPECT_TRUE(after.contains(row)) << row.toStdString();
    const QString joined = after.join(QLatin1Char(' '));
    for (const char* day : {"|Wales|2024-01-01|B", "|Wales|2024-03-29|B", "|Wales|2024-12-27|C"})
        EXPECT_TRUE(joined.contains(QString::fromLatin1(day))) << day;
    // The X row of England is not copied, so the copy has only "B" and "C" days.
    EXPECT_FALSE(joined.contains(QStringLiteral("|Wales|2024-08-01"))) << "only holidays are copied";
    // Matches the new plan row "n|Wales|0": not made the default, since England already is.
    EXPECT_TRUE(joined.contains(QStringLiteral("|Wales|0"))) << "not the default: England is";
    EXPECT_EQ(defaultPlans(), kEngland);
}

TEST_P(PublicHolidaysWindowTest, ANewNameIsAskedForUntilItIsGood)
{
    addPlans();
    PublicHolidaysWindow window;
    QStringList asked;
    // Each answer is checked in turn: an apostrophe is refused, blanks count as no name, a name
    // already listed is refused with a different case, and std::nullopt ends the asking with no
    // plan created.
    scriptNames(window, {QStringLiteral("O'Neill"), QStringLiteral("   "), QStringLiteral("ENGLAND"), std::nullopt}, &asked);
    child<QPushButton>(window, "CmdAddPlan")->click();
    // Each prompt after the first states why the previous answer was refused; "\r" breaks the
    // lines.
    const QStringList expected = {
        QStringLiteral("New Public Holiday Plan / Please enter a name for the new public holiday plan."),
        QStringLiteral("New Holiday Plan / 'O'Neill' is not a valid name because it contains the following "
                       "Characters:\r\r'''\r\rPlease enter a valid name for the new holiday plan.\r"),
        QStringLiteral("New Plan / You must enter a name before a new plan can be created.\rPlease enter a name for "
                       "the new plan."),
        QStringLiteral("New Holiday Plan / 'ENGLAND' is already in the list of holiday plans.\rPlease enter another name."),
    };
    EXPECT_EQ(asked, expected);
    // Dismissing the box leaves no plan mode, no editing and the same two plans.
    EXPECT_EQ(window.presenter().mode(), PublicHolidaysPresenter::PlanMode::None);
    EXPECT_FALSE(editing(window));
    EXPECT_EQ(child<QComboBox>(window, "dcboExistingPlans")->count(), 2);
}

TEST_P(PublicHolidaysWindowTest, WithoutPlansTheCalendarWaitsForTheFirstNewPlan)
{
    PublicHolidaysWindow window;
    show(window);
    // With no plan the calendar is hidden and there is nothing to copy.
    EXPECT_TRUE(window.calendar()->isHidden());
    EXPECT_FALSE(child<QPushButton>(window, "cmdCopyPlan")->isEnabled());
    QStringList asked;
    scriptNames(window, {QStringLiteral("Scotland")}, &asked);
    child<QPushButton>(window, "CmdAddPlan")->click();
    EXPECT_FALSE(window.calendar()->isHidden());
    EXPECT_TRUE(editing(window));
    // A new plan starts with no days.
    EXPECT_EQ(window.presenter().days().size(), 0);
    clickDay(window, QDate(2025, 1, 2));
    child<QPushButton>(window, "cmdOK")->click();
    // Saved unticked, the only plan still becomes the default.
    EXPECT_EQ(defaultPlans(), QStringLiteral("Scotland")) << "the only plan is the default";
    EXPECT_EQ(tableRows("SYS_BANK_HOLIDAYS").size(), 1);
    EXPECT_FALSE(editing(window));
}

// TEST_P cases run only once their suite is instantiated.
OSP_INSTANTIATE_DB_TESTS(PublicHolidaysWindowTest);

} // namespace
} // namespace osp::ui
