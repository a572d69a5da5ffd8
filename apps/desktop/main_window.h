#pragma once

#include "desktop_session.h"
#include "ui/kit/read_only_grid_window.h"
#include "ui/services/screen_host.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QProgressBar;

namespace osp::ui {
class BreakTypesWindow;
}

namespace osp::desktop {

class ChooseEmployeeDialog;
class EmployeeTable;
class LookupListDialog;

// The desktop host's main window: the employees with a search box, and menus
// and tool bar that open the component's screens for the chosen employee or
// unit. It is the host frame the screens open in, and it answers the events
// that ask the host to show something of its own: choosing an employee, a
// read-only grid, a lookup list's editor and the employee's form.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(DesktopSession& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    void reloadEmployees();
    EmployeeTable* employees() const { return employees_; }
    ui::ScreenHost& screens() const { return *screens_; }
    // The menu entry that opens a screen (disabled, "(coming)", while it is not built).
    QAction* screenAction(ui::ScreenKind kind) const;
    // The last grid shown for ShowGridView, while it is open.
    ui::ReadOnlyGridWindow* lastGridWindow() const { return lastGrid_; }

    // Stand-ins for the user at the host's modal dialogs (tests); unset, the dialogs are shown.
    std::function<qint32(ChooseEmployeeDialog&)> chooseEmployeeAnswer;
    std::function<void(LookupListDialog&)> lookupListAnswer;
    std::function<void(ui::BreakTypesWindow&)> breakTypesAnswer;

    // The actions behind the menus.
    void openScreen(ui::ScreenKind kind);
    void showAbsencesOfChosen();
    void showFormOfChosen();
    void chooseEmployee();
    // The list of break types, modal ("Break types..." under Screens).
    void editBreakTypes();
    QAction* breakTypesAction() const { return breakTypesAction_; }

private:
    void buildMenus();
    void connectHostScreens();
    void showHostEvents();

    DesktopSession& session_;
    std::shared_ptr<ui::ScreenHost> screens_;
    EmployeeTable* employees_;
    QLabel* chosenLabel_;
    QProgressBar* progress_;
    std::map<ui::ScreenKind, QAction*> screenActions_;
    QAction* breakTypesAction_ = nullptr;
    QPointer<ui::ReadOnlyGridWindow> lastGrid_;
    int seenEvents_ = 0;
};

} // namespace osp::desktop
