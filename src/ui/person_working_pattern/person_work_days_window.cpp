/*
 * Builds the employee work days window, hands every user action to the presenter, and then redraws
 * from the presenter's state. The top row holds the employee list and id. The left side holds the
 * year calendar and its buttons. The right side holds the day view and legend tabs and a hidden
 * report panel. While the legend tab shows, calendar clicks toggle override days; otherwise they
 * show that day. refresh copies the presenter's selections, captions, styles and button enabling
 * into the widgets, and raises refreshing_ so the combo boxes' own signals do not trigger another
 * load. Sessions are edited through a replaceable editor, and the employee is reloaded afterwards.
 */
#include "ui/person_working_pattern/person_work_days_window.h"

#include "facade/osp_module.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/day_view.h"
#include "ui/kit/screen_printer.h"
#include "ui/kit/year_calendar.h"
#include "util/prompt_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

using P = PersonWorkDaysPresenter;

// A Windows colour (0x00BBGGRR) as a QColor.
QColor bgr(quint32 value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

// One calendar style. The name refers to the presenter's static string, back is a Windows colour
// value, and whiteText picks white text for dark backgrounds.
struct StyleSpec {
    const QString& name;
    quint32 back;
    bool whiteText;
    const char* legend; // nullptr: not in the legend
};

const std::vector<StyleSpec>& styleSpecs()
{
    // The order here sets the order of the legend rows. DrkYellow is defined for the calendar but
    // has no legend row. Through bgr, 0x0000FF gives a pure red (R 255, G 0, B 0) for kRed.
    static const std::vector<StyleSpec> specs = {
        {P::kBlack, 0x000000, true, "Overide To Work Day"},
        {P::kGrey, 0xC0C0C0, false, "Overide To Non-Work Day"},
        {P::kGreen, 0xC0FFC0, false, "Work Session Override Only"},
        {P::kYellow, 0x80FFFF, false, "Work Day (From Pattern)"},
        {P::kRed, 0x0000FF, true, "Company Holiday (Information Only)"},
        {P::kBlue, 0xFF0000, true, "Public Holiday  (Information Only)"},
        {P::kMaroon, 0x800080, true, "Working Day overlaps Company Holiday "},
        {P::kAqua, 0x808000, true, "Working Day overlaps Public Holiday "},
        {P::kDrkYellow, 0x00C0C0, false, nullptr},
    };
    return specs;
}

// Each button gets an object name so the window's parts can be found by name.
QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Every style in the table is defined on the calendar, including the one that has no legend row.
void PersonWorkDaysWindow::defineStyles(YearCalendar& calendar)
{
    for (const StyleSpec& s : styleSpecs())
        calendar.defineStyle(s.name, DayStyle{bgr(s.back), s.whiteText ? QColor(Qt::white) : QColor(Qt::black), false, {}});
}

// The editor starts as the no-op editor until setOverrideSessionEditor supplies another. The
// repeat range chooser starts as chooseRepeatRange.
PersonWorkDaysWindow::PersonWorkDaysWindow(OSPModule& module, QWidget* parent)
    : QWidget(parent, Qt::Window), presenter_(module), editor_(std::make_shared<NoOverrideSessionEditor>()),
      repeatChooser_(chooseRepeatRange)
{
    setObjectName(QStringLiteral("frmPersonWorkingPattern"));
    setWindowTitle(P::kCaption);
    resize(1180, 700);

    // Top row: the employee list and the id box.
    auto* employeeLabel = new QLabel(QStringLiteral("Employee :"), this);
    employees_ = new QComboBox(this);
    employees_->setObjectName(QStringLiteral("dcboEmployee"));
    // The model holds four columns: id, shown text, name and location. The closed combo shows
    // column 1.
    auto* model = new QStandardItemModel(0, 4, employees_);
    model->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Employee"), QStringLiteral("Name"),
                                      QStringLiteral("Location")});
    employees_->setModel(model);
    employees_->setModelColumn(1);
    // A table view serves as the popup so the model can keep all four columns. The headers and
    // columns 0, 2 and 3 are hidden, so only the shown text appears.
    auto* list = new QTableView(employees_);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->verticalHeader()->hide();
    list->horizontalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    employees_->setView(list);
    for (int c : {0, 2, 3})
        list->setColumnHidden(c, true);
    employees_->setMinimumWidth(360);
    employees_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* idLabel = new QLabel(QStringLiteral("Employee Id :"), this);
    employeeId_ = new QLineEdit(this);
    employeeId_->setObjectName(QStringLiteral("txtEmployeeId"));
    // The id box is read-only and filled by refresh from idText, which is empty when no employee
    // is loaded.
    employeeId_->setReadOnly(true);
    employeeId_->setMaximumWidth(100);
    auto* top = new QHBoxLayout;
    top->addWidget(employeeLabel);
    top->addWidget(employees_, 1);
    top->addSpacing(12);
    top->addWidget(idLabel);
    top->addWidget(employeeId_);
    top->addStretch(1);

    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("lblInfo"));
    info_->setWordWrap(true);

    // Left: the calendar and its buttons.
    calendar_ = new YearCalendar(this);
    calendar_->setObjectName(QStringLiteral("calWorkDays"));
    defineStyles(*calendar_);
    print_ = button("cmdPrint", QStringLiteral("&Print Calendar"), this);
    report_ = button("cmdOutputReport", QStringLiteral("&Output Report"), this);
    import_ = button("cmdImportOverrides", QStringLiteral("Import Overrides"), this);
    auto* underCalendar = new QHBoxLayout;
    underCalendar->addWidget(print_);
    underCalendar->addWidget(report_);
    underCalendar->addWidget(import_);
    underCalendar->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(calendar_, 1);
    left->addLayout(underCalendar);

    // Right: the day view and the legend.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabOptions"));
    dayView_ = new DayView(tabs_);
    dayView_->setObjectName(QStringLiteral("dvDay"));
    tabs_->addTab(dayView_, QStringLiteral("Day View"));
    auto* legendPane = new QWidget(tabs_);
    legendPane->setObjectName(QStringLiteral("paneLegend"));
    auto* legend = new QGridLayout;
    int row = 0;
    for (const StyleSpec& s : styleSpecs()) {
        if (!s.legend)
            continue;
        auto* box = new QToolButton(legendPane);
        box->setObjectName(QStringLiteral("picLegend") + s.name);
        box->setFixedSize(34, 22);
        box->setAutoRaise(false);
        const QColor back = bgr(s.back);
        // Only the black and grey entries, which stand for the two override day types, can be
        // chosen. The other entries are information only and stay disabled.
        const bool choosable = s.name == P::kBlack || s.name == P::kGrey;
        box->setEnabled(choosable);
        box->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(back.name()));
        if (choosable)
            connect(box, &QToolButton::clicked, this, [this, name = s.name] { chooseLegend(name); });
        // The boxes are kept by style name so chooseLegend can redraw the chosen frame.
        legendBoxes_.insert(s.name, box);
        auto* caption = new QLabel(QString::fromLatin1(s.legend), legendPane);
        caption->setObjectName(QStringLiteral("lblLegend") + s.name);
        legend->addWidget(box, row, 0);
        legend->addWidget(caption, row, 1);
        ++row;
    }
    legend->setColumnStretch(1, 1);
    auto* holidayLabel = new QLabel(QStringLiteral("Select a holiday plan to display :"), legendPane);
    holidayPlans_ = new QComboBox(legendPane);
    holidayPlans_->setObjectName(QStringLiteral("cboHolidayPlan"));
    duplicate_ = button("cmdDuplicate", QStringLiteral("Duplicate Override Days"), legendPane);
    auto* legendColumn = new QVBoxLayout(legendPane);
    legendColumn->addLayout(legend);
    legendColumn->addSpacing(8);
    legendColumn->addWidget(holidayLabel);
    legendColumn->addWidget(holidayPlans_);
    legendColumn->addSpacing(8);
    legendColumn->addWidget(duplicate_);
    legendColumn->addStretch(1);
    tabs_->addTab(legendPane, QStringLiteral("Legend"));
    // Wide enough for the longest legend entry; wider, the window outgrows a 1280-pixel screen.
    tabs_->setMinimumWidth(320);

    // The report panel, shown by "&Output Report".
    reportPanel_ = new QFrame(this);
    reportPanel_->setObjectName(QStringLiteral("elaReport"));
    reportPanel_->setFrameShape(QFrame::StyledPanel);
    auto* reportTitle = new QLabel(QStringLiteral(" Configure Report"), reportPanel_);
    reportTitle->setObjectName(QStringLiteral("lblReportTitle"));
    QFont bold = reportTitle->font();
    bold.setBold(true);
    reportTitle->setFont(bold);
    auto* reportText = new QLabel(QStringLiteral("Please specify the reports you want to produce for output in grid format"),
                                  reportPanel_);
    reportText->setWordWrap(true);
    reportOverrideDays_ = new QCheckBox(QStringLiteral("Override Days"), reportPanel_);
    reportOverrideDays_->setObjectName(QStringLiteral("chkOverrideDays"));
    // The override days report starts checked; the other two start unchecked.
    reportOverrideDays_->setChecked(true);
    reportWorkingDays_ = new QCheckBox(QStringLiteral("Working days"), reportPanel_);
    reportWorkingDays_->setObjectName(QStringLiteral("chkWorkingDays"));
    reportSessions_ = new QCheckBox(QStringLiteral("Custom sessions and breaks for the selected pattern"), reportPanel_);
    reportSessions_->setObjectName(QStringLiteral("chkCustomSessions"));
    auto* reportCancel = button("cmdReportCancel", QStringLiteral("&Cancel"), reportPanel_);
    auto* runReports = button("cmdRunReports", QStringLiteral("&Run Reports"), reportPanel_);
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addStretch(1);
    reportButtons->addWidget(reportCancel);
    reportButtons->addWidget(runReports);
    auto* reportColumn = new QVBoxLayout(reportPanel_);
    reportColumn->addWidget(reportTitle);
    reportColumn->addWidget(reportText);
    reportColumn->addWidget(reportOverrideDays_);
    reportColumn->addWidget(reportWorkingDays_);
    reportColumn->addWidget(reportSessions_);
    reportColumn->addLayout(reportButtons);
    reportPanel_->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(tabs_, 1);
    right->addWidget(reportPanel_);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(right);

    cancel_ = button("cmdCancel", QStringLiteral("&Cancel"), this);
    save_ = button("cmdSave", QStringLiteral("&Save"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cancel_);
    bottom->addWidget(save_);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(info_);
    root->addLayout(middle, 1);
    root->addLayout(bottom);

    // Index changes made by refresh are ignored inside employeeChosen through refreshing_.
    connect(employees_, qOverload<int>(&QComboBox::currentIndexChanged), this, &PersonWorkDaysWindow::employeeChosen);
    connect(calendar_, &YearCalendar::dayClicked, this, &PersonWorkDaysWindow::dayClicked);
    connect(calendar_, &YearCalendar::dayDoubleClicked, this, &PersonWorkDaysWindow::dayDoubleClicked);
    connect(tabs_, &QTabWidget::currentChanged, this, &PersonWorkDaysWindow::paneChanged);
    connect(dayView_, &DayView::addTaskClicked, this, &PersonWorkDaysWindow::addSessionClicked);
    connect(dayView_, &DayView::taskClicked, this,
            [this](const DayTaskPtr& task, SessionType) { sessionClicked(task); });
    // activated fires on a user choice only, and the refreshing_ check guards this handler as
    // well.
    connect(holidayPlans_, &QComboBox::activated, this, [this](int index) {
        if (refreshing_)
            return;
        presenter_.setHolidayPlan(holidayPlans_->itemText(index));
        refresh();
    });
    connect(save_, &QPushButton::clicked, this, &PersonWorkDaysWindow::saveClicked);
    connect(cancel_, &QPushButton::clicked, this, &PersonWorkDaysWindow::cancelClicked);
    connect(import_, &QPushButton::clicked, this, &PersonWorkDaysWindow::importClicked);
    connect(duplicate_, &QPushButton::clicked, this, &PersonWorkDaysWindow::duplicateClicked);
    connect(print_, &QPushButton::clicked, this, &PersonWorkDaysWindow::printClicked);
    // The report panel is shown and hidden directly; running the reports hides it as well.
    connect(report_, &QPushButton::clicked, reportPanel_, &QWidget::show);
    connect(reportCancel, &QPushButton::clicked, reportPanel_, &QWidget::hide);
    connect(runReports, &QPushButton::clicked, this, &PersonWorkDaysWindow::runReports);
}

