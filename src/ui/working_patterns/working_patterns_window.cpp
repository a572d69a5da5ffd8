/*
 * Builds the working pattern setup window and connects it to a WorkingPatternsPresenter that holds
 * all the screen's rules and data. Each user action calls the presenter first, then refreshes
 * widgets from its state through syncAll (lists, flags, captions), syncStyles (calendar colours)
 * and syncButtons (what is enabled). The syncing_ flag makes the combo handlers ignore the signals
 * that refilling the combos emits. The name box, the repeat wizard and the session settings dialog
 * run through the function members askName, runRepeatWizard and runSessionSettings. After the
 * session settings dialog closes, the presenter reloads sessions and day defaults before the
 * window redraws.
 */
#include "ui/working_patterns/working_patterns_window.h"

#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "facade/point_in_time.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/day_view.h"
#include "ui/kit/input_box.h"
#include "ui/kit/screen_printer.h"
#include "ui/kit/today_source.h"
#include "ui/kit/year_calendar.h"
#include "ui/session_settings/session_settings_window.h"
#include "ui/working_patterns/pattern_day_styles.h"
#include "ui/working_patterns/repeat_pattern_dialog.h"
#include "util/prompt_service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

// These values are tab indices and follow the order in which the constructor adds the tabs: the
// day view first (0), the options page second (1).
enum Pane { DayViewPane = 0, OptionsPane = 1 };

// The icon comes from the parent's style, so parent must not be null; the object name lets the
// widget be found by name.
QToolButton* toolButton(const char* name, QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    return b;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox* check(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// One legend line: the style's colour box and its caption.
QWidget* legendEntry(const QString& style, const QString& caption, bool chosen, QWidget* parent)
{
    // Each entry is a row: a fixed 22x16 colour label, then a caption that takes the rest of the
    // width.
    auto* line = new QWidget(parent);
    auto* box = new QLabel(line);
    box->setFixedSize(22, 16);
    // Only an entry passed chosen=true gets the 2px black border; the constructor passes true only
    // for the yellow "Working Day" entry, and every other entry gets a 1px gray one.
    box->setStyleSheet(QStringLiteral("background:%1;border:%2;")
                           .arg(patternStyleBackColour(style).name(),
                                chosen ? QStringLiteral("2px solid black") : QStringLiteral("1px solid gray")));
    auto* text = new QLabel(caption, line);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(text, 1);
    return line;
}

// The holiday-plan list takes no typed keys.
class NoKeysFilter : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows every key press, so typing cannot change the plan; all other events
    // pass on, so the list can still be picked with the mouse.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::KeyPress; }
};

// Today as the host tells it; the kit's today without a host.
QDate screenToday(OSPModule* module)
{
    // The host's point-in-time date is used only when a module is given, it returns a point in
    // time, and that date is not zero; otherwise the kit's today is used.
    if (module)
        if (const PointInTimePtr now = module->GetPointInTime(); now && !now->PointDate().isZero())
            return now->PointDate().toQDate();
    return kitToday().toQDate();
}

} // namespace

