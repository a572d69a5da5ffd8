/*
 * UI tests that open AbsenceEntryWindow on a test database and drive it through its widgets,
 * navigator bar and presenter. SetUp fixes today at 28 June 2024 and adds two employees and three
 * plan templates. Each test then inserts absence and day rows with plain SQL through addAbsence
 * and addDay before calling open, which shows the window for one employee. Widgets are found by
 * object name. TearDown clears the processing flag and destroys the window before the host and the
 * database.
 */
#include "ui/absence_entry/absence_entry_window.h"

#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/kit/record_navigator.h"
#include "ui/services/screen_host.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// Master ids of the two employees. Every absence is inserted under kAnn, and 501 appears in the
// expected grid captions.
constexpr qint32 kAnn = 501;
constexpr qint32 kBen = 502;

// Same DateSerial shorthand as in the rules tests.
OADate d(int y, int m, int day) { return DateSerial(y, m, day); }

// A day row of an absence; the flags are the columns of the same name.
struct Day {
    OADate date;
    int payType = 0;
    bool halfDay = false;
    // Stored as AM_PM_Marker; left empty when the row is not a half day.
    const char* amPm = "";
    // Converted to Currency on insert; with the pound symbol set for Ann, 12.5 is expected to read
    // as £12.50.
    double cost = 0;
    bool costOverridden = false;
    bool hoursOverridden = false;
};

class AbsenceEntryWindowTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returning early when the database is skipped or failed keeps the inserts below from
        // running without one.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The host supplies today's date, the employee facts and the employee chooser's answer. It
        // also records raised events such as ShowGridView, which the tests read back.
        host = std::make_unique<test::TestHost>(module);
        host->setToday(d(2024, 6, 28));
        test::EmployeeFacts ann;
        ann.Surname = QStringLiteral("Smith");
        ann.Forenames = QStringLiteral("Ann");
        ann.WorkingPattern = QStringLiteral("Office");
        ann.CurrencySymbol = QStringLiteral("£");
        host->addEmployee(kAnn, OADate(), OADate(), ann);
        // Ben copies Ann's facts, so only the names differ between the two.
        test::EmployeeFacts ben = ann;
        ben.Surname = QStringLiteral("Okafor");
        ben.Forenames = QStringLiteral("Ben");
        host->addEmployee(kBen, OADate(), OADate(), ben);
        // The templates give the Other filter a Jury Service type and the plan tab one row per
        // template once they are assigned.
        for (const auto& [name, type] : {std::pair{"Company Sick Pay", "Sick"}, std::pair{"Annual Leave", "Holiday"},
                                         std::pair{"Jury Plan", "Jury Service"}})
            ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_OSP_PLAN_TEMPLATES (Plan_Name, Plan_Type) "
                                                         "VALUES (?, ?)"),
                                          {Value(name), Value(type)}),
                      QStringLiteral("Success"));
    }
    void TearDown() override
    {
        // A test may leave the processing flag set; it is cleared before the window goes so that
        // the next test starts idle.
        setProcessingInProgress(false);
        window.reset();
        host.reset();
        DbTest::TearDown();
    }

    // Inserts a completed absence for Ann with fixed figures: entitlement 10, 3 taken, 2.5 in the
    // period. These give the 4.5 remaining tooltip. A certificate expiry is stored only when a
    // certification is passed. The new Ndx is read back as MAX(Ndx), with 0 if the fetch yields no
    // recordset.
    qint32 addAbsence(const QString& reason, OADate start, OADate end, const QString& certification = QString())
    {
        const QString ok = server().ExecuteSQL(
            QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date, Certification, "
                           "Certificate_Expiry, Completed_Absence, Full_Pay_Entitlement, Taken_At_Full_Pay, "
                           "Full_Pay_Days_In_Period, Absence_Cost_To_Date, Absence_Cost_In_Period, "
                           "Absence_Cost_Currency) VALUES (?, ?, ?, ?, ?, ?, 1, 10, 3, 2.5, ?, ?, ?)"),
            {Value(int(kAnn)), Value(reason), Value(start), Value(end), Value(certification),
             certification.isEmpty() ? Value::null() : Value(d(2024, 12, 31)), Value(Currency::fromDouble(100)),
             Value(Currency::fromDouble(37.5)), Value(QStringLiteral("£"))});
        EXPECT_EQ(ok, QStringLiteral("Success"));
        RecordsetPtr rs;
        FetchRecordset(rs, QStringLiteral("SELECT MAX(Ndx) AS Ndx FROM DB_OSP_ABSENCE"));
        return rs ? rs->value(QStringLiteral("Ndx")).toLong() : 0;
    }
    // Every day row is a working Sick day of 7.5 hours at full pay ratio 1; the boolean flags are
    // written as 0 or 1.
    void addDay(qint32 absence, const Day& day)
    {
        EXPECT_EQ(server().ExecuteSQL(
                      QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date, Plan_Type, "
                                     "Working_Day, Hours, Half_Day, AM_PM_Marker, OSP_Pay_Type, Full_Pay_Ratio, Cost, "
                                     "Cost_Overriden, Hours_Overriden) VALUES (?, ?, ?, 'Sick', 1, 7.5, ?, ?, ?, 1, ?, ?, ?)"),
                      {Value(int(kAnn)), Value(int(absence)), Value(day.date), Value(day.halfDay ? 1 : 0),
                       Value(QString::fromLatin1(day.amPm)), Value(day.payType), Value(Currency::fromDouble(day.cost)),
                       Value(day.costOverridden ? 1 : 0), Value(day.hoursOverridden ? 1 : 0)}),
                  QStringLiteral("Success"));
    }
    // Replaces any earlier window, so a loop can reopen under new permissions or settings.
    // Delete-on-close is turned off so the unique_ptr stays the only owner.
    AbsenceEntryWindow& open(qint32 masterId = kAnn)
    {
        window = std::make_unique<AbsenceEntryWindow>(module);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->ShowMe(masterId);
        return *window;
    }
    // A missing name fails the test without aborting it, and null is returned.
    template <class W>
    W* child(const QString& name) const
    {
        W* w = window->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    void clickFilter(int index) { child<QAbstractButton>(QStringLiteral("optAbsenceType(%1)").arg(index))->click(); }
    // Reads a field of the presenter's current absence record, the record the page shows.
    Value current(const char* field) const { return window->presenter().absences()->value(QString::fromLatin1(field)); }
    bool shown(const QString& name) const
    {
        // isHidden rather than isVisible, so a widget counts as shown unless it was hidden
        // explicitly, whether or not the window is on screen. A missing widget counts as not
        // shown.
        QWidget* w = window->findChild<QWidget*>(name);
        return w && !w->isHidden();
    }

    OSPModule module;
    std::unique_ptr<test::TestHost> host;
    std::unique_ptr<AbsenceEntryWindow> window;
};

