/*
 * Tests the desktop program in two ways: as a spawned process (screenshots, help and bad
 * arguments), and in-process (option parsing and a main window over a demo database). Spawned runs
 * go through runDesktop, which gives each run a private data folder and the offscreen platform.
 * The peek and poke helpers read and change the demo database between two runs. MainWindowTest
 * builds its demo database once per suite, then opens a new session and window for each test with
 * a fixed today. Several tests set the window's answer callbacks so that dialogs are driven by
 * code while an action runs.
 */
#include "desktop/choose_employee_dialog.h"
#include "desktop/demo_database.h"
#include "desktop/desktop_options.h"
#include "desktop/desktop_session.h"
#include "desktop/employee_form_dialog.h"
#include "desktop/employee_table.h"
#include "desktop/lookup_list_dialog.h"
#include "desktop/main_window.h"
#include "ui/break_types/break_types_window.h"
#include "ui/kit/read_only_grid_window.h"
#include "ui/kit/recordset_table_model.h"

#include "data/cls_server_exe.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace osp::desktop {
namespace {

// exitCode stays -1 when the program did not start, did not finish in time, or ended abnormally.
struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

ProgramRun runDesktop(const QStringList& args, const QString& dataHome)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends the demo database into the scratch folder instead of the real user data folder. The
    // screenshot test looks for it under this path.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // Lets the program create and grab windows with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(OSP_DESKTOP_BINARY), args);
    ProgramRun run;
    // Allows 10 seconds to start and 5 minutes to finish. On either timeout the run comes back
    // with -1 and empty output.
    if (!process.waitForStarted(10000) || !process.waitForFinished(300000))
        return run;
    // A crashed process has no meaningful exit code, so it is reported as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Returns -1 when the file cannot be opened or the query fails, so a failed read never looks like
// zero matches.
int surnameCount(const QString& dbPath, const QString& surname)
{
    int count = -1;
    {
        // The named connection leaves the default connection alone. The enclosing block destroys
        // db and q before removeDatabase, which expects no handle to that connection to remain.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM HOST_EMPLOYEE WHERE Surname = ?"));
            q.addBindValue(surname);
            if (q.exec() && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return count;
}

// Succeeds only when exactly one row changed, so an unknown Master_Id reports false.
bool renameEmployee(const QString& dbPath, qint32 masterId, const QString& surname)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE HOST_EMPLOYEE SET Surname = ? WHERE Master_Id = ?"));
            q.addBindValue(surname);
            q.addBindValue(masterId);
            ok = q.exec() && q.numRowsAffected() == 1;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("poke"));
    return ok;
}

TEST(DesktopProgram, ScreenshotsOfEveryWindowOnTheDemoMadeOnceAndReused)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString pictures = scratch.filePath(QStringLiteral("screens"));
    const QString dataHome = scratch.filePath(QStringLiteral("data"));

    // The first run builds the demo database and writes one PNG per window into pictures.
    ProgramRun first = runDesktop({QStringLiteral("--screenshots"), pictures}, dataHome);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.err, QString()) << "nothing on standard error";
    for (const char* name :
         {"main_window", "choose_employee", "absences_grid", "lookup_list", "employee_form", "break_types",
          "daily_breakdown_editor", "absence_calendar", "plan_assignments", "employee_work_days",
          "plan_setup", "year_end", "public_holidays", "absence_entry", "summary_calendar",
          "summary_grid", "summary_report"}) {
        const QImage image(QDir(pictures).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
        ASSERT_FALSE(image.isNull()) << name;
        // Every screenshot must be 1280 by 800.
        EXPECT_EQ(image.size(), QSize(1280, 800)) << name;
    }

    const QString demo = dataHome + QStringLiteral("/QuorvelOSP/osp-desktop/demo.sqlite");
    ASSERT_TRUE(QFileInfo(demo).isFile()) << "the first start makes the demo database in the user's data folder";
    // No leftover file with the .partial suffix may remain beside the finished database.
    EXPECT_FALSE(QFileInfo::exists(demo + QStringLiteral(".partial")));
    // Employee 1001 is Shah in the demo. Renaming them marks this copy of the file: a second run
    // that rebuilt the database would bring back Shah and lose Marker.
    ASSERT_TRUE(renameEmployee(demo, 1001, QStringLiteral("Marker")));

    ProgramRun second = runDesktop({QStringLiteral("--screenshots"), pictures}, dataHome);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    // A count of 1 for Marker and 0 for Shah (below) together show the file was kept, not
    // recreated.
    EXPECT_EQ(surnameCount(demo, QStringLiteral("Marker")), 1) << "the second start reuses the database";
    EXPECT_EQ(surnameCount(demo, QStringLiteral("Shah")), 0);
}