// Builds and lays out every widget, wires the signals, and loads the data last.
WorkingPatternsWindow::WorkingPatternsWindow(QWidget* parent, OSPModule* module)
    : QWidget(parent, Qt::Window), presenter_(module)
{
    setObjectName(QStringLiteral("frmWorkingPatternSetup"));
    setWindowTitle(WorkingPatternsPresenter::kCaption);
    resize(1240, 760);

    // The three dialog runners are set here and called everywhere else instead of the dialogs
    // directly; the 3 passed to InputBox::ask is kept as it stands.
    askName = [this](const QString& title, const QString& prompt) {
        return InputBox::ask(this, title, prompt, 3);
    };
    runRepeatWizard = [](FrmRepeatPattern& wizard) { wizard.exec(); };
    runSessionSettings = [](SessionSettingsWindow& dialog) { dialog.exec(); };

    patterns_ = new QComboBox(this);
    patterns_->setObjectName(QStringLiteral("cboPlanName"));
    patterns_->setMinimumWidth(260);
    new_ = toolButton("cmdNewPlan", QStyle::SP_FileIcon, QStringLiteral("Click this button to create a new absence plan"), this);
    copy_ = toolButton("cmdCopyPlan", QStyle::SP_FileDialogDetailedView,
                       QStringLiteral("Click this button to make a copy of the currently loaded plan"), this);
    delete_ = toolButton("cmdDeletePlan", QStyle::SP_TrashIcon,
                         QStringLiteral("Click here to delete the selected plan.  A plan cannot be deleted if employees "
                                        "have been assigned to it."),
                         this);
    info_ = new QLabel(WorkingPatternsPresenter::kSelectPlanInfo, this);
    info_->setObjectName(QStringLiteral("lblInfo"));
    info_->setWordWrap(true);

    calendar_ = new YearCalendar(this);
    calendar_->setObjectName(QStringLiteral("calPattern"));
    // Registers six pattern styles with the calendar, each with the background and text colour
    // given by the pattern style helpers.
    for (const QString& style : {PatternStyle::Yellow, PatternStyle::DrkYellow, PatternStyle::Red, PatternStyle::Blue,
                                 PatternStyle::Maroon, PatternStyle::Aqua})
        calendar_->defineStyle(style, {patternStyleBackColour(style), patternStyleTextColour(style), false, QString()});
    print_ = button("cmdPrintCalendar", QStringLiteral("&Print Calendar"), this);
    report_ = button("cmdOutputReport", QStringLiteral("&Output Report"), this);
    showHidden_ = check("chkShowHidden", QStringLiteral("Show Hidden Plans?"), this);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabPattern"));
    dayView_ = new DayView(tabs_);
    dayView_->setObjectName(QStringLiteral("dayView"));
    tabs_->addTab(dayView_, QStringLiteral("Day View"));

    auto* options = new QWidget(tabs_);
    auto* legend = new QGroupBox(QStringLiteral("Legend"), options);
    auto* legendLayout = new QVBoxLayout(legend);
    legendLayout->addWidget(legendEntry(PatternStyle::Yellow, QStringLiteral("Working Day"), true, legend));
    legendLayout->addWidget(legendEntry(PatternStyle::Red, QStringLiteral("Company Holiday (Information Only)"), false, legend));
    legendLayout->addWidget(legendEntry(PatternStyle::Blue, QStringLiteral("Public Holiday  (Information Only)"), false, legend));
    legendLayout->addWidget(legendEntry(PatternStyle::Maroon, QStringLiteral("Working Day overlaps Company Holiday "), false, legend));
    legendLayout->addWidget(legendEntry(PatternStyle::Aqua, QStringLiteral("Working Day overlaps Public Holiday "), false, legend));
    legendLayout->addWidget(new QLabel(QStringLiteral("Select a holiday plan to display :"), legend));
    holidayPlans_ = new QComboBox(legend);
    holidayPlans_->setObjectName(QStringLiteral("cboHolidayPlan"));
    // The filter is parented to the combo, so Qt deletes it together with the combo.
    holidayPlans_->installEventFilter(new NoKeysFilter(holidayPlans_));
    legendLayout->addWidget(holidayPlans_);

    auto* shift = new QGroupBox(QStringLiteral("Shift Options"), options);
    ignorePublic_ = check("chkIgnorePubHol", QStringLiteral("Ignore public holidays"), shift);
    ignoreCompany_ = check("chkIgnoreCompHol", QStringLiteral("Ignore company holidays"), shift);
    setDefault_ = check("chkSetDefault", QStringLiteral("Set this plan as Default"), shift);
    hidden_ = check("chkHidden", QStringLiteral("Set this plan as Hidden"), shift);
    duplicate_ = button("cmdDuplicate", QStringLiteral("Duplicate Working Pattern"), shift);
    configure_ = button("cmdConfigureDefaults", QStringLiteral("Configure Default Day Settings"), shift);
    noDefaults_ = new QLabel(WorkingPatternsPresenter::kNoDefaultsLabel, shift);
    noDefaults_->setObjectName(QStringLiteral("lblNoDefaults"));
    noDefaults_->setStyleSheet(QStringLiteral("color:red;"));
    auto* shiftLayout = new QVBoxLayout(shift);
    // The element type is spelled out because the pointers have different widget types, and a
    // plain braced list could not deduce one initializer_list type.
    for (QWidget* w : std::initializer_list<QWidget*>{ignorePublic_, ignoreCompany_, setDefault_, hidden_, duplicate_,
                                                      configure_, noDefaults_})
        shiftLayout->addWidget(w);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(legend);
    optionsLayout->addWidget(shift);
    optionsLayout->addStretch();
    tabs_->addTab(options, QStringLiteral("Options"));

    cancel_ = button("cmdCancel", QStringLiteral("&Cancel"), this);
    save_ = button("cmdSave", QStringLiteral("&Save"), this);

    // The report panel, shown by "&Output Report".
    reportPanel_ = new QFrame(this);
    reportPanel_->setObjectName(QStringLiteral("elaReport"));
    reportPanel_->setFrameShape(QFrame::StyledPanel);
    auto* reportTitle = new QLabel(QStringLiteral(" Configure Report"), reportPanel_);
    QFont bold = reportTitle->font();
    bold.setBold(true);
    reportTitle->setFont(bold);
    auto* hideReport = toolButton("imgHideReport", QStyle::SP_TitleBarCloseButton,
                                  QStringLiteral("Click here to hide the Explorer View"), reportPanel_);
    hideReport->setAutoRaise(true);
    reportDays_ = check("chkReportDays", QStringLiteral("Working Pattern Days"), reportPanel_);
    reportDays_->setChecked(true);
    reportHolidays_ = check("chkReportHolidays", QStringLiteral("Public Holidays"), reportPanel_);
    reportSessions_ = check("chkReportSessions", QStringLiteral("Custom sessions and breaks for the selected pattern"), reportPanel_);
    reportDefaults_ = check("chkReportDefaults", QStringLiteral("Default day settings and breaks for all working patterns"), reportPanel_);
    auto* cancelReport = button("cmdCancelReport", QStringLiteral("&Cancel"), reportPanel_);
    auto* runReport = button("cmdRunReports", QStringLiteral("&Run Reports"), reportPanel_);
    auto* reportHead = new QHBoxLayout;
    reportHead->addWidget(reportTitle);
    reportHead->addStretch();
    reportHead->addWidget(hideReport);
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addStretch();
    reportButtons->addWidget(cancelReport);
    reportButtons->addWidget(runReport);
    auto* reportLayout = new QVBoxLayout(reportPanel_);
    reportLayout->addLayout(reportHead);
    reportLayout->addWidget(new QLabel(QStringLiteral("Please specify the reports you want to produce for output in grid format"), reportPanel_));
    // All four are QCheckBox pointers, so a plain braced list deduces its type here.
    for (QCheckBox* b : {reportDays_, reportHolidays_, reportSessions_, reportDefaults_})
        reportLayout->addWidget(b);
    reportLayout->addLayout(reportButtons);
    // The panel stays hidden until "&Output Report" shows it; "Run Reports", "Cancel" and the
    // close button hide it again.
    reportPanel_->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Plan Name"), this));
    top->addWidget(patterns_);
    top->addWidget(new_);
    top->addWidget(copy_);
    top->addWidget(delete_);
    top->addSpacing(16);
    top->addWidget(info_, 1);
    auto* calendarButtons = new QHBoxLayout;
    calendarButtons->addWidget(print_);
    calendarButtons->addWidget(report_);
    calendarButtons->addWidget(showHidden_);
    calendarButtons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(calendar_, 1);
    left->addLayout(calendarButtons);
    left->addWidget(reportPanel_);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(tabs_, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancel_);
    bottom->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    // syncAll clears and refills this combo, which emits currentTextChanged; without the syncing_
    // check each refresh would reload a pattern halfway through. A user choice loads the pattern,
    // then opens the day view if the pattern has day defaults, otherwise the options page.
    connect(patterns_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (syncing_)
            return;
        BusyCursor busy;
        info_->setText(QStringLiteral("Loading Please Wait.."));
        presenter_.selectPattern(name);
        tabs_->setCurrentIndex(presenter_.hasDayDefaults() ? DayViewPane : OptionsPane);
        syncAll();
    });
    connect(holidayPlans_, &QComboBox::currentTextChanged, this, [this](const QString& plan) {
        if (syncing_)
            return;
        presenter_.chooseHolidayPlan(plan);
        syncAll();
    });
    connect(new_, &QToolButton::clicked, this, [this] { newPattern(false); });
    connect(copy_, &QToolButton::clicked, this, [this] { newPattern(true); });
    connect(delete_, &QToolButton::clicked, this, &WorkingPatternsWindow::deletePattern);
    connect(calendar_, &YearCalendar::dayClicked, this, &WorkingPatternsWindow::dateChosen);
    connect(calendar_, &YearCalendar::dayDoubleClicked, this, &WorkingPatternsWindow::dateDoubleClicked);
    // clicked is used rather than toggled because Qt emits it only for user clicks, so the
    // setChecked calls in syncAll never reach the presenter.
    connect(ignorePublic_, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.setIgnorePublicHolidays(on);
        syncAll();
    });
    connect(ignoreCompany_, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.setIgnoreCompanyHolidays(on);
        syncAll();
    });
    connect(hidden_, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.setHidden(on);
        syncAll();
    });
    // The result of setDefault is ignored: when clearing is refused, syncAll reads the unchanged
    // flag back and the box is ticked again.
    connect(setDefault_, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.setDefault(on);
        syncAll();
    });
    connect(showHidden_, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.setShowHiddenPlans(on);
        syncAll();
    });
    connect(duplicate_, &QPushButton::clicked, this, &WorkingPatternsWindow::repeatDays);
    connect(configure_, &QPushButton::clicked, this, &WorkingPatternsWindow::configureDefaults);
    connect(save_, &QPushButton::clicked, this, &WorkingPatternsWindow::save);
    connect(cancel_, &QPushButton::clicked, this, &WorkingPatternsWindow::cancel);
    connect(print_, &QPushButton::clicked, this, [this] {
        BusyCursor busy;
        previewWindowPrint(this);
    });
    connect(report_, &QPushButton::clicked, reportPanel_, &QWidget::show);
    connect(hideReport, &QToolButton::clicked, reportPanel_, &QWidget::hide);
    connect(cancelReport, &QPushButton::clicked, reportPanel_, &QWidget::hide);
    connect(runReport, &QPushButton::clicked, this, &WorkingPatternsWindow::runReports);
    connect(tabs_, &QTabWidget::currentChanged, this, &WorkingPatternsWindow::tabChanged);
    // On the day view, "add task" and a click on empty time both go to addSession; a click on a
    // session opens that session for editing at its start time, and a click on any other task also
    // goes to addSession.
    connect(dayView_, &DayView::addTaskClicked, this, &WorkingPatternsWindow::addSession);
    connect(dayView_, &DayView::emptyTimeClicked, this, [this](int) { addSession(); });
    connect(dayView_, &DayView::taskClicked, this, [this](const DayTaskPtr& task, SessionType type) {
        if (type == SessionType::Session && task)
            openSessions(task->StartTime(), true);
        else
            addSession();
    });

    // Loading runs last because syncAll and showDate touch nearly every widget created above.
    reopen();
}