void PersonWorkDaysWindow::setOverrideSessionEditor(std::shared_ptr<OverrideSessionEditor> editor)
{
    // A null editor is replaced by the no-op editor, so editor_ never holds null.
    editor_ = editor ? std::move(editor) : std::make_shared<NoOverrideSessionEditor>();
}

void PersonWorkDaysWindow::openScreen(qint32 masterId)
{
    // Signals are blocked while both combo models are rebuilt, so clearing and refilling them does
    // not load an employee or change the plan.
    presenter_.open();
    {
        QSignalBlocker block(employees_);
        auto* model = static_cast<QStandardItemModel*>(employees_->model());
        model->removeRows(0, model->rowCount());
        for (const PersonEntry& p : presenter_.people())
            model->appendRow({new QStandardItem(QString::number(p.id)), new QStandardItem(p.shown),
                              new QStandardItem(p.name), new QStandardItem(p.location)});
        QSignalBlocker blockPlans(holidayPlans_);
        holidayPlans_->clear();
        holidayPlans_->addItems(presenter_.holidayPlans());
    }
    // Black is the legend entry chosen at start. Making the legend pane current means the switch
    // to the day view further down is a real change, so currentChanged fires and paneChanged runs
    // once the employee is loaded.
    chooseLegend(P::kBlack);
    tabs_->setCurrentIndex(kLegendPane);
    // An unknown id falls back to the first employee. With an empty list the index stays -1, and
    // loadEmployee shows none.
    int index = presenter_.indexOf(masterId);
    if (index < 0 && !presenter_.people().empty())
        index = 0;
    {
        BusyCursor busy;
        presenter_.loadEmployee(index);
    }
    refresh();
    // Today is selected before the day view becomes current, so showDay has a valid date.
    calendar_->setSelectedDate(presenter_.today().toQDate());
    tabs_->setCurrentIndex(kDayViewPane);
    showDay(calendar_->selectedDate());
}

