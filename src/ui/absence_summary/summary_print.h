#pragma once

#include "ui/absence_summary/summary_table.h"

#include <QString>

class QPrinter;

namespace osp::ui {

// Draws the table on the printer's pages: the title, the header row repeated
// on every page, the rows, the totals line; columns share the page width by the
// length of what they hold. Returns the pages drawn (0 when the printer failed).
int printSummaryTable(const SummaryTable& table, const QString& title, QPrinter& printer);
// The same into a PDF file (landscape A4); false when it could not be written.
bool printSummaryTableToPdf(const SummaryTable& table, const QString& title, const QString& pdfPath);

} // namespace osp::ui