// Opens the presenter (its result is ignored), chooses the starting tab, refreshes the widgets,
// selects today in the calendar and, on the day view, shows today's content.
void WorkingPatternsWindow::reopen()
{
    presenter_.open();
    tabs_->setCurrentIndex(presenter_.hasDayDefaults() ? DayViewPane : OptionsPane);
    syncAll();
    const QDate today = screenToday(presenter_.module());
    calendar_->setSelectedDate(today);
    if (tabs_->currentIndex() == DayViewPane)
        showDate(today);
}

// Setting the text of this combo picks the matching item; the change emits currentTextChanged, so
// the pattern loads through the handler above.
void WorkingPatternsWindow::choosePattern(const QString& name)
{
    patterns_->setCurrentText(name);
}

// Rewrites every widget from the presenter. syncing_ covers only the part that sets values, so the
// combo handlers ignore those changes; it is false again before styles and buttons are refreshed.
void WorkingPatternsWindow::syncAll()
{
    syncing_ = true;
    patterns_->clear();
    patterns_->addItems(presenter_.patternNames());
    patterns_->setCurrentText(presenter_.patternName());
    holidayPlans_->clear();
    holidayPlans_->addItems(presenter_.holidayPlans());
    holidayPlans_->setCurrentText(presenter_.holidayPlan());
    const WorkingPatternsPresenter::Flags& f = presenter_.flags();
    ignorePublic_->setChecked(f.ignorePublicHolidays);
    ignoreCompany_->setChecked(f.ignoreCompanyHolidays);
    setDefault_->setChecked(f.isDefault);
    hidden_->setChecked(f.hidden);
    showHidden_->setChecked(WorkingPatternsPresenter::showHiddenPlans());
    configure_->setText(presenter_.defaultsButtonCaption());
    noDefaults_->setVisible(!presenter_.hasDayDefaults());
    const bool hasPattern = !presenter_.patternName().isEmpty();
    // With no pattern loaded the calendar is hidden. The info text is empty when a pattern is
    // loaded; otherwise it is kSelectPlanInfo when there are no pattern names at all, else
    // kNoPlanInfo.
    calendar_->setVisible(hasPattern);
    calendar_->setCaption(presenter_.calendarCaption());
    info_->setText(hasPattern ? QString() : (presenter_.patternNames().isEmpty() ? WorkingPatternsPresenter::kSelectPlanInfo
                                                                                 : WorkingPatternsPresenter::kNoPlanInfo));
    syncing_ = false;
    syncStyles();
    syncButtons();
}

