/*
 * Draws the desktop's windows into PNG files in a given folder. writeScreenshots picks the shown
 * employee, then builds each host dialog and each component screen in turn and hands it to a
 * Writer. Writer composes every image on one 1280x800 canvas and draws the title bar itself
 * through drawFramed. It keeps the main window's image as the background that later windows are
 * dimmed and centred over. The helpers below put a screen into a state worth showing (an absence
 * day, a plan page, a runnable year-end plan, a sickness being typed) and undo the edits
 * afterwards, so the screen can still be saved in its other states.
 */
#include "screenshots.h"

#include <QTabWidget>

#include "choose_employee_dialog.h"
#include "desktop_session.h"
#include "host/session.h"
#include "employee_directory.h"
#include "employee_form_dialog.h"
#include "employee_table.h"
#include "lookup_list_dialog.h"
#include "main_window.h"
#include "ui/absence_entry/absence_calendar_tab.h"
#include "ui/absence_entry/day_override_flow.h"
#include "ui/absence_entry/plan_page_actions.h"
#include "ui/absence_entry/absence_entry_window.h"
#include "ui/absence_summary/absence_summary_window.h"
#include "ui/kit/date_field.h"
#include "ui/break_types/break_types_window.h"
#include "ui/daily_breakdown_editor/daily_breakdown_editor.h"
#include "ui/person_working_pattern/person_work_days_window.h"
#include "ui/kit/read_only_grid_window.h"
#include "ui/kit/screen_printer.h"
#include "ui/services/screen_registry.h"
#include "ui/session_settings/session_settings_window.h"
#include "ui/kit/year_calendar.h"
#include "ui/working_patterns/working_patterns_window.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTabWidget>
#include <QTreeView>
#include <memory>

namespace osp::desktop {
namespace {

// The canvas every image is drawn on. The main window is rendered at this size less the border and
// title bar, so 1278x770.
const QSize kSize(1280, 800);
// Height in logical pixels of the drawn title bar. Frame sizes below add it, plus a 1-pixel border
// on each side.
constexpr int kTitleHeight = 28;

// The demo's employee whose story has the most to show.
constexpr qint32 kShownEmployee = 1001;

// A window as the window system shows it: a title bar with its caption above
// what the window draws (the offscreen platform draws no frames of its own).
void drawFramed(QPainter& painter, const QPoint& at, QWidget* window, const QImage& content)
{
    // Sizes are in logical pixels, so the rendered image is divided by its device pixel ratio. For
    // example, an 800x600 image at ratio 2 gives a frame of 402x330: 400+2 wide, and 300+28+2
    // high.
    const QRect frame(at, QSize(content.width() / content.devicePixelRatio() + 2,
                                content.height() / content.devicePixelRatio() + kTitleHeight + 2));
    const QPalette palette = window->palette();
    // The whole frame is filled first; the title and the content are painted inside it, which
    // leaves a 1-pixel dark border.
    painter.fillRect(frame, palette.color(QPalette::Dark));
    const QRect title(frame.left() + 1, frame.top() + 1, frame.width() - 2, kTitleHeight);
    painter.fillRect(title, palette.color(QPalette::Highlight));
    QFont font = window->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::HighlightedText));
    // The caption is inset 10 pixels from each end of the bar and centred vertically.
    painter.drawText(title.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
    // The content goes just under the title bar, inside the left border.
    painter.drawImage(QPoint(frame.left() + 1, title.bottom() + 1), content);
}

// Saves images into dir_. written_ collects each path that was saved, and why_ receives the first
// failure; both belong to the caller and must outlive the Writer. background_ stays null until
// saveMain runs, so any window saved before that is drawn on a blank screen.
class Writer {
public:
    Writer(QWidget* mainWindow, const QString& dir, QStringList* written, QString* why)
        : main_(mainWindow), dir_(dir), written_(written), why_(why)
    {
    }