void PersonWorkDaysWindow::employeeChosen(int index)
{
    // Ignores index changes that refresh makes while it syncs the combo to the presenter.
    if (refreshing_)
        return;
    {
        BusyCursor busy;
        presenter_.loadEmployee(index);
    }
    refresh();
    // The day view is redrawn only while it is the current tab. When no date is selected it falls
    // back to today.
    if (tabs_->currentIndex() == kDayViewPane)
        showDay(calendar_->selectedDate().isValid() ? calendar_->selectedDate() : presenter_.today().toQDate());
}

void PersonWorkDaysWindow::dayClicked(const QDate& date)
{
    // On the legend pane a click toggles the date. A change needs a full refresh because Save,
    // Cancel and the locks depend on hasChanges. A click that changes nothing just redraws the
    // presenter's styles.
    if (tabs_->currentIndex() == kLegendPane) {
        if (presenter_.toggle(date))
            refresh();
        else
            showStyles();
        return;
    }
    showDay(date);
}

void PersonWorkDaysWindow::dayDoubleClicked(const QDate& date)
{
    // This only acts in the day view, with an employee loaded and an enabled day. Dates with
    // override sessions open the editor in edit mode (1) with no start time. Other dates take the
    // add path, which asks first.
    if (tabs_->currentIndex() != kDayViewPane || presenter_.masterId() <= 0 || !dayView_->isEnabled())
        return;
    if (presenter_.hasOverrideSessionsOn(date))
        openEditor(date, 1, QString());
    else
        addSessionClicked();
}