// Clears the style of every marked day before applying the presenter's map; without that step a
// date no longer in the draft would keep its old colour.
void WorkingPatternsWindow::syncStyles()
{
    for (const QDate& d : calendar_->markedDays())
        calendar_->setDayStyle(d, QString());
    const QMap<long, QString> styles = presenter_.dayStyles();
    for (auto it = styles.constBegin(); it != styles.constEnd(); ++it)
        calendar_->setDayStyle(OADate(double(it.key())).toQDate(), it.value());
}

// While changes are pending, the pattern and holiday lists, New and Copy are disabled, and only
// then are Save and Cancel enabled. Delete also needs a saved pattern (id above 0), the ignore
// boxes lock once dates have changed, and Hidden locks for the default pattern.
void WorkingPatternsWindow::syncButtons()
{
    const bool pending = presenter_.pending();
    patterns_->setEnabled(!pending);
    holidayPlans_->setEnabled(!pending);
    new_->setEnabled(!pending);
    copy_->setEnabled(!pending);
    delete_->setEnabled(!pending && presenter_.patternId() > 0);
    tabs_->setTabEnabled(DayViewPane, presenter_.dayViewEnabled());
    save_->setEnabled(pending);
    cancel_->setEnabled(pending);
    ignorePublic_->setEnabled(presenter_.ignoreBoxesEnabled());
    ignoreCompany_->setEnabled(presenter_.ignoreBoxesEnabled());
    hidden_->setEnabled(presenter_.hiddenEnabled());
}

