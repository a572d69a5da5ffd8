/*
 * Renders a widget into an image and sends that image to a printer, a PDF file, a PNG file or a
 * print preview. renderWindow is the single drawing step. printWindow scales its image onto the
 * printer's page. The PDF and preview functions only set up a QPrinter and hand it to printWindow.
 */
#include "ui/kit/screen_printer.h"

#include <QApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace osp::ui {

QImage renderWindow(QWidget* window, QSize size)
{
    if (!window)
        return QImage();
    // A hidden window is shown off the screen for the drawing: its layout and
    // fonts are only settled once it has been shown.
    const bool wasHidden = !window->isVisible();
    if (wasHidden) {
        window->setAttribute(Qt::WA_DontShowOnScreen, true);
        window->show();
    }
    if (size.isValid())
        window->resize(size);
    // Processing pending events lets the show and resize take effect before the size is read and
    // the widget is drawn.
    QApplication::processEvents();
    // The image is sized in device pixels so a high-DPI screen stays sharp; setting the ratio back
    // makes render() draw in logical coordinates.
    QImage image(window->size() * window->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(window->devicePixelRatioF());
    // Filled first, so any area the widget leaves unpainted comes out in the window colour.
    image.fill(window->palette().window().color());
    window->render(&image);
    if (wasHidden) {
        window->hide();
        window->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    return image;
}

bool printWindow(QWidget* window, QPrinter& printer)
{
    const QImage image = renderWindow(window);
    if (image.isNull())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize fitted = image.size();
    // Example: a 1200x800 image on a 3000x1800 viewport scales to 2700x1800, keeping its 3:2
    // shape.
    fitted.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), fitted.width(), fitted.height());
    // The window is in image pixels and the viewport in fitted page pixels, so drawing at 0,0
    // fills exactly the fitted area.
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
    return painter.end();
}

bool printWindowToPdf(QWidget* window, const QString& pdfPath)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return printWindow(window, printer);
}

bool saveWindowPicture(QWidget* window, const QString& pngPath, QSize size)
{
    const QImage image = renderWindow(window, size);
    return !image.isNull() && image.save(pngPath, "PNG");
}

void previewWindowPrint(QWidget* window)
{
    if (!window)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, window);
    // The window is the connection's context, so the connection goes if the window is destroyed;
    // each repaint of the preview renders the window afresh.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, window,
                     [window](QPrinter* target) { printWindow(window, *target); });
    preview.exec();
}

} // namespace osp::ui