void PersonWorkDaysWindow::paneChanged(int index)
{
    if (index == kLegendPane) {
        showStyles();
        return;
    }
    // With no selected date, today is selected and shown.
    QDate date = calendar_->selectedDate();
    if (!date.isValid()) {
        date = presenter_.today().toQDate();
        calendar_->setSelectedDate(date);
    }
    showDay(date);
}

void PersonWorkDaysWindow::showDay(const QDate& date)
{
    if (presenter_.masterId() <= 0 || !date.isValid())
        return;
    const DayPicture picture = presenter_.dayPicture(date);
    // A disabled day is cleared and shows the presenter's caption instead of sessions.
    if (!picture.enabled) {
        dayView_->clearDayView(true);
        dayView_->setDisabledCaption(picture.disabledCaption);
        dayView_->setEnabled(false);
        return;
    }
    dayView_->setEnabled(true);
    dayView_->setDisabledCaption(QString());
    dayView_->setDateCaption(picture.dateCaption);
    // The day window is set first, then the tasks, the AM/PM split and the totals, and the view is
    // drawn last by refresh.
    dayView_->initialiseDayView(picture.dayStart, picture.dayEnd);
    for (const DayPicture::Task& t : picture.tasks)
        dayView_->addTask(t.start, t.end, t.caption, t.type, t.reduceHours);
    dayView_->setAMPMSplit(picture.splitMinutes);
    dayView_->setTotalBreakHours(picture.totalBreak);
    dayView_->setTotalWorkHours(picture.totalWork);
    dayView_->refresh();
}

