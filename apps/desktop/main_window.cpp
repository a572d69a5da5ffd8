/*
 * Lists the host's employees and opens the module's screens for the chosen one, from menus, a tool
 * bar and double clicks. It also answers the module's requests to the host through direct
 * connections to the module's signals: choosing an employee, showing a grid or a form, editing a
 * lookup list and reporting progress. Error events the reference host records go to the status bar
 * after each reload or screen opening. The optional answer callbacks, when set, are handed the
 * dialog instead of it being run modally.
 */
#include "main_window.h"

#include "choose_employee_dialog.h"
#include "employee_directory.h"
#include "employee_form_dialog.h"
#include "employee_table.h"
#include "lookup_list_dialog.h"
#include "host/session.h"
#include "ui/break_types/break_types_window.h"
#include "ui/kit/read_only_grid_window.h"
#include "ui/kit/screen_printer.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::desktop {
namespace {

// Direct connections run the handlers inside the module's emit. A handler that writes through a
// reference argument therefore hands the value back before the emit returns.
constexpr auto kDirect = Qt::DirectConnection;

// Lookup tables offered in the Lookups menu; each menu entry's text comes from lookupListTitle.
const char* const kLookupLists[] = {"LKP_REASON_FOR_ABSENCE", "LKP_SICK_REASON", "LKP_CERTIFICATION"};

} // namespace

MainWindow::MainWindow(DesktopSession& session, QWidget* parent) : QMainWindow(parent), session_(session)
{
    setObjectName(QStringLiteral("frmDesktop"));
    setWindowTitle(QStringLiteral("QuorvelOSP Desktop - %1").arg(session.databaseLabel()));
    screens_ = ui::installScreens(session.module(), this);

    auto* central = new QWidget(this);
    auto* heading = new QLabel(QStringLiteral("Employees"), central);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    employees_ = new EmployeeTable(central);
    chosenLabel_ = new QLabel(central);
    auto* layout = new QVBoxLayout(central);
    // The table takes the stretch, so the heading and the chosen-employee label keep their natural
    // height.
    layout->addWidget(heading);
    layout->addWidget(employees_, 1);
    layout->addWidget(chosenLabel_);
    setCentralWidget(central);

    progress_ = new QProgressBar(this);
    progress_->setMaximumWidth(240);
    // Hidden until the module reports progress.
    progress_->setVisible(false);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(
        new QLabel(QStringLiteral("Today: %1").arg(formatShortDate(session.today())), this));

    buildMenus();
    connectHostScreens();
    connect(employees_->view(), &QTableView::doubleClicked, this,
            [this] { openScreen(ui::ScreenKind::AbsenceEntry); });
    // The first load also shows any host errors raised while the session opened.
    reloadEmployees();
    resize(1280, 800);
}

MainWindow::~MainWindow()
{
    // The screens are children of this window: unload them while it still stands.
    session_.module().CloseAllForms();
    // After this the module holds no screen service pointing at the window being destroyed.
    session_.module().setScreenService(nullptr);
}

void MainWindow::reloadEmployees()
{
    employees_->setEmployees(loadEmployees(session_.module(), session_.today()));
    showHostEvents();
}

