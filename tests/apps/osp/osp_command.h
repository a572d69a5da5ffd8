/*
 * Helpers for tests that run the osp binary as a child process. runOsp adds the fixture's database
 * options after the caller's own arguments. For a server backend it also puts the password into
 * the child's environment before starting it. withoutWriteTimes and firstDifference are used
 * together: outputs of two runs are compared only after their write times are masked.
 */
#pragma once

// Runs the built osp command against the fixture's database and collects what
// it printed.

#include "support/db_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

namespace osp::test {

// exitCode stays -1 when the process never started or ended abnormally.
struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// The osp binary beside this test's build folder (build/tests/.. -> build/apps/osp/osp).
inline QString ospBinary()
{
    // When /proc/self/exe cannot be resolved, the path is taken from the current directory
    // instead.
    const QDir testDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath().isEmpty()
        ? QDir::current()
        : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absoluteDir();
    return testDir.absoluteFilePath(QStringLiteral("../apps/osp/osp"));
}

// The folder of the checked-in examples.
inline QDir examplesDir()
{
    return QDir(QStringLiteral(OSP_SOURCE_DIR "/examples"));
}

// The database options that name the fixture's database, and the password
// through the environment as the command expects it.
inline QStringList databaseArgs(const TestDatabase& db, QProcessEnvironment* env)
{
    // SQLite needs only the file. A server backend gets server, database and user as arguments,
    // and the password only through OSP_DB_PASSWORD.
    if (db.backend() == Backend::SQLite)
        return {QStringLiteral("--db"), db.databaseName()};
    env->insert(QStringLiteral("OSP_DB_PASSWORD"), db.password());
    return {QStringLiteral("--server"), db.dataSource(), QStringLiteral("--database"), db.databaseName(),
            QStringLiteral("--user"), db.user()};
}

inline CommandResult runOsp(const QStringList& args, const TestDatabase* db = nullptr)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList all = args;
    // The database options always come after the caller's arguments.
    if (db)
        all << databaseArgs(*db, &env);
    process.setProcessEnvironment(env);
    process.start(ospBinary(), all);
    CommandResult r;
    // On a failed start, err names the binary and exitCode stays -1.
    if (!process.waitForStarted(10000)) {
        r.err = QStringLiteral("cannot start ") + ospBinary();
        return r;
    }
    // A run that exceeds the 5 minutes is not reported as a timeout; the exit status and output
    // read below are all the caller gets.
    process.waitForFinished(300000);
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// Change_Date holds the time a row was written; it is the one value two runs
// cannot share.
inline QJsonValue withoutWriteTimes(const QJsonValue& v)
{
    // Replaces each Change_Date value at any depth with a fixed text and leaves everything else as
    // it is. For example, {"a":[{"Change_Date":"x","n":1}]} becomes {"a":[{"Change_Date":"(time of
    // writing)","n":1}]}.
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            it.value() = it.key() == QLatin1String("Change_Date") ? QJsonValue(QStringLiteral("(time of writing)"))
                                                                   : withoutWriteTimes(it.value());
        return o;
    }
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        for (auto it = a.begin(); it != a.end(); ++it)
            *it = withoutWriteTimes(*it);
        return a;
    }
    return v;
}

// The path of the first difference between two JSON values; "" when equal.
inline QString firstDifference(const QJsonValue& a, const QJsonValue& b, const QString& path = QString())
{
    // A path reads like ".Absences[2].Cost", and the root path is empty. Keys are walked from a's
    // side, so a key present only in b shows up only through the size check, as "(extra keys)".
    if (a.type() != b.type())
        return path + QStringLiteral(" (type)");
    if (a.isObject()) {
        const QJsonObject oa = a.toObject(), ob = b.toObject();
        for (auto it = oa.begin(); it != oa.end(); ++it) {
            if (!ob.contains(it.key()))
                return path + QLatin1Char('.') + it.key() + QStringLiteral(" (missing)");
            const QString d = firstDifference(it.value(), ob.value(it.key()), path + QLatin1Char('.') + it.key());
            if (!d.isEmpty())
                return d;
        }
        return oa.size() == ob.size() ? QString() : path + QStringLiteral(" (extra keys)");
    }
    if (a.isArray()) {
        const QJsonArray aa = a.toArray(), ab = b.toArray();
        if (aa.size() != ab.size())
            return path + QStringLiteral(" (%1 elements, not %2)").arg(aa.size()).arg(ab.size());
        for (int i = 0; i < aa.size(); ++i) {
            const QString d = firstDifference(aa.at(i), ab.at(i), path + QStringLiteral("[%1]").arg(i));
            if (!d.isEmpty())
                return d;
        }
        return QString();
    }
    // A scalar cannot stand alone in a QJsonDocument, so each one is wrapped in a one-element
    // array for printing. A mismatch therefore reads ".n: [1] instead of [2]".
    return a == b ? QString()
                  : path + QStringLiteral(": %1 instead of %2")
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact)),
                                    QString::fromUtf8(QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact)));
}

} // namespace osp::test