TEST_P(AbsenceEntryWindowTest, AnEmployeeWithoutAbsencesOpensOnANewPageWithTheFiltersReason)
{
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmAbsenceEntry"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Absence Entry: Smith, Ann"));
    const QString expectedTabs[] = {QStringLiteral("Absence records"), QStringLiteral("Absence calendar"),
                                    QStringLiteral("Plan assignments")};
    auto* tabs = child<QTabWidget>(QStringLiteral("tabForm"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tabs->tabText(i), expectedTabs[i]);
    struct Case {
        int filter;
        QString reason;
    };
    // Filters 0, 1 and 2 are All, Sickness and Holiday. A new page under a filter takes that
    // filter's reason, and All leaves the reason empty.
    for (const Case& c : {Case{0, QString()}, Case{1, QStringLiteral("Sick")}, Case{2, QStringLiteral("Holiday")}}) {
        clickFilter(c.filter);
        ASSERT_TRUE(window->presenter().onNewPage()) << c.filter;
        EXPECT_EQ(window->navigator()->caption(), QStringLiteral("New Page"));
        EXPECT_EQ(current("Master_Id").toLong(), kAnn);
        EXPECT_EQ(current("Completed_Absence").toLong(), 1);
        for (const char* zero : {"Is_Long_Term_Sick", "Exclude_From_Entitlement", "Full_Pay", "Unpaid",
                                 "Half_Day_Start", "Half_Day_End"})
            EXPECT_EQ(current(zero).toLong(), 0) << zero;
        EXPECT_EQ(current("Reason").stringOr(QString()), c.reason) << c.filter;
    }
    // The bar may not move off the new page.
    EXPECT_FALSE(window->navigator()->switches().allowMoveOffPage);
}