void PersonWorkDaysWindow::addSessionClicked()
{
    const QDate date = dayView_->dayDate();
    if (presenter_.masterId() <= 0 || !date.isValid())
        return;
    // Any answer other than Yes leaves without opening the editor.
    if (promptService().MsgBox(P::kAddSession, vbQuestion + vbYesNo, P::kOverrideTitle) != vbYes)
        return;
    openEditor(date, 0, QString());
}

void PersonWorkDaysWindow::sessionClicked(const DayTaskPtr& task)
{
    const QDate date = dayView_->dayDate();
    if (!task || presenter_.masterId() <= 0 || !date.isValid())
        return;
    // Clicking a session task opens it in edit mode at its start time straight away. Any other
    // task asks first.
    if (task->Type() != TaskType::SessionTask
        && promptService().MsgBox(P::kOverrideSession, vbQuestion + vbYesNo, P::kOverrideTitle) != vbYes)
        return;
    openEditor(date, 1, task->StartTime());
}

void PersonWorkDaysWindow::openEditor(const QDate& date, int editMode, const QString& startTime)
{
    // The editor does its own writing; the presenter only builds the request for the date, mode
    // and start time.
    editor_->editOverrideSessions(presenter_.sessionRequest(date, editMode, startTime), this);
    // What the editor wrote shows at once; the pane and the date stay.
    {
        BusyCursor busy;
        presenter_.loadEmployee(presenter_.employeeIndex());
    }
    refresh();
    calendar_->setSelectedDate(date);
    showDay(date);
}

void PersonWorkDaysWindow::saveClicked()
{
    {
        BusyCursor busy;
        // The result is not checked here. On failure the presenter has already shown its message
        // and kept the changes, and refresh shows that state.
        presenter_.save();
    }
    refresh();
}

void PersonWorkDaysWindow::cancelClicked()
{
    {
        BusyCursor busy;
        presenter_.cancel();
    }
    refresh();
}

