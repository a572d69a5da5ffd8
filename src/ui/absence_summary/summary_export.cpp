/*
 * Writes a SummaryTable (headers, a kind per column, rows and an optional totals line) to one of
 * four files: an Excel workbook through libxlsxwriter, XML, HTML or tab-separated text. Each
 * writer emits the headers, then every row in order, then the totals line if there is one, turning
 * each cell into text or a number according to its column kind. The XML, HTML and text writers go
 * through QSaveFile, so the target is replaced only when commit succeeds; the workbook is built
 * under a ".part" name and renamed into place. Every writer returns false on failure and, when why
 * is not null, stores a reason there.
 */
#include "ui/absence_summary/summary_export.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace osp::ui {
namespace {

// Tries the value as a date first; a value that does not convert falls back to its plain text, so
// a Date column holding text still writes something.
QString isoText(const Value& value)
{
    bool ok = false;
    const OADate date = value.toDate(&ok);
    return ok ? formatIsoDate(date) : value.toString();
}

// What a cell holds in the XML: dates ISO, numbers with a point, texts as they are.
QString xmlText(const Value& value, SummaryColumnKind kind)
{
    // An empty cell gives an empty string, and writeSummaryXml then leaves out that cell's element
    // altogether.
    if (value.isEmptyOrNull())
        return QString();
    switch (kind) {
    case SummaryColumnKind::Date:
        return isoText(value);
    case SummaryColumnKind::Money:
        return value.toCurrency().toFixed(2);
    case SummaryColumnKind::Number:
        // Numeric values take the shared summary formatting; anything else in a Number column is
        // written as its raw text.
        return value.isNumeric() ? summaryCellText(value, kind) : value.toString();
    case SummaryColumnKind::Text:
        break;
    }
    return value.toString();
}


// Both helpers copy QSaveFile's errorString into why, if it was given, when the step fails.
bool commit(QSaveFile& file, QString* why)
{
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

bool open(QSaveFile& file, QString* why)
{
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// A default extension is added only when the name has none: "report" with "xml" becomes
// "report.xml", "report.txt" stays as it is, and an empty path stays empty.
QString withDefaultExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

// Every character other than a letter, digit, '_', '-' or '.' becomes '_', and a name that does
// not start with a letter or '_' gets a leading '_'. For example, "Days (paid)" becomes
// "Days__paid_", "1st" becomes "_1st" and an empty header becomes "_".
QString xmlElementName(const QString& header)
{
    QString name;
    for (const QChar c : header) {
        const bool ok = c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
        name += ok ? c : QLatin1Char('_');
    }
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        name.prepend(QLatin1Char('_'));
    return name;
}

bool writeSummaryWorkbook(const SummaryTable& table, const QString& path, QString* why)
{
    // The library writes to a file of its own making; it goes to a temporary
    // name beside the target first so a failure leaves no broken workbook.
    const QString temporary = path + QStringLiteral(".part");
    const QByteArray encoded = QFile::encodeName(temporary);
    lxw_workbook* book = workbook_new(encoded.constData());
    if (!book) {
        if (why)
            *why = QStringLiteral("the workbook could not be started");
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Absence Summary");
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    lxw_format* date = workbook_add_format(book);
    // Dates go in as serial numbers, so this format is what lets the spreadsheet show them as
    // dates.
    format_set_num_format(date, "dd-mmm-yyyy");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* totalNumber = workbook_add_format(book);
    format_set_bold(totalNumber);
    lxw_format* totalMoney = workbook_add_format(book);
    format_set_bold(totalMoney);
    format_set_num_format(totalMoney, "#,##0.00");

    // Headers fill row 0 in bold, and each column is set to width 14.
    for (int c = 0; c < table.columnCount(); ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.headers.at(c).toUtf8().constData(), header);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    auto writeCell = [&](lxw_row_t row, int c, const Value& value, bool total) {
        if (value.isEmptyOrNull())
            return;
        // A column past the end of kinds is treated as Text.
        const SummaryColumnKind kind = c < int(table.kinds.size()) ? table.kinds[std::size_t(c)] : SummaryColumnKind::Text;
        const lxw_col_t col = lxw_col_t(c);
        switch (kind) {
        case SummaryColumnKind::Date: {
            bool ok = false;
            const OADate d = value.toDate(&ok);
            if (ok) {
                worksheet_write_number(sheet, row, col, d.serial(), date);
                return;
            }
            break;
        }
        case SummaryColumnKind::Money:
            // Money and numbers in the totals line take the bold formats; ordinary rows use plain
            // ones.
            worksheet_write_number(sheet, row, col, value.toCurrency().toDouble(), total ? totalMoney : money);
            return;
        case SummaryColumnKind::Number:
            if (value.isNumeric()) {
                worksheet_write_number(sheet, row, col, value.toDouble(), total ? totalNumber : nullptr);
                return;
            }
            break;
        case SummaryColumnKind::Text:
            break;
        }
        // Fallback for Text columns and for dates or numbers that did not convert; it is bold when
        // in the totals line.
        worksheet_write_string(sheet, row, col, summaryCellText(value, SummaryColumnKind::Text).toUtf8().constData(),
                               total ? totalNumber : nullptr);
    };
    // Data starts at row 1, under the headers, and the totals line goes on the row just after the
    // last data row.
    lxw_row_t row = 1;
    for (const std::vector<Value>& line : table.rows) {
        for (int c = 0; c < int(line.size()); ++c)
            writeCell(row, c, line[std::size_t(c)], false);
        ++row;
    }
    if (!table.totals.empty()) {
        for (int c = 0; c < int(table.totals.size()); ++c)
            writeCell(row, c, table.totals[std::size_t(c)], true);
    }
    // The file is actually written only when the workbook is closed, so write errors appear here;
    // the partial ".part" file is then removed.
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        QFile::remove(temporary);
        if (why)
            *why = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    // The old target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (why)
            *why = QStringLiteral("the file could not be put in place");
        return false;
    }
    return true;
}

bool writeSummaryXml(const SummaryTable& table, const QString& path, QString* why)
{
    QSaveFile file(path);
    if (!open(file, why))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("AbsenceSummary"));
    QStringList names;
    for (const QString& header : table.headers)
        names << xmlElementName(header);
    auto writeLine = [&](const QString& element, const std::vector<Value>& line) {
        xml.writeStartElement(element);
        // Cells past the last header are dropped. The kinds list is indexed directly, so it must
        // have an entry for each written column; the HTML and text writers expect the same.
        for (int c = 0; c < int(line.size()) && c < names.size(); ++c) {
            const QString text = xmlText(line[std::size_t(c)], table.kinds[std::size_t(c)]);
            if (!text.isEmpty())
                xml.writeTextElement(names.at(c), text);
        }
        xml.writeEndElement();
    };
    for (const std::vector<Value>& line : table.rows)
        writeLine(QStringLiteral("Row"), line);
    if (!table.totals.empty())
        writeLine(QStringLiteral("Totals"), table.totals);
    xml.writeEndElement();
    xml.writeEndDocument();
    // On a stream error, cancelWriting discards the output and leaves any existing file at path
    // untouched.
    if (xml.hasError()) {
        file.cancelWriting();
        if (why)
            *why = QStringLiteral("the file could not be written");
        return false;
    }
    return commit(file, why);
}

bool writeSummaryHtml(const SummaryTable& table, const QString& title, const QString& path, QString* why)
{
    QSaveFile file(path);
    if (!open(file, why))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // Cell text is HTML-escaped; Number and Money cells get class "n", which the inline style
    // aligns to the right.
    auto cell = [&](const char* tag, const QString& text, bool number) {
        out << '<' << tag << (number ? " class=\"n\"" : "") << '>' << text.toHtmlEscaped() << "</" << tag << '>';
    };
    auto isNumber = [&](int c) {
        const SummaryColumnKind kind = table.kinds[std::size_t(c)];
        return kind == SummaryColumnKind::Number || kind == SummaryColumnKind::Money;
    };
    // The title appears twice, in the title element and the h1 heading, and is escaped both times.
    // The totals line goes in a tfoot, which the style makes bold.
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << title.toHtmlEscaped()
        << "</title>\n<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
           "th,td{border:1px solid #999;padding:2px 6px}th{background:#ddd}td.n{text-align:right}"
           "tfoot td{font-weight:bold}</style></head>\n<body><h1>"
        << title.toHtmlEscaped() << "</h1>\n<table>\n<thead><tr>";
    for (int c = 0; c < table.columnCount(); ++c)
        cell("th", table.headers.at(c), false);
    out << "</tr></thead>\n<tbody>\n";
    for (const std::vector<Value>& line : table.rows) {
        out << "<tr>";
        for (int c = 0; c < int(line.size()); ++c)
            cell("td", summaryCellText(line[std::size_t(c)], table.kinds[std::size_t(c)]), isNumber(c));
        out << "</tr>\n";
    }
    out << "</tbody>\n";
    if (!table.totals.empty()) {
        out << "<tfoot><tr>";
        for (int c = 0; c < int(table.totals.size()); ++c)
            cell("td", summaryCellText(table.totals[std::size_t(c)], table.kinds[std::size_t(c)]), isNumber(c));
        out << "</tr></tfoot>\n";
    }
    out << "</table></body></html>\n";
    out.flush();
    return commit(file, why);
}

bool writeSummaryText(const SummaryTable& table, const QString& path, QString* why)
{
    QSaveFile file(path);
    if (!open(file, why))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    // A tab inside a header or cell is turned into a space so it cannot split the column. Every
    // line ends with CRLF.
    auto clean = [](QString text) { return text.replace(QLatin1Char('\t'), QLatin1Char(' ')); };
    QStringList headers;
    for (const QString& h : table.headers)
        headers << clean(h);
    out << headers.join(QLatin1Char('\t')) << "\r\n";
    auto writeLine = [&](const std::vector<Value>& line) {
        QStringList cells;
        for (int c = 0; c < int(line.size()); ++c)
            cells << clean(summaryCellText(line[std::size_t(c)], table.kinds[std::size_t(c)]));
        out << cells.join(QLatin1Char('\t')) << "\r\n";
    };
    for (const std::vector<Value>& line : table.rows)
        writeLine(line);
    // The totals line is written as one more tab-separated line, with nothing to mark it apart
    // from the data rows.
    if (!table.totals.empty())
        writeLine(table.totals);
    out.flush();
    return commit(file, why);
}

} // namespace osp::ui
