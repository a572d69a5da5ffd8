/*
 * Checks the absence calendar tab against a real test database, once for each database the test
 * instantiation covers: how it colours days in both legends, what the details panel shows for a
 * clicked day, which double-clicks open an absence, and which twelve months it displays. The
 * fixture's SetUp stores a sick absence through the engine, writes holiday rows and a career row
 * straight into the tables, and adds public holidays. Each test then builds its own tab, loads it
 * with loadTab or with its own calls, and reads the calendar's styles, captions and signals back.
 */
#include "ui/absence_entry/absence_calendar_tab.h"

#include "engine/engine_fixture.h"
#include "ui/kit/year_calendar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace osp::ui {
namespace {

using test::D;

// One employee with a sickness over all four bands (full pay 2-4 March 2020,
// reduced pay 1 on the 5th and 6th, the weekend, reduced pay 2 on the 9th, no
// pay on the 10th), a holiday row on the 3rd (an overlap) and a half-day holiday
// on the 20th, and public holidays inside and outside the employee's career.
class AbsenceCalendarTabTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        // The base setup may skip the test or fail, for instance when no database is available;
        // returning here keeps the rest from running against a server that is not there.
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The reduced-pay percentages are set in the callback before the plan is saved, so the
        // pay-type legend can tell the two reduced bands apart.
        auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 3, 2, 1}}, [](clsPlanTemplate& p) {
            p.setReducedPay1_Percentage(50);
            p.setReducedPay2_Percentage(25);
        });
        assign(plan, D(2020, 1, 1));
        // create returns the stored absence's id; zero or less means the store failed, and every
        // later check on the sickness would be meaningless.
        sickId = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 10));
        ASSERT_GT(sickId, 0);
        // The holiday rows go straight into the daily breakdown under the fixed holidayId, so no
        // absence record exists for them. The 3rd overlaps the sickness and should show as an
        // overlap; the 20th is a half day.
        addDay(holidayId, QStringLiteral("Holiday"), D(2020, 3, 3), false);
        addDay(holidayId, QStringLiteral("Holiday"), D(2020, 3, 20), true);

        // The career date columns are DATE on Postgres and TEXT on the other backend, matching how
        // each one stores the bound dates.
        const QString date = isPostgres() ? QStringLiteral("DATE") : QStringLiteral("TEXT");
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TABLE DB_CAREER (Ndx INTEGER, Master_Id INTEGER, "
                                                     "Start_Date %1, End_Date %1, Public_Plan VARCHAR(100))")
                                          .arg(date)),
                  QStringLiteral("Success"));
        // The career opens on 1 June 2015, has no end and uses the England plan, so only England
        // holidays from that date on should be marked.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_CAREER (Ndx, Master_Id, Start_Date, End_Date, Public_Plan) "
                                                     "VALUES (1, ?, ?, NULL, 'England')"),
                                      {Value(int(kEmployee)), Value(D(2015, 6, 1))}),
                  QStringLiteral("Success"));
        addHoliday(QStringLiteral("England"), D(2020, 5, 8));  // inside the career
        addHoliday(QStringLiteral("England"), D(2014, 12, 25)); // before it
        addHoliday(QStringLiteral("Scotland"), D(2020, 11, 30)); // another plan
    }

    // An ASSERT inside a void helper only returns from the helper, so SetUp carries on after a
    // failed insert here; the failure is still reported.
    void addDay(qint32 absenceId, const QString& type, OADate day, bool halfDay)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Plan_Type, "
                                                     "Start_Date, Working_Day, Half_Day, OSP_Pay_Type, Hours) "
                                                     "VALUES (?, ?, ?, ?, 1, ?, 0, 3.75)"),
                                      {Value(int(kEmployee)), Value(int(absenceId)), Value(type), Value(day),
                                       Value(halfDay ? 1 : 0)}),
                  QStringLiteral("Success"));
    }

    // The order matters: the employee and absence ids come first, then the calendar year, which is
    // chosen from the start date and the plan name, and reload fills the marks last.
    void loadTab(AbsenceCalendarTab& tab, const std::vector<qint32>& ids)
    {
        tab.setMasterId(kEmployee);
        tab.setAbsenceIds(ids);
        tab.setupCalendarYear(D(2020, 3, 2), QStringLiteral("Sick pay"));
        tab.reload();
    }

    template <class W>
    static W* child(QWidget& parent, const char* name)
    {
        // A missing widget is reported by its object name, so the failure says which control the
        // tab did not create.
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    static void doubleClick(YearCalendar& calendar, const QDate& date)
    {
        // The double-click goes to the child widget under the centre of the day's cell, with the
        // point mapped into that widget's coordinates, because that widget receives the mouse
        // events. childAt only finds it once the calendar has real geometry, so the tab must be
        // shown first.
        const QPoint at = calendar.dayRect(date).center();
        QWidget* target = calendar.childAt(at);
        ASSERT_TRUE(target);
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(&calendar, at));
    }

    qint32 sickId = 0;
    const qint32 holidayId = 9001;
};

