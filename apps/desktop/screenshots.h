#pragma once

#include <QString>
#include <QStringList>

namespace osp::desktop {

class DesktopSession;
class MainWindow;

// Draws every window the desktop can show — the main window, the choose-employee
// dialog, a read-only grid of an employee's absences, the lookup list editor,
// the employee form and each screen of the component that is built — at
// 1280x800 into DIR/NAME.png. Returns the files written; why names the first
// failure (the rest are still tried).
QStringList writeScreenshots(MainWindow& window, DesktopSession& session, const QString& dir, QString* why);

} // namespace osp::desktop