void PersonWorkDaysWindow::importClicked()
{
    presenter_.importOverrides(this);
    refresh();
}

void PersonWorkDaysWindow::duplicateClicked()
{
    // Nothing happens without a loaded employee or a repeat chooser.
    if (presenter_.masterId() <= 0 || !repeatChooser_)
        return;
    // The chooser is given today as its reference date. An empty result means the range was not
    // confirmed.
    const std::optional<RepeatRange> range = repeatChooser_(this, presenter_.today());
    if (!range)
        return;
    {
        BusyCursor busy;
        presenter_.repeatOverrideDays(range->startDate, range->endDate, range->fromDate, range->toDate);
    }
    refresh();
}

void PersonWorkDaysWindow::printClicked()
{
    BusyCursor busy;
    previewWindowPrint(this);
}

void PersonWorkDaysWindow::runReports()
{
    presenter_.runReports(reportOverrideDays_->isChecked(), reportWorkingDays_->isChecked(),
                          reportSessions_->isChecked());
    reportPanel_->hide();
}

void PersonWorkDaysWindow::chooseLegend(const QString& style)
{
    presenter_.chooseLegend(style);
    // A frame marks the chosen entry.
    for (auto it = legendBoxes_.cbegin(); it != legendBoxes_.cend(); ++it) {
        // The style is looked up by name in the table so the box keeps its own background colour.
        const StyleSpec* spec = nullptr;
        for (const StyleSpec& s : styleSpecs())
            if (s.name == it.key())
                spec = &s;
        const bool chosen = it.key() == presenter_.legendChoice();
        // The chosen box gets a 3-pixel orange border and the others the plain grey one. The
        // background is the same in both cases.
        it.value()->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: %2; }")
                                      .arg(bgr(spec->back).name(),
                                           chosen ? QStringLiteral("3px solid #ff8000") : QStringLiteral("1px solid #808080")));
        // The chosen flag is also stored as a widget property on each box.
        it.value()->setProperty("chosen", chosen);
    }
}

void PersonWorkDaysWindow::showStyles()
{
    // All days are cleared first, so a date that has lost its style in the presenter does not keep
    // the old colour.
    calendar_->clearAllDays();
    const auto& styles = presenter_.styles();
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        calendar_->setDayStyle(it.key(), it.value());
}

void PersonWorkDaysWindow::refresh()
{
    // While refreshing_ is set, setting the combo indices does not reach employeeChosen or the
    // plan handler as a new user choice.
    refreshing_ = true;
    employees_->setCurrentIndex(presenter_.employeeIndex());
    employeeId_->setText(presenter_.idText());
    // findText gives -1 for a plan that is not listed, which leaves the plan combo with no
    // selection.
    holidayPlans_->setCurrentIndex(holidayPlans_->findText(presenter_.holidayPlan()));
    refreshing_ = false;

    calendar_->setCaption(presenter_.calendarCaption());
    calendar_->setVisible(presenter_.calendarVisible());
    info_->setText(presenter_.info());
    info_->setVisible(!presenter_.info().isEmpty());
    showStyles();

    // Pending changes lock the choice of employee and what is shown.
    const bool changes = presenter_.hasChanges();
    // Employee and plan choices are locked, and the day view tab is disabled, until the held
    // changes are saved or cancelled.
    employees_->setEnabled(!changes);
    employeeId_->setEnabled(!changes);
    holidayPlans_->setEnabled(!changes);
    tabs_->setTabEnabled(kDayViewPane, !changes);
    save_->setEnabled(changes);
    cancel_->setEnabled(changes);
    const bool employee = presenter_.masterId() > 0;
    // Import needs an employee and no pending changes. Duplicate and Report need only a loaded
    // employee.
    import_->setEnabled(employee && !changes);
    duplicate_->setEnabled(employee);
    report_->setEnabled(employee);
}

} // namespace osp::ui
