// osp-bench: how fast the component recalculates a population compared with
// merely writing the same rows, how long saving one absence takes, and how
// both scale. See the README's Benchmarks section.

#include "bench_options.h"
#include "commands.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    // Asking for help is not a mistake: the usage goes to standard output with success.
    if (arguments.size() == 1
        && (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")
            || arguments.first() == QLatin1String("help"))) {
        QTextStream(stdout) << osp::bench::usageText();
        return 0;
    }
    osp::bench::BenchOptions options;
    QString why;
    if (!osp::bench::parseOptions(arguments, &options, &why)) {
        QTextStream(stderr) << "osp-bench: " << why << "\n" << osp::bench::usageText();
        return 2;
    }
    if (options.command == QLatin1String("recalc"))
        return osp::bench::runRecalc(options);
    if (options.command == QLatin1String("save"))
        return osp::bench::runSave(options);
    if (options.command == QLatin1String("summary"))
        return osp::bench::runSummary(options);
    if (options.command == QLatin1String("entry"))
        return osp::bench::runEntry(options);
    if (options.command == QLatin1String("history"))
        return osp::bench::runHistory(options);
    return osp::bench::runScale(options);
}