TEST_P(AbsenceEntryWindowTest, TheFirstPageIsTheLastStartingOnOrBeforeTodayElseTheLast)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 1, 10), d(2024, 1, 12));
    addAbsence(QStringLiteral("Holiday"), d(2024, 3, 1), d(2024, 3, 8));
    addAbsence(QStringLiteral("Sick"), d(2024, 8, 1), d(2024, 8, 2));
    open();
    EXPECT_EQ(current("Start_Date").toDate(), d(2024, 3, 1));
    // With today at 28 June, the last start on or before it is 1 March, the second of the three.
    EXPECT_EQ(window->navigator()->caption(), QStringLiteral("2 of 3"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblAbsenceStartDay"))->text(), QStringLiteral("Friday"));

    // Moving on and reloading comes back to the same page.
    window->navigator()->moveNext();
    EXPECT_EQ(current("Start_Date").toDate(), d(2024, 8, 1));
    // A reload keeps the record the user moved to instead of working out the first page again.
    window->reloadCurrentTab();
    EXPECT_EQ(current("Start_Date").toDate(), d(2024, 8, 1));

    // Refresh does work out the first page again, from the new today.
    host->setToday(d(2023, 12, 1));
    window->Refresh();
    EXPECT_EQ(current("Start_Date").toDate(), d(2024, 8, 1)) << "every absence starts later: the last one";
    host->setToday(d(2024, 1, 10));
    window->Refresh();
    EXPECT_EQ(current("Start_Date").toDate(), d(2024, 1, 10));
}

TEST_P(AbsenceEntryWindowTest, OtherListsOnlyTheTickedTypes)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 1, 10), d(2024, 1, 12));
    addAbsence(QStringLiteral("Jury Service"), d(2024, 2, 5), d(2024, 2, 9));
    open();
    // The type list appears only under filter 3, Other.
    EXPECT_FALSE(shown(QStringLiteral("lvOtherTypes")));
    clickFilter(3);
    auto* others = child<QListWidget>(QStringLiteral("lvOtherTypes"));
    EXPECT_TRUE(shown(QStringLiteral("lvOtherTypes")));
    // One entry: Jury Service is the only type here besides sickness and holiday.
    ASSERT_EQ(others->count(), 1);
    EXPECT_EQ(others->item(0)->text(), QStringLiteral("Jury Service"));
    // With nothing ticked no absence is listed, so the window lands on a new page.
    EXPECT_TRUE(window->presenter().onNewPage()) << "nothing ticked lists nothing";
    EXPECT_EQ(window->presenter().absences()->RecordCount(), 1);

    // Ticking the type reloads the list at once; the Jury Service absence becomes the one record.
    others->item(0)->setCheckState(Qt::Checked);
    ASSERT_FALSE(window->presenter().onNewPage());
    EXPECT_EQ(current("Reason").toString(), QStringLiteral("Jury Service"));
    EXPECT_EQ(window->presenter().absences()->RecordCount(), 1);
    clickFilter(0);
    EXPECT_FALSE(shown(QStringLiteral("lvOtherTypes")));
    EXPECT_EQ(window->presenter().absences()->RecordCount(), 2);
}

TEST_P(AbsenceEntryWindowTest, ASingleDayShowsTheWorkedHalfInPlaceOfTheHalfDayBoxes)
{
    const qint32 several = addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 6));
    addDay(several, {d(2024, 3, 4), 0, true, "PM"});
    addDay(several, {d(2024, 3, 5)});
    addDay(several, {d(2024, 3, 6)});
    const qint32 single = addAbsence(QStringLiteral("Sick"), d(2024, 4, 2), d(2024, 4, 2));
    addDay(single, {d(2024, 4, 2), 0, true, "AM"});
    open();
    // The April absence is the latest start on or before today, so the single-day one opens first.
    ASSERT_EQ(current("Start_Date").toDate(), d(2024, 4, 2));
    EXPECT_TRUE(shown(QStringLiteral("optAM")));
    EXPECT_TRUE(shown(QStringLiteral("optPM")));
    // The morning is off, so the worked half is PM. It is carried on optAM, whose text reads
    // Worked PM.
    EXPECT_TRUE(child<QRadioButton>(QStringLiteral("optAM"))->isChecked()) << "morning off: worked PM";
    EXPECT_EQ(child<QRadioButton>(QStringLiteral("optAM"))->text(), QStringLiteral("Worked PM"));
    EXPECT_FALSE(child<QRadioButton>(QStringLiteral("optPM"))->isChecked());
    EXPECT_FALSE(shown(QStringLiteral("chkAbsenceHalfDay(0)")));
    EXPECT_EQ(child<QTreeWidget>(QStringLiteral("lvBreakdown"))->topLevelItemCount(), 1);

    // On the three-day absence the worked-half buttons give way to the half-day boxes, with the
    // first one ticked by the PM first day.
    window->navigator()->movePrevious();
    ASSERT_EQ(current("Start_Date").toDate(), d(2024, 3, 4));
    EXPECT_FALSE(shown(QStringLiteral("optAM")));
    EXPECT_TRUE(shown(QStringLiteral("chkAbsenceHalfDay(0)")));
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkAbsenceHalfDay(0)"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkAbsenceHalfDay(1)"))->isChecked());
    EXPECT_EQ(child<QTreeWidget>(QStringLiteral("lvBreakdown"))->topLevelItemCount(), 3);
}

