/*
 * Exercises the summary window's output choices end to end on each database: a test picks an entry
 * in an output combo box, clicks the buttons, and then reads the written file back. Workbooks are
 * unpacked with the external unzip program and their first sheet parsed, XML files are loaded with
 * QDomDocument and HTML is checked by counting and searching text. Answers to file dialogs are
 * queued in output_ and answers to message boxes in prompts_, both before the click that uses
 * them. Print previews are painted into PDF files, and each test judges that output by file size.
 */
#include "summary_fixture.h"

#include "ui/absence_summary/absence_summary_window.h"
#include "ui/absence_summary/summary_print.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace osp::ui::test {
namespace {

// One member of a zip file through the unzip program.
QByteArray zipMember(const QString& zipPath, const QString& member)
{
    // unzip -p writes the member to standard output; a 30 second timeout, a failed start or a
    // nonzero exit code (for example a missing member) gives an empty result, which readSheet
    // treats as failure.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zipPath, member});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

// The first sheet of a workbook as cell reference -> text (shared strings
// resolved, numbers as written).
QMap<QString, QString> readSheet(const QString& path, bool* ok)
{
    QMap<QString, QString> cells;
    // A workbook without shared strings just yields an empty list; success depends only on the
    // sheet being found.
    const QByteArray sharedXml = zipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    const QByteArray sheetXml = zipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    *ok = !sheetXml.isEmpty();
    QStringList shared;
    QXmlStreamReader strings(sharedXml);
    // Shared strings are kept in document order, so a cell's index value picks its text by
    // position.
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("t"))
            shared << strings.readElementText();
    QXmlStreamReader sheet(sheetXml);
    QString ref;
    bool isShared = false;
    // A <c> element sets the current reference and whether its value is a shared-string index; the
    // following <v> is stored under that reference, so cells without a <v> never appear in the
    // map.
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(QLatin1String("r")).toString();
            isShared = sheet.attributes().value(QLatin1String("t")) == QLatin1String("s");
        } else if (sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            cells.insert(ref, isShared ? shared.value(v.toInt()) : v);
        }
    }
    return cells;
}