// One day's expected mark. Empty strings mean the day must carry no style, caption style or
// caption at all.
struct Expected {
    QDate date;
    const char* style;
    const char* captionStyle;
    const char* caption;
};

void expectMarks(AbsenceCalendarTab& tab, const std::vector<Expected>& expected, const char* legend)
{
    YearCalendar* calendar = tab.calendar();
    for (const Expected& e : expected) {
        // Each message names the legend and the date, so a failure shows which day went wrong and
        // under which legend.
        EXPECT_EQ(calendar->dayStyle(e.date), QString::fromLatin1(e.style)) << legend << " " << e.date.toString().toStdString();
        EXPECT_EQ(calendar->dayCaptionStyle(e.date), QString::fromLatin1(e.captionStyle))
            << legend << " " << e.date.toString().toStdString();
        EXPECT_EQ(calendar->dayCaption(e.date), QString::fromLatin1(e.caption)) << legend << " " << e.date.toString().toStdString();
    }
}

TEST_P(AbsenceCalendarTabTest, ColoursTheBandsHolidaysAndOverlapsInBothLegends)
{
    AbsenceCalendarTab tab;
    EXPECT_EQ(tab.legend(), CalendarLegend::AbsenceType) << "the absence type legend is chosen at start";
    EXPECT_TRUE(child<QRadioButton>(tab, "optLegendStyle(1)")->isChecked());
    loadTab(tab, {sickId, holidayId});

    // The 2014 holiday falls before the career and the Scotland one is on another plan, so both
    // stay blank, as does the 11th, the day after the sickness. The half day gets an asterisk in
    // its caption.
    expectMarks(tab,
                {{QDate(2020, 3, 2), "Sick", "CaptionWhite", "2"},
                 {QDate(2020, 3, 3), "Overlap", "CaptionWhite", "3"},
                 {QDate(2020, 3, 5), "Sick", "CaptionWhite", "5"},
                 {QDate(2020, 3, 7), "NonWorkingDay", "CaptionWhite", "7"},
                 {QDate(2020, 3, 10), "Sick", "CaptionWhite", "10"},
                 {QDate(2020, 3, 20), "Holiday", "CaptionYellow", "20 *"},
                 {QDate(2020, 5, 8), "BankHoliday", "CaptionBlack", "8"},
                 {QDate(2014, 12, 25), "", "", ""},
                 {QDate(2020, 11, 30), "", "", ""},
                 {QDate(2020, 3, 11), "", "", ""}},
                "absence type");

    QSignalSpy legendChanged(&tab, &AbsenceCalendarTab::legendChanged);
    // Choosing the other option switches to the pay-type legend, emits legendChanged once and
    // swaps which legend picture is visible.
    child<QRadioButton>(tab, "optLegendStyle(0)")->click();
    EXPECT_EQ(legendChanged.count(), 1);
    EXPECT_EQ(tab.legend(), CalendarLegend::PayType);
    EXPECT_FALSE(child<QWidget>(tab, "picLegend(0)")->isHidden());
    EXPECT_TRUE(child<QWidget>(tab, "picLegend(1)")->isHidden());
    // In the pay-type legend the overlap day on the 3rd shows a pay band instead of Overlap. The
    // half day keeps its asterisk but takes the red caption style.
    expectMarks(tab,
                {{QDate(2020, 3, 2), "FullPay", "CaptionBlack", "2"},
                 {QDate(2020, 3, 3), "FullPay", "CaptionBlack", "3"},
                 {QDate(2020, 3, 5), "ReducedPay1", "CaptionBlack", "5"},
                 {QDate(2020, 3, 7), "NonWorkingDay", "CaptionWhite", "7"},
                 {QDate(2020, 3, 9), "ReducedPay2", "CaptionBlack", "9"},
                 {QDate(2020, 3, 10), "NoPay", "CaptionWhite", "10"},
                 {QDate(2020, 3, 20), "FullPay", "CaptionRed", "20 *"},
                 {QDate(2020, 5, 8), "BankHoliday", "CaptionBlack", "8"}},
                "pay type");

    // The calendar's styles carry the fixed colours (written blue-green-red).
    EXPECT_EQ(tab.calendar()->style(QStringLiteral("FullPay")).backColor, QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(tab.calendar()->style(QStringLiteral("NoPay")).backColor, QColor(0x00, 0x80, 0x80));
    EXPECT_EQ(tab.calendar()->style(QStringLiteral("BankHoliday")).backColor, QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(tab.calendar()->style(QStringLiteral("OverLap")).backColor, QColor(0x00, 0x80, 0x00));
}

TEST_P(AbsenceCalendarTabTest, AnUnsavedRowInTheListStillShowsTheSavedAbsences)
{
    AbsenceCalendarTab tab;
    // An id of 0 stands for a row not yet saved; the presenter drops it before building the query.
    loadTab(tab, {sickId, 0});
    EXPECT_EQ(tab.presenter().absenceIds(), std::vector<qint32>{sickId}) << "the unsaved row is left out of the query";
    EXPECT_EQ(tab.calendar()->dayStyle(QDate(2020, 3, 2)), QStringLiteral("Sick"));

    // A list of only unsaved rows shows the holidays and nothing else.
    tab.setAbsenceIds({0});
    // Reloading must clear the marks from the earlier fill while still showing the public
    // holidays, which do not depend on the absence list.
    tab.reload();
    EXPECT_EQ(tab.calendar()->dayStyle(QDate(2020, 3, 2)), QString()) << "the previous fill's marks are cleared";
    EXPECT_EQ(tab.calendar()->dayStyle(QDate(2020, 5, 8)), QStringLiteral("BankHoliday"));
}

TEST_P(AbsenceCalendarTabTest, ReloadFromAStartDateLeavesEarlierDaysUnmarked)
{
    AbsenceCalendarTab tab;
    tab.setMasterId(kEmployee);
    tab.setAbsenceIds({sickId});
    // When reload is given a start date, days before it stay unmarked, even though the sickness
    // began on the 2nd.
    tab.reload(D(2020, 3, 6));
    EXPECT_EQ(tab.calendar()->dayStyle(QDate(2020, 3, 5)), QString());
    EXPECT_EQ(tab.calendar()->dayStyle(QDate(2020, 3, 6)), QStringLiteral("Sick"));
}

TEST_P(AbsenceCalendarTabTest, ClickedDayShowsItsDetailsReadOnly)
{
    AbsenceCalendarTab tab;
    loadTab(tab, {sickId, holidayId});
    auto* details = child<QGroupBox>(tab, "elaDetails");
    EXPECT_TRUE(details->isHidden()) << "hidden until a day is clicked";

    QSignalSpy selected(&tab, &AbsenceCalendarTab::absenceSelected);
    // One call fills the panel, emits absenceSelected with the day's absence id and remembers the
    // day.
    tab.showDayDetails(QDate(2020, 3, 5));
    EXPECT_FALSE(details->isHidden());
    EXPECT_EQ(details->title(), QStringLiteral("Details for 05 March 2020"));
    EXPECT_EQ(child<QLineEdit>(tab, "txtAbsenceType")->text(), QStringLiteral("Sick at reduced pay 1"));
    EXPECT_EQ(child<QLineEdit>(tab, "txtHours")->text(), QStringLiteral("07:30"));
    EXPECT_EQ(child<QLineEdit>(tab, "txtCost")->text(), QStringLiteral("37.50"));
    EXPECT_TRUE(child<QLineEdit>(tab, "txtHours")->isReadOnly());
    EXPECT_TRUE(child<QCheckBox>(tab, "chkWorkingDay")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(tab, "chkHalfDay")->isChecked());
    EXPECT_EQ(child<QLabel>(tab, "lblHalfDay")->text(), QStringLiteral("Full Day"));
    EXPECT_TRUE(child<QWidget>(tab, "elaMultiSelect")->isHidden());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toLongLong(), sickId);
    EXPECT_EQ(tab.rememberedDay(), QDate(2020, 3, 5));

    tab.showDayDetails(QDate(2020, 3, 20));
    EXPECT_EQ(child<QLineEdit>(tab, "txtAbsenceType")->text(), QStringLiteral("Holiday at full pay"));
    EXPECT_EQ(child<QLabel>(tab, "lblHalfDay")->text(), QStringLiteral("Half Day"));
    EXPECT_TRUE(child<QCheckBox>(tab, "chkHalfDay")->isChecked());

    // Two absences on one day: the notice instead of the details.
    tab.showDayDetails(QDate(2020, 3, 3));
    EXPECT_FALSE(details->isHidden());
    EXPECT_FALSE(child<QWidget>(tab, "elaMultiSelect")->isHidden());
    EXPECT_EQ(selected.count(), 2) << "no absence is chosen for an overlap";

    // Without the right to view costs the day's cost is not shown.
    tab.setCostVisible(false);
    EXPECT_TRUE(child<QLineEdit>(tab, "txtCost")->isHidden());
    EXPECT_TRUE(child<QLabel>(tab, "lblCost")->isHidden());

    // A day without absence hides the panel and forgets the day.
    tab.showDayDetails(QDate(2020, 4, 1));
    EXPECT_TRUE(details->isHidden());
    EXPECT_FALSE(tab.rememberedDay().isValid());
}

TEST_P(AbsenceCalendarTabTest, DoubleClickOnAnAbsenceDayOpensThatAbsence)
{
    AbsenceCalendarTab tab;
    // The window must be shown and exposed before clicking, because the calendar's child widgets
    // only get their positions once it is laid out.
    tab.resize(1000, 700);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    loadTab(tab, {sickId, holidayId});
    QSignalSpy activated(&tab, &AbsenceCalendarTab::absenceActivated);
    doubleClick(*tab.calendar(), QDate(2020, 3, 4));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toLongLong(), sickId);

    // None of these four double-clicks emits absenceActivated, so the count stays at the single
    // sick-day activation.
    doubleClick(*tab.calendar(), QDate(2020, 3, 7)); // a non-working day
    doubleClick(*tab.calendar(), QDate(2020, 5, 8)); // a bank holiday
    doubleClick(*tab.calendar(), QDate(2020, 3, 3)); // two absences
    doubleClick(*tab.calendar(), QDate(2020, 3, 12)); // nothing
    EXPECT_EQ(activated.count(), 1);
}