TEST_P(AbsenceEntryWindowTest, AHolidayHidesTheReducedRowsAndTheCertification)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 2, 5), d(2024, 2, 7), QStringLiteral("Doctor"));
    addAbsence(QStringLiteral("Holiday"), d(2024, 3, 4), d(2024, 3, 8), QStringLiteral("Doctor"));
    open();
    // The holiday starting 4 March is the first page.
    ASSERT_EQ(current("Reason").toString(), QStringLiteral("Holiday"));
    for (const char* hidden : {"txtReducedPay1_Entitlement", "txtTaken_At_ReducedPay2", "elaReducedPay1",
                               "dcboAbsenceCertification", "lblCertification", "dtCertificate_Expiry", "lblCertExpiry"})
        EXPECT_FALSE(shown(QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(shown(QStringLiteral("txtHideReduced")));
    // A holiday page reads its stored certification as empty and its expiry as null, while the
    // sickness page keeps Doctor.
    EXPECT_EQ(current("Certification").toString(), QString());
    EXPECT_TRUE(current("Certificate_Expiry").isEmptyOrNull());
    // Built from the figures addAbsence stores: 10 - 3 - 2.5.
    EXPECT_EQ(child<QLabel>(QStringLiteral("elaFullPay"))->toolTip(),
              QStringLiteral("4.5 full entitlement remaining from 10 (45%)"));

    window->navigator()->movePrevious();
    ASSERT_EQ(current("Reason").toString(), QStringLiteral("Sick"));
    for (const char* visible : {"txtReducedPay1_Entitlement", "elaReducedPay1", "dcboAbsenceCertification"})
        EXPECT_TRUE(shown(QString::fromLatin1(visible))) << visible;
    EXPECT_FALSE(shown(QStringLiteral("txtHideReduced")));
    EXPECT_EQ(current("Certification").toString(), QStringLiteral("Doctor")) << "a sickness keeps its certificate";
}

TEST_P(AbsenceEntryWindowTest, CostsAndOverridesShowOnlyToUsersWhoMaySeeCosts)
{
    const qint32 absence = addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 5));
    addDay(absence, {d(2024, 3, 4), 0, false, "", 12.5, true, true});
    addDay(absence, {d(2024, 3, 5), 0, false, "", 20});

    for (const bool mayView : {true, false}) {
        // The permission is set before open and the events are cleared, so each pass checks only
        // what this window shows and raises.
        module.Permissions()->setCanViewAbsenceCost(mayView);
        host->clearEvents();
        open();
        const std::string who = mayView ? "may view" : "may not view";
        for (const char* cost : {"txtAbsence_Cost_To_Date", "txtAbsence_Cost_In_Period", "txtTotalAbsenceCost"}) {
            EXPECT_EQ(shown(QString::fromLatin1(cost)), mayView) << cost << " " << who;
            EXPECT_EQ(child<QLineEdit>(QString::fromLatin1(cost))->text().isEmpty(), !mayView) << cost << " " << who;
        }
        EXPECT_EQ(shown(QStringLiteral("lblCost")), mayView);
        auto* days = child<QTreeWidget>(QStringLiteral("lvBreakdown"));
        ASSERT_EQ(days->topLevelItemCount(), 2);
        QTreeWidgetItem* first = days->topLevelItem(0);
        // Without the permission the cost cell shows the kCostHidden text, and the cost override
        // tooltip is dropped as well.
        EXPECT_EQ(first->text(DayCost), mayView ? QStringLiteral("£12.50") : kCostHidden) << who;
        EXPECT_EQ(first->toolTip(DayCost), mayView ? kOverrideSet : QString()) << who;
        // The hours override shows whatever the cost permission, in red and with the tooltip, and
        // only on the overridden row.
        EXPECT_EQ(first->toolTip(DayHours), kOverrideSet);
        EXPECT_EQ(first->foreground(DayHours).color(), QColor(Qt::red));
        EXPECT_EQ(days->topLevelItem(1)->toolTip(DayHours), QString());

        // Every grid the screen raises.
        window->GridView();
        ASSERT_TRUE(host->lastGrid()) << who;
        EXPECT_EQ(host->lastGrid()->hasField(QStringLiteral("Absence_Cost_In_Period")), mayView) << who;
        EXPECT_EQ(host->lastGrid()->hasField(QStringLiteral("Absence_Cost_Currency")), mayView) << who;
        child<QAbstractButton>(QStringLiteral("cmdDailyBreakDownGrid"))->click();
        EXPECT_EQ(host->lastGrid()->RecordCount(), 2);
        EXPECT_EQ(host->lastGrid()->hasField(QStringLiteral("Cost")), mayView) << who;
        // Fixing the calendar year at 2024 makes the calendar grid cover the March days.
        window->setCalendarYearSource([] { return 2024; });
        child<QTabWidget>(QStringLiteral("tabForm"))->setCurrentIndex(AbsenceEntryWindow::AbsenceCalendarTab);
        host->clearEvents();
        window->GridView();
        // After clearEvents, exactly one grid is raised, captioned with the daily breakdown title.
        ASSERT_EQ(host->count(QStringLiteral("ShowGridView")), 1);
        EXPECT_EQ(host->lastGrid()->hasField(QStringLiteral("Cost")), mayView) << who;
        EXPECT_EQ(host->eventsNamed(QStringLiteral("ShowGridView")).first().args.first(),
                  QStringLiteral("Absence - Daily Breakdown (501 - Ann Smith)"));
    }
}

