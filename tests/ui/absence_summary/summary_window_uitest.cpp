/*
 * Drives AbsenceSummaryWindow over the fixture's standard unit and checks the state it opens in.
 * It then works the type buttons, other-types list, calendar colours, no-pay days, date range,
 * grid grouping and sorting, and double-click navigation. Other tests cover cost rights, the guard
 * on the host's SQL, the empty case, remembered choices and the unit-only option. The host fake
 * records events such as RequestAbsenceSummarySQL and holds the SQL it hands back. prompts_
 * records every message shown and supplies queued answers, screens_ records the screens opened,
 * and output_ supplies save paths. Widgets are found by object name through the child helper.
 */
#include "summary_fixture.h"

#include "ui/absence_summary/absence_summary_window.h"
#include "ui/absence_summary/summary_grid_model.h"
#include "ui/absence_summary/summary_table_model.h"
#include "ui/kit/date_field.h"
#include "ui/kit/stay_down_button.h"
#include "ui/kit/year_calendar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace osp::ui::test {
namespace {

// Adds lookup and click helpers over the shared SummaryTest fixture.
class SummaryWindowTest : public SummaryTest {
protected:
    template <class W>
    static W* child(QWidget& window, const char* name)
    {
        // A missing widget fails the test with its name but still returns nullptr, so the caller's
        // next use of it will crash.
        W* w = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // The click goes to the button's face widget, which is the part of a StayDownButton that takes
    // mouse clicks.
    static void click(StayDownButton* button) { QTest::mouseClick(button->face(), Qt::LeftButton); }
    // Returns the combo's item texts in order, for comparing whole lists.
    static QStringList comboItems(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // The Day_Date texts of the grid's day rows, in the order shown.
    static QStringList gridDays(AbsenceSummaryWindow& window)
    {
        QStringList days;
        // Every column index is passed to toTable, so hidden columns such as Surname are included.
        // Each entry reads like "06-Mar-2024 Baker".
        std::vector<int> all;
        for (int c = 0; c < window.gridModel()->columnCount(); ++c)
            all.push_back(c);
        const SummaryTable table = window.gridModel()->toTable(all);
        const int day = table.column(QStringLiteral("Day_Date"));
        const int surname = table.column(QStringLiteral("Surname"));
        for (const auto& row : table.rows)
            days << summaryCellText(row[std::size_t(day)], table.kinds[std::size_t(day)]) + QLatin1Char(' ')
                        + row[std::size_t(surname)].toString();
        return days;
    }
};

// The window must open over the whole year with every type button down and no prompt shown.
TEST_P(SummaryWindowTest, OpensOnTheHostsUnitWithTheYearAndEveryTypeChosen)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    EXPECT_EQ(window.objectName(), QStringLiteral("frmAdvSummary"));
    // The title carries the unit's name and, in brackets, the id the Unit Only request later
    // sends.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Summary of absence for: North (2)"));
    EXPECT_EQ(child<DateField>(window, "txtStartDate")->text(), QStringLiteral("01 Jan 2024"));
    EXPECT_EQ(child<DateField>(window, "txtEndDate")->text(), QStringLiteral("31 Dec 2024"));
    for (const char* name : {"cmdHoliday", "cmdSick", "cmdOther"})
        EXPECT_TRUE(child<StayDownButton>(window, name)->Value()) << name;
    EXPECT_FALSE(child<StayDownButton>(window, "cmdShowNoPayDays")->Value());
    EXPECT_EQ(child<StayDownButton>(window, "cmdHoliday")->Caption(), QStringLiteral("Holiday"));

    QListWidget* others = child<QListWidget>(window, "lvOtherTypes");
    ASSERT_EQ(others->count(), 3);
    EXPECT_EQ(others->item(0)->text(), QStringLiteral("Doctor's visit"));
    EXPECT_EQ(others->item(2)->text(), QStringLiteral("Training"));
    // The other types start ticked; item 1 stands for the list.
    EXPECT_EQ(others->item(1)->checkState(), Qt::Checked);
    // The list shows because Other is down; raising Other hides it, as the next test checks.
    EXPECT_FALSE(others->isHidden());

    EXPECT_EQ(comboItems(child<QComboBox>(window, "cboOutput")),
              (QStringList{"Print/Print Preview", "Open in Excel", "Save as XML File", "Save as HTML File",
                           "Save as Text File"}));
    EXPECT_EQ(comboItems(child<QComboBox>(window, "cboReport")),
              (QStringList{"Absence Period", "Absence Type", "Cost Centre", "Employee", "Location"}));
    EXPECT_EQ(child<YearCalendar>(window, "SSYear1")->caption(), QStringLiteral("North and Sub Unit(s)"));
    EXPECT_EQ(child<QLabel>(window, "lblOverlap")->text(), QStringLiteral("Overlapping  Absence"));

    // The unit ids are those of the people the host lists for the unit and its sub-units.
    const auto asked = host_->eventsNamed(QStringLiteral("RequestAbsenceSummarySQL"));
    // Opening asks the host for its statement exactly once; the count of two in the date test
    // shows that Refresh asks again.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().args.value(0), QStringLiteral("2,4"));
    QTreeWidget* people = child<QTreeWidget>(window, "lvPeople");
    EXPECT_EQ(people->topLevelItemCount(), 3);
    // With rows returned, opening shows no message.
    EXPECT_TRUE((*prompts_)->shown().isEmpty());
}

// Raising a type button drops that type's days from the grid, the report and the calendar. The
// other-types ticks narrow what Other shows.
TEST_P(SummaryWindowTest, TheTypeButtonsAndTheOtherTypesListFilterTheDays)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    // Working days of every type; Cat's weekend sickness is not a working day.
    EXPECT_EQ(window.gridModel()->shownRowCount(), 9);