// Turns a zero-based column and row into an A1-style reference in bijective base 26: column 27,
// row 0 starts with c = 28, giving 'B', then c = 1, giving 'A', so the result is "AB1".
QString cellRef(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(QLatin1Char('A').unicode() + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

class SummaryOutputsTest : public SummaryTest {
protected:
    // The standard unit is written before the window is built so the window reads its rows, and
    // the grid tab is selected because outputGrid uses the grid's panel.
    void SetUp() override
    {
        SummaryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addStandardUnit();
        window_ = std::make_unique<AbsenceSummaryWindow>(module());
        window_->tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    }
    void TearDown() override
    {
        // The window goes first because it holds the module that the fixture's TearDown destroys.
        window_.reset();
        SummaryTest::TearDown();
    }
    // Chooses the output and presses "Output Report" on the grid's panel.
    void outputGrid(const QString& choice)
    {
        auto* box = window_->findChild<QComboBox*>(QStringLiteral("cboOutput"));
        ASSERT_TRUE(box);
        // setCurrentText leaves the box unchanged when the text is not an item, hence the check;
        // an assertion failure here only returns from this helper.
        box->setCurrentText(choice);
        ASSERT_EQ(box->currentText(), choice);
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdOutputGrid")), Qt::LeftButton);
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdOutputReport")), Qt::LeftButton);
    }
    QString readText(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir_;
    std::unique_ptr<AbsenceSummaryWindow> window_;
};

TEST_P(SummaryOutputsTest, TheWorkbookHoldsTheGridsValues)
{
    // Chosen without an extension, so the saved file should be this name plus .xlsx.
    const QString chosen = dir_.filePath(QStringLiteral("summary")); // no extension: .xlsx is added
    output_->answers << chosen;
    outputGrid(QStringLiteral("Open in Excel"));
    const QString path = chosen + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(output_->dialogTitles, QStringList{"Output as XLS File"});
    EXPECT_EQ(output_->opened, QStringList{QFileInfo(path).absoluteFilePath()}) << "opened with the desktop's program";
    EXPECT_TRUE(window_->findChild<QLabel*>(QStringLiteral("lblOutputResult"))->text().contains(path));

    bool ok = false;
    const QMap<QString, QString> cells = readSheet(path, &ok);
    ASSERT_TRUE(ok) << "an .xlsx is a zip with a first sheet";
    const SummaryTable table = window_->gridTable();
    ASSERT_EQ(table.rowCount(), 9);
    for (int c = 0; c < table.columnCount(); ++c)
        EXPECT_EQ(cells.value(cellRef(c, 0)), table.headers.at(c));
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c) {
            const Value& v = table.rows[std::size_t(r)][std::size_t(c)];
            const QString cell = cells.value(cellRef(c, r + 1));
            SCOPED_TRACE(cellRef(c, r + 1).toStdString());
            switch (table.kinds[std::size_t(c)]) {
            case SummaryColumnKind::Date:
                EXPECT_DOUBLE_EQ(cell.toDouble(), v.toDate().serial());
                break;
            case SummaryColumnKind::Number:
            case SummaryColumnKind::Money:
                EXPECT_DOUBLE_EQ(cell.toDouble(), v.toDouble());
                break;
            case SummaryColumnKind::Text:
                EXPECT_EQ(cell, v.toString());
                break;
            }
        }
    // The totals line follows the rows.
    const int hours = table.column(QStringLiteral("Hours"));
    // The totals line sits directly below the last data row; 63.75 is the unit's working hours,
    // 37.5 + 18.75 + 7.5.
    EXPECT_DOUBLE_EQ(cells.value(cellRef(hours, table.rowCount() + 1)).toDouble(), 63.75);
}

TEST_P(SummaryOutputsTest, TheXmlAndHtmlFilesHoldTheRowsAndSayWhereTheyWent)
{
    const SummaryTable table = window_->gridTable();
    const QString xmlPath = dir_.filePath(QStringLiteral("summary.xml"));
    output_->answers << xmlPath;
    (*prompts_)->queueAnswer(vbYes);
    outputGrid(QStringLiteral("Save as XML File"));
    ASSERT_EQ((*prompts_)->shown().size(), 1);
    EXPECT_EQ((*prompts_)->shown().first().text,
              QStringLiteral("The following file has been created containing your data:\n\n") + xmlPath
                  + QStringLiteral("\n\nDo you want to preview the file?."));
    EXPECT_EQ(output_->opened, QStringList{xmlPath});
    QDomDocument xml;
    ASSERT_TRUE(xml.setContent(readText(xmlPath)));
    const QDomNodeList rows = xml.documentElement().elementsByTagName(QStringLiteral("Row"));
    ASSERT_EQ(rows.size(), table.rowCount());
    const int dayColumn = table.column(QStringLiteral("Day_Date"));
    const int reasonColumn = table.column(QStringLiteral("Reason"));
    for (int r = 0; r < rows.size(); ++r) {
        const QDomElement row = rows.at(r).toElement();
        EXPECT_EQ(row.firstChildElement(QStringLiteral("Day_Date")).text(),
                  formatIsoDate(table.rows[std::size_t(r)][std::size_t(dayColumn)].toDate()));
        EXPECT_EQ(row.firstChildElement(QStringLiteral("Reason")).text(),
                  table.rows[std::size_t(r)][std::size_t(reasonColumn)].toString());
    }
    EXPECT_EQ(xml.documentElement().firstChildElement(QStringLiteral("Totals")).firstChildElement(QStringLiteral("Hours")).text(),
              QStringLiteral("63.75"));

    const QString htmlPath = dir_.filePath(QStringLiteral("summary.htm"));
    output_->answers << htmlPath;
    (*prompts_)->queueAnswer(vbNo);
    outputGrid(QStringLiteral("Save as HTML File"));
    EXPECT_EQ(output_->opened.size(), 1) << "No: not opened";
    const QString html = readText(htmlPath);
    // One table row for the header, one per data row and one for the footer.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), table.rowCount() + 2); // head, rows, foot
    for (const auto& row : table.rows)
        EXPECT_TRUE(html.contains(summaryCellText(row[std::size_t(dayColumn)], SummaryColumnKind::Date)));
    EXPECT_TRUE(html.contains(QStringLiteral("Summary of absence for: North (2)")));
}

TEST_P(SummaryOutputsTest, FilesKeepTheExtensionTheUserChose)
{
    struct Case {
        const char* choice;
        const char* typed;
        const char* written;
    };
    // Each case pairs an output choice with a typed name and the file expected on disk: a typed
    // extension is kept, while a bare name gets the choice's default one.
    const Case cases[] = {
        {"Open in Excel", "old.xls", "old.xls"},
        {"Open in Excel", "book", "book.xlsx"},
        {"Save as Text File", "list.csv", "list.csv"},
        {"Save as Text File", "list", "list.txt"},
        {"Save as XML File", "data", "data.xml"},
        {"Save as HTML File", "page.html", "page.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        output_->answers << dir_.filePath(QString::fromLatin1(c.typed));
        (*prompts_)->queueAnswer(vbNo);
        outputGrid(QString::fromLatin1(c.choice));
        EXPECT_TRUE(QFileInfo::exists(dir_.filePath(QString::fromLatin1(c.written))));
    }
    bool ok = false;
    // The file named .xls must still parse as a zip workbook with a first sheet.
    readSheet(dir_.filePath(QStringLiteral("old.xls")), &ok);
    EXPECT_TRUE(ok) << "a workbook whatever its name";
    // Cancelling the dialog writes nothing and says nothing.
    const int shown = int((*prompts_)->shown().size());
    outputGrid(QStringLiteral("Save as XML File"));
    EXPECT_EQ(int((*prompts_)->shown().size()), shown);
}

TEST_P(SummaryOutputsTest, AFileThatCannotBeWrittenIsReported)
{
    for (const char* choice : {"Open in Excel", "Save as XML File", "Save as HTML File", "Save as Text File"}) {
        SCOPED_TRACE(choice);
        // The folder does not exist, so every choice fails to write; no prompt answer is queued
        // for the error message.
        const QString path = dir_.filePath(QStringLiteral("no such folder/out.file"));
        output_->answers << path;
        outputGrid(QString::fromLatin1(choice));
        ASSERT_FALSE((*prompts_)->shown().isEmpty());
        const auto& message = (*prompts_)->shown().last();
        EXPECT_TRUE(message.text.startsWith(QStringLiteral("The file could not be written:\n\n") + path)) << message.text.toStdString();
        EXPECT_EQ(message.buttons & 0x70, vbCritical);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(output_->opened.isEmpty());
    }
}

TEST_P(SummaryOutputsTest, LotusAsksBeforeOpeningTheSameWorkbook)
{
    // The office type is set before the window is built, so its combo box offers "Open in Lotus"
    // as the second item; TearDown resets it.
    setOfficeType(QStringLiteral("LOTUS"));
    AbsenceSummaryWindow window(module());
    window.tabs()->setCurrentIndex(AbsenceSummaryWindow::GridTab);
    auto* box = window.findChild<QComboBox*>(QStringLiteral("cboOutput"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Open in Lotus"));
    const QString path = dir_.filePath(QStringLiteral("lotus.xlsx"));
    output_->answers << path;
    (*prompts_)->queueAnswer(vbYes);
    // Calls the presenter directly with title "t" and no parent widget, bypassing the buttons.
    EXPECT_TRUE(window.presenter().output(QStringLiteral("Open in Lotus"), window.gridTable(), QStringLiteral("t"), nullptr));
    EXPECT_TRUE((*prompts_)->shown().last().text.endsWith(QStringLiteral("Do you want to preview the file in Lotus123?.")));
    EXPECT_EQ(output_->opened, QStringList{path});
    bool ok = false;
    EXPECT_FALSE(readSheet(path, &ok).isEmpty());
}

TEST_P(SummaryOutputsTest, PrintPreviewDrawsTheGridAndTheReportOnPages)
{
    // A PDF over 1000 bytes is taken as evidence that the grid was actually drawn.
    output_->previewPdf = dir_.filePath(QStringLiteral("grid.pdf"));
    outputGrid(QStringLiteral("Print/Print Preview"));
    EXPECT_EQ(output_->previews, 1);
    EXPECT_GT(QFileInfo(output_->previewPdf).size(), 1000);

    window_->tabs()->setCurrentIndex(AbsenceSummaryWindow::ReportTab);
    output_->previewPdf = dir_.filePath(QStringLiteral("report.pdf"));
    window_->findChild<QComboBox*>(QStringLiteral("cboReportOutput"))->setCurrentText(QStringLiteral("Print/Print Preview"));
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdReportOutputReport")), Qt::LeftButton);
    EXPECT_EQ(output_->previews, 2);
    EXPECT_TRUE(output_->previewTitles.last().endsWith(QStringLiteral(" - by Absence Period")));
    EXPECT_GT(QFileInfo(output_->previewPdf).size(), 1000);

    // Many rows run over several pages.
    SummaryTable big = window_->gridTable();
    // The first row is copied until there are 400 rows, and the value printSummaryTable returns
    // must then exceed 3.
    while (big.rowCount() < 400)
        big.rows.push_back(big.rows.front());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath(QStringLiteral("big.pdf")));
    EXPECT_GT(printSummaryTable(big, QStringLiteral("Big"), printer), 3);

    // The calendar prints through the same service.
    window_->tabs()->setCurrentIndex(AbsenceSummaryWindow::CalendarTab);
    // The calendar's print button goes through the same output service, titled with the unit and
    // its sub-units.
    output_->previewPdf = dir_.filePath(QStringLiteral("calendar.pdf"));
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("cmdPrintCalendar")), Qt::LeftButton);
    EXPECT_EQ(output_->previewTitles.last(), QStringLiteral("North and Sub Unit(s)"));
    EXPECT_GT(QFileInfo(output_->previewPdf).size(), 1000);
}

// Runs every test in this suite once for each database backend the macro sets up.
OSP_INSTANTIATE_DB_TESTS(SummaryOutputsTest);

} // namespace
} // namespace osp::ui::test