TEST_P(AbsenceEntryWindowTest, ChoosingAnotherEmployeeShowsHimInTheSameWindow)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 5));
    open();
    ASSERT_FALSE(window->presenter().onNewPage());
    // -1 from the chooser means nobody was chosen, so Ann stays.
    host->setChooseEmployeeAnswer(-1);
    window->chooseEmployee();
    EXPECT_EQ(window->lMasterId(), kAnn) << "nobody chosen";
    host->setChooseEmployeeAnswer(kBen);
    // The navigator's button reaches the same chooser and reloads the window for the chosen
    // employee.
    window->navigator()->button(NavigatorButton::ChooseEmployee)->click();
    EXPECT_EQ(window->lMasterId(), kBen);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Absence Entry: Okafor, Ben"));
    // Ben has no absences, so he opens on a new page.
    EXPECT_TRUE(window->presenter().onNewPage());
}

TEST_P(AbsenceEntryWindowTest, TheModuleOpensANewWindowPerCall)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 5));
    QWidget frame;
    // Screens must be registered before installScreens can open them in the frame.
    registerBuiltInScreens();
    auto screens = installScreens(module, &frame);
    module.ShowScreenAbsenceEntry(kAnn);
    // The second call also passes options; both calls open windows of their own.
    module.ShowScreenAbsenceEntry(kBen, std::make_shared<clsAbsenceEntryOptions>());
    const QList<QWidget*> open = screens->openWindows();
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("Absence Entry: Smith, Ann"));
    EXPECT_EQ(open[1]->windowTitle(), QStringLiteral("Absence Entry: Okafor, Ben"));
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_GE(open[0]->minimumWidth(), 730);
    module.CloseAllForms();
    // The screen service is unset before the local frame goes out of scope.
    module.setScreenService(nullptr);
}

