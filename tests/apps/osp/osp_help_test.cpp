// Asking the commands for help is not a mistake: the usage on standard output
// and success.
#include "osp_command.h"

namespace osp::test {
namespace {

TEST(CommandHelp, PrintsUsageAndSucceeds)
{
    // The bench program is found from the osp binary's own directory, two levels up and then under
    // bench/osp-bench, so both binaries must keep that build layout.
    const QString bench = QFileInfo(ospBinary()).absoluteDir().absoluteFilePath(QStringLiteral("../../bench/osp-bench"));
    struct Case {
        QString program;
        QString argument;
        const char* usage;
    };
    const Case cases[] = {
        {ospBinary(), QStringLiteral("--help"), "usage: osp COMMAND"},
        {ospBinary(), QStringLiteral("-h"), "usage: osp COMMAND"},
        {bench, QStringLiteral("--help"), "usage: osp-bench recalc|save|scale"},
        {bench, QStringLiteral("-h"), "usage: osp-bench recalc|save|scale"},
    };
    for (const Case& c : cases) {
        // Every failure is labelled with the program path and the flag that caused it.
        SCOPED_TRACE(c.program.toStdString() + " " + c.argument.toStdString());
        QProcess process;
        process.start(c.program, {c.argument});
        // A case still running after 30 seconds stops the whole test with the process error text,
        // so the cases after it do not run.
        ASSERT_TRUE(process.waitForFinished(30000)) << process.errorString().toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        // Only the start of standard output is checked, so text after the usage line may change
        // freely.
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).startsWith(QLatin1String(c.usage)));
        EXPECT_EQ(process.readAllStandardError(), QByteArray());
    }
}

} // namespace
} // namespace osp::test