    // The main window filling the screen.
    void saveMain(const QString& name)
    {
        QImage screen = blankScreen();
        const QImage content = ui::renderWindow(main_, kSize - QSize(2, kTitleHeight + 2));
        QPainter painter(&screen);
        drawFramed(painter, QPoint(0, 0), main_, content);
        painter.end();
        // Every later saveOver draws on a copy of this image.
        background_ = screen;
        write(name, screen);
    }

    // A window of the host or the component over the main window, at its own size.
    void saveOver(const QString& name, QWidget* window)
    {
        // A null window is recorded as a failure under its name, for example when no grid was
        // opened.
        if (!window) {
            fail(name);
            return;
        }
        write(name, over(window));
    }

    // A dialog over a screen of the component, the screen shown behind it.
    void saveDialogOver(const QString& name, QWidget* screenWidget, QWidget* dialog)
    {
        if (!screenWidget || !dialog) {
            fail(name);
            return;
        }
        // The dimmed screen becomes the background only for this one image, and the main-window
        // background is then restored. Without the restore, later images would stack on this one.
        // The dialog is drawn with two dim layers behind it.
        const QImage saved = background_;
        background_ = over(screenWidget);
        write(name, over(dialog));
        background_ = saved;
    }

private:
    QImage over(QWidget* window) const
    {
        QImage screen = background_.isNull() ? blankScreen() : background_;
        // The window is rendered no larger than the canvas less 40 pixels and the title bar each
        // way. A 1400x900 window becomes 1240x732; a 600x400 window keeps its size.
        QSize size = window->size().boundedTo(kSize - QSize(40, kTitleHeight + 40));
        const QImage content = ui::renderWindow(window, size);
        QPainter painter(&screen);
        // Alpha 60 of 255 darkens whatever was already drawn.
        painter.fillRect(screen.rect(), QColor(0, 0, 0, 60)); // the window behind, out of focus
        const QSize framed(content.width() / content.devicePixelRatio() + 2,
                           content.height() / content.devicePixelRatio() + kTitleHeight + 2);
        // The frame is centred on the canvas. For example, a 602x432 frame is drawn at (339, 184).
        drawFramed(painter, QPoint((kSize.width() - framed.width()) / 2, (kSize.height() - framed.height()) / 2),
                   window, content);
        painter.end();
        return screen;
    }

    // The blank screen takes the main window's palette background colour.
    QImage blankScreen() const
    {
        QImage screen(kSize, QImage::Format_ARGB32_Premultiplied);
        screen.fill(main_->palette().color(QPalette::Window));
        return screen;
    }
    void write(const QString& name, const QImage& image)
    {
        const QString path = dir_.filePath(name + QStringLiteral(".png"));
        if (image.save(path, "PNG"))
            written_->append(path);
        else
            fail(name);
    }
    // Only the first failure is kept; later ones leave why_ as it is.
    void fail(const QString& name)
    {
        if (why_->isEmpty())
            *why_ = QStringLiteral("could not draw %1").arg(dir_.filePath(name + QStringLiteral(".png")));
    }