TEST_P(AbsenceEntryWindowTest, WhileTheComponentIsBusyMovesAndFilterClicksChangeNothing)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 1, 10), d(2024, 1, 12));
    addAbsence(QStringLiteral("Holiday"), d(2024, 3, 4), d(2024, 3, 8));
    open();
    auto* start = child<QLineEdit>(QStringLiteral("txtAbsenceStartDate"));
    const QString shownBefore = start->text();
    // Busy state: the bar still moves the record, but the page is not redrawn.
    setProcessingInProgress(true);
    window->navigator()->movePrevious();
    EXPECT_EQ(current("Start_Date").toDate(), d(2024, 1, 10)) << "the bar still moves";
    EXPECT_EQ(start->text(), shownBefore) << "but the page is not shown while the engine works";
    clickFilter(1);
    // A filter click while busy leaves the filter at All.
    EXPECT_EQ(window->presenter().typeFilter().kind, AbsenceTypeFilter::All);
    setProcessingInProgress(false);
    // Once the engine is free again, a move redraws the page.
    window->navigator()->moveFirst();
    EXPECT_NE(start->text(), shownBefore);
}

TEST_P(AbsenceEntryWindowTest, TimeFieldsFollowTheSettingExceptOnALegacyRecord)
{
    const qint32 legacy = addAbsence(QStringLiteral("Sick"), d(2024, 1, 10), d(2024, 1, 12));
    // Marks the January absence as legacy; the March one stays normal and opens first.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_ABSENCE SET Legacy_Record = 1 WHERE Ndx = ?"),
                                  {Value(int(legacy))}),
              QStringLiteral("Success"));
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 8));
    for (const bool on : {true, false}) {
        // The setting is saved before open, and each pass opens a new window.
        ASSERT_TRUE(SaveOSPSetting(QStringLiteral("TimeFieldsVisible"), on ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
        open();
        ASSERT_EQ(current("Start_Date").toDate(), d(2024, 3, 4));
        EXPECT_EQ(shown(QStringLiteral("txtStartTime")), on);
        EXPECT_EQ(shown(QStringLiteral("txtEndTime")), on);
        EXPECT_FALSE(shown(QStringLiteral("chkLegacyRecord")));
        // Five characters, as in HH:MM.
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtStartTime"))->maxLength(), 5);
        window->navigator()->movePrevious();
        EXPECT_FALSE(shown(QStringLiteral("txtStartTime"))) << "a legacy record works on basic hours";
        EXPECT_TRUE(shown(QStringLiteral("chkLegacyRecord")));
        EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkLegacyRecord"))->isChecked());
        EXPECT_EQ(child<QCheckBox>(QStringLiteral("chkLegacyRecord"))->toolTip(),
                  QStringLiteral("This absence record is using the employees basic hours for calculation purposes."));
    }
}

TEST_P(AbsenceEntryWindowTest, WithoutTheReasonPermissionNeitherTheBoxNorTheGridShowsTheReason)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 5));
    for (const bool mayView : {true, false}) {
        module.Permissions()->setCanViewAbsenceReason(mayView);
        open();
        EXPECT_EQ(shown(QStringLiteral("dcboAbsenceReasonFor")), mayView);
        EXPECT_EQ(shown(QStringLiteral("lblAbsenceReasonFor")), mayView);
        window->GridView();
        ASSERT_TRUE(host->lastGrid());
        EXPECT_EQ(host->lastGrid()->hasField(QStringLiteral("Reason_For_Absence")), mayView);
        // Only the reason column goes; other columns such as Override to No Pay stay.
        EXPECT_TRUE(host->lastGrid()->hasField(QStringLiteral("Override to No Pay")));
    }
}

TEST_P(AbsenceEntryWindowTest, TypingTheSameDateInBothBoxesOffersTheWorkedHalf)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 8));
    open();
    EXPECT_FALSE(shown(QStringLiteral("optAM")));
    auto* end = child<QLineEdit>(QStringLiteral("txtAbsenceEndDate"));
    const QString startText = child<QLineEdit>(QStringLiteral("txtAbsenceStartDate"))->text();
    // Typing the start date over the end date makes the range a single day.
    end->selectAll();
    QTest::keyClicks(end, startText);
    ASSERT_EQ(end->text(), startText);
    EXPECT_TRUE(shown(QStringLiteral("optAM")));
    EXPECT_FALSE(shown(QStringLiteral("chkAbsenceHalfDay(1)")));
    // One backspace breaks the equality, and the worked-half buttons hide again.
    QTest::keyClick(end, Qt::Key_Backspace);
    EXPECT_FALSE(shown(QStringLiteral("optAM")));
}