    // A StayDownButton toggles on each click, so this first click raises Holiday. The 9 rows fall
    // to 5 as Ann's four holiday days go.
    click(child<StayDownButton>(window, "cmdHoliday"));
    EXPECT_FALSE(window.presenter().filter().holiday);
    EXPECT_EQ(window.gridModel()->shownRowCount(), 5);
    click(child<StayDownButton>(window, "cmdSick"));
    // With Sick raised too, only Cole's one training day is left.
    EXPECT_EQ(gridDays(window), QStringList{"01-Apr-2024 Cole"});
    click(child<StayDownButton>(window, "cmdOther"));
    // Raising Other hides the other-types list along with emptying the grid.
    EXPECT_TRUE(child<QListWidget>(window, "lvOtherTypes")->isHidden());

    // All three up: nothing in the grid, the report or the calendar.
    EXPECT_EQ(window.gridModel()->shownRowCount(), 0);
    EXPECT_FALSE(child<QLabel>(window, "lblNoRecords")->isHidden());
    EXPECT_EQ(child<QLabel>(window, "lblNoRecords")->text(), QStringLiteral("0 absence records found."));
    // The grid itself is hidden and the no-records label shown in its place.
    EXPECT_TRUE(window.grid()->isHidden());
    EXPECT_TRUE(window.calendar()->markedDays().isEmpty());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::ReportTab);
    // The report tab follows the same filter and shows its own no-records label.
    EXPECT_EQ(window.reportModel()->rowCount(), 0);
    EXPECT_FALSE(child<QLabel>(window, "lblReportNoRecords")->isHidden());

    // Other down again, Training unticked: only the types still ticked count.
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    // Lowering Other brings back Cole's training day. Unticking Training, item 2, then removes it,
    // so the ticks filter within Other.
    click(child<StayDownButton>(window, "cmdOther"));
    EXPECT_EQ(window.gridModel()->shownRowCount(), 1);
    QListWidget* others = child<QListWidget>(window, "lvOtherTypes");
    others->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window.gridModel()->shownRowCount(), 0);

    // A swatch works its button.
    click(child<StayDownButton>(window, "swSick"));
    // The swatch lowers cmdSick, bringing back the four sick days, the only rows left with
    // Training unticked.
    EXPECT_TRUE(child<StayDownButton>(window, "cmdSick")->Value());
    EXPECT_EQ(window.gridModel()->shownRowCount(), 4);
}

