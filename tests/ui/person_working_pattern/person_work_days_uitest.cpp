/*
 * Drives PersonWorkDaysWindow on a test database provided by EngineTest. It covers the colour
 * styles of an employee's override days, toggling days with legend buttons, Cancel, repeating a
 * week, a Save that fails, override sessions through a recording editor, file import, the day
 * view, reports and holiday plans. SetUp gives the host a people list and, for two employees, the
 * Office pattern's days and the bank holidays, then installs a scripted file dialog. Helpers write
 * rows straight to the tables (addDay, addSession, addBreakType) and read them back (snapshot,
 * daysOf). Tests can then compare stored rows before and after Save or Cancel. Each test opens the
 * window through openWindow, which puts the RecordingEditor in place of the session editor.
 */
#include "support/status_text.h"
#include "ui/person_working_pattern/person_work_days_window.h"

#include "calendar/working_calendar.h"
#include "calendar/working_pattern_id.h"
#include "engine/absence_processing.h"
#include "engine/engine_fixture.h"
#include "facade/module_state.h"
#include "ui/kit/day_view.h"
#include "ui/kit/year_calendar.h"
#include "ui/person_working_pattern/common_dialog.h"
#include "ui/person_working_pattern/override_sessions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::D;
using test::ScopedPromptScript;
using P = PersonWorkDaysPresenter;

// A second employee whose rows must stay untouched by work on kEmployee.
constexpr qint32 kOther = 102;

// A stand-in for the session settings window: it records what it was asked
// and, when told to, adds a session through the override-session data path.
class RecordingEditor : public OverrideSessionEditor {
public:
    // Each request is kept; a session is added only when addStart is set, otherwise the call just
    // records what was asked.
    void editOverrideSessions(const OverrideSessionRequest& request, QWidget*) override
    {
        requests.push_back(request);
        if (addStart.isEmpty())
            return;
        // The screen names its module: the editor writes to that module's database.
        ClsServerExe& db = SessionOf(request.module).server();
        // The date's current override sessions are loaded so the new one joins them before it is
        // saved.
        ShiftSessionsPtr sessions = override_sessions::load(db, request.masterId, request.patternId, request.date);
        ASSERT_TRUE(sessions);
        auto session = std::make_shared<clsShiftSession>();
        session->setSessionDate(request.date);
        session->setSessionStartTime(addStart);
        session->setSessionEndTime(addEnd);
        // A break is added only when a break type has been given; tests that measure hours give
        // the 30-minute lunch.
        if (breakTypeId > 0)
            session->AddBreakByID(Value(int(breakTypeId)), QStringLiteral("12:00"), QStringLiteral("12:30"), 0, true);
        ASSERT_TRUE(sessions->Add(session));
        // The result is kept so a test can check that the write through the screen's path
        // succeeded.
        saved = override_sessions::save(db, *session);
    }
    std::vector<OverrideSessionRequest> requests;
    QString addStart, addEnd;
    qint32 breakTypeId = 0;
    bool saved = false;
};

// Answers the file dialog for the user.
class ScriptedDialogs : public CommonDialogService {
public:
    // Each call is logged as "title | filter"; an empty answer stands for a dialog the user
    // cancelled.
    QString openFileName(QWidget*, const QString& filter, const QString& title) override
    {
        asked << title + QStringLiteral(" | ") + filter;
        return answer;
    }
    QString saveFileName(QWidget*, const QString&, const QString&) override { return QString(); }
    QVariant colour(QWidget*) override { return QVariant(); }
    QString answer;
    QStringList asked;
};

class PersonWorkDaysTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Nothing to set up when the base fixture skipped this database or already failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        addOfficeEmployee(kOther, D(2010, 1, 4), 12);
        addHoliday(QStringLiteral("Bank"), D(2020, 4, 10)); // a pattern day
        addHoliday(QStringLiteral("Bank"), D(2020, 4, 11)); // a Saturday
        // The host's lists: the people, each one's pattern days and holidays.
        auto people = std::make_shared<Recordset>();
        people->appendField(QStringLiteral("ID"), ValueType::Long);
        people->appendField(QStringLiteral("Name"), ValueType::String);
        people->appendField(QStringLiteral("Location"), ValueType::String);
        // Three people; by the expectations below, the one whose location starts with character
        // 160 is left out of the employee list, and character 183 marks a leaver.
        const struct {
            qint32 id;
            QString name, location;
        } rows[] = {{kEmployee, QStringLiteral("O'Brien, Pat"), QStringLiteral("Head Office")},
                    {kOther, QStringLiteral("Smith, Jo"), QChar(183) + QStringLiteral("Finance")},
                    {103, QStringLiteral("Hidden, Al"), QChar(160) + QStringLiteral("Finance")}};
        for (const auto& r : rows) {
            people->AddNew();
            people->setValue(QStringLiteral("ID"), Value(int(r.id)));
            people->setValue(QStringLiteral("Name"), Value(r.name));
            people->setValue(QStringLiteral("Location"), Value(r.location));
            people->Update();
        }
        people->acceptChanges();
        host_->setPeopleRecordset(people);
        // Both employees are given the same Office pattern days and every bank holiday row.
        for (qint32 id : {kEmployee, kOther}) {
            host_->setPersonWorkDaysRecordset(
                id, server().FetchSQL(QStringLiteral("SELECT Type, Plan_Name, WhichDate FROM REF_SHIFT_DAYS "
                                                     "WHERE Plan_Name = 'Office' ORDER BY WhichDate")));
            host_->setPersonPubHolRecordset(
                id, server().FetchSQL(QStringLiteral("SELECT Type, Plan_Name, WhichDate FROM SYS_BANK_HOLIDAYS")));
        }
        // Installed for every test and taken away again in TearDown, before the fixture's dialogs_
        // is destroyed.
        setCommonDialogService(dialogs_);
    }
    void TearDown() override
    {
        setCommonDialogService(nullptr);
        EngineTest::TearDown();
    }

    void exec(const QString& sql, const QList<Value>& params = {})
    {
        // ExecuteSQL reports success as the text "Success"; the SQL is printed when it fails.
        ASSERT_EQ(server().ExecuteSQL(sql, params), QStringLiteral("Success")) << sql.toStdString();
    }
    // Inserts one override day and returns the highest Ndx, the new row's key, which tests use to
    // tell rows apart after Save.
    qint32 addDay(qint32 masterId, OADate day, int type, const Value& split = Value::null())
    {
        exec(QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type, AM_PM_Split) VALUES (?, ?, ?, ?)"),
             {Value(int(masterId)), Value(day), Value(type), split});
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS Last FROM REF_SHIFT_PERSON_DAYS"));
        // 0 when the query gives no record set.
        return rs ? rs->value(QStringLiteral("Last")).toLong() : 0;
    }
    qint32 addBreakType()
    {
        exec(QStringLiteral("INSERT INTO REF_SHIFT_BREAK_TYPES (Break_Type, Default_Start_Time, Default_End_Time, "
                            "Reduce_Hours) VALUES ('Lunch', '12:00', '12:30', 1)"));
        // Returns the first row's Ndx; each test adds at most one break type, so this is the one
        // just added.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT Ndx FROM REF_SHIFT_BREAK_TYPES"));
        return rs->value(QStringLiteral("Ndx")).toLong();
    }
    // An override session of the employee on the date, with a reducing break when a type is given.
    void addSession(qint32 masterId, OADate day, const QString& start, const QString& end, qint32 breakType = 0)
    {
        auto sessions = std::make_shared<clsShiftSessions>(&server());
        sessions->setMasterId(masterId);
        sessions->setShiftSessionType(SessionType::OverrideSession);
        sessions->setDayStartTime(QStringLiteral("00:00"));
        sessions->setDayEndTime(QStringLiteral("24:00"));
        auto session = std::make_shared<clsShiftSession>();
        session->setSessionDate(day);
        session->setSessionStartTime(start);
        session->setSessionEndTime(end);
        if (breakType > 0)
            session->AddBreakByID(Value(int(breakType)), QStringLiteral("12:00"), QStringLiteral("12:30"), 0, true);
        sessions->Add(session);
        ASSERT_TRUE(override_sessions::save(server(), *session));
    }

    // Every stored override day and session (with breaks), one text per row.
    QStringList snapshot()
    {
        QStringList out;
        RecordsetPtr days = server().FetchSQL(QStringLiteral("SELECT Ndx, Master_Id, WhichDate, Type, AM_PM_Split "
                                                             "FROM REF_SHIFT_PERSON_DAYS ORDER BY Ndx"));
        for (days->MoveFirst(); !days->EOF_(); days->MoveNext())
            out << QStringLiteral("day %1 %2 %3 %4 %5")
                       .arg(days->value(QStringLiteral("Ndx")).toLong())
                       .arg(days->value(QStringLiteral("Master_Id")).toLong())
                       .arg(days->value(QStringLiteral("WhichDate")).toDate().toQDate().toString(Qt::ISODate))
                       .arg(days->value(QStringLiteral("Type")).toLong())
                       .arg(days->value(QStringLiteral("AM_PM_Split")).toString());
        RecordsetPtr sessions = server().FetchSQL(
            QStringLiteral("SELECT s.Ndx, s.Master_Id, s.Session_Date, s.Session_Start_Time, s.Session_End_Time, "
                           "b.Break_Start_Time, b.Reduce_Hours FROM REF_SHIFT_SESSIONS s "
                           "LEFT JOIN REF_SHIFT_SESSION_BREAKS b ON b.Session_Id = s.Ndx ORDER BY s.Ndx, b.Ndx"));
        for (sessions->MoveFirst(); !sessions->EOF_(); sessions->MoveNext())
            out << QStringLiteral("session %1 %2 %3 %4-%5 break %6")
                       .arg(sessions->value(QStringLiteral("Ndx")).toLong())
                       .arg(sessions->value(QStringLiteral("Master_Id")).toLong())
                       .arg(sessions->value(QStringLiteral("Session_Date")).toDate().toQDate().toString(Qt::ISODate))
                       .arg(sessions->value(QStringLiteral("Session_Start_Time")).toString(),
                            sessions->value(QStringLiteral("Session_End_Time")).toString(),
                            sessions->value(QStringLiteral("Break_Start_Time")).toString());
        return out;
    }
    // The employee's override days as "date type split".
    QStringList daysOf(qint32 masterId)
    {
        QStringList out;
        RecordsetPtr days = server().FetchSQL(QStringLiteral("SELECT WhichDate, Type, AM_PM_Split FROM REF_SHIFT_PERSON_DAYS "
                                                             "WHERE Master_Id = ? ORDER BY WhichDate, Ndx"),
                                              {Value(int(masterId))});
        for (days->MoveFirst(); !days->EOF_(); days->MoveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(days->value(QStringLiteral("WhichDate")).toDate().toQDate().toString(Qt::ISODate))
                       .arg(days->value(QStringLiteral("Type")).toLong())
                       .arg(days->value(QStringLiteral("AM_PM_Split")).toString())
                       .trimmed();
        return out;
    }

    // The editor is set before openScreen, so any session editing the screen starts goes to the
    // recording editor.
    std::unique_ptr<PersonWorkDaysWindow> openWindow(qint32 masterId = kEmployee)
    {
        auto window = std::make_unique<PersonWorkDaysWindow>(*module_);
        window->setOverrideSessionEditor(editor_);
        window->openScreen(masterId);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    template <class W>
    static W* child(QWidget& window, const char* name)
    {
        // A missing widget is reported by name rather than only crashing later.
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // A click on the painted day, as the user makes it.
    static void click(PersonWorkDaysWindow& window, const QDate& date, bool twice = false)
    {
        YearCalendar* calendar = window.calendar();
        calendar->setSelectedDate(date);
        const QPoint at = calendar->dayRect(date).center();
        QWidget* target = calendar->childAt(at);
        ASSERT_NE(target, nullptr);
        if (twice)
            QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(calendar, at));
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(calendar, at));
    }
    // The legend button named for a style chooses what a click on a day does; the button sits on
    // the legend pane, so that pane is shown first.
    static void toggle(PersonWorkDaysWindow& window, const QString& legend, const QDate& date)
    {
        window.panes()->setCurrentIndex(PersonWorkDaysWindow::kLegendPane);
        child<QToolButton>(window, ("picLegend" + legend.toStdString()).c_str())->click();
        click(window, date);
    }

    std::shared_ptr<RecordingEditor> editor_ = std::make_shared<RecordingEditor>();
    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
};

