// The benchmark's write floor must write every row it times, on each database,
// or every ratio printed against it is flattering.
#include "osp_command.h"

#include <QMap>

namespace osp::test {
namespace {

class BenchFloorTest : public DbTest {};

// Reads the last line of the output as space-separated key=value pairs. For example, "day_rows=420
// floor_rows=420" gives two entries. Pieces without '=' or starting with '=' are skipped, a
// repeated key keeps its later value, and empty output gives an empty map.
QMap<QString, QString> figuresOf(const QString& output)
{
    QMap<QString, QString> figures;
    const QStringList lines = output.trimmed().split(QLatin1Char('\n'));
    for (const QString& pair : lines.last().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0)
            figures.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return figures;
}

TEST_P(BenchFloorTest, TheFloorWritesEveryDailyRowTheRecalculationWrote)
{
    // The benchmark binary is found relative to the osp binary's folder: two levels up, then
    // bench/osp-bench.
    const QString bench = QFileInfo(ospBinary()).absoluteDir().absoluteFilePath(QStringLiteral("../../bench/osp-bench"));
    QStringList args{QStringLiteral("recalc"), QStringLiteral("--employees"), QStringLiteral("6"),
                     QStringLiteral("--years"), QStringLiteral("1")};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (isPostgres()) {
        args << QStringLiteral("--backend") << QStringLiteral("postgres") << QStringLiteral("--pg-host")
             << env.value(QStringLiteral("OSP_TEST_PG_HOST")) << QStringLiteral("--pg-port")
             << env.value(QStringLiteral("OSP_TEST_PG_PORT")) << QStringLiteral("--pg-user")
             << env.value(QStringLiteral("OSP_TEST_PG_USER"));
        // The password reaches the benchmark only through its own environment variable, never on
        // the command line.
        env.insert(QStringLiteral("OSP_BENCH_PG_PASSWORD"), env.value(QStringLiteral("OSP_TEST_PG_PASSWORD")));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(bench, args);
    ASSERT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    ASSERT_EQ(process.exitCode(), 0) << out.toStdString() << process.readAllStandardError().toStdString();

    const QMap<QString, QString> figures = figuresOf(out);
    const long dayRows = figures.value(QStringLiteral("day_rows")).toLong();
    EXPECT_GT(dayRows, 0);
    // The floor must write exactly as many rows as the recalculation wrote.
    EXPECT_EQ(figures.value(QStringLiteral("floor_rows")).toLong(), dayRows);
    EXPECT_GT(figures.value(QStringLiteral("floor_s")).toDouble(), 0.0);
    EXPECT_GT(figures.value(QStringLiteral("ratio")).toDouble(), 0.0);
    EXPECT_GT(figures.value(QStringLiteral("qtsql_baseline_s")).toDouble(), 0.0);
    const QString method = isPostgres() ? QStringLiteral("COPY through libpq")
                                        : QStringLiteral("multi-row VALUES through the SQLite library");
    // The printed label of the floor must name the bulk-write method that matches the backend.
    EXPECT_TRUE(out.contains(QStringLiteral("(b) write floor (") + method + QStringLiteral(")"))) << out.toStdString();
}

OSP_INSTANTIATE_DB_TESTS(BenchFloorTest);

} // namespace
} // namespace osp::test