TEST(DesktopProgram, HelpAndBadArguments)
{
    QTemporaryDir scratch;
    ProgramRun help = runDesktop({QStringLiteral("--help")}, scratch.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: osp-desktop"))) << help.out.toStdString();
    EXPECT_EQ(help.err, QString());
    // Help must not create the program's data folder under the data home.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("QuorvelOSP")))) << "--help opens nothing";

    ProgramRun bad = runDesktop({QStringLiteral("--nonsense")}, scratch.path());
    // An unknown argument exits with code 2 and names the argument on standard error.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("unknown argument --nonsense")));
}

TEST(DesktopOptions, DatabaseChoices)
{
    // Holds the arguments and the expected outcome. demo and source are checked only when ok is
    // true.
    struct Case {
        QStringList args;
        bool ok;
        bool demo;
        QString source;
    };
    // No arguments means the demo database. --db gives the data source "sqlite". --server gives
    // its host:port as the data source. A server without a user, --db mixed with --server, a lone
    // --user, an impossible date, and --screenshots without a folder are all refused.
    const Case cases[] = {
        {{}, true, true, QString()},
        {{"--db", "/tmp/x.sqlite"}, true, false, "sqlite"},
        {{"--server", "127.0.0.1:5433", "--database", "osp", "--user", "hr"}, true, false, "127.0.0.1:5433"},
        {{"--server", "h", "--database", "osp"}, false, false, QString()},
        {{"--db", "a", "--server", "h", "--database", "d", "--user", "u"}, false, false, QString()},
        {{"--user", "hr"}, false, false, QString()},
        {{"--today", "2024-02-30"}, false, false, QString()},
        {{"--screenshots"}, false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        DesktopOptions options;
        QString why;
        EXPECT_EQ(parseDesktopOptions(c.args, &options, &why), c.ok) << why.toStdString();
        if (c.ok) {
            EXPECT_EQ(options.useDemo, c.demo);
            EXPECT_EQ(options.target.dataSource, c.source);
        } else {
            // Every refusal must come with a reason.
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

// The main window over a demo database of its own.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The second call must find the file it just made and report
    // Reused instead of building it again.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        QString why;
        path = dir->filePath(QStringLiteral("demo.sqlite"));
        ASSERT_EQ(ensureDemoDatabase(path, &why), DemoOutcome::Created) << why.toStdString();
        ASSERT_EQ(ensureDemoDatabase(path, &why), DemoOutcome::Reused);
    }
    static void TearDownTestSuite() { delete dir; }
    void SetUp() override
    {
        DesktopOptions options;
        QString why;
        // The fixed today makes "latest absence before today" and "rate as at today" give the same
        // answers on every run.
        ASSERT_TRUE(parseDesktopOptions({QStringLiteral("--db"), path, QStringLiteral("--today"),
                                         QStringLiteral("2024-06-28")},
                                        &options, &why));
        // The window is built over this session, so the session must be open before the window is
        // made. The window is also declared after the session, so it is destroyed first.
        ASSERT_TRUE(session.open(options, &why)) << why.toStdString();
        window = std::make_unique<MainWindow>(session);
    }
    // Destroys the window explicitly before the fixture's session goes away.
    void TearDown() override { window.reset(); }

    static QTemporaryDir* dir;
    static QString path;
    DesktopSession session;
    std::unique_ptr<MainWindow> window;
};
QTemporaryDir* MainWindowTest::dir = nullptr;
QString MainWindowTest::path;

TEST_F(MainWindowTest, ListsTheEmployeesWithUnitPatternAndPlansAndSearches)
{
    EmployeeTable* table = window->employees();
    // With no search text, all seven demo employees are listed.
    EXPECT_EQ(table->visibleRows(), 7);
    ASSERT_TRUE(table->selectMasterId(1001));
    EXPECT_EQ(table->currentName(), QStringLiteral("Shah, Priya"));
    EXPECT_EQ(table->currentUnitId(), 2);
    const QAbstractItemModel* model = table->view()->model();
    const int row = table->view()->currentIndex().row();
    // Column 2 holds the unit, column 3 the work pattern, and column 4 the assigned plans joined
    // by ", ".
    EXPECT_EQ(model->index(row, 2).data().toString(), QStringLiteral("Finance"));
    EXPECT_EQ(model->index(row, 3).data().toString(), QStringLiteral("Office Mon-Fri"));
    EXPECT_EQ(model->index(row, 4).data().toString(), QStringLiteral("Annual Leave, Company Sick Pay"));

    // The search text is lower case while the table shows "Operations"-style capitals, so matching
    // is expected to ignore case and to look at unit and plan columns as well as names.
    table->setSearchText(QStringLiteral("operations"));
    EXPECT_EQ(table->visibleRows(), 3);
    table->setSearchText(QStringLiteral("annual leave"));
    EXPECT_EQ(table->visibleRows(), 7) << "Okafor, Shah and the five colleagues";
    table->setSearchText(QStringLiteral("nobody by this name"));
    EXPECT_EQ(table->visibleRows(), 0);
    // When no rows are visible there is no current employee, and the id reads -1.
    EXPECT_EQ(table->currentMasterId(), -1);
}

TEST_F(MainWindowTest, ScreensNotBuiltYetAreListedDisabledAsComing)
{
    // Every screen kind must have an action. It is enabled exactly when the screen is available,
    // and only unavailable ones carry the "(coming)" suffix.
    for (ui::ScreenKind kind : ui::kAllScreenKinds) {
        QAction* action = window->screenAction(kind);
        ASSERT_TRUE(action) << ui::screenTitle(kind).toStdString();
        EXPECT_EQ(action->isEnabled(), ui::isScreenAvailable(kind));
        EXPECT_EQ(action->text().endsWith(QStringLiteral("(coming)")), !ui::isScreenAvailable(kind));
    }
}

TEST_F(MainWindowTest, AbsenceEntryOpensForTheChosenEmployeeOnHisLatestAbsence)
{
    QAction* action = window->screenAction(ui::ScreenKind::AbsenceEntry);
    ASSERT_TRUE(action);
    EXPECT_TRUE(action->isEnabled());
    ASSERT_TRUE(window->employees()->selectMasterId(1002));
    // The entry window opens as a child of the main window and is found by its object name.
    action->trigger();
    QWidget* entry = window->findChild<QWidget*>(QStringLiteral("frmAbsenceEntry"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->windowTitle(), QStringLiteral("Absence Entry: Novak, Tomas"));
    // Of his sickness in February and his holiday in May, May is the latest before today.
    auto* start = entry->findChild<QLineEdit*>(QStringLiteral("txtAbsenceStartDate"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(), QStringLiteral("13 May 2024"));
}

TEST_F(MainWindowTest, BreakTypesOpenFromTheScreensMenuOverTheDemoList)
{
    QAction* action = window->breakTypesAction();
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Break types..."));
    QStringList shown;
    // The callback runs while trigger() is in progress, so shown is already filled when the
    // expectation after it is checked. Rejecting closes the list without changes.
    window->breakTypesAnswer = [&](ui::BreakTypesWindow& breakTypes) {
        EXPECT_EQ(breakTypes.objectName(), QStringLiteral("frmEditBreaksList"));
        EXPECT_TRUE(breakTypes.isModal());
        for (const ui::BreakTypeRow& row : breakTypes.presenter().rows())
            shown << row.breakType;
        breakTypes.reject();
    };
    action->trigger();
    // The scenarios' own "Break" and the demo's four.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Afternoon tea"), QStringLiteral("Break"),
                                  QStringLiteral("Doctor's appointment"),
                                  QStringLiteral("Lunch"), QStringLiteral("Morning tea")}));
}

TEST_F(MainWindowTest, AnswersTheEventsThatAskTheHostToShowSomething)
{
    OSPModule& module = session.module();

    // ShowChooseEmployee: the dialog's choice, or -1 when cancelled.
    window->chooseEmployeeAnswer = [](ChooseEmployeeDialog& dialog) {
        dialog.table()->selectMasterId(2002);
        dialog.accept();
        return dialog.chosenMasterId();
    };
    EXPECT_EQ(module.ChooseEmployee(), 2002);
    // Goes through the same callback, then moves the main table's selection to the chosen id.
    window->chooseEmployee();
    EXPECT_EQ(window->employees()->currentMasterId(), 2002) << "the main window follows the choice";
    window->chooseEmployeeAnswer = [](ChooseEmployeeDialog& dialog) {
        dialog.reject();
        return dialog.chosenMasterId();
    };
    // A cancelled choice yields -1.
    EXPECT_EQ(module.ChooseEmployee(), -1);

    // ShowGridView: a read-only grid under the caption.
    ASSERT_TRUE(window->employees()->selectMasterId(1001));
    window->showAbsencesOfChosen();
    ui::ReadOnlyGridWindow* grid = window->lastGridWindow();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->windowTitle(), QStringLiteral("Absences of Shah, Priya"));
    EXPECT_EQ(grid->parentWidget(), window.get());
    // Row 2, column 1 is the start date of the third absence, in the same "d MMM yyyy" style as
    // the entry screen.
    EXPECT_EQ(grid->model()->rowCount(), 3) << "two sicknesses and a week of leave";
    EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), QStringLiteral("18 Mar 2024"));
    // The grid is read-only, so setData must refuse a change.
    EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 0), QStringLiteral("Holiday")));

    // EditLookupValues: the host's editor; the list read afterwards has the change.
    window->lookupListAnswer = [](LookupListDialog& dialog) {
        QTableWidget* entries = dialog.entries();
        const int row = entries->rowCount();
        entries->insertRow(row);
        entries->setItem(row, 0, new QTableWidgetItem(QStringLiteral("X9")));
        entries->setItem(row, 1, new QTableWidgetItem(QStringLiteral("Jury service")));
        ASSERT_TRUE(dialog.save());
    };
    module.EditLookupList(QStringLiteral("LKP_CERTIFICATION"));
    const auto values = module.GetLookupValues(QStringLiteral("LKP_CERTIFICATION"));
    ASSERT_TRUE(values);
    QStringList descriptions;
    // The values collection is indexed from 1 to Count() inclusive.
    for (int i = 1; i <= values->Count(); ++i)
        descriptions << values->Item(i)->Description();
    // The new entry follows the two existing ones.
    EXPECT_EQ(descriptions, (QStringList{QStringLiteral("Self certified"), QStringLiteral("Fit note"),
                                         QStringLiteral("Jury service")}));

    // ShowChooseForm: the host's own form for the employee, the rate as at today (after a rise in April).
    module.ShowChooseFormFor(1001);
    const auto forms = window->findChildren<EmployeeFormDialog*>();
    ASSERT_EQ(forms.size(), 1);
    EXPECT_TRUE(forms.first()->found());
    EXPECT_EQ(forms.first()->windowTitle(), QStringLiteral("Employee - Priya Shah"));
    QStringList texts;
    for (QLabel* label : forms.first()->findChildren<QLabel*>())
        texts << label->text();
    // The labels are joined with '|' in the failure message, so the whole text of the form shows
    // when the rate is missing.
    EXPECT_TRUE(texts.contains(QStringLiteral("£22.00"))) << texts.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace osp::desktop