TEST_P(PersonWorkDaysTest, OpensOnTheEmployeeWithAnApostropheAndShowsHisDays)
{
    exec(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, IgnoreCompHol, PlanRecursive) "
                        "VALUES ('Nights', 0, 0, 0, 0)"));
    // Type 1 is a day worked, 0 a day off.
    addDay(kEmployee, D(2020, 3, 7), 1);                            // a Saturday worked
    addDay(kEmployee, D(2020, 3, 9), 0);                            // a Monday off
    // A stored -1 is expected to show as worked, the same black as 1.
    addDay(kEmployee, D(2020, 3, 14), -1);                          // worked, written as a True
    addDay(kOther, D(2020, 3, 21), 1);                              // someone else's
    auto window = openWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmPersonWorkingPattern"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("View/Modify Employee Work days"));
    QComboBox* employees = child<QComboBox>(*window, "dcboEmployee");
    // Three people exist, two are listed.
    ASSERT_EQ(employees->count(), 2) << "a person marked 160 is not listed";
    EXPECT_EQ(employees->currentText(), QStringLiteral("O'Brien, Pat - Head Office"));
    // The location keeps its leading character 183, and " (Leaver)" is added.
    EXPECT_EQ(employees->itemText(1), QStringLiteral("Smith, Jo - ") + QChar(183) + QStringLiteral("Finance (Leaver)"));
    EXPECT_EQ(child<QLineEdit>(*window, "txtEmployeeId")->text(), QStringLiteral("101"));
    EXPECT_EQ(window->calendar()->caption(), QStringLiteral("Working Days for : O'Brien, Pat - Head Office"));
    EXPECT_EQ(window->panes()->currentIndex(), PersonWorkDaysWindow::kDayViewPane);

    // Expected styles: 2 March, a Monday, is a pattern day (yellow); the 8th, a Sunday, has none;
    // the 21st belongs to kOther and is not shown here; 10 April is a holiday on a pattern day
    // (aqua) and 11 April a holiday on a Saturday (blue).
    const struct {
        QDate date;
        QString style;
    } expected[] = {
        {QDate(2020, 3, 2), P::kYellow},   {QDate(2020, 3, 7), P::kBlack}, {QDate(2020, 3, 8), QString()},
        {QDate(2020, 3, 9), P::kGrey},     {QDate(2020, 3, 14), P::kBlack}, {QDate(2020, 3, 21), QString()},
        {QDate(2020, 4, 10), P::kAqua},    {QDate(2020, 4, 11), P::kBlue},
    };
    for (const auto& e : expected)
        EXPECT_EQ(window->calendar()->dayStyle(e.date), e.style) << e.date.toString().toStdString();
    // With no change pending, neither Save nor Cancel can be used.
    for (const char* name : {"cmdSave", "cmdCancel"})
        EXPECT_FALSE(child<QPushButton>(*window, name)->isEnabled()) << name;

    // A non-working day in the day view.
    click(*window, QDate(2020, 3, 8));
    EXPECT_FALSE(window->dayView()->isEnabled());
    EXPECT_EQ(window->dayView()->disabledCaption(), QStringLiteral("A non-working day is selected."));

    // Saving him writes his day and leaves the others as they were.
    ScopedPromptScript prompts;
    toggle(*window, P::kBlack, QDate(2020, 3, 8));
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 3, 8)), P::kBlack);
    EXPECT_FALSE(employees->isEnabled()) << "changes pending lock the employee";
    child<QPushButton>(*window, "cmdSave")->click();
    // The new Sunday is stored as Type 1; the -1 row is left as it was, not rewritten as 1.
    EXPECT_EQ(daysOf(kEmployee), (QStringList{QStringLiteral("2020-03-07 1"), QStringLiteral("2020-03-08 1"),
                                              QStringLiteral("2020-03-09 0"), QStringLiteral("2020-03-14 -1")}));
    // kOther's row is unchanged.
    EXPECT_EQ(daysOf(kOther), QStringList{QStringLiteral("2020-03-21 1")});
    EXPECT_TRUE(employees->isEnabled());
    EXPECT_TRUE(prompts->shown().isEmpty());
}

