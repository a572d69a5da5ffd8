#include "calendar/import/override_day_log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace osp {
namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The log goes beside the input file, a place others may write to: a symbolic
// link planted under the log's name must not make the run overwrite (or append
// to) whatever the link points at.
TEST(OverrideDayLogFile, NeverWritesThroughASymbolicLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString victim = dir.filePath(QStringLiteral("payroll.csv"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    const QString log = dir.filePath(QStringLiteral("ImportOverrides_01012024.log"));
    ASSERT_TRUE(QFile::link(victim, log));
    for (const bool append : {false, true}) {
        EXPECT_FALSE(WriteLogFile(log, QStringLiteral("header"), append)) << (append ? "appending" : "replacing");
        EXPECT_EQ(contentsOf(victim), QByteArray("keep me\n"));
    }

    // A plain file is written, replaced and appended to as before.
    const QString plain = dir.filePath(QStringLiteral("RemoveOverrides_01012024.log"));
    EXPECT_TRUE(WriteLogFile(plain, QStringLiteral("first"), false));
    EXPECT_TRUE(WriteLogFile(plain, QStringLiteral("second"), true));
    EXPECT_EQ(contentsOf(plain), QByteArray("first\r\nsecond\r\n"));
    EXPECT_TRUE(WriteLogFile(plain, QStringLiteral("third"), false));
    EXPECT_EQ(contentsOf(plain), QByteArray("third\r\n"));
    EXPECT_EQ(QFile::permissions(plain) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

} // namespace
} // namespace osp
