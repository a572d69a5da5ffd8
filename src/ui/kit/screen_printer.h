#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPrinter;
class QWidget;

namespace osp::ui {

// What the screens' Print buttons do: the window as it looks on screen, put on
// paper (or a PDF, or a picture) scaled to fit the page and keeping its shape.

// The window drawn into an image; with a size, laid out at that size first.
QImage renderWindow(QWidget* window, QSize size = QSize());
// Draws the window on the printer's page; false when nothing could be drawn.
bool printWindow(QWidget* window, QPrinter& printer);
// The window as a one-page PDF file (landscape A4); false when it could not be written.
bool printWindowToPdf(QWidget* window, const QString& pdfPath);
// The window as a PNG file laid out at the size; false when it could not be written.
bool saveWindowPicture(QWidget* window, const QString& pngPath, QSize size);
// A print preview of the window, from which the user prints (modal).
void previewWindowPrint(QWidget* window);

} // namespace osp::ui