TEST_P(PersonWorkDaysTest, TogglingWritesOnlyTheDaysChanged)
{
    // AM_PM_Split values are set on two rows so the test can see whether they survive Save.
    const qint32 kept = addDay(kEmployee, D(2020, 3, 7), 1, Value(QStringLiteral("12:00")));
    const qint32 changed = addDay(kEmployee, D(2020, 3, 14), 1, Value(QStringLiteral("13:00")));
    const qint32 removed = addDay(kEmployee, D(2020, 3, 21), 1);
    const qint32 other = addDay(kOther, D(2020, 3, 8), 1);
    auto window = openWindow();
    ScopedPromptScript prompts;

    struct Case {
        QString legend;
        QDate date;
        QString style; // after the click
    };
    // Cases run in order on one window. 11 April is toggled twice and ends with no override. The
    // grey on 10 April turns a holiday that falls on a pattern day into a day off.
    const Case cases[] = {
        {P::kBlack, QDate(2020, 3, 8), P::kBlack},   // added
        {P::kGrey, QDate(2020, 3, 14), P::kGrey},    // turned off, keeping its split
        {P::kBlack, QDate(2020, 3, 21), QString()},  // the override removed
        {P::kGrey, QDate(2020, 3, 15), QString()},   // refused: no day off on a day not worked
        {P::kBlack, QDate(2020, 3, 16), P::kYellow}, // refused: a pattern day is worked already
        {P::kBlack, QDate(2020, 4, 11), P::kBlack},  // a public holiday worked...
        {P::kBlack, QDate(2020, 4, 11), P::kBlue},   // ...and back to the holiday
        {P::kGrey, QDate(2020, 4, 10), P::kGrey},    // a holiday on a pattern day taken off
    };
    for (const Case& c : cases) {
        toggle(*window, c.legend, c.date);
        EXPECT_EQ(window->calendar()->dayStyle(c.date), c.style) << c.date.toString().toStdString();
    }
    // Taken after the toggles and before Save, to show that only Save writes.
    const QStringList before = snapshot();
    child<QPushButton>(*window, "cmdSave")->click();

    RecordsetPtr rows = server().FetchSQL(QStringLiteral("SELECT Ndx, Master_Id, WhichDate, Type, AM_PM_Split FROM "
                                                         "REF_SHIFT_PERSON_DAYS ORDER BY WhichDate"));
    QStringList after;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        const qint32 ndx = rows->value(QStringLiteral("Ndx")).toLong();
        // Rows are named by their key; any Ndx above `other`, the last row added before the window
        // opened, was written by Save.
        const QString which = ndx == kept ? QStringLiteral("kept") : ndx == changed ? QStringLiteral("changed")
                              : ndx == other                                        ? QStringLiteral("other")
                              : ndx == removed ? QStringLiteral("removed")
                              : ndx > other    ? QStringLiteral("new")
                                               : QStringLiteral("?");
        after << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(which)
                     .arg(rows->value(QStringLiteral("Master_Id")).toLong())
                     .arg(rows->value(QStringLiteral("WhichDate")).toDate().toQDate().toString(Qt::ISODate))
                     .arg(rows->value(QStringLiteral("Type")).toLong())
                     .arg(rows->value(QStringLiteral("AM_PM_Split")).toString())
                     .trimmed();
    }
    // Untouched rows keep their keys; the changed one is updated in place.
    EXPECT_EQ(after, (QStringList{QStringLiteral("kept 101 2020-03-07 1 12:00"), QStringLiteral("other 102 2020-03-08 1"),
                                  QStringLiteral("new 101 2020-03-08 1"), QStringLiteral("changed 101 2020-03-14 0 13:00"),
                                  QStringLiteral("new 101 2020-04-10 0")}));
    EXPECT_NE(before, snapshot());
    EXPECT_TRUE(prompts->shown().isEmpty());
}

TEST_P(PersonWorkDaysTest, CancelUndoesToggledRepeatedAndDeletedDays)
{
    const qint32 lunch = addBreakType();
    addDay(kEmployee, D(2020, 3, 7), 1);
    // A session with a reducing lunch on the 10th, which the window is expected to show green.
    addSession(kEmployee, D(2020, 3, 10), QStringLiteral("09:00"), QStringLiteral("13:00"), lunch);
    auto window = openWindow();
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 3, 10)), P::kGreen);
    const QStringList before = snapshot();
    const QMap<QDate, QString> stylesBefore = window->presenter().styles();
    // A repeat range chooser stands in for the user's choice; the expected black on the 21st shows
    // the week of 2 to 8 March being copied over 16 to 29 March.
    window->setRepeatRangeChooser([](QWidget*, OADate) {
        return std::optional<RepeatRange>(RepeatRange{D(2020, 3, 16), D(2020, 3, 29), D(2020, 3, 2), D(2020, 3, 8)});
    });

    ScopedPromptScript prompts;
    prompts->queueAnswer(vbYes); // the sessions of the 10th may go
    // Greying a date that has override sessions asks first; Yes lets the toggle go ahead.
    toggle(*window, P::kGrey, QDate(2020, 3, 10));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Sessions Exist"));
    EXPECT_EQ(prompts->shown()[0].text,
              QStringLiteral("Manually entered override sessions exist on the selected date.\rIf you continue the "
                             "sessions will be deleted.\r\rAre you sure you want to continue?"));
    // Sunday the 8th is marked worked in the source week, before the repeat copies that week.
    toggle(*window, P::kBlack, QDate(2020, 3, 8));
    child<QPushButton>(*window, "cmdDuplicate")->click();
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 3, 21)), P::kBlack) << "the 7th repeated";
    EXPECT_EQ(snapshot(), before) << "nothing is written before Save";

    // Cancel must undo the sessions question, the toggle and the repeat, restoring stored rows and
    // styles and clearing the pending state.
    child<QPushButton>(*window, "cmdCancel")->click();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(window->presenter().styles(), stylesBefore);
    EXPECT_FALSE(window->presenter().hasChanges());
    EXPECT_FALSE(child<QPushButton>(*window, "cmdSave")->isEnabled());
}