// The added "Doctor's visit" absence contains an apostrophe. Its day must still match the ticked
// type, appear in the grid and take the Yellow colour of the other types.
TEST_P(SummaryWindowTest, TypeNamesWithQuotesAreMatchedAsSpelled)
{
    addStandardUnit();
    const qint32 visit = addAbsence(2, QStringLiteral("Doctor's visit"), D(2024, 7, 2), D(2024, 7, 2));
    // One working day for employee 2 (Baker) of 2 hours and cost 20, so only Baker's visit and
    // Cole's training pass with Holiday and Sick raised.
    addDay(2, visit, D(2024, 7, 2), true, 2, 20);
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    click(child<StayDownButton>(window, "cmdHoliday"));
    click(child<StayDownButton>(window, "cmdSick"));
    EXPECT_EQ(gridDays(window), (QStringList{"02-Jul-2024 Baker", "01-Apr-2024 Cole"}));
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 7, 2)), QStringLiteral("Yellow"));
}

// The calendar gives each day its type's colour, Mauve where two people's absences fall on the
// same day, and none to days off.
TEST_P(SummaryWindowTest, CalendarColoursDaysByTypeAndOverlapsMauve)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    YearCalendar* calendar = window.calendar();
    struct Case {
        QDate day;
        const char* style;
    };
    const Case cases[] = {
        {QDate(2024, 3, 4), "Mauve"},  // Ann's holiday and Ben's sickness
        {QDate(2024, 3, 5), "Mauve"},
        {QDate(2024, 3, 6), "Red"},    // Ben alone
        {QDate(2024, 3, 7), "Blue"},   // Ann alone
        {QDate(2024, 3, 9), ""},       // Cat's weekend: not a working day
        {QDate(2024, 4, 1), "Yellow"}, // Training
        {QDate(2024, 5, 1), "Red"},
        {QDate(2024, 3, 11), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendar->dayStyle(c.day), QString::fromLatin1(c.style)) << c.day.toString().toStdString();
    // The Mauve style pairs with white text.
    EXPECT_EQ(calendar->style(QStringLiteral("Mauve")).foreColor, QColor(Qt::white));
    // The calendar's selected date must be the start of the last absence, 1 May here.
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 1)) << "the calendar goes to the last absence's start";

    // Without Ben's sickness the 4th is Ann's holiday alone.
    click(child<StayDownButton>(window, "cmdSick"));
    EXPECT_EQ(calendar->dayStyle(QDate(2024, 3, 4)), QStringLiteral("Blue"));
}

// Days that are not working days appear only once cmdShowNoPayDays is down. The button is hidden,
// but the test clicks its face directly.
TEST_P(SummaryWindowTest, ShowNoPayDaysListsTheDaysThatAreNotWorkingDaysToo)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    auto* button = child<StayDownButton>(window, "cmdShowNoPayDays");
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(gridDays(window).contains(QStringLiteral("09-Mar-2024 Cole")));
    // Before the click, every row the grid exports has Working_Day 1.
    const SummaryTable upTable = window.gridTable();
    const int working = upTable.column(QStringLiteral("Working_Day"));
    for (const auto& row : upTable.rows)
        EXPECT_EQ(row[std::size_t(working)].toLong(), 1);

    click(button);
    EXPECT_TRUE(button->Value());
    // 11 rows: the 9 working days plus Cat's two weekend days, matching the 11 breakdown rows
    // counted in the SQL-guard test.
    EXPECT_EQ(window.gridModel()->shownRowCount(), 11);
    EXPECT_TRUE(gridDays(window).contains(QStringLiteral("09-Mar-2024 Cole")));
    // Once shown, Cat's weekend sick day on the 10th is coloured like any sick day.
    EXPECT_EQ(window.calendar()->dayStyle(QDate(2024, 3, 10)), QStringLiteral("Red"));
}

