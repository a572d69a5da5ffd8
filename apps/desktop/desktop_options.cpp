/*
 * Parses the command-line arguments into DesktopOptions in two steps. First, each recognised flag
 * and its value go into a map keyed by the name without "--". Then the combination is checked and
 * copied out. Only the fields the arguments set are written, so the caller's defaults (the demo
 * database, no today) otherwise stay.
 */
#include "desktop_options.h"

#include <QProcessEnvironment>

namespace osp::desktop {

QString desktopUsage()
{
    return QStringLiteral(
        "usage: osp-desktop [--db PATH | --server HOST[:PORT] --database NAME --user USER]\n"
        "                   [--today YYYY-MM-DD] [--screenshots DIR]\n"
        "\n"
        "A desktop host for the absence component: employees, their absences and the\n"
        "component's screens.\n"
        "\n"
        "  --db PATH          an SQLite database file (created when missing)\n"
        "  --server HOST[:PORT] --database NAME --user USER\n"
        "                     a PostgreSQL database; the password is read from the\n"
        "                     environment variable OSP_DB_PASSWORD\n"
        "  --today D          the date the host answers as today\n"
        "  --screenshots DIR  draw every window at 1280x800 into DIR/NAME.png and quit\n"
        "  --help             this text\n"
        "\n"
        "Without a database it opens a demo database in the user's data folder,\n"
        "created from the example scenarios on the first start.\n");
}

bool parseDesktopOptions(const QStringList& arguments, DesktopOptions* options, QString* why)
{
    const QStringList valued{QStringLiteral("--db"), QStringLiteral("--server"), QStringLiteral("--database"),
                             QStringLiteral("--user"), QStringLiteral("--today"), QStringLiteral("--screenshots")};
    QMap<QString, QString> given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        bool hasValue = false;
        // "--name=value" splits at the first "=", so "--db=a=b.sqlite" gives db "a=b.sqlite". A
        // flag without "=" takes the next argument as its value, even when that argument starts
        // with "--".
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            hasValue = true;
        }
        // Help is noted and parsing goes on, so a later unknown argument still fails; only the
        // combination checks are skipped.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            options->help = true;
            continue;
        }
        if (!valued.contains(name)) {
            *why = QStringLiteral("unknown argument %1").arg(arguments.at(i));
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                *why = QStringLiteral("%1 needs a value").arg(name);
                return false;
            }
            value = arguments.at(++i);
        }
        // Catches both "--db=" and an empty next argument.
        if (value.isEmpty()) {
            *why = QStringLiteral("%1 needs a value").arg(name);
            return false;
        }
        // A repeated flag overwrites the earlier one, so the last one wins.
        given.insert(name.mid(2), value);
    }
    if (options->help)
        return true;

    // --server and --db are mutually exclusive. Giving either one sets useDemo to false.
    if (given.contains(QStringLiteral("server"))) {
        if (given.contains(QStringLiteral("db"))) {
            *why = QStringLiteral("give either --db or --server, not both");
            return false;
        }
        for (const char* needed : {"database", "user"})
            if (!given.contains(QString::fromLatin1(needed))) {
                *why = QStringLiteral("--server needs --%1").arg(QString::fromLatin1(needed));
                return false;
            }
        options->useDemo = false;
        options->target.dataSource = given.value(QStringLiteral("server"));
        options->target.databaseName = given.value(QStringLiteral("database"));
        options->target.user = given.value(QStringLiteral("user"));
        // The password never comes from the command line; an unset variable gives an empty
        // password.
        options->target.password = QProcessEnvironment::systemEnvironment().value(QStringLiteral("OSP_DB_PASSWORD"));
    } else if (given.contains(QStringLiteral("db"))) {
        options->useDemo = false;
        options->target.dataSource = QStringLiteral("sqlite");
        options->target.databaseName = given.value(QStringLiteral("db"));
    } else if (given.contains(QStringLiteral("database")) || given.contains(QStringLiteral("user"))) {
        *why = QStringLiteral("--database and --user go with --server");
        return false;
    }
    if (given.contains(QStringLiteral("today"))) {
        const QDate date = QDate::fromString(given.value(QStringLiteral("today")), Qt::ISODate);
        if (!date.isValid()) {
            *why = QStringLiteral("--today: bad date \"%1\" (expected YYYY-MM-DD)").arg(given.value(QStringLiteral("today")));
            return false;
        }
        options->today = OADate::fromQDate(date);
    }
    // value() gives an empty string when --screenshots was not given.
    options->screenshotsDir = given.value(QStringLiteral("screenshots"));
    return true;
}

} // namespace osp::desktop