TEST_P(PersonWorkDaysTest, RepeatWritesEachDayOnceWithItsSessions)
{
    const qint32 lunch = addBreakType();
    // The source week holds a day worked with a split on the 7th and a session with lunch on the
    // 3rd.
    addDay(kEmployee, D(2020, 3, 7), 1, Value(QStringLiteral("12:00")));
    addSession(kEmployee, D(2020, 3, 3), QStringLiteral("09:00"), QStringLiteral("13:00"), lunch);
    // The target week holds its own session on the 17th and a day off on the 20th; both should be
    // overwritten.
    addSession(kEmployee, D(2020, 3, 17), QStringLiteral("14:00"), QStringLiteral("18:00"));
    addDay(kEmployee, D(2020, 3, 20), 0);
    auto window = openWindow();
    window->setRepeatRangeChooser([](QWidget*, OADate) {
        return std::optional<RepeatRange>(RepeatRange{D(2020, 3, 16), D(2020, 3, 22), D(2020, 3, 2), D(2020, 3, 8)});
    });
    ScopedPromptScript prompts;
    // The Duplicate button sits on the legend pane.
    window->panes()->setCurrentIndex(PersonWorkDaysWindow::kLegendPane);
    child<QPushButton>(*window, "cmdDuplicate")->click();
    child<QPushButton>(*window, "cmdSave")->click();
    EXPECT_TRUE(prompts->shown().isEmpty());

    // The week of the 16th mirrors the week of the 2nd, one row per date.
    EXPECT_EQ(daysOf(kEmployee), (QStringList{QStringLiteral("2020-03-03 2"), QStringLiteral("2020-03-07 1 12:00"),
                                              QStringLiteral("2020-03-17 2"), QStringLiteral("2020-03-21 1 12:00")}));
    RecordsetPtr sessions = server().FetchSQL(
        QStringLiteral("SELECT s.Session_Date, s.Session_Start_Time, s.Session_End_Time, b.Break_Start_Time, b.Break_Type_Id "
                       "FROM REF_SHIFT_SESSIONS s LEFT JOIN REF_SHIFT_SESSION_BREAKS b ON b.Session_Id = s.Ndx "
                       "WHERE s.Master_Id = ? AND s.Session_Type = 'Override' ORDER BY s.Session_Date"),
        {Value(int(kEmployee))});
    QStringList got;
    for (sessions->MoveFirst(); !sessions->EOF_(); sessions->MoveNext())
        got << QStringLiteral("%1 %2-%3 %4 %5")
                   .arg(sessions->value(QStringLiteral("Session_Date")).toDate().toQDate().toString(Qt::ISODate),
                        sessions->value(QStringLiteral("Session_Start_Time")).toString(),
                        sessions->value(QStringLiteral("Session_End_Time")).toString(),
                        sessions->value(QStringLiteral("Break_Start_Time")).toString())
                   .arg(sessions->value(QStringLiteral("Break_Type_Id")).toLong());
    // Only the source session, with its lunch break type, remains on the 17th; the 14:00 to 18:00
    // session is gone.
    EXPECT_EQ(got, (QStringList{QStringLiteral("2020-03-03 09:00-13:00 12:00 %1").arg(lunch),
                                QStringLiteral("2020-03-17 09:00-13:00 12:00 %1").arg(lunch)}))
        << "the target's own session is replaced by the source's";
}

TEST_P(PersonWorkDaysTest, ASaveThatFailsWritesNothing)
{
    addDay(kEmployee, D(2020, 3, 7), 1);
    addSession(kEmployee, D(2020, 3, 10), QStringLiteral("09:00"), QStringLiteral("13:00"));
    auto window = openWindow();
    ScopedPromptScript prompts;
    // Yes to the sessions question that the grey toggle on the 10th brings.
    prompts->queueAnswer(vbYes);
    toggle(*window, P::kBlack, QDate(2020, 3, 8));    // a day added
    toggle(*window, P::kGrey, QDate(2020, 3, 10));    // sessions to delete
    // The breaks table going makes the session deletion fail after the day was staged.
    exec(QStringLiteral("DROP TABLE REF_SHIFT_SESSION_BREAKS"));
    // The stored days just before Save; the staged day on the 8th must not be among them
    // afterwards.
    const QStringList days = daysOf(kEmployee);
    child<QPushButton>(*window, "cmdSave")->click();
    EXPECT_EQ(daysOf(kEmployee), days);
    RecordsetPtr sessions = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM REF_SHIFT_SESSIONS"));
    // The 10th's single session is still there.
    EXPECT_EQ(sessions->value(QStringLiteral("N")).toLong(), 1);
    // The first prompt is the sessions question, the second the save failure.
    ASSERT_EQ(prompts->shown().size(), 2);
    EXPECT_EQ(prompts->shown()[1].text, P::kSaveFailed);
    EXPECT_TRUE(window->presenter().hasChanges()) << "the changes are still held";
}