// Typed dates limit the grid and Refresh swaps them when To is before From. The presenter also
// refuses and completes dates on its own.
TEST_P(SummaryWindowTest, DatesLimitTheDaysAndAToBeforeFromIsSwapped)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    auto* from = child<DateField>(window, "txtStartDate");
    auto* to = child<DateField>(window, "txtEndDate");
    // Typed as day/month/year; after Refresh both boxes show "dd MMM yyyy" with the earlier date
    // in From.
    from->lineEdit()->setText(QStringLiteral("06/03/2024"));
    to->lineEdit()->setText(QStringLiteral("04/03/2024"));
    QTest::mouseClick(child<QPushButton>(window, "cmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(from->text(), QStringLiteral("04 Mar 2024"));
    EXPECT_EQ(to->text(), QStringLiteral("06 Mar 2024"));
    // Both people absent on the 4th and 5th keep their rows (a repeated first column is no key).
    EXPECT_EQ(gridDays(window), (QStringList{"04-Mar-2024 Abel", "05-Mar-2024 Abel", "04-Mar-2024 Baker",
                                             "05-Mar-2024 Baker", "06-Mar-2024 Baker"}));
    EXPECT_EQ(host_->count(QStringLiteral("RequestAbsenceSummarySQL")), 2) << "Refresh reads the host's rows again";

    // Bad dates are refused by the presenter with their own message.
    EXPECT_FALSE(window.presenter().load(QStringLiteral("32/13/2024"), QStringLiteral("01/01/2024")));
    EXPECT_FALSE(window.presenter().load(QStringLiteral("01/01/2024"), QStringLiteral("never")));
    ASSERT_EQ((*prompts_)->shown().size(), 2);
    EXPECT_EQ((*prompts_)->shown().at(0).text, QStringLiteral("Please enter a valid 'From' date."));
    EXPECT_EQ((*prompts_)->shown().at(1).text, QStringLiteral("Please enter a valid 'To' date."));
    QString completed;
    // normaliseDate completes "5/3" to 5 March 2024 and writes the formatted text to the out
    // parameter.
    EXPECT_TRUE(window.presenter().normaliseDate(QStringLiteral("5/3"), true, &completed));
    EXPECT_EQ(completed, QStringLiteral("05 Mar 2024"));
    // Typed into the box, "d/m" is completed with the year too.
    to->lineEdit()->setText(QStringLiteral("5/3"));
    QTest::mouseClick(child<QPushButton>(window, "cmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(to->text(), QStringLiteral("05 Mar 2024"));
}

// Double-clicking a calendar day that has an absence moves to the grid with both dates set to that
// day. A day with no absence leaves the Calendar tab current.
TEST_P(SummaryWindowTest, ActivatingAColouredDayShowsThatDayInTheGrid)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    // The signal is emitted directly rather than simulated with a mouse.
    Q_EMIT window.calendar()->dayDoubleClicked(QDate(2024, 3, 11)); // no absence: nothing happens
    EXPECT_EQ(window.tabs()->currentIndex(), int(AbsenceSummaryWindow::CalendarTab));
    Q_EMIT window.calendar()->dayDoubleClicked(QDate(2024, 3, 6));
    EXPECT_EQ(window.tabs()->currentIndex(), int(AbsenceSummaryWindow::GridTab));
    EXPECT_EQ(child<DateField>(window, "txtStartDate")->text(), QStringLiteral("06 Mar 2024"));
    EXPECT_EQ(child<DateField>(window, "txtEndDate")->text(), QStringLiteral("06 Mar 2024"));
    EXPECT_EQ(gridDays(window), QStringList{"06-Mar-2024 Baker"});
}

// The grid groups by Reason and then Surname. Group rows show "Field: value (count)" and per-group
// sums, with a totals row last; only some columns show.
TEST_P(SummaryWindowTest, GridGroupsByTypeAndSurnameWithSumsAndCounts)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    SummaryGridModel* model = window.gridModel();
    QTreeView* grid = window.grid();
    EXPECT_EQ(grid->objectName(), QStringLiteral("dxDBGrid1"));
    // columnOfField gives -1 for a field the grid lacks, hence the asserts on hours and cost.
    const int hours = model->columnOfField(QStringLiteral("Hours"));
    const int cost = model->columnOfField(QStringLiteral("Cost"));
    const int reason = model->columnOfField(QStringLiteral("Reason"));
    ASSERT_GE(hours, 0);
    ASSERT_GE(cost, 0);

    // Groups Holiday, Sick, Training, then the totals row.
    ASSERT_EQ(model->rowCount(), 4);
    struct Group {
        const char* label;
        double hours;
        double cost;
        int people;
    };
    // The count in each label is the number of day rows, and people is the number of surname
    // subgroups. For example, Sick's 26.25 hours is Abel's 7.5 on one day plus Baker's 18.75 over
    // three.
    const Group groups[] = {{"Reason: Holiday (4)", 30, 400, 1}, {"Reason: Sick (4)", 26.25, 300, 2},
                            {"Reason: Training (1)", 7.5, 50, 1}};
    for (int g = 0; g < 3; ++g) {
        const QModelIndex group = model->index(g, 0);
        EXPECT_EQ(model->nodeType(group), SummaryGridModel::NodeType::Group);
        EXPECT_EQ(group.data().toString(), QString::fromLatin1(groups[g].label));
        EXPECT_DOUBLE_EQ(model->summary(group, hours), groups[g].hours);
        EXPECT_DOUBLE_EQ(model->summary(group, cost), groups[g].cost);
        EXPECT_EQ(model->rowCount(group), groups[g].people);
    }
    // Child rows are reached by passing the group index as the parent: group 1 (Sick), subgroup 0
    // (Abel).
    EXPECT_EQ(model->index(0, 0, model->index(1, 0)).data().toString(), QStringLiteral("Surname: Abel (1)"));
    const QModelIndex sickBaker = model->index(1, 0, model->index(1, 0));
    EXPECT_EQ(sickBaker.data().toString(), QStringLiteral("Surname: Baker (3)"));
    EXPECT_EQ(model->rowCount(sickBaker), 3);
    const QModelIndex totals = model->index(3, 0);
    EXPECT_EQ(model->nodeType(totals), SummaryGridModel::NodeType::Totals);
    // 30 + 26.25 + 7.5 = 63.75 hours and 400 + 300 + 50 = 750 cost across the three groups.
    EXPECT_DOUBLE_EQ(model->summary(totals, hours), 63.75);
    EXPECT_DOUBLE_EQ(model->summary(totals, cost), 750);
    // Columns without a sum show a count of the 9 day rows in the totals row.
    EXPECT_EQ(model->index(3, reason).data().toString(), QStringLiteral("Count 9")) << "other columns are counted";
    // A summed column shows the plain number.
    EXPECT_EQ(model->index(3, hours).data().toString(), QStringLiteral("63.75"));

    // Columns: Master_Id hidden, from the eighth on only Hours shows.
    EXPECT_TRUE(grid->isColumnHidden(model->columnOfField(QStringLiteral("Master_Id"))));
    EXPECT_FALSE(grid->isColumnHidden(model->columnOfField(QStringLiteral("Absence_Id"))));
    EXPECT_FALSE(grid->isColumnHidden(hours));
    // Cost is past the seventh column and so starts hidden, like Surname.
    EXPECT_TRUE(grid->isColumnHidden(cost));
    EXPECT_TRUE(grid->isColumnHidden(model->columnOfField(QStringLiteral("Surname"))));

    // Collapse and expand all.
    QTest::mouseClick(child<QPushButton>(window, "cmdCollapseAll"), Qt::LeftButton);
    // Group 1 is Sick; both buttons act on the groups and the surname subgroups.
    EXPECT_FALSE(grid->isExpanded(model->index(1, 0)));
    QTest::mouseClick(child<QPushButton>(window, "cmdExpandAll"), Qt::LeftButton);
    EXPECT_TRUE(grid->isExpanded(model->index(1, 0)));
    EXPECT_TRUE(grid->isExpanded(sickBaker));

    // The column chooser shows a hidden column, which the outputs then carry.
    QListWidget* chooser = child<QListWidget>(window, "lstColumnChooser");
    EXPECT_TRUE(chooser->isHidden());
    QPushButton* chooserButton = child<QPushButton>(window, "cmdColumnChooser");
    EXPECT_EQ(chooserButton->text(), QStringLiteral("Show Column Chooser"));
    QTest::mouseClick(chooserButton, Qt::LeftButton);
    EXPECT_FALSE(chooser->isHidden());
    // A hidden column is left out of gridTable until the chooser shows it.
    EXPECT_EQ(window.gridTable().column(QStringLiteral("Surname")), -1);
    // Chooser items are in column order, so the item index is the column number.
    chooser->item(model->columnOfField(QStringLiteral("Surname")))->setCheckState(Qt::Checked);
    EXPECT_FALSE(grid->isColumnHidden(model->columnOfField(QStringLiteral("Surname"))));
    EXPECT_GE(window.gridTable().column(QStringLiteral("Surname")), 0);
}

// An added Baker sick day of 10 hours and cost 1200 makes text order and value order differ.
// Sorting works inside each surname group and keeps the totals row last.
TEST_P(SummaryWindowTest, SortingComparesByTheColumnsKindWithinTheGroups)
{
    addStandardUnit();
    const qint32 longSick = addAbsence(2, QStringLiteral("Sick"), D(2024, 6, 3), D(2024, 6, 3));
    addDay(2, longSick, D(2024, 6, 3), true, 10, 1200);
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    SummaryGridModel* model = window.gridModel();
    // Group 1 is Sick and subgroup 1 is Baker, now with four days.
    const QModelIndex baker = model->index(1, 0, model->index(1, 0));
    ASSERT_EQ(baker.data().toString(), QStringLiteral("Surname: Baker (4)"));
    auto column = [&](const char* field) {
        QStringList texts;
        for (int r = 0; r < model->rowCount(baker); ++r)
            texts << model->index(r, model->columnOfField(QString::fromLatin1(field)), baker).data().toString();
        return texts;
    };
    window.grid()->sortByColumn(model->columnOfField(QStringLiteral("Hours")), Qt::DescendingOrder);
    // As text "10" would sort after "7.5"; as numbers it comes first when descending.
    EXPECT_EQ(column("Hours"), (QStringList{"10", "7.5", "7.5", "3.75"})) << "as numbers, not as texts";
    window.grid()->sortByColumn(model->columnOfField(QStringLiteral("Cost")), Qt::AscendingOrder);
    // Ascending by amount puts 1200.00 last, where text order would put it first.
    EXPECT_EQ(column("Cost"), (QStringList{"40.00", "80.00", "80.00", "1200.00"}));
    window.grid()->sortByColumn(model->columnOfField(QStringLiteral("Day_Date")), Qt::DescendingOrder);
    // Dates descend in time order, with June before the March days.
    EXPECT_EQ(column("Day_Date"), (QStringList{"03-Jun-2024", "06-Mar-2024", "05-Mar-2024", "04-Mar-2024"}));
    EXPECT_EQ(model->nodeType(model->index(model->rowCount() - 1, 0)), SummaryGridModel::NodeType::Totals);
}

// Double-clicking a day row opens the absence entry screen for that employee; a group row opens
// nothing.
TEST_P(SummaryWindowTest, DoubleClickingADayOpensTheEmployeesAbsences)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    SummaryGridModel* model = window.gridModel();
    // Path from group 2 (Training) to surname subgroup 0 (Cole) to that subgroup's first day row.
    const QModelIndex coleTraining = model->index(0, 0, model->index(0, 0, model->index(2, 0)));
    ASSERT_EQ(model->nodeType(coleTraining), SummaryGridModel::NodeType::Row);
    Q_EMIT window.grid()->doubleClicked(model->index(2, 0)); // a group row opens nothing
    Q_EMIT window.grid()->doubleClicked(coleTraining);
    // screens_ records the ids the window asked it to open; 3 is Cole's Master_Id, as in the
    // Employee report.
    EXPECT_EQ(screens_->absenceEntries, QList<qint32>{3});
}