// Does nothing for an invalid date or a pattern that has no saved id yet. A date whose style is
// not a working style clears and disables the view with a caption; otherwise the view shows the
// presenter's stored content for that date.
void WorkingPatternsWindow::showDate(const QDate& date)
{
    if (!date.isValid())
        return;
    const OADate day = OADate::fromQDate(date);
    if (presenter_.patternId() <= 0)
        return;
    const QString style = presenter_.dayStyle(day);
    if (!isWorkingStyle(style)) {
        dayView_->clearDayView(true, true);
        dayView_->setDisabledCaption(QStringLiteral("A non-working day is selected."));
        dayView_->setEnabled(false);
        return;
    }
    dayView_->setEnabled(true);
    // The C locale keeps the caption format the same on every system: two-digit day, abbreviated
    // month name, four-digit year.
    dayView_->setDateCaption(QLocale::c().toString(date, QStringLiteral("dd MMM yyyy")));
    dayView_->setDayDate(date);
    showDayContent(*dayView_, presenter_.dayContent(day));
}

// On the options page a click toggles the date in the draft; the buttons are refreshed too, since
// the toggle may make changes pending. On the day view a click only shows the date.
void WorkingPatternsWindow::dateChosen(const QDate& date)
{
    if (tabs_->currentIndex() == OptionsPane) {
        presenter_.toggleDate(OADate::fromQDate(date));
        syncStyles();
        syncButtons();
        return;
    }
    showDate(date);
}