TEST_P(PersonWorkDaysTest, AnOverrideSessionChangesOnlyThatEmployeesHours)
{
    // A sick plan assigned to both employees, so each gets a sick absence on 2 and 3 March with
    // daily hours.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    EXPECT_EQ(module_->AssignPlan(kOther, plan, D(2020, 1, 1)), CreateAbsencePlanSuccess);
    create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // Used only for the table's fields: the new absence row for kOther is added to this set and
    // then created.
    RecordsetPtr theirs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
    theirs->AddNew();
    theirs->setValue(QStringLiteral("Master_Id"), Value(int(kOther)));
    theirs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    theirs->setValue(QStringLiteral("Start_Date"), Value(D(2020, 3, 2)));
    theirs->setValue(QStringLiteral("End_Date"), Value(D(2020, 3, 3)));
    theirs->setValue(QStringLiteral("Completed_Absence"), Value(1));
    theirs->Update();
    ASSERT_EQ(module_->CreateNewAbsenceRecord(theirs), QString());
    auto hours = [&] {
        QStringList out;
        RecordsetPtr rows = server().FetchSQL(
            QStringLiteral("SELECT a.Master_Id, d.Start_Date, d.Hours FROM DB_OSP_DAILY_BREAKDOWN d "
                           "JOIN DB_OSP_ABSENCE a ON a.Ndx = d.Absence_Id ORDER BY a.Master_Id, d.Start_Date"));
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(rows->value(QStringLiteral("Master_Id")).toLong())
                       .arg(rows->value(QStringLiteral("Start_Date")).toDate().toQDate().toString(Qt::ISODate))
                       .arg(rows->value(QStringLiteral("Hours")).toDouble());
        return out;
    };
    const QStringList before = hours();
    // Two days for each of the two employees.
    ASSERT_EQ(before.size(), 4);

    // Through the screen: the day view's add button, the question, the editor.
    const qint32 lunch = addBreakType();
    editor_->addStart = QStringLiteral("09:00");
    editor_->addEnd = QStringLiteral("13:30");
    editor_->breakTypeId = lunch;
    auto window = openWindow();
    click(*window, QDate(2020, 3, 2));
    ASSERT_TRUE(window->dayView()->isEnabled());
    ScopedPromptScript prompts;
    // Yes to "Override Day Default?", after which the editor is called.
    prompts->queueAnswer(vbYes);
    window->dayView()->addButton()->click();
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Override Day Default?"));
    ASSERT_EQ(editor_->requests.size(), 1u);
    const OverrideSessionRequest& asked = editor_->requests[0];
    EXPECT_EQ(asked.masterId, kEmployee);
    EXPECT_EQ(asked.employeeName, QStringLiteral("O'Brien,  Pat"));
    EXPECT_EQ(asked.date.toQDate(), QDate(2020, 3, 2));
    // editMode 0 is the add request; the edit request further down has 1.
    EXPECT_EQ(asked.editMode, 0);
    EXPECT_GT(asked.patternId, 0);
    ASSERT_TRUE(editor_->saved);
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 3, 2)), P::kGreen);
    EXPECT_EQ(window->dayView()->totalWorkHours(), QStringLiteral("04:00"));
    // The date gets an override day of Type 2 as it gains a session.
    EXPECT_EQ(daysOf(kEmployee), QStringList{QStringLiteral("2020-03-02 2")});

    for (qint32 id : {kEmployee, kOther})
        ASSERT_EQ(test::statusText(RecalculateEmployee(session(), id)), QString());
    QStringList expected = before;
    // Rows are ordered by Master_Id then date, so the first is kEmployee's 2 March; only it
    // changes, to 4 hours, and kOther's rows stay as before.
    expected[0] = QStringLiteral("101 2020-03-02 4");
    EXPECT_EQ(hours(), expected);

    // Clicking the session asks to edit it at its start time.
    prompts->queueAnswer(vbNo);
    editor_->addStart.clear();
    // Items are counted from 1; the first task is the session just added.
    const DayTaskPtr session = window->dayView()->dayTasks()->Item(1);
    ASSERT_TRUE(session);
    Q_EMIT window->dayView()->taskClicked(session, SessionType::OverrideSession);
    EXPECT_EQ(editor_->requests.size(), 1u) << "No stops it";
    prompts->queueAnswer(vbYes);
    Q_EMIT window->dayView()->taskClicked(session, SessionType::OverrideSession);
    ASSERT_EQ(editor_->requests.size(), 2u);
    // An edit request names the session by its start time.
    EXPECT_EQ(editor_->requests[1].editMode, 1);
    EXPECT_EQ(editor_->requests[1].sessionStartTime, QStringLiteral("09:00"));
}

TEST_P(PersonWorkDaysTest, ACancelledFileDialogImportsNothing)
{
    auto window = openWindow();
    ScopedPromptScript prompts;
    child<QPushButton>(*window, "cmdImportOverrides")->click();
    ASSERT_EQ(dialogs_->asked.size(), 1);
    // The title and filter passed to the dialog, joined by the helper.
    EXPECT_EQ(dialogs_->asked[0], QStringLiteral("Please select a file to import | Comma Seperated File (*.csv)|*.csv|"
                                                 "Text File (*.txt)|*.txt"));
    EXPECT_TRUE(prompts->shown().isEmpty()) << "no question, no missing-file message";
    // The empty answer imports nothing.
    EXPECT_TRUE(daysOf(kEmployee).isEmpty());

    // A chosen file is imported for the employee on screen.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("days.csv"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // One day, 7 March 2020 as Type 1, with the date written day, month name, year.
    out.write("WhichDate,Type\n07 Mar 2020,1\n");
    out.close();
    dialogs_->answer = file;
    // No to "Create Log?"; the import still goes ahead.
    prompts->queueAnswer(vbNo);
    child<QPushButton>(*window, "cmdImportOverrides")->click();
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Create Log?"));
    EXPECT_EQ(daysOf(kEmployee), QStringList{QStringLiteral("2020-03-07 1")});
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 3, 7)), P::kBlack);
}