QAction* MainWindow::screenAction(ui::ScreenKind kind) const
{
    const auto found = screenActions_.find(kind);
    // Returns null for a kind that has no action.
    return found == screenActions_.end() ? nullptr : found->second;
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* print = file->addAction(QStringLiteral("&Print..."), this, [this] { ui::previewWindowPrint(this); });
    print->setShortcut(QKeySequence::Print);
    file->addAction(QStringLiteral("Print to P&DF..."), this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF"),
                                                          QStringLiteral("employees.pdf"),
                                                          QStringLiteral("PDF files (*.pdf)"));
        // An empty path means the save dialog was cancelled. Only a failed write is reported, for
        // five seconds.
        if (!path.isEmpty() && !ui::printWindowToPdf(this, path))
            statusBar()->showMessage(QStringLiteral("Could not write %1").arg(path), 5000);
    });
    file->addSeparator();
    file->addAction(QStringLiteral("&Reload employees"), this, &MainWindow::reloadEmployees)
        ->setShortcut(QKeySequence::Refresh);
    file->addAction(QStringLiteral("Close &all screens"), this, [this] { session_.module().CloseAllForms(); });
    file->addSeparator();
    QAction* quit = file->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* employee = menuBar()->addMenu(QStringLiteral("&Employee"));
    QAction* choose = employee->addAction(QStringLiteral("&Choose employee..."), this, &MainWindow::chooseEmployee);
    QAction* absences = employee->addAction(QStringLiteral("&Absences"), this, &MainWindow::showAbsencesOfChosen);
    QAction* form = employee->addAction(QStringLiteral("Employee &form"), this, &MainWindow::showFormOfChosen);
    choose->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    absences->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    form->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));

    QMenu* screens = menuBar()->addMenu(QStringLiteral("&Screens"));
    QToolBar* bar = addToolBar(QStringLiteral("Screens"));
    bar->setObjectName(QStringLiteral("tbScreens"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addAction(choose);
    bar->addAction(absences);
    bar->addAction(form);
    bar->addSeparator();
    // Each screen kind gets one action, kept in screenActions_. A kind that is not available is
    // disabled, marked "(coming)" and given a tooltip.
    for (ui::ScreenKind kind : ui::kAllScreenKinds) {
        const bool available = ui::isScreenAvailable(kind);
        QString text = ui::screenTitle(kind);
        if (kind == ui::ScreenKind::AbsenceEntry)
            text += QStringLiteral(" (chosen employee)");
        else if (kind == ui::ScreenKind::AbsenceSummary)
            text += QStringLiteral(" (chosen employee's unit)");
        if (!available)
            text += QStringLiteral(" (coming)");
        QAction* action = screens->addAction(text, this, [this, kind] { openScreen(kind); });
        action->setEnabled(available);
        if (!available)
            action->setToolTip(QStringLiteral("%1: this screen is not built yet").arg(ui::screenTitle(kind)));
        screenActions_[kind] = action;
    }
    // Opened from the session settings of a working pattern; here too, directly.
    screens->addSeparator();
    breakTypesAction_ = screens->addAction(QStringLiteral("Break types..."), this, &MainWindow::editBreakTypes);
    breakTypesAction_->setObjectName(QStringLiteral("actBreakTypes"));
    // Every screen from the tool bar too: the menu behind one button.
    auto* screensButton = new QToolButton(bar);
    screensButton->setText(QStringLiteral("Screens"));
    screensButton->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    screensButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    screensButton->setPopupMode(QToolButton::InstantPopup);
    // The same Screens menu, Break types included, serves as this button's popup.
    screensButton->setMenu(screens);
    bar->addWidget(screensButton);

    QMenu* lookups = menuBar()->addMenu(QStringLiteral("&Lookups"));
    for (const char* list : kLookupLists) {
        const QString table = QString::fromLatin1(list);
        lookups->addAction(QStringLiteral("Edit %1...").arg(lookupListTitle(table)), this,
                           [this, table] { session_.module().EditLookupList(table); });
    }

    // Keeps the label below the table naming the chosen employee and their id, or saying none is
    // chosen.
    connect(employees_->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const qint32 id = employees_->currentMasterId();
        chosenLabel_->setText(id < 0 ? QStringLiteral("No employee chosen")
                                     : QStringLiteral("Chosen: %1 (%2)").arg(employees_->currentName()).arg(id));
    });
}

void MainWindow::openScreen(ui::ScreenKind kind)
{
    OSPModule& module = session_.module();
    switch (kind) {
    case ui::ScreenKind::AbsenceEntry:
        // Without a chosen employee, the absence entry screen is not opened.
        if (employees_->currentMasterId() >= 0)
            module.ShowScreenAbsenceEntry(employees_->currentMasterId());
        break;
    case ui::ScreenKind::AbsenceSummary:
        // The summary is for the chosen employee's unit; with no employee chosen, the unit id
        // passed is 0.
        session_.host().setLocation(employees_->currentUnitId());
        module.ShowScreenAbsenceSummary();
        break;
    case ui::ScreenKind::PlanSetup:
        module.ShowScreenPlanSetup();
        break;
    case ui::ScreenKind::PublicHolidaySetup:
        module.ShowScreenPublicHolidaySetup();
        break;
    case ui::ScreenKind::WorkingPatternSetup:
        module.ShowScreenWorkingPatternSetup();
        break;
    case ui::ScreenKind::PersonWorkingPattern:
        module.ShowScreenPersonWorkingPattern();
        break;
    case ui::ScreenKind::YearEnd:
        module.ShowScreenYearEnd();
        break;
    }
    // Picks up any errors the screen raised while opening.
    showHostEvents();
}

