#include "screenshots.h"

#include "choose_employee_dialog.h"
#include "desktop_session.h"
#include "employee_directory.h"
#include "employee_form_dialog.h"
#include "employee_table.h"
#include "lookup_list_dialog.h"
#include "main_window.h"
#include "ui/kit/read_only_grid_window.h"
#include "ui/kit/screen_printer.h"
#include "ui/services/screen_registry.h"

#include <QDir>
#include <memory>

namespace osp::desktop {
namespace {

const QSize kSize(1280, 800);

// The demo's employee whose story has the most to show.
constexpr qint32 kShownEmployee = 1001;

class Writer {
public:
    Writer(const QString& dir, QStringList* written, QString* why) : dir_(dir), written_(written), why_(why) {}

    void save(const QString& name, QWidget* window)
    {
        const QString path = dir_.filePath(name + QStringLiteral(".png"));
        if (window && ui::saveWindowPicture(window, path, kSize))
            written_->append(path);
        else if (why_->isEmpty())
            *why_ = QStringLiteral("could not draw %1").arg(path);
    }

private:
    QDir dir_;
    QStringList* written_;
    QString* why_;
};

} // namespace

QStringList writeScreenshots(MainWindow& window, DesktopSession& session, const QString& dir, QString* why)
{
    QStringList written;
    if (!QDir().mkpath(dir)) {
        *why = QStringLiteral("cannot create the folder %1").arg(dir);
        return written;
    }
    Writer writer(dir, &written, why);

    if (!window.employees()->selectMasterId(kShownEmployee))
        window.employees()->view()->selectRow(0);
    const qint32 shown = window.employees()->currentMasterId();
    writer.save(QStringLiteral("main_window"), &window);

    {
        ChooseEmployeeDialog dialog(loadEmployees(session.module(), session.today()), &window);
        dialog.table()->selectMasterId(shown);
        writer.save(QStringLiteral("choose_employee"), &dialog);
    }

    window.showAbsencesOfChosen();
    writer.save(QStringLiteral("absences_grid"), window.lastGridWindow());
    if (window.lastGridWindow())
        delete window.lastGridWindow();

    {
        LookupListDialog dialog(QStringLiteral("LKP_REASON_FOR_ABSENCE"), &window);
        writer.save(QStringLiteral("lookup_list"), &dialog);
    }
    {
        EmployeeFormDialog dialog(shown, &window);
        writer.save(QStringLiteral("employee_form"), &dialog);
    }

    // The component's screens, made as the screen service makes them (a modal
    // one is drawn without being run).
    for (ui::ScreenKind kind : ui::kAllScreenKinds) {
        const ui::ScreenFactory* factory = ui::screenFactory(kind);
        if (!factory)
            continue;
        const ui::ScreenRequest request{&session.module(), &window, shown, nullptr};
        std::unique_ptr<QWidget> screen(factory->create(request));
        writer.save(ui::screenSlug(kind), screen.get());
    }
    return written;
}

} // namespace osp::desktop
