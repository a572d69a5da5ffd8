/*
 * Paints a summary table onto a printer in pages: column widths are sized once, then each page
 * gets a title band with its number and a bold header line, followed by rows and, at the end, a
 * ruled totals line. The PDF entry point sets up an A4 landscape PDF printer and reuses the same
 * painting.
 */
#include "ui/absence_summary/summary_print.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace osp::ui {

int printSummaryTable(const SummaryTable& table, const QString& title, QPrinter& printer)
{
    QPainter painter;
    // Returns 0 pages when painting cannot start on the printer.
    if (!painter.begin(&printer))
        return 0;
    const QRect page = painter.viewport();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(7.5);
    painter.setFont(font);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(font, &printer);
    // Lines are 130% of the font height, leaving a gap between rows.
    const int lineHeight = metrics.height() * 13 / 10;
    const int columns = table.columnCount();
    // With no columns only the title is drawn, and one page is reported.
    if (columns == 0) {
        painter.drawText(page, Qt::AlignLeft | Qt::AlignTop, title);
        painter.end();
        return 1;
    }
    // Column widths by the longest text among the header and the first rows.
    std::vector<double> weight(std::size_t(columns), 1.0);
    // Widths are measured on at most the first 400 rows, so longer texts further down are cut by
    // elision.
    const int sample = std::min(table.rowCount(), 400);
    for (int c = 0; c < columns; ++c) {
        int widest = metrics.horizontalAdvance(table.headers.at(c));
        for (int r = 0; r < sample; ++r)
            widest = std::max(widest, metrics.horizontalAdvance(
                                          summaryCellText(table.rows[std::size_t(r)][std::size_t(c)], table.kinds[std::size_t(c)])));
        // Each width is capped at a quarter of the page, then padded by two spaces.
        weight[std::size_t(c)] = std::min(widest, page.width() / 4) + metrics.horizontalAdvance(QStringLiteral("  "));
    }
    double total = 0;
    for (double w : weight)
        total += w;
    std::vector<int> left(std::size_t(columns) + 1, page.left());
    for (int c = 0; c < columns; ++c)
        left[std::size_t(c) + 1] = left[std::size_t(c)] + int(page.width() * weight[std::size_t(c)] / total);

    int pages = 1;
    int y = page.top();
    auto drawLine = [&](const std::vector<QString>& texts, bool header) {
        painter.setFont(header ? bold : font);
        if (header)
            painter.fillRect(QRect(page.left(), y, page.width(), lineHeight), QColor(0xDD, 0xDD, 0xDD));
        for (int c = 0; c < columns; ++c) {
            const QRect cell(left[std::size_t(c)] + 2, y, left[std::size_t(c) + 1] - left[std::size_t(c)] - 4, lineHeight);
            const SummaryColumnKind kind = table.kinds[std::size_t(c)];
            // Number and money cells are right-aligned, except in the header line.
            const bool number = !header && (kind == SummaryColumnKind::Number || kind == SummaryColumnKind::Money);
            painter.drawText(cell, (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             metrics.elidedText(texts[std::size_t(c)], Qt::ElideRight, cell.width()));
        }
        y += lineHeight;
    };
    std::vector<QString> headers(table.headers.begin(), table.headers.end());
    auto startPage = [&]() {
        painter.setFont(bold);
        // Title and page number share one band two lines high, left and right.
        painter.drawText(QRect(page.left(), y, page.width(), lineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(QRect(page.left(), y, page.width(), lineHeight * 2), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1").arg(pages));
        y += lineHeight * 2;
        drawLine(headers, true);
    };
    auto textsOf = [&](const std::vector<Value>& line) {
        std::vector<QString> texts;
        for (int c = 0; c < columns; ++c)
            texts.push_back(c < int(line.size()) ? summaryCellText(line[std::size_t(c)], table.kinds[std::size_t(c)]) : QString());
        return texts;
    };
    startPage();
    // Starts a new page, with its title and header again, when the next line would pass the
    // bottom; if the printer cannot start one, printing stops there.
    auto room = [&]() {
        if (y + lineHeight <= page.bottom())
            return true;
        if (!printer.newPage())
            return false;
        ++pages;
        y = page.top();
        startPage();
        return true;
    };
    for (const std::vector<Value>& line : table.rows) {
        if (!room())
            break;
        drawLine(textsOf(line), false);
    }
    // The totals line follows only when there are totals and room for it, under a rule across the
    // page.
    if (!table.totals.empty() && room()) {
        painter.drawLine(page.left(), y, page.right(), y);
        painter.setFont(bold);
        std::vector<QString> texts = textsOf(table.totals);
        drawLine(texts, false);
    }
    painter.end();
    return pages;
}

bool printSummaryTableToPdf(const SummaryTable& table, const QString& title, const QString& pdfPath)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Success needs at least one page painted and a non-empty file at the path.
    return printSummaryTable(table, title, printer) > 0 && QFileInfo(pdfPath).size() > 0;
}

} // namespace osp::ui