    QWidget* main_;
    QDir dir_;
    QStringList* written_;
    QString* why_;
    QImage background_;
};

// The daily breakdown editor opened from the calendar's details of a day of
// the current absence (drawn in place of its modal loop, then cancelled).
void saveDayEditorOverCalendar(Writer& writer, QWidget* screen)
{
    auto* calendar = screen->findChild<ui::AbsenceCalendarTab*>();
    if (!calendar)
        return;
    // When the selected date is not an absence, the marks are scanned with no early exit, so day
    // ends on the last absence-styled mark the iteration reaches. When no mark is an absence, the
    // selected date stays.
    QDate day = calendar->calendar()->selectedDate();
    if (!ui::AbsenceCalendarPresenter::isAbsenceStyle(calendar->presenter().mark(day).style))
        for (auto it = calendar->presenter().marks().cbegin(); it != calendar->presenter().marks().cend(); ++it)
            if (ui::AbsenceCalendarPresenter::isAbsenceStyle(it.value().style))
                day = it.key();
    calendar->showDayDetails(day);
    // The callback replaces the editor's modal run and captures writer and screen by reference. It
    // is cleared before the function returns, so later editors run normally and no reference
    // dangles.
    ui::DayOverrideFlow::setEditorAnswer([&](ui::DailyBreakdownEditor& editor) {
        editor.adjustSize();
        writer.saveDialogOver(QStringLiteral("daily_breakdown_editor_over_calendar"), screen, &editor);
    });
    // Without this button nothing is saved, and no failure is recorded.
    if (auto* edit = screen->findChild<QPushButton*>(QStringLiteral("cmdEditDailyBrk")))
        edit->click();
    ui::DayOverrideFlow::setEditorAnswer(nullptr);
}

// A new plan assignment page being filled in, then given up.
void savePlanPageBeingEdited(Writer& writer, QWidget* screen)
{
    auto* actions = screen->findChild<ui::PlanPageActions*>(QStringLiteral("planPageActions"));
    if (!actions)
        return;
    actions->addPage();
    // The index is set only when the combo exists and holds more than index items. activated is
    // emitted by hand because setCurrentIndex does not emit it, and handlers connected to
    // activated would otherwise not run.
    auto choose = [screen](const char* name, int index) {
        if (auto* combo = screen->findChild<QComboBox*>(QString::fromLatin1(name)); combo && combo->count() > index) {
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
        }
    };
    choose("cboPlanType", 1);
    choose("dcboPlanReason", 0);
    choose("cboPlanName", 1);
    if (auto* start = screen->findChild<ui::DateField*>(QStringLiteral("dtPlanStartDate"))) {
        // Setting the text alone is not enough; commitText makes the field take the typed date.
        start->lineEdit()->setText(QStringLiteral("01/01/2021"));
        start->commitText();
    }
    writer.saveOver(QStringLiteral("plan_assignments_editing"), screen);
    // The new page is dropped, so the later tabs of this screen show the data as it was.
    actions->cancelPage();
}

// The year end with the first plan it can run on, so that its details show.
void chooseRunnableYearEndPlan(QWidget* yearEnd)
{
    auto* plans = yearEnd ? yearEnd->findChild<QComboBox*>(QStringLiteral("cboPlanName")) : nullptr;
    auto* cover = yearEnd ? yearEnd->findChild<QLabel*>(QStringLiteral("elaDetails")) : nullptr;
    if (!plans || !cover)
        return;
    // Plans are tried in list order. The loop stops at the first one that hides the elaDetails
    // cover; when none does, the last plan stays chosen.
    for (int i = 0; i < plans->count(); ++i) {
        plans->setCurrentIndex(i);
        Q_EMIT plans->activated(i);
        if (cover->isHidden())
            return;
    }
}

// The absence entry screen while a new sickness is being typed: a page in editing.
void saveAbsenceEntryEditing(Writer& writer, QWidget* screen)
{
    // The cast gives null for any other screen, and then nothing is saved.
    auto* entry = dynamic_cast<ui::AbsenceEntryWindow*>(screen);
    if (!entry)
        return;
    if (auto* details = entry->findChild<QTabWidget*>(QStringLiteral("tabAbsenceRecordDetails")))
        details->setCurrentIndex(0);
    entry->AddPage();
    if (auto* type = entry->findChild<QComboBox*>(QStringLiteral("cboType"))) {
        // findText needs an exact match. With no "Sick" entry the type stays as the new page set
        // it.
        const int sick = type->findText(QStringLiteral("Sick"));
        if (sick >= 0) {
            type->setCurrentIndex(sick);
            Q_EMIT type->activated(sick);
        }
    }
    for (const auto& [name, text] : {std::pair{"dtStartDate", "24/06/2024"}, std::pair{"dtEndDate", "26/06/2024"}})
        if (auto* field = entry->findChild<ui::DateField*>(QString::fromLatin1(name))) {
            field->lineEdit()->setText(QString::fromLatin1(text));
            // setText does not emit textEdited, so it is emitted as typing would emit it before
            // the text is committed.
            Q_EMIT field->textEdited(field->lineEdit()->text());
            field->commitText();
        }
    writer.saveOver(QStringLiteral("absence_entry_editing"), screen);
    // The typed absence is discarded once the image is saved.
    entry->cancelPage();
}

} // namespace

