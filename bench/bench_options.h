#pragma once

#include <QString>
#include <QStringList>

namespace osp::bench {

// What one run of osp-bench was asked to do.
struct BenchOptions {
    QString command;                        // recalc, save, scale, history, summary or entry
    QString backend = QStringLiteral("sqlite"); // sqlite or postgres
    int employees = 2000;
    int years = 3;
    quint32 seed = 1;
    int saves = 200;                        // save: timed saves per absence
    int absences = 500;                     // history: absences of the one employee (also 4x)
    QString pgHost = QStringLiteral("127.0.0.1");
    int pgPort = 5432;
    QString pgUser = QStringLiteral("postgres");
    QString pgPassword;                     // never printed
    bool skipLimit = false;                 // recalc without the raw write limit (scale's sizes)
    int workers = 0;                        // recalc: also time osp recalc --workers 1, 2, 4 .. this (0: not)
    QString ospPath;                        // the osp command for --workers ("": beside osp-bench's build)

    bool postgres() const { return backend == QLatin1String("postgres"); }
};

// Options from the environment first (OSP_BENCH_PG_*), then the command line.
bool parseOptions(const QStringList& arguments, BenchOptions* options, QString* why);
QString usageText();

} // namespace osp::bench
