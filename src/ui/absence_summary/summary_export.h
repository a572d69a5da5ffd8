#pragma once

#include "ui/absence_summary/summary_table.h"

#include <QString>

namespace osp::ui {

// The summary's file outputs. Each writes the whole table (headers, rows and
// the totals line when there is one) and returns false with the reason when
// the file could not be written; nothing is left half-written under the name.

// An Excel workbook (.xlsx) with one sheet: numbers and money as numbers, dates
// as dates ("dd-mmm-yyyy"), texts as texts; the header row bold.
bool writeSummaryWorkbook(const SummaryTable& table, const QString& path, QString* why);
// <AbsenceSummary><Row><Field>value</Field>...</Row>...<Totals>...</Totals></AbsenceSummary>;
// names that are not XML names have their other characters made "_"; dates
// ISO (yyyy-mm-dd), numbers with a point.
bool writeSummaryXml(const SummaryTable& table, const QString& path, QString* why);
// A page with the title and one table (head, body, foot).
bool writeSummaryHtml(const SummaryTable& table, const QString& title, const QString& path, QString* why);
// Tab-separated text, a header line first, values as the grid shows them.
bool writeSummaryText(const SummaryTable& table, const QString& path, QString* why);

// The name as the user chose it, with the default extension added only when
// it has none ("report" -> "report.xlsx"; "report.xls" stays "report.xls").
QString withDefaultExtension(const QString& path, const QString& extension);
// The XML element name for a header ("Total Hours" -> "Total_Hours").
QString xmlElementName(const QString& header);

} // namespace osp::ui
