/*
 * Checks the parts of the override-day import and removal runs: reading the CSV header and
 * deciding whether a run accepts it, splitting lines into fields, checking employee id, type and
 * date texts, reading the file, and naming and writing the run's log. Whether a header is accepted
 * depends on a weight summed from the columns it names and on the master id the caller passes.
 */
#include "calendar/import/override_day_file.h"
#include "calendar/import/override_day_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace osp {
namespace {

// One header text, the master id the caller passes (0 for none), and whether an import run and a
// removal run each accept it.
struct HeaderCase {
    const char* header;
    qint32 masterId;
    bool importAccepted;
    bool removalAccepted;
};

class OverrideHeaderRule : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(OverrideHeaderRule, WeightsDecideWhetherTheHeaderIsAccepted)
{
    const HeaderCase& c = GetParam();
    const OverrideHeader header = readOverrideHeader(QString::fromUtf8(c.header));
    EXPECT_EQ(importHeaderAccepted(header, c.masterId), c.importAccepted) << c.header << " / " << c.masterId;
    EXPECT_EQ(removalHeaderAccepted(header, c.masterId), c.removalAccepted) << c.header << " / " << c.masterId;
}

// Removal does not need TYPE, so a header without it can pass removal and fail import; a second
// TYPE upsets only the import sum, while a second WhichDate upsets both.
INSTANTIATE_TEST_SUITE_P(
    Headers, OverrideHeaderRule,
    ::testing::Values(
        // All three columns, in any order and case, with other columns ignored.
        HeaderCase{"WHICHDATE,MASTER_ID,TYPE", 0, true, true},
        HeaderCase{"type,Name,master_id,WhichDate", 0, true, true},
        HeaderCase{" WhichDate , Master_Id ,Type\r", 0, true, true},
        // With the employee named by the caller the MASTER_ID column may go.
        HeaderCase{"TYPE,WhichDate", 1234, true, true},
        HeaderCase{"TYPE,WhichDate", 0, false, false},
        HeaderCase{"WhichDate", 1234, false, true},
        HeaderCase{"WhichDate", 0, false, false},
        // A MASTER_ID column that is present is still counted.
        HeaderCase{"WhichDate,Master_Id,Type", 1234, true, true},
        HeaderCase{"WhichDate,Master_Id", 1234, false, true},
        // Repeated or missing columns upset the sum.
        HeaderCase{"WhichDate,WhichDate,Master_Id,Type", 0, false, false},
        HeaderCase{"WhichDate,Master_Id,Type,Type", 0, false, true},
        HeaderCase{"Master_Id,Type", 0, false, false},
        HeaderCase{"Date,Master_Id,Type", 0, false, false},
        HeaderCase{"", 1234, false, false}));

TEST(OverrideHeaderColumns, FirstOccurrenceOfEachNameIsItsColumn)
{
    // Column indexes count from zero, starting at the Name column.
    const OverrideHeader header = readOverrideHeader(QStringLiteral("Name,type,WHICHDATE,Master_ID"));
    EXPECT_EQ(header.typeColumn, 1);
    EXPECT_EQ(header.whichDateColumn, 2);
    EXPECT_EQ(header.masterIdColumn, 3);
    // The weights of this header, which holds each needed column once, are pinned as exact values.
    EXPECT_EQ(importHeaderWeight(header), 177);
    EXPECT_EQ(removalHeaderWeight(header), 53);
}

TEST(OverrideLineFields, FieldsBeyondTheLineReadEmpty)
{
    // Empty fields between commas read as empty strings, and so do indexes past the end or below
    // zero, so a caller can read any column without checking the line's length.
    const OverrideLine line(QStringLiteral("05 Mar 2007,,1"));
    EXPECT_EQ(line.field(0), QStringLiteral("05 Mar 2007"));
    EXPECT_EQ(line.field(1), QString());
    EXPECT_EQ(line.field(2), QStringLiteral("1"));
    EXPECT_EQ(line.field(3), QString());
    EXPECT_EQ(line.field(-1), QString());
}

TEST(OverrideFieldChecks, EmployeeIdMustBeAWholeNumber)
{
    struct Case {
        const char* text;
        bool ok;
        qint32 id;
    };
    // Only a positive whole number that fits in qint32 is accepted once surrounding spaces are
    // dropped; 2147483648 is one past the maximum, and decimals, exponents and any trailing text
    // fail.
    const Case cases[] = {
        {"1234", true, 1234},
        {" 77 ", true, 77},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"0", false, 0},
        {"-5", false, 0},
        {"12.0", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"12; DROP TABLE x", false, 0},
        {"12' OR '1'='1", false, 0},
    };
    for (const Case& c : cases) {
        qint32 id = -1;
        EXPECT_EQ(parseEmployeeId(QString::fromUtf8(c.text), &id), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

TEST(OverrideFieldChecks, TypeMustReadAsOneOrZero)
{
    struct Case {
        const char* text;
        bool ok;
        qint16 type;
    };
    // The type is read as a number, so 1.0 counts as 1, but only exactly 0 or 1 passes.
    const Case cases[] = {{"1", true, 1}, {"0", true, 0}, {" 1 ", true, 1}, {"1.0", true, 1},
                          {"2", false, 0}, {"-1", false, 0}, {"", false, 0},  {"yes", false, 0}, {"0.5", false, 0}};
    for (const Case& c : cases) {
        qint16 type = -1;
        EXPECT_EQ(parseOverrideType(QString::fromUtf8(c.text), &type), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(type, c.type) << c.text;
        }
    }
}

TEST(OverrideFieldChecks, DateAcceptsDateTextsAndDropsTheTime)
{
    OADate date;
    // A time part is dropped, so the serial equals that of the bare day; 05/03/2007 is read day
    // first, as 5 March.
    ASSERT_TRUE(parseOverrideDate(QStringLiteral("05 Mar 2007"), &date));
    EXPECT_EQ(date.toQDate(), QDate(2007, 3, 5));
    ASSERT_TRUE(parseOverrideDate(QStringLiteral("2007-03-05 14:30"), &date));
    EXPECT_EQ(date.serial(), OADate::fromQDate(QDate(2007, 3, 5)).serial());
    ASSERT_TRUE(parseOverrideDate(QStringLiteral("05/03/2007"), &date));
    EXPECT_EQ(date.toQDate(), QDate(2007, 3, 5));

    // Impossible days, empty text, words, a bare time and month 13 are all rejected.
    for (const char* bad : {"31 Feb 2007", "", "soon", "09:30", "2007-13-01"})
        EXPECT_FALSE(parseOverrideDate(QString::fromUtf8(bad), &date)) << bad;
}

class OverrideFileReading : public ::testing::Test {
protected:
    // Writes the bytes to days.csv in the fixture's temporary folder, replacing what an earlier
    // call wrote, and returns its path; the file closes when it goes out of scope, before the test
    // reads it.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir_.filePath(QStringLiteral("days.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(OverrideFileReading, LineEndsOfEitherKindAndNoPhantomLastLine)
{
    OverrideDayFile file;
    // CRLF and LF both end a line, the header is kept apart from the lines, and the final line end
    // adds no empty last line.
    ASSERT_TRUE(readOverrideDayFile(write("WhichDate,Type\r\n05 Mar 2007,1\n06 Mar 2007,0\r\n"), &file));
    EXPECT_EQ(file.header, QStringLiteral("WhichDate,Type"));
    EXPECT_EQ(file.lines, (QStringList{QStringLiteral("05 Mar 2007,1"), QStringLiteral("06 Mar 2007,0")}));

    ASSERT_TRUE(readOverrideDayFile(write("WhichDate,Type\n\n05 Mar 2007,1"), &file));
    // An empty line in the middle is kept as an empty entry, and the last line needs no line end.
    EXPECT_EQ(file.lines, (QStringList{QString(), QStringLiteral("05 Mar 2007,1")}));

    ASSERT_TRUE(readOverrideDayFile(write("WhichDate,Type"), &file));
    EXPECT_TRUE(file.lines.isEmpty());
    // A file holding only a header is read with no lines, while an empty file, which has no
    // header, fails like a missing one.
    EXPECT_FALSE(readOverrideDayFile(write(""), &file));
    EXPECT_FALSE(readOverrideDayFile(dir_.filePath(QStringLiteral("missing.csv")), &file));
}

TEST_F(OverrideFileReading, TextIsReadAsWindows1252)
{
    OverrideDayFile file;
    // "Zoë Ødegård" and a euro sign, one byte each in the code page.
    ASSERT_TRUE(readOverrideDayFile(write("Name,WhichDate,Type\r\nZo\xEB \xD8\x64\x65g\xE5rd \x80,05 Mar 2007,1\r\n"),
                                    &file));
    ASSERT_EQ(file.lines.size(), 1);
    EXPECT_EQ(OverrideLine(file.lines[0]).field(0), QStringLiteral("Zo\u00EB \u00D8deg\u00E5rd \u20AC"));
}

TEST(OverrideLogName, DatedNameInTheInputFilesFolder)
{
    const OADate today = OADate::fromQDate(QDate(2007, 3, 5));
    // The log sits beside the input file and is named by run kind and the day as ddMMyyyy; an
    // input without a folder puts the log in the current directory.
    EXPECT_EQ(overrideLogPath(QStringLiteral("/data/in/days.csv"), OverrideRunKind::Import, today),
              QStringLiteral("/data/in/ImportOverrides_05032007.log"));
    EXPECT_EQ(overrideLogPath(QStringLiteral("/data/in/days.csv"), OverrideRunKind::Removal, today),
              QStringLiteral("/data/in/RemoveOverrides_05032007.log"));
    EXPECT_EQ(overrideLogPath(QStringLiteral("days.csv"), OverrideRunKind::Import, today),
              QDir::current().filePath(QStringLiteral("ImportOverrides_05032007.log")));
}

TEST(OverrideLogFile, WritesOwnerOnlyAnsiTextAndAppendsWhenAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.log"));
    // The first write replaces the file and the second appends to it; each line ends in CRLF, and
    // é is stored as a single byte.
    ASSERT_TRUE(WriteLogFile(path, QStringLiteral("caf\u00E9"), false));
    ASSERT_TRUE(WriteLogFile(path, QStringLiteral("second"), true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("caf\xE9\r\nsecond\r\n"));
    // Neither the group nor others may read or write the log.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                          | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Replacing an existing, widely readable file narrows it too.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    ASSERT_TRUE(WriteLogFile(path, QStringLiteral("third"), false));
    EXPECT_FALSE(QFile::permissions(path) & QFileDevice::ReadOther);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("third\r\n"));

    // A folder that does not exist makes the write fail instead of being created.
    EXPECT_FALSE(WriteLogFile(dir.filePath(QStringLiteral("no/such/folder/x.log")), QStringLiteral("x"), false));
}

} // namespace
} // namespace osp