// A double click acts only on the usable day view and on a working date; it opens the sessions
// already on that date for editing, or starts a new one when there are none.
void WorkingPatternsWindow::dateDoubleClicked(const QDate& date)
{
    if (tabs_->currentIndex() != DayViewPane || !presenter_.dayViewEnabled())
        return;
    const OADate day = OADate::fromQDate(date);
    if (!isWorkingStyle(presenter_.dayStyle(day)))
        return;
    showDate(date);
    if (presenter_.hasSessionsOn(day))
        openSessions(QString(), true);
    else
        addSession();
}

// Scans every task in the view; if any is a default task, anything but Yes to the override
// question stops here, before the dialog opens.
void WorkingPatternsWindow::addSession()
{
    if (!presenter_.dayViewEnabled() || !dayView_->dayDate().isValid())
        return;
    bool showsDefault = false;
    for (const DayTaskPtr& t : *dayView_->dayTasks())
        showsDefault = showsDefault || t->Type() == TaskType::DefaultTask;
    if (showsDefault &&
        promptService().MsgBox(WorkingPatternsPresenter::kOverrideDefault, vbYesNo + vbQuestion,
                               WorkingPatternsPresenter::kOverrideDefaultTitle) != vbYes)
        return;
    openSessions(QString(), false);
}

// Runs the session settings dialog for the pattern, the shown date and an optional start time. The
// dialog writes its own changes, so afterwards the presenter reloads from the database and the
// calendar and the day are redrawn.
void WorkingPatternsWindow::openSessions(const QString& sessionTime, bool edit)
{
    const QDate date = dayView_->dayDate();
    if (!presenter_.dayViewEnabled() || !date.isValid())
        return;
    SessionSettingsRequest request =
        SessionSettingsRequest::patternSession(presenter_.patternId(), OADate::fromQDate(date), sessionTime);
    request.mode = edit ? 1 : 0; // editing without a start time shows the last session
    request.module = presenter_.module();
    SessionSettingsWindow dialog(request, this);
    runSessionSettings(dialog);
    presenter_.reloadSessionsAndDefaults();
    syncStyles();
    showDate(date);
}

// Copy stops at once when beginCopy refuses (it has already shown its message). Otherwise the name
// box is asked until a name is accepted, the box is cancelled, or a refusal comes with no new
// prompt.
void WorkingPatternsWindow::newPattern(bool copy)
{
    if (copy) {
        if (!presenter_.beginCopy())
            return;
    } else {
        presenter_.beginNew();
    }
    QString title = WorkingPatternsPresenter::kNewPatternTitle;
    QString prompt = WorkingPatternsPresenter::kNewPatternPrompt;
    for (;;) {
        const std::optional<QString> typed = askName(title, prompt);
        // Cancelling the name box lets the presenter end the pending new or copy mode.
        if (!typed) {
            presenter_.cancelName();
            break;
        }
        const WorkingPatternsPresenter::NameAnswer answer = presenter_.acceptName(*typed);
        // A refused name with an empty prompt ends the loop; a refusal that has a prompt asks
        // again with that answer's title and prompt.
        if (answer.accepted || answer.prompt.isEmpty())
            break;
        title = answer.title;
        prompt = answer.prompt;
    }
    syncAll();
}