void MainWindow::showAbsencesOfChosen()
{
    const qint32 id = employees_->currentMasterId();
    if (id < 0)
        return;
    // Through the module, as a screen of the component asks for a grid.
    session_.module().ShowReadOnlyGrid(employeeAbsences(session_.module(), id), QStringLiteral("Absences of %1").arg(employees_->currentName()));
}

void MainWindow::showFormOfChosen()
{
    const qint32 id = employees_->currentMasterId();
    if (id >= 0)
        session_.module().ShowChooseFormFor(id);
}

void MainWindow::chooseEmployee()
{
    const qint32 id = session_.module().ChooseEmployee();
    // If the employee is hidden by the search, the search is cleared and the selection tried
    // again. A negative id leaves the selection as it is.
    if (id >= 0 && !employees_->selectMasterId(id)) {
        employees_->setSearchText(QString());
        employees_->selectMasterId(id);
    }
}

// Connected after the reference host's own handlers, so these answers are the last word.
void MainWindow::editBreakTypes()
{
    // The window gets the module's server and lives only for this call.
    ui::BreakTypesWindow window(this, &session_.module().engineSession().server());
    if (breakTypesAnswer)
        breakTypesAnswer(window);
    else
        window.exec();
}

void MainWindow::connectHostScreens()
{
    OSPModule& module = session_.module();
    connect(&module, &OSPModule::ShowChooseEmployee, this, [this](qint32& masterId) {
        ChooseEmployeeDialog dialog(loadEmployees(session_.module(), session_.today()), this);
        // The dialog opens with the main table's current employee already chosen.
        dialog.table()->selectMasterId(employees_->currentMasterId());
        if (chooseEmployeeAnswer) {
            // An answer callback stands in for the modal dialog, and its return value becomes the
            // chosen id.
            masterId = chooseEmployeeAnswer(dialog);
            return;
        }
        dialog.exec();
        masterId = dialog.chosenMasterId();
    }, kDirect);
    connect(&module, &OSPModule::ShowGridView, this, [this](RecordsetPtr rows, QString caption) {
        // A null recordset, which employeeAbsences returns when it cannot read, opens nothing.
        if (!rows)
            return;
        auto* grid = new ui::ReadOnlyGridWindow(std::move(rows), caption, this);
        // The grid is deleted when closed; lastGrid_ records the most recent one.
        grid->setAttribute(Qt::WA_DeleteOnClose);
        grid->show();
        lastGrid_ = grid;
    }, kDirect);
    connect(&module, &OSPModule::EditLookupValues, this, [this](std::shared_ptr<clsLookUpValues> values) {
        if (!values)
            return;
        LookupListDialog dialog(session_.module().engineSession().server(), values->LookUpTable(), this);
        if (lookupListAnswer)
            lookupListAnswer(dialog);
        else
            dialog.exec();
    }, kDirect);
    connect(&module, &OSPModule::ShowChooseForm, this, [this](qint32 masterId) {
        // Shown modelessly and deleted on close, so several employee forms can be open at once.
        auto* form = new EmployeeFormDialog(session_.module(), masterId, session_.today(), this);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    }, kDirect);
    connect(&module, &OSPModule::Progress, this, [this](qint32 percent, QString caption) {
        // A negative percent hides the bar. 40 with caption "Year end" shows "Year end 40%"; 40
        // with no caption shows "40%".
        progress_->setVisible(percent >= 0);
        if (percent >= 0) {
            progress_->setValue(percent);
            progress_->setFormat(caption.isEmpty() ? QStringLiteral("%p%") : caption + QStringLiteral(" %p%"));
        }
    }, kDirect);
}

// Errors and warnings the module raised go to the status bar.
void MainWindow::showHostEvents()
{
    const auto& events = session_.host().events();
    // seenEvents_ marks how far the event list has been read, so each event is examined once. For
    // example, with 5 events and 3 seen, only the last two are checked. Only non-empty Error
    // events are shown, and a later one replaces an earlier message.
    for (int i = seenEvents_; i < events.size(); ++i)
        if (events.at(i).name == QLatin1String("Error") && !events.at(i).text.isEmpty())
            statusBar()->showMessage(events.at(i).text.simplified(), 10000);
    seenEvents_ = int(events.size());
}

} // namespace osp::desktop