TEST_P(AbsenceCalendarTabTest, RollingYearShowsTheTwelveMonthsEndingWithTheAbsence)
{
    savePlan(QStringLiteral("Rolling"), QStringLiteral("Sick"), {{0, 0, 5, 0, 0}},
             [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    savePlan(QStringLiteral("April year"), QStringLiteral("Holiday"), {{0, 0, 5, 0, 0}},
             [](clsPlanTemplate& p) { p.setFixed_Year_Start_Month(4); });
    // Worked cases: a rolling year ending with an absence on 15 March 2021 shows April 2020 to
    // March 2021. One on 1 December 2021 starts in January 2021. The April plan year starts in
    // April 2021, and an unknown plan falls back to the calendar year.
    struct Case {
        const char* plan;
        OADate start;
        int firstMonth;
        int year; // of the first month shown
    } cases[] = {
        {"Rolling", D(2021, 3, 15), 4, 2020},
        {"Rolling", D(2021, 12, 1), 1, 2021},
        {"April year", D(2021, 6, 10), 4, 2021},
        {"no such plan", D(2021, 6, 10), 1, 2021},
    };
    for (const Case& c : cases) {
        AbsenceCalendarTab tab;
        tab.setMasterId(kEmployee);
        tab.setupCalendarYear(c.start, QString::fromLatin1(c.plan));
        EXPECT_EQ(tab.calendar()->firstMonth(), c.firstMonth) << c.plan;
        EXPECT_EQ(tab.calendar()->year(), c.year) << c.plan;
        // In every case the calendar also selects the absence's start date.
        EXPECT_EQ(tab.calendar()->selectedDate(), c.start.toQDate()) << c.plan;
    }
}

OSP_INSTANTIATE_DB_TESTS(AbsenceCalendarTabTest);

} // namespace
} // namespace osp::ui