TEST_P(PersonWorkDaysTest, TheDayViewShowsOverrideSessionsThenPatternSessionsThenTheDayDefault)
{
    const qint32 office = GetWorkingPatternId(session(), QStringLiteral("Office"));
    ASSERT_GT(office, 0);
    const qint32 lunch = addBreakType();
    // Office's day default: split at 13:00, a default session from 09:00 to 17:00 and a day from
    // 07:00 to 19:00.
    exec(QStringLiteral("INSERT INTO REF_SHIFT_DAY_DEFAULTS (Plan_Id, AM_PM_Split, Default_Start_Time, Default_End_Time, "
                        "Day_Start_Time, Day_End_Time) VALUES (?, '13:00', '09:00', '17:00', '07:00', '19:00')"),
         {Value(int(office))});
    // The lunch break on that default, with Reduce_Hours stored as -1.
    exec(QStringLiteral("INSERT INTO REF_SHIFT_DEFAULT_BREAKS (Default_Id, Break_Start_Time, Break_End_Time, Break_Type_Id, "
                        "Reduce_Hours) SELECT Ndx, '12:00', '12:30', ?, -1 FROM REF_SHIFT_DAY_DEFAULTS"),
         {Value(int(lunch))});
    // A pattern session on 4 March (Master_Id 0) with typed hours 5.3 and its override flag stored
    // as -1; the day view is expected to show 05:30, not the 6 hours between its times.
    exec(QStringLiteral("INSERT INTO REF_SHIFT_SESSIONS (Plan_Id, Master_Id, Session_Type, Session_Date, Session_Start_Time, "
                        "Session_End_Time, Override_Hours_Checked, Override_Hours) VALUES (?, 0, 'Session', ?, '10:00', "
                        "'16:00', -1, 5.3)"),
         {Value(int(office)), Value(D(2020, 3, 4))});
    addSession(kEmployee, D(2020, 3, 5), QStringLiteral("08:00"), QStringLiteral("12:00"));
    addDay(kEmployee, D(2020, 3, 7), 1);
    invalidateWorkingCalendar();
    auto window = openWindow();

    // Each case gives the day's style, the captions of its tasks in order and its work and break
    // totals.
    const struct {
        QDate date;
        QString style;
        QStringList captions;
        QString work, breaks;
    } cases[] = {
        // The day default with its reducing break (Reduce_Hours stored as -1).
        {QDate(2020, 3, 3), P::kYellow,
         {QStringLiteral("Default Session: 09:00 - 17:00"), QStringLiteral("Lunch: 12:00 - 12:30")},
         QStringLiteral("07:30"), QStringLiteral("00:30")},
        // The pattern's own session with typed hours (flag stored as -1).
        {QDate(2020, 3, 4), P::kDrkYellow, {QStringLiteral("Work Session 1: 10:00 - 16:00")}, QStringLiteral("05:30"),
         QStringLiteral("00:00")},
        {QDate(2020, 3, 5), P::kGreen, {QStringLiteral("Override Session 1: 08:00 - 12:00")}, QStringLiteral("04:00"),
         QStringLiteral("00:00")},
        // A Saturday worked by override follows the pattern the host names for the date.
        {QDate(2020, 3, 7), P::kBlack,
         {QStringLiteral("Default Session: 09:00 - 17:00"), QStringLiteral("Lunch: 12:00 - 12:30")},
         QStringLiteral("07:30"), QStringLiteral("00:30")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        EXPECT_EQ(window->calendar()->dayStyle(c.date), c.style);
        click(*window, c.date);
        DayView* view = window->dayView();
        ASSERT_TRUE(view->isEnabled());
        EXPECT_EQ(view->dateCaption(), c.date.toString(QStringLiteral("dd MMM yyyy")));
        QStringList captions;
        for (int i = 1; i <= view->dayTasks()->Count(); ++i)
            captions << view->dayTasks()->Item(i)->Caption();
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(view->totalWorkHours(), c.work);
        EXPECT_EQ(view->totalBreakHours(), c.breaks);
    }
    // The day start comes from the day default, 07:00.
    EXPECT_EQ(window->dayView()->dayStartTime(), QStringLiteral("07:00"));

    // A double click on a day with override sessions opens them to edit, without a question.
    ScopedPromptScript prompts;
    // A double click on the 5th, which has override sessions, sends an edit request (mode 1) for
    // that date with no prompt.
    click(*window, QDate(2020, 3, 5), true);
    EXPECT_TRUE(prompts->shown().isEmpty());
    ASSERT_FALSE(editor_->requests.empty());
    EXPECT_EQ(editor_->requests.back().editMode, 1);
    EXPECT_EQ(editor_->requests.back().date.toQDate(), QDate(2020, 3, 5));
}

TEST_P(PersonWorkDaysTest, ReportsAndHolidayPlansFollowTheEmployee)
{
    // The doubled quote stores the name "Scotland's".
    exec(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES ('Scotland''s', 0)"));
    // Type 'C' on 3 March, which the test expects to show as a company holiday on a working day.
    exec(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES ('Scotland''s', ?, 'C')"),
         {Value(D(2020, 3, 3))});
    addDay(kEmployee, D(2020, 3, 7), 1);
    addDay(kEmployee, D(2020, 3, 9), 0);
    addSession(kEmployee, D(2020, 3, 5), QStringLiteral("08:00"), QStringLiteral("13:00"), addBreakType());
    auto window = openWindow();

    QComboBox* plans = child<QComboBox>(*window, "cboHolidayPlan");
    QStringList names;
    for (int i = 0; i < plans->count(); ++i)
        names << plans->itemText(i);
    // An empty entry, then the plans, then "Employees Public Holidays", which is chosen at open.
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("Bank"), QStringLiteral("Scotland's"),
                                  QStringLiteral("Employees Public Holidays")}));
    EXPECT_EQ(plans->currentText(), QStringLiteral("Employees Public Holidays"));
    plans->setCurrentIndex(2);
    // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand, as a user's
    // choice would.
    Q_EMIT plans->activated(2);
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 3, 3)), P::kMaroon) << "a company holiday on a working day";
    EXPECT_EQ(window->calendar()->dayStyle(QDate(2020, 4, 10)), P::kYellow) << "the host's holidays are not shown";

    std::vector<std::pair<QString, RecordsetPtr>> grids;
    // Each grid the module is asked to show is collected with its caption.
    QObject::connect(module_.get(), &OSPModule::ShowGridView,
                     [&](RecordsetPtr rows, QString caption) { grids.emplace_back(caption, rows); });
    child<QPushButton>(*window, "cmdOutputReport")->click();
    QWidget* panel = child<QWidget>(*window, "elaReport");
    EXPECT_FALSE(panel->isHidden());
    // Override days are checked by default; the other two reports are checked here.
    EXPECT_TRUE(child<QCheckBox>(*window, "chkOverrideDays")->isChecked());
    child<QCheckBox>(*window, "chkWorkingDays")->setChecked(true);
    child<QCheckBox>(*window, "chkCustomSessions")->setChecked(true);
    child<QPushButton>(*window, "cmdRunReports")->click();
    EXPECT_TRUE(panel->isHidden());
    ASSERT_EQ(grids.size(), 3u);
    EXPECT_EQ(grids[0].first, QStringLiteral("Override days for O'Brien, Pat - Head Office"));
    RecordsetPtr days = grids[0].second;
    days->MoveFirst();
    // Rows are ordered by type, so the Type 0 day comes first.
    EXPECT_EQ(days->value(QStringLiteral("TypeText")).toString(), QStringLiteral("Non Work Day")) << "Type order";
    EXPECT_EQ(days->value(QStringLiteral("Name")).toString(), QStringLiteral("O'Brien, Pat"));
    // The two override days plus the Type 2 day that the session on the 5th left.
    EXPECT_EQ(days->RecordCount(), 3);
    EXPECT_EQ(grids[1].first, QStringLiteral("Working days for O'Brien, Pat - Head Office"));
    EXPECT_GT(grids[1].second->RecordCount(), 0);
    EXPECT_EQ(grids[2].first, QStringLiteral("Override Sessions for 'O'Brien, Pat - Head Office'"));
    grids[2].second->MoveFirst();
    EXPECT_EQ(grids[2].second->value(QStringLiteral("Break_Type")).toString(), QStringLiteral("Lunch"));
}