TEST_P(AbsenceEntryWindowTest, EachTabsGridIsCaptionedAndFilteredByType)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 5));
    addAbsence(QStringLiteral("Holiday"), d(2024, 5, 6), d(2024, 5, 10));
    // Assigns Ann one plan per template, three in all, starting 1 January 2024.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_PLANS (Master_Id, Plan_Id, Plan_Type, Start_Date) "
                                                 "SELECT ?, Plan_Id, Plan_Type, ? FROM REF_OSP_PLAN_TEMPLATES"),
                                  {Value(int(kAnn)), Value(d(2024, 1, 1))}),
              QStringLiteral("Success"));
    open();
    struct Case {
        int filter;
        int tab;
        QString caption;
        long rows;
    };
    // Other with nothing ticked lists no absences, and GridView then raises no grid at all. Under
    // Other the plan tab keeps just the Jury plan, and the plan caption never carries a filter
    // suffix.
    const Case cases[] = {
        {0, AbsenceEntryWindow::AbsenceRecordsTab, QStringLiteral("Absence Records (501 - Ann Smith)"), 2},
        {2, AbsenceEntryWindow::AbsenceRecordsTab, QStringLiteral("Absence Records (501 - Ann Smith) - Holiday"), 1},
        {3, AbsenceEntryWindow::AbsenceRecordsTab, QString(), 0},
        {0, AbsenceEntryWindow::PlanAssignmentsTab, QStringLiteral("Absence Plan Assignments (501 - Ann Smith)"), 3},
        {3, AbsenceEntryWindow::PlanAssignmentsTab, QStringLiteral("Absence Plan Assignments (501 - Ann Smith)"), 1},
    };
    auto* tabs = child<QTabWidget>(QStringLiteral("tabForm"));
    for (const Case& c : cases) {
        // Each filter click is made on the records tab before moving to the tab under test.
        tabs->setCurrentIndex(AbsenceEntryWindow::AbsenceRecordsTab);
        clickFilter(c.filter);
        tabs->setCurrentIndex(c.tab);
        host->clearEvents();
        window->GridView();
        const QList<test::RaisedEvent> grids = host->eventsNamed(QStringLiteral("ShowGridView"));
        if (c.rows == 0) {
            EXPECT_TRUE(grids.isEmpty()) << "no rows, no grid: " << c.filter;
            continue;
        }
        ASSERT_EQ(grids.size(), 1) << c.caption.toStdString();
        EXPECT_EQ(grids.first().args.first(), c.caption);
        EXPECT_EQ(host->lastGrid()->RecordCount(), c.rows) << c.caption.toStdString();
    }
}

TEST_P(AbsenceEntryWindowTest, ProgressTakesTheBarsPlaceAndThePatternWithoutDefaultsIsFlagged)
{
    addAbsence(QStringLiteral("Sick"), d(2024, 3, 4), d(2024, 3, 5));
    open();
    // Ann has no scheme, so the placeholder text shows.
    EXPECT_EQ(child<QLineEdit>(QStringLiteral("txtScheme"))->text(), QStringLiteral("<NONE ASSIGNED>"));
    auto* pattern = child<QLineEdit>(QStringLiteral("txtShiftPlan"));
    EXPECT_EQ(pattern->text(), QStringLiteral("Office"));
    // The Office pattern has no default day, so it is flagged in red with the warning tooltip.
    EXPECT_EQ(pattern->toolTip(), QStringLiteral("Warning - Working pattern does NOT have a default day configured."));
    EXPECT_EQ(pattern->palette().color(QPalette::Text), QColor(Qt::red));

    EXPECT_FALSE(shown(QStringLiteral("elaProgress")));
    // A progress of 40 shows the progress label in place of the navigator bar; -1 ends it and
    // brings the bar back.
    module.RaiseProgress(40, QStringLiteral("Processing"));
    EXPECT_TRUE(shown(QStringLiteral("elaProgress")));
    EXPECT_FALSE(window->navigator()->isVisibleTo(window.get()));
    module.RaiseProgress(-1, QString());
    EXPECT_FALSE(shown(QStringLiteral("elaProgress")));
    EXPECT_TRUE(window->navigator()->isVisibleTo(window.get()));
}

OSP_INSTANTIATE_DB_TESTS(AbsenceEntryWindowTest);

} // namespace
} // namespace osp::ui