// Without the cost right the Cost field is absent from the grid and its chooser. It is also left
// out of every report grouping's totals and out of a saved text file.
TEST_P(SummaryWindowTest, WithoutCostRightsNoCostIsShownTotalledOrExported)
{
    addStandardUnit();
    module_->Permissions()->setCanViewAbsenceCost(false);
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    // The field is missing altogether, not merely hidden, so no chooser item can bring it back.
    EXPECT_EQ(window.gridModel()->columnOfField(QStringLiteral("Cost")), -1);
    QTest::mouseClick(child<QPushButton>(window, "cmdColumnChooser"), Qt::LeftButton);
    QListWidget* chooser = child<QListWidget>(window, "lstColumnChooser");
    for (int i = 0; i < chooser->count(); ++i) {
        EXPECT_NE(chooser->item(i)->text(), QStringLiteral("Cost"));
        chooser->item(i)->setCheckState(Qt::Checked); // every column shown: still none of cost
    }
    EXPECT_EQ(window.gridTable().column(QStringLiteral("Cost")), -1);

    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::ReportTab);
    for (int i = 0; i < child<QComboBox>(window, "cboReport")->count(); ++i) {
        child<QComboBox>(window, "cboReport")->setCurrentIndex(i);
        // The column is checked for every grouping, while Total Hours must stay.
        EXPECT_EQ(window.reportTable().column(QStringLiteral("Total Cost")), -1) << i;
        EXPECT_GE(window.reportTable().column(QStringLiteral("Total Hours")), 0);
    }

    // The grid written as a text file carries no cost either.
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    QTemporaryDir dir;
    // The save path comes from output_; a No answer is queued for the prompt that output raises.
    output_->answers << dir.filePath(QStringLiteral("nocost.txt"));
    (*prompts_)->queueAnswer(vbNo);
    child<QComboBox>(window, "cboOutput")->setCurrentText(QStringLiteral("Save as Text File"));
    QTest::mouseClick(child<QPushButton>(window, "cmdOutputGrid"), Qt::LeftButton);
    // Both output buttons are clicked; the file is then read back and checked for grid content,
    // with no report header asserted.
    QTest::mouseClick(child<QPushButton>(window, "cmdOutputReport"), Qt::LeftButton);
    QFile written(dir.filePath(QStringLiteral("nocost.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The first line holds the tab-separated column headers.
    const QStringList headers = text.section(QLatin1Char('\n'), 0, 0).trimmed().split(QLatin1Char('\t'));
    EXPECT_FALSE(headers.contains(QStringLiteral("Cost")));
    EXPECT_TRUE(headers.contains(QStringLiteral("Cost_Code1"))) << "a cost centre is no cost";
    // 100.00 is Ann's sick cost, so no cost value may appear in the body either.
    EXPECT_FALSE(text.contains(QLatin1String("100.00")));
    EXPECT_TRUE(text.contains(QLatin1String("Abel")));
}

// Each statement the host hands back that is not a single SELECT leaves the window with no rows
// and shows a "not a single SELECT" message. None of them may delete data.
TEST_P(SummaryWindowTest, HostStatementsOtherThanASingleSelectAreRefused)
{
    addStandardUnit();
    const QString statements[] = {
        QStringLiteral("DELETE FROM DB_OSP_DAILY_BREAKDOWN"),
        hostSql() + QStringLiteral("; DELETE FROM DB_OSP_DAILY_BREAKDOWN"),
        QStringLiteral("WITH gone AS (DELETE FROM DB_OSP_DAILY_BREAKDOWN RETURNING *) SELECT * FROM gone"),
    };
    // A new window per statement, since the statement is fetched when the window opens.
    for (const QString& sql : statements) {
        host_->setAbsenceSummarySQL(sql);
        AbsenceSummaryWindow window(module());
        EXPECT_FALSE(window.presenter().hasRows());
        ASSERT_FALSE((*prompts_)->shown().isEmpty());
        EXPECT_TRUE((*prompts_)->shown().last().text.contains(QLatin1String("not a single SELECT"))) << sql.toStdString();
    }
    // The breakdown table must still hold its 11 rows after all three windows.
    RecordsetPtr count = server().FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM DB_OSP_DAILY_BREAKDOWN"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->value(0).toLong(), 11) << "nothing was deleted";

    // A SELECT ending in ";" is one statement and runs.
    host_->setAbsenceSummarySQL(hostSql() + QStringLiteral(";"));
    AbsenceSummaryWindow window(module());
    EXPECT_TRUE(window.presenter().hasRows());
}

// With no standard unit added the host returns no rows. Opening then shows one titled message and
// the grid shows its no-records label.
TEST_P(SummaryWindowTest, NoRowsFromTheHostIsSaid)
{
    AbsenceSummaryWindow window(module());
    ASSERT_EQ((*prompts_)->shown().size(), 1);
    EXPECT_EQ((*prompts_)->shown().first().text, QStringLiteral("No absence data returned. Using the criteria specified."));
    EXPECT_EQ((*prompts_)->shown().first().title, QStringLiteral("Absence Summary"));
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("lblNoRecords"))->isHidden());
    // Nobody in the unit: the unit ids match nothing.
    EXPECT_EQ(host_->eventsNamed(QStringLiteral("RequestAbsenceSummarySQL")).first().args.value(0),
              QStringLiteral(",99999999999999"));
}