QStringList writeScreenshots(MainWindow& window, DesktopSession& session, const QString& dir, QString* why)
{
    QStringList written;
    // The only failure that stops the run: without the folder no file can be written.
    if (!QDir().mkpath(dir)) {
        *why = QStringLiteral("cannot create the folder %1").arg(dir);
        return written;
    }
    Writer writer(&window, dir, &written, why);

    // When the demo employee is not in the table, the first row is used, and shown is read back
    // from the current row.
    if (!window.employees()->selectMasterId(kShownEmployee))
        window.employees()->view()->selectRow(0);
    const qint32 shown = window.employees()->currentMasterId();
    writer.saveMain(QStringLiteral("main_window"));

    {
        // Each dialog lives only inside its braces, so it is destroyed before the next one is
        // built.
        ChooseEmployeeDialog dialog(loadEmployees(session.module(), session.today()), &window);
        dialog.table()->selectMasterId(shown);
        writer.saveOver(QStringLiteral("choose_employee"), &dialog);
    }

    window.showAbsencesOfChosen();
    writer.saveOver(QStringLiteral("absences_grid"), window.lastGridWindow());
    // The grid window is deleted so it does not stay open behind later images; lastGrid_ is a
    // QPointer, so it then reads null.
    if (window.lastGridWindow())
        delete window.lastGridWindow();

    {
        LookupListDialog dialog(session.module().engineSession().server(), QStringLiteral("LKP_REASON_FOR_ABSENCE"), &window);
        writer.saveOver(QStringLiteral("lookup_list"), &dialog);
    }
    {
        EmployeeFormDialog dialog(session.module(), shown, session.today(), &window);
        writer.saveOver(QStringLiteral("employee_form"), &dialog);
    }

    {
        // With the entry panel open on the lunch break, so that both halves show.
        ui::BreakTypesWindow breakTypes(&window);
        // Column 1 holds the break name. When several rows match, the last one stays selected
        // before cmdEdit opens the entry panel.
        const QAbstractItemModel* rows = breakTypes.grid()->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 1).data().toString() == QStringLiteral("Lunch"))
                breakTypes.grid()->selectRow(row);
        if (auto* edit = breakTypes.findChild<QPushButton*>(QStringLiteral("cmdEdit")))
            edit->click();
        writer.saveOver(QStringLiteral("break_types"), &breakTypes);
    }
    {
        // Filled as the absence entry screen fills it for a day of a sickness
        // whose hours were set by hand.
        ui::DailyBreakdownEditor editor(&window);
        editor.setWindowTitle(QStringLiteral("Details for 03 March 2020"));
        editor.setAbsenceTypeCaption(QStringLiteral("Sickness at Full Pay"));
        editor.setDurationCaption(QStringLiteral("Full Day"));
        editor.setOverrideHours(QStringLiteral("03:30"));
        editor.setOverrideHoursChecked(true);
        editor.setOverrideCost(QStringLiteral("35.00"));
        editor.setWorkingDay(true);
        editor.OverrideHoursMouseUp();
        editor.OverrideCostMouseUp();
        editor.OverrideWorkingDayMouseUp();
        editor.OverrideWaitingDayMouseUp();
        editor.OverrideExcludedDayMouseUp();
        writer.saveOver(QStringLiteral("daily_breakdown_editor"), &editor);
    }


    // The component's screens, made as the screen service makes them (a modal
    // one is drawn without being run).
    for (ui::ScreenKind kind : ui::kAllScreenKinds) {
        // Kinds with no factory are skipped, so they produce no file and no failure.
        const ui::ScreenFactory* factory = ui::screenFactory(kind);
        if (!factory)
            continue;
        const ui::ScreenRequest request{&session.module(), &window, shown, nullptr};
        // The screen is owned here and destroyed at the end of each pass.
        std::unique_ptr<QWidget> screen(factory->create(request));
        if (kind == ui::ScreenKind::YearEnd)
            chooseRunnableYearEndPlan(screen.get());
        // Each file is named after the screen's slug.
        writer.saveOver(ui::screenSlug(kind), screen.get());
        // The absence entry's other record details: the entitlement and the days.
        if (kind == ui::ScreenKind::AbsenceEntry)
            if (auto* details = screen->findChild<QTabWidget*>(QStringLiteral("tabAbsenceRecordDetails"))) {
                // Tabs 0 and 2 of the record details are saved as the entitlement and breakdown
                // images.
                details->setCurrentIndex(0);
                writer.saveOver(QStringLiteral("absence_entry_entitlement"), screen.get());
                details->setCurrentIndex(2);
                writer.saveOver(QStringLiteral("absence_entry_breakdown"), screen.get());
                // Its calendar and plan assignment tabs.
                if (auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("tabForm"))) {
                    tabs->setCurrentIndex(1);
                    writer.saveOver(QStringLiteral("absence_calendar"), screen.get());
                    saveDayEditorOverCalendar(writer, screen.get());
                    tabs->setCurrentIndex(2);
                    writer.saveOver(QStringLiteral("plan_assignments"), screen.get());
                    savePlanPageBeingEdited(writer, screen.get());
                    // The form goes back to its first tab before the editing image is taken.
                    tabs->setCurrentIndex(0);
                }
                // Reached only when the record details tab exists.
                saveAbsenceEntryEditing(writer, screen.get());
            }
    }
    {
        // The employee work days screen again, with its legend pane in front.
        ui::PersonWorkDaysWindow days(session.module(), &window);
        days.openScreen(shown);
        // The legend pane is brought to the front before the window is drawn.
        days.panes()->setCurrentIndex(ui::PersonWorkDaysWindow::kLegendPane);
        writer.saveOver(QStringLiteral("employee_work_days_legend"), &days);
    }

    {
        // The absence summary of the whole organisation: calendar, grouped grid, report by cost centre.
        session.host().setLocation(0);
        ui::clearSummaryMemory();
        ui::AbsenceSummaryWindow summary(session.module(), &window);
        writer.saveOver(QStringLiteral("summary_calendar"), &summary);
        summary.tabs()->setCurrentIndex(ui::AbsenceSummaryWindow::GridTab);
        summary.grid()->expandAll();
        writer.saveOver(QStringLiteral("summary_grid"), &summary);
        // The report grouping is set to Cost Centre before the report image is taken.
        summary.tabs()->setCurrentIndex(ui::AbsenceSummaryWindow::ReportTab);
        if (auto* grouping = summary.findChild<QComboBox*>(QStringLiteral("cboReport")))
            grouping->setCurrentText(QStringLiteral("Cost Centre"));
        writer.saveOver(QStringLiteral("summary_report"), &summary);
    }

    {
        // The demo's office-hours pattern, with the date of its own sessions in
        // the day view, and the session settings of that date.
        const QDate sessions(2024, 6, 28);
        ui::WorkingPatternsWindow patterns(&window, &session.module());
        patterns.choosePattern(QStringLiteral("Office hours"));
        patterns.tabs()->setCurrentIndex(0);
        patterns.calendar()->setSelectedDate(sessions);
        patterns.showDate(sessions);
        writer.saveOver(QStringLiteral("working_patterns"), &patterns);
        // The settings window is built for the chosen pattern, the same date converted to an
        // OADate, and a time of 08:00.
        ui::SessionSettingsWindow settings(ui::SessionSettingsRequest::patternSession(
                                               patterns.presenter().patternId(), OADate::fromQDate(sessions),
                                               QStringLiteral("08:00")),
                                           &window);
        writer.saveOver(QStringLiteral("session_settings"), &settings);
    }
    // When the folder was created, this holds every file saved, even if some images failed.
    return written;
}

} // namespace osp::desktop
