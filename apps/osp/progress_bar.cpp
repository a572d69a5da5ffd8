/*
 * Draws a single-line progress bar on standard error and erases it again, using a carriage return
 * and the erase-line escape. The constructor decides once whether standard error is a terminal,
 * and the destructor erases any bar still drawn.
 */
#include "progress_bar.h"

#include <cstdio>
#include <unistd.h>

namespace osp::cli {

ProgressBar::ProgressBar() : enabled_(isatty(fileno(stderr)) != 0) {}

ProgressBar::~ProgressBar() { show(-1, QString()); }

void ProgressBar::show(int percent, const QString& caption)
{
    if (!enabled_)
        return;
    if (percent < 0) {
        if (drawn_)
            std::fputs("\r\033[K", stderr);
        drawn_ = false;
        std::fflush(stderr);
        return;
    }
    const int width = 30;
    // For example, 45 percent fills 45*30/100 = 13 of the 30 cells with integer division.
    const int filled = qBound(0, percent, 100) * width / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(width - filled, '-');
    std::fprintf(stderr, "\r\033[K[%s] %3d%% %s", bar.constData(), qBound(0, percent, 100),
                 caption.left(40).toLocal8Bit().constData());
    std::fflush(stderr);
    drawn_ = true;
}

} // namespace osp::cli