// Needs a loaded pattern. The wizard starts with four default dates, and only its OK signal
// supplies a range.
void WorkingPatternsWindow::repeatDays()
{
    if (presenter_.patternName().isEmpty())
        return;
    FrmRepeatPattern wizard(this);
    wizard.preset(OADate(), OADate(), OADate(), OADate());
    bool answered = false;
    RepeatRange range;
    // The lambda captures locals by reference; it is connected to the wizard, which is destroyed
    // at the end of this function, so Qt drops the connection with it.
    connect(&wizard, &FrmRepeatPattern::okClicked, this, [&](OADate s, OADate e, OADate f, OADate t) {
        answered = true;
        range = {s, e, f, t};
    });
    runRepeatWizard(wizard);
    // If OK was never clicked, answered stays false and the draft is left unchanged.
    if (!answered)
        return;
    BusyCursor busy;
    presenter_.repeat(range);
    syncStyles();
    syncButtons();
}

// Day defaults need a saved pattern; an unsaved one only gets the message.
void WorkingPatternsWindow::configureDefaults()
{
    if (presenter_.patternId() <= 0) {
        promptService().MsgBox(WorkingPatternsPresenter::kSelectPattern, vbOKOnly + vbInformation,
                               QStringLiteral("Working pattern"));
        return;
    }
    SessionSettingsRequest request = SessionSettingsRequest::dayDefault(presenter_.patternId());
    request.module = presenter_.module();
    SessionSettingsWindow dialog(request, this);
    runSessionSettings(dialog);
    presenter_.reloadSessionsAndDefaults();
    // A full syncAll is needed here because the button caption and the "no defaults" label depend
    // on the day defaults just reloaded.
    syncAll();
    if (tabs_->currentIndex() == DayViewPane)
        showDate(calendar_->selectedDate());
}

// The wait text shows only while the save runs; syncAll replaces it afterwards. The result of save
// is ignored because syncAll shows whatever state follows.
void WorkingPatternsWindow::save()
{
    BusyCursor busy;
    info_->setText(QStringLiteral("Please wait..The data is being saved to the database."));
    presenter_.save();
    syncAll();
}

void WorkingPatternsWindow::cancel()
{
    presenter_.cancel();
    syncAll();
}

// The presenter asks for confirmation and refuses patterns in use; the window only refreshes
// afterwards.
void WorkingPatternsWindow::deletePattern()
{
    presenter_.deletePattern();
    syncAll();
}

// Each report the presenter returns is shown in the host's read-only grid. Without a module the
// reports are still built but none is shown, and the panel is hidden either way.
void WorkingPatternsWindow::runReports()
{
    OSPModule* module = presenter_.module();
    for (const WorkingPatternsPresenter::GridReport& r :
         presenter_.reports(reportDays_->isChecked(), reportHolidays_->isChecked(), reportSessions_->isChecked(),
                            reportDefaults_->isChecked()))
        if (module)
            module->ShowReadOnlyGrid(r.rows, r.caption);
    reportPanel_->hide();
}

// Switching to the options page only restyles the calendar. Switching to the day view shows the
// selected date or, when none is selected, today's month and day in the calendar's year.
void WorkingPatternsWindow::tabChanged(int index)
{
    if (index == OptionsPane) {
        syncStyles();
        return;
    }
    QDate date = calendar_->selectedDate();
    if (!date.isValid())
        date = QDate(calendar_->year(), screenToday(presenter_.module()).month(), screenToday(presenter_.module()).day());
    showDate(date);
}

} // namespace osp::ui