// A closed window's choices and dates carry over to the next window until clearSummaryMemory
// resets them to the defaults.
TEST_P(SummaryWindowTest, ChoicesAndDatesAreRememberedUntilTheScreenIsAskedForAgain)
{
    addStandardUnit();
    {
        AbsenceSummaryWindow window(module());
        click(child<StayDownButton>(window, "cmdHoliday"));
        child<DateField>(window, "txtStartDate")->lineEdit()->setText(QStringLiteral("01/03/2024"));
        // Refresh applies the typed date; the window is then closed at the end of the block.
        QTest::mouseClick(child<QPushButton>(window, "cmdRefresh"), Qt::LeftButton);
    }
    {
        AbsenceSummaryWindow again(module());
        EXPECT_FALSE(child<StayDownButton>(again, "cmdHoliday")->Value());
        EXPECT_TRUE(child<StayDownButton>(again, "cmdSick")->Value());
        EXPECT_EQ(child<DateField>(again, "txtStartDate")->text(), QStringLiteral("01 Mar 2024"));
    }
    // After clearing, a new window opens with Holiday down and the year's start again.
    clearSummaryMemory(); // what ShowScreenAbsenceSummary does
    AbsenceSummaryWindow fresh(module());
    EXPECT_TRUE(child<StayDownButton>(fresh, "cmdHoliday")->Value());
    EXPECT_EQ(child<DateField>(fresh, "txtStartDate")->text(), QStringLiteral("01 Jan 2024"));
}

// Choosing Unit Only asks the host again with just the unit's own id and changes the calendar
// caption. The combo is hidden but its text can still be set.
TEST_P(SummaryWindowTest, UnitOnlyAsksForTheUnitsOwnRows)
{
    addStandardUnit();
    AbsenceSummaryWindow window(module());
    QComboBox* unitType = child<QComboBox>(window, "cboUnitType");
    EXPECT_TRUE(unitType->isHidden());
    unitType->setCurrentText(QStringLiteral("Unit Only"));
    EXPECT_EQ(host_->eventsNamed(QStringLiteral("RequestAbsenceSummarySQL")).last().args.value(0), QStringLiteral("2"));
    EXPECT_EQ(window.calendar()->caption(), QStringLiteral("North Only"));
}

// Runs every SummaryWindowTest case once for each database the project's test macro sets up.
OSP_INSTANTIATE_DB_TESTS(SummaryWindowTest);

} // namespace
} // namespace osp::ui::test
