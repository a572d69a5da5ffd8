/*
 * Checks BreakTypesWindow as a widget tree: tests find controls by object name and check their
 * text, tooltips, visibility and enabled state. They also click and type into the controls. The
 * grid's model is read directly for headers, cell text and check states. Rows are seeded with raw
 * SQL before the window is built, and the grid shows them with no further call.
 */
#include "ui/break_types/break_types_window.h"

#include "support/db_fixture.h"
#include "support/test_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::ScopedPromptScript;

class BreakTypesWindowTest : public test::DbTest {
protected:
    // ASSERT_EQ is allowed here because the helper returns void.
    void addType(const QString& name, const QString& start, const QString& end, bool reduce)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_BREAK_TYPES (Break_Type, "
                                                     "Default_Start_Time, Default_End_Time, Reduce_Hours) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {Value(name), Value(start), Value(end), Value(reduce ? 1 : 0)}),
                  QStringLiteral("Success"));
    }
    // Reports a missing widget by name and returns null. Callers that go on to dereference the
    // result ASSERT on it first where a failure would crash.
    template <class W>
    static W* child(QWidget& window, const char* name)
    {
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
};

TEST_P(BreakTypesWindowTest, ShowsTheListWithTheNamedControls)
{
    addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"), false);
    addType(QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("12:30"), true);
    BreakTypesWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("frmEditBreaksList"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Edit Breaks lookup"));
    struct Named {
        const char* name;
        QString text;
        QString tip;
    };
    const Named buttons[] = {
        {"cmdAddNew", QStringLiteral("&Add"), QStringLiteral("Click here to add a new lookup entry.")},
        {"cmdEdit", QStringLiteral("&Edit"), QStringLiteral("Click here to Edit the selected entry.")},
        {"cmdDelete", QStringLiteral("&Delete"), QStringLiteral("Click here to delete the selected entry.")},
        {"cmdCancel", QStringLiteral("&Close"), QString()},
        {"cmdSave", QStringLiteral("&Save"), QString()},
        {"cmdHideDataEntry", QStringLiteral("&Cancel"), QString()},
    };
    for (const Named& b : buttons) {
        QPushButton* button = child<QPushButton>(window, b.name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), b.text) << b.name;
        EXPECT_EQ(button->toolTip(), b.tip) << b.name;
    }
    for (const char* name : {"txtBreakType", "txtStartTime", "txtEndTime"})
        child<QLineEdit>(window, name);
    // Five characters fit a time written as hh:mm.
    EXPECT_EQ(child<QLineEdit>(window, "txtStartTime")->maxLength(), 5);
    EXPECT_EQ(child<QCheckBox>(window, "chkReduceHours")->text(), QStringLiteral("  Reduce Hours?"));
    EXPECT_TRUE(child<QFrame>(window, "elaDataEntry")->isHidden());

    QTableView* grid = child<QTableView>(window, "gridLookup");
    ASSERT_TRUE(grid);
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), 2);
    // The first column holds Ndx, the key, which is hidden from view.
    EXPECT_TRUE(grid->isColumnHidden(0)) << "the key column is hidden";
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Ndx"), QStringLiteral("Break Type"), QStringLiteral("Start Time"),
                                    QStringLiteral("End Time"), QStringLiteral("Reduce Hours")}));
    // Lunch is in row 0 although it was added second, because the grid lists by name.
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Lunch"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("12:00"));
    // Reduce Hours is shown through the check state role, not as text.
    EXPECT_EQ(m->index(0, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m->index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(grid->currentIndex().row(), 0) << "the first row is chosen";
}

TEST_P(BreakTypesWindowTest, TheButtonsDriveThePanelAndTheList)
{
    addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"), false);
    BreakTypesWindow window;
    QPushButton* add = child<QPushButton>(window, "cmdAddNew");
    QPushButton* edit = child<QPushButton>(window, "cmdEdit");
    QFrame* panel = child<QFrame>(window, "elaDataEntry");
    QTableView* grid = child<QTableView>(window, "gridLookup");
    ScopedPromptScript prompts;

    // Edit fills the panel from the chosen row and locks the list.
    edit->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(child<QLabel>(window, "lblTitle")->text(), QStringLiteral(" Edit a Lookup entry."));
    EXPECT_EQ(child<QLineEdit>(window, "txtBreakType")->text(), QStringLiteral("Tea"));
    EXPECT_EQ(child<QLineEdit>(window, "txtEndTime")->text(), QStringLiteral("10:45"));
    // The panel's own Save and Cancel are left out; these are the buttons the open panel locks.
    for (const char* name : {"cmdAddNew", "cmdEdit", "cmdDelete", "cmdCancel"})
        EXPECT_FALSE(child<QPushButton>(window, name)->isEnabled()) << name;
    EXPECT_FALSE(grid->isEnabled());
    // The close image cancels like the Cancel button.
    child<QToolButton>(window, "imgClose")->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(grid->isEnabled());

    // Add through the panel's boxes.
    add->click();
    EXPECT_EQ(child<QLineEdit>(window, "txtBreakType")->text(), QString()) << "Add starts empty";
    child<QLineEdit>(window, "txtBreakType")->setText(QStringLiteral("Smoker's break"));
    // "15" becomes 15:00 and "15.10" becomes 15:10, as the check on column 3 shows.
    child<QLineEdit>(window, "txtStartTime")->setText(QStringLiteral("15"));
    child<QLineEdit>(window, "txtEndTime")->setText(QStringLiteral("15.10"));
    child<QCheckBox>(window, "chkReduceHours")->setChecked(true);
    child<QPushButton>(window, "cmdSave")->click();
    EXPECT_TRUE(prompts->shown().isEmpty());
    EXPECT_TRUE(panel->isHidden());
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // "Smoker's break" sorts before Tea, and its quote is stored as typed.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("Smoker's break"));
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("15:10"));

    // With no row chosen, Edit does nothing at all.
    grid->selectionModel()->clear();
    grid->setCurrentIndex(QModelIndex());
    edit->click();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(prompts->shown().isEmpty());
}

TEST_P(BreakTypesWindowTest, ATimeBoxReadingMidnightCannotBeLeft)
{
    BreakTypesWindow window;
    window.show();
    // Focus only moves inside the active window, so the window must be shown and active first.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    child<QPushButton>(window, "cmdAddNew")->click();
    QLineEdit* name = child<QLineEdit>(window, "txtBreakType");
    QLineEdit* start = child<QLineEdit>(window, "txtStartTime");
    ScopedPromptScript prompts;

    start->setFocus();
    // A lone "0" is read as midnight, 00:00, which the box will not give up focus on.
    QTest::keyClicks(start, QStringLiteral("0"));
    name->setFocus();
    // Lets the queued focus and edit events run before the check.
    QTest::qWait(20);
    EXPECT_EQ(start->text(), QStringLiteral("00:00"));
    EXPECT_TRUE(start->hasFocus()) << "the box keeps the focus";

    // A real time lets it go.
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("0930"));
    name->setFocus();
    QTest::qWait(20);
    EXPECT_EQ(start->text(), QStringLiteral("09:30"));
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(prompts->shown().isEmpty()) << "midnight is held back without a message";
}

OSP_INSTANTIATE_DB_TESTS(BreakTypesWindowTest);

} // namespace
} // namespace osp::ui
