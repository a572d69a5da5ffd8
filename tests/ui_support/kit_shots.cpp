// Renders every widget of the kit with sample content into PNG files, so a person
// can look at fonts, clipping and empty areas: kit_shots [DIR] (default /tmp/kit-shots).
#include "ui/kit/date_field.h"
#include "ui/kit/day_view.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/input_box.h"
#include "ui/kit/lookup_combo.h"
#include "ui/kit/progress_panel.h"
#include "ui/kit/record_navigator.h"
#include "ui/kit/stay_down_button.h"
#include "ui/kit/time_field.h"
#include "ui/kit/time_line.h"
#include "ui/kit/year_calendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace osp;
using namespace osp::ui;

namespace {

// Output folder, set once in main before the first shoot call; shoot and the two popup grabs
// append "/<name>.png" to it.
QString g_dir;

// Shows the widget, lets pending events run, then renders it with grab() and writes the PNG. The
// widget's current size is used as is, so each caller resizes it first.
void shoot(QWidget& widget, const QString& name)
{
    widget.show();
    // Posted layout and show events are handled here, so the grab sees the final geometry and not
    // the state from before the widget was laid out.
    QApplication::processEvents();
    widget.grab().save(g_dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Six absences with an index, a reason and start and end dates. They include a one-day absence,
// two that overlap in January and one with a null end date. The cursor is left on the third row,
// so bound widgets show a middle position rather than the first or last.
RecordsetPtr sampleAbsences()
{
    auto rs = std::make_shared<Recordset>();
    rs->appendField(QStringLiteral("Ndx"), ValueType::Long, true);
    rs->appendField(QStringLiteral("Reason"), ValueType::String);
    rs->appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs->appendField(QStringLiteral("End_Date"), ValueType::Date);
    const auto date = [](int y, int m, int d) { return Value::date(QDate(y, m, d)); };
    rs->appendFetchedRow({1, "Sick", date(2023, 11, 6), date(2023, 11, 10)});
    rs->appendFetchedRow({2, "Holiday", date(2024, 1, 8), date(2024, 1, 19)});
    rs->appendFetchedRow({3, "Sick", date(2024, 1, 15), date(2024, 1, 16)});
    rs->appendFetchedRow({4, "Sick", date(2024, 3, 4), date(2024, 3, 4)});
    rs->appendFetchedRow({5, "Jury Service", date(2024, 5, 13), date(2024, 5, 24)});
    // Null end date: an absence with no end, for seeing how widgets draw a missing end.
    rs->appendFetchedRow({6, "Holiday", date(2024, 8, 5), Value::null()});
    rs->MoveFirst();
    rs->MoveNext();
    rs->MoveNext();
    return rs;
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to Qt's offscreen platform so the tool runs without a display, but a platform
    // already set in the environment wins. This must happen before QApplication is built, because
    // the platform is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder comes from the first argument, decoded with the local 8-bit encoding.
    g_dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/kit-shots");
    // mkpath also creates missing parent folders and does nothing if the folder exists.
    QDir().mkpath(g_dir);

    {
        YearCalendar calendar;
        calendar.setCaption(QStringLiteral("Absence calendar"));
        calendar.setYear(2024);
        // Styles are registered by name before any day refers to them; setDayStyle and
        // setDayCaptionStyle use these names.
        calendar.defineStyle(QStringLiteral("Sick"), {QColor(0xFF, 0, 0), QColor(Qt::white), false, {}});
        calendar.defineStyle(QStringLiteral("Holiday"), {QColor(0, 0, 0xFF), QColor(Qt::white), false, {}});
        calendar.defineStyle(QStringLiteral("NonWorkingDay"), {QColor(0x40, 0, 0x40), QColor(Qt::white), false, {}});
        calendar.defineStyle(QStringLiteral("BankHoliday"), {QColor(0xFF, 0x80, 0), QColor(Qt::black), true, {}});
        calendar.defineCaptionStyle(QStringLiteral("CaptionYellow"), QColor(0xFF, 0xFF, 0));
        // Marks the holiday fortnight day by day. Days with dayOfWeek 6 or 7 (Saturday and Sunday
        // in Qt) get NonWorkingDay, so both styles appear side by side. For example, the 13th and
        // 14th here fall on a weekend; the other ten days are Holiday.
        for (int d = 8; d <= 19; ++d) {
            const QDate day(2024, 1, d);
            calendar.setDayStyle(day, day.dayOfWeek() >= 6 ? QStringLiteral("NonWorkingDay") : QStringLiteral("Holiday"));
        }
        // One day carries all four per-day settings (style, caption, caption style and tooltip),
        // to check that they draw together in one cell.
        calendar.setDayStyle(QDate(2024, 3, 4), QStringLiteral("Sick"));
        calendar.setDayCaption(QDate(2024, 3, 4), QStringLiteral("4 *"));
        calendar.setDayCaptionStyle(QDate(2024, 3, 4), QStringLiteral("CaptionYellow"));
        calendar.setDayToolTip(QDate(2024, 3, 4), QStringLiteral("Sick at full pay"));
        calendar.setDayStyle(QDate(2024, 12, 25), QStringLiteral("BankHoliday"));
        calendar.setDayStyle(QDate(2024, 12, 26), QStringLiteral("BankHoliday"));
        calendar.setSelectedDate(QDate(2024, 9, 30));
        calendar.resize(calendar.sizeHint());
        shoot(calendar, QStringLiteral("year_calendar"));
        // The same calendar shrunk to its minimum size hint, to show clipping of captions and
        // cells.
        calendar.resize(calendar.minimumSizeHint());
        shoot(calendar, QStringLiteral("year_calendar_min"));
        calendar.setFirstMonth(4);
        calendar.setMonthCount(6);
        // The size hint is read again after the month range changes, because the hint depends on
        // how many months are shown.
        calendar.resize(calendar.sizeHint());
        shoot(calendar, QStringLiteral("year_calendar_six"));
    }

    // One recordset feeds both the navigator and the time line, so both draw the same rows with
    // the cursor left by sampleAbsences.
    RecordsetPtr rows = sampleAbsences();
    {
        RecordNavigator bar;
        bar.setRecordset(rows);
        bar.setPageOperations(false, true, true, false, true);
        // Read, change and write back, so every switch except the two set here keeps its current
        // value; the chained assignment sets both to true.
        NavigatorSwitches s = bar.switches();
        s.options = s.chooseEmployee = true;
        bar.setSwitches(s);
        bar.showPosition();
        bar.resize(bar.sizeHint());
        shoot(bar, QStringLiteral("record_navigator"));
        // The editing shot keeps the size taken from the normal state, so any growth or clipping
        // in editing mode shows up.
        bar.setEditing(true);
        bar.setCaption(QStringLiteral("New Page"));
        shoot(bar, QStringLiteral("record_navigator_editing"));
    }
    {
        TimeLine line;
        // The time line labels its entries from the Reason field of the shared rows.
        line.bind(QStringLiteral("Reason"), rows);
        line.positionAt(OADate::fromQDate(QDate(2024, 3, 10)));
        // A fixed width of 900 shows a long span of dates; only the height comes from the widget's
        // hint.
        line.resize(900, line.sizeHint().height());
        shoot(line, QStringLiteral("time_line"));
    }
    {
        QWidget form;
        // The child widgets are created with new and no parent. Adding them to the grid reparents
        // them to form, so they are deleted with form when the block ends.
        auto* grid = new QGridLayout(&form);
        auto* start = new DateField;
        start->setDate(OADate::fromQDate(QDate(2024, 3, 4)));
        // Left without a date, to show the empty state beside a filled one.
        auto* empty = new DateField;
        auto* time = new TimeField;
        time->setTime(QStringLiteral("9.30"));
        auto* reason = new LookupCombo;
        reason->addEntry(QStringLiteral("Influenza"), QStringLiteral("FLU"));
        reason->addEntry(QStringLiteral("Back pain"), QStringLiteral("BACK"));
        reason->setCurrentCode(QStringLiteral("FLU"));
        auto* progress = new ProgressPanel;
        progress->setProgress(42, QStringLiteral("Processing day 5 of 12"));
        grid->addWidget(new QLabel(QStringLiteral("Absence Start")), 0, 0);
        grid->addWidget(start, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Absence End")), 1, 0);
        grid->addWidget(empty, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Start Time")), 2, 0);
        grid->addWidget(time, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral(" Reason")), 3, 0);
        grid->addWidget(reason, 3, 1);
        // The progress panel spans both columns of the last row.
        grid->addWidget(progress, 4, 0, 1, 2);
        form.resize(form.sizeHint());
        shoot(form, QStringLiteral("fields"));
        // Popups are separate top-level windows, so the popup's own window() is grabbed, not the
        // form. Events are processed first so the popup is shown and laid out. Each popup is
        // hidden before the next opens, so only one is open at a time.
        start->showPopup();
        QApplication::processEvents();
        start->popupCalendar()->window()->grab().save(g_dir + QStringLiteral("/date_field_popup.png"));
        start->hidePopup();
        reason->showPopup();
        QApplication::processEvents();
        reason->listView()->window()->grab().save(g_dir + QStringLiteral("/lookup_combo_popup.png"));
        reason->hidePopup();
    }
    {
        QWidget panel;
        auto* layout = new QVBoxLayout(&panel);
        auto* holiday = new StayDownButton(QStringLiteral("Holiday"));
        holiday->setValue(true);
        auto* sick = new StayDownButton(QStringLiteral("Sick"));
        auto* noPay = new StayDownButton(QStringLiteral("Show No Pay Days"));
        noPay->setCheckBoxVisible(false);
        noPay->setValue(true);
        auto* swatch = new StayDownButton;
        swatch->setBackColor(QColor(0xFF, 0xC0, 0xC0));
        swatch->setValue(true);
        for (QWidget* w : {static_cast<QWidget*>(holiday), static_cast<QWidget*>(sick), static_cast<QWidget*>(noPay),
                           static_cast<QWidget*>(swatch)})
            layout->addWidget(w);
        // A fixed width of 220 gives all four buttons the same width; only the height comes from
        // the hint.
        panel.resize(220, panel.sizeHint().height());
        shoot(panel, QStringLiteral("stay_down_buttons"));
    }
    {
        // The input boxes are grabbed at whatever size they have after setup, without a resize.
        InputBox box;
        box.setTitle(QStringLiteral("New Public Holiday Plan"));
        box.setPrompt(QStringLiteral("Please enter a name for the new public holiday plan."));
        box.setIconType(3);
        box.setText(QStringLiteral("England and Wales"));
        shoot(box, QStringLiteral("input_box"));
        InputBox twoLines;
        twoLines.setTitle(QStringLiteral("New Plan"));
        // The prompt holds a carriage return between its two sentences, to check how a two-line
        // prompt is laid out.
        twoLines.setPrompt(QStringLiteral("You must enter a name before a new plan can be created.\rPlease enter a name for the new plan."));
        twoLines.setIconType(1);
        shoot(twoLines, QStringLiteral("input_box_two_lines"));
    }
    {
        DatePicker picker;
        picker.setFormCaption(QStringLiteral("Close Date"));
        picker.setLabelCaption(QStringLiteral("Please enter a close date for the plan."));
        picker.setButtonCaption(QStringLiteral("Close Plan"));
        picker.setSetDate(OADate::fromQDate(QDate(2024, 3, 31)));
        shoot(picker, QStringLiteral("date_picker"));
    }
    {
        DayView day;
        day.setDateCaption(QStringLiteral("04 Mar 2024"));
        // The visible range is set before any task is added.
        day.initialiseDayView(QStringLiteral("07:00"), QStringLiteral("19:00"));
        // The breaks fall inside the two sessions, and the overtime task starts where the second
        // session ends, so overlapping and touching blocks are both drawn.
        day.addTask(QStringLiteral("09:00"), QStringLiteral("12:30"), QStringLiteral("Work Session 1: 09:00 - 12:30"), TaskType::SessionTask);
        day.addTask(QStringLiteral("10:30"), QStringLiteral("10:45"), QStringLiteral("Tea: 10:30 - 10:45"), TaskType::SessionBreak, false);
        day.addTask(QStringLiteral("13:30"), QStringLiteral("17:00"), QStringLiteral("Work Session 2: 13:30 - 17:00"), TaskType::SessionTask);
        day.addTask(QStringLiteral("15:00"), QStringLiteral("15:30"), QStringLiteral("Rest: 15:00 - 15:30"), TaskType::SessionBreak, true);
        day.addTask(QStringLiteral("17:00"), QStringLiteral("18:00"), QStringLiteral("Overtime: 17:00 - 18:00"), TaskType::OverrideTask);
        day.setAMPMSplit(13 * 60);
        day.setTotalWorkHours(QStringLiteral("07:30"));
        day.setTotalBreakHours(QStringLiteral("00:45"));
        // refresh comes after all captions, tasks and totals are set, before the first grab.
        day.refresh();
        day.resize(360, 560);
        shoot(day, QStringLiteral("day_view"));
        // The zoomed shot keeps the same size, so only the row scale changes between the two
        // images.
        day.zoomInOneLevel();
        shoot(day, QStringLiteral("day_view_half_hours"));
        // The day is cleared and disabled, so the last shot shows only the disabled caption.
        day.clearDayView(true);
        day.setDisabledCaption(QStringLiteral("Not a working day"));
        day.setEnabled(false);
        shoot(day, QStringLiteral("day_view_disabled"));
    }
    // No event loop is started, because each shot flushes events itself.
    return 0;
}