TEST_P(PersonWorkDaysTest, OverrideSessionsMarkTheirDateAndTheLastOneTakesTheMarkAway)
{
    const qint32 lunch = addBreakType();
    // A worked day becomes Type 2 once it has a session.
    addDay(kEmployee, D(2020, 3, 7), 1);  // worked by override: becomes sessions only
    // A day off keeps Type 0 even when a session is added.
    addDay(kEmployee, D(2020, 3, 9), 0);  // a day off stays off
    ScopedPromptScript prompts;
    struct Case {
        OADate day;
        QString start, end;
        bool saved;
        QString dayAfter; // the date's override day, "" for none
    };
    // Each session has a 12:00 to 12:30 lunch; the 3rd's session ends at 12:15, before its break
    // does.
    const Case cases[] = {
        {D(2020, 3, 2), QStringLiteral("09:00"), QStringLiteral("13:00"), true, QStringLiteral("2020-03-02 2")},
        {D(2020, 3, 7), QStringLiteral("09:00"), QStringLiteral("13:00"), true, QStringLiteral("2020-03-07 2")},
        {D(2020, 3, 9), QStringLiteral("09:00"), QStringLiteral("13:00"), true, QStringLiteral("2020-03-09 0")},
        // Refused by its own check (its break ends after it): nothing written, no mark.
        {D(2020, 3, 3), QStringLiteral("09:00"), QStringLiteral("12:15"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toQDate().toString().toStdString());
        ShiftSessionsPtr sessions = override_sessions::load(server(), kEmployee, 0, c.day);
        ASSERT_TRUE(sessions);
        sessions->setDayStartTime(QStringLiteral("00:00"));
        sessions->setDayEndTime(QStringLiteral("24:00"));
        auto session = std::make_shared<clsShiftSession>();
        session->setSessionDate(c.day);
        session->setSessionStartTime(c.start);
        session->setSessionEndTime(c.end);
        session->AddBreakByID(Value(int(lunch)), QStringLiteral("12:00"), QStringLiteral("12:30"), 0, true);
        sessions->Add(session);
        EXPECT_EQ(override_sessions::save(server(), *session), c.saved);
        // A saved session gets a key above 0; the refused one keeps none.
        EXPECT_EQ(session->Ndx() > 0, c.saved);
        QStringList day;
        for (const QString& row : daysOf(kEmployee))
            if (row.startsWith(c.day.toQDate().toString(Qt::ISODate)))
                day << row;
        EXPECT_EQ(day.join(QLatin1Char('|')), c.dayAfter);
    }
    // Only the refusal prompts; the three saves do not.
    ASSERT_EQ(prompts->shown().size(), 1) << "the refusal is told";
    EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Validate Session"));

    // A second session on the 2nd; removing one keeps the mark, removing the last takes it away.
    addSession(kEmployee, D(2020, 3, 2), QStringLiteral("14:00"), QStringLiteral("16:00"));
    ShiftSessionsPtr second = override_sessions::load(server(), kEmployee, 0, D(2020, 3, 2));
    ASSERT_TRUE(second);
    ASSERT_EQ(second->Count(), 2);
    // Item 1 is the first session, with its lunch break.
    ASSERT_EQ(second->Item(1)->SessionBreaks()->Count(), 1);
    ASSERT_TRUE(override_sessions::remove(server(), *second->Item(1), kEmployee));
    // One session remains, so the 2nd keeps its Type 2 day.
    EXPECT_TRUE(daysOf(kEmployee).contains(QStringLiteral("2020-03-02 2")));
    ASSERT_TRUE(override_sessions::remove(server(), *second->Item(2), kEmployee));
    EXPECT_FALSE(daysOf(kEmployee).contains(QStringLiteral("2020-03-02 2")));
    // Removing a session also removes its breaks; no break row may point at a missing session.
    RecordsetPtr orphans = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM REF_SHIFT_SESSION_BREAKS b WHERE NOT "
                                                            "EXISTS (SELECT 1 FROM REF_SHIFT_SESSIONS s WHERE s.Ndx = b.Session_Id)"));
    EXPECT_EQ(orphans->value(QStringLiteral("N")).toLong(), 0);
    const auto dates = override_sessions::datesWithSessions(server(), kEmployee);
    ASSERT_TRUE(dates);
    // Day numbers of dates that still have sessions: the 7th and the 9th; the 2nd lost both of its
    // sessions and the 3rd never saved one.
    EXPECT_EQ(*dates, (QSet<long>{D(2020, 3, 7).day(), D(2020, 3, 9).day()}));
}

// Runs every test in the fixture through the project's database test macro.
OSP_INSTANTIATE_DB_TESTS(PersonWorkDaysTest);

} // namespace
} // namespace osp::ui
