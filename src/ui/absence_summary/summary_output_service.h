#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace osp::ui {

// What the summary's outputs ask of the desktop: a file name to save under, the
// default program to open a file with, and a print preview. Screens use the
// desktop's own dialogs; tests install an answering service instead.
class SummaryOutputService {
public:
    virtual ~SummaryOutputService() = default;
    // The chosen path; "" when the user cancelled. filter as Qt writes it: "XML Files (*.xml)".
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filter) = 0;
    // Opens the file with the program the desktop associates with it; false when none could.
    virtual bool openWithDefaultProgram(const QString& path) = 0;
    // Shows a preview of the pages `paint` draws, from which the user prints (or
    // writes a PDF, choosing that printer); `paint` is called for every page run.
    virtual void printPreview(QWidget* parent, const QString& title, std::function<void(QPrinter&)> paint) = 0;
};

// QFileDialog, QDesktopServices and QPrintPreviewDialog.
class DesktopSummaryOutputService : public SummaryOutputService {
public:
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter) override;
    bool openWithDefaultProgram(const QString& path) override;
    void printPreview(QWidget* parent, const QString& title, std::function<void(QPrinter&)> paint) override;
};

// The process-wide service; none restores the desktop one.
void setSummaryOutputService(std::shared_ptr<SummaryOutputService> service);
SummaryOutputService& summaryOutputService();

} // namespace osp::ui
