/*
 * Hands out the process-wide output service: an installed one when set, otherwise a desktop
 * implementation made on first use that wraps the Qt save dialog, default-program launch and print
 * preview.
 */
#include "ui/absence_summary/summary_output_service.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

namespace osp::ui {
namespace {

std::shared_ptr<SummaryOutputService>& installed()
{
    // Empty until setSummaryOutputService installs one; resetting it to empty brings back the
    // desktop service.
    static std::shared_ptr<SummaryOutputService> service;
    return service;
}

} // namespace

QString DesktopSummaryOutputService::saveFileName(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

bool DesktopSummaryOutputService::openWithDefaultProgram(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopSummaryOutputService::printPreview(QWidget* parent, const QString& title,
                                               std::function<void(QPrinter&)> paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    preview.resize(1000, 700);
    preview.exec();
}

void setSummaryOutputService(std::shared_ptr<SummaryOutputService> service) { installed() = std::move(service); }

SummaryOutputService& summaryOutputService()
{
    static DesktopSummaryOutputService desktop;
    return installed() ? *installed() : desktop;
}

} // namespace osp::ui
