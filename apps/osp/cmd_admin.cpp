// osp schema, demo, audit, import-overrides.
#include "cli_args.h"
#include "cli_output.h"
#include "cli_session.h"
#include "commands.h"
#include "data/schema_catalog.h"
#include "facade/osp_module.h"
#include "facade/override_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace osp::cli {
namespace {

// Opening the session on the target is the only database step here. The table list that follows
// comes from the schema catalog, not from the database, so it shows what the catalog declares for
// every component.
int createSchema(const refhost::scenario::DatabaseTarget& target)
{
    Session session;
    QString why;
    if (!session.open(target, std::nullopt, &why))
        return fail(why);
    // The version comes from the module of the session just opened.
    out() << "QuorvelOSP " << session.module().AppVersion() << Qt::endl;
    out() << "Database: " << QDir::toNativeSeparators(target.databaseName) << Qt::endl;
    out() << "Tables:" << Qt::endl;
    for (const SchemaComponent& component : SchemaCatalog::instance().components())
        for (const TableDef& table : component.tables)
            out() << "  " << table.name << " (" << table.columns.size() << " columns)" << Qt::endl;
    return 0;
}

} // namespace

// Takes only the database options and no other words. Errors from parsing and from building the
// target share one message path.
int cmdSchema(const QStringList& words)
{
    Args args;
    QString why;
    refhost::scenario::DatabaseTarget target;
    if (!args.parse(words, databaseOptions(), {}, &why) || !databaseTarget(args, false, &target, &why))
        return fail(why);
    return createSchema(target);
}

// Builds the schema in a fresh SQLite file inside a temporary directory. QTemporaryDir removes
// that directory, with the file, when the function returns, so the demo leaves nothing behind.
int cmdDemo(const QStringList& words)
{
    if (!words.isEmpty())
        return fail(QStringLiteral("demo takes no arguments"));
    QTemporaryDir dir;
    // isValid() is false when the directory could not be created, and the demo stops before any
    // path is built from it.
    if (!dir.isValid())
        return fail(QStringLiteral("no temporary directory"));
    refhost::scenario::DatabaseTarget target;
    target.dataSource = QStringLiteral("sqlite");
    target.databaseName = dir.filePath(QStringLiteral("demo.sqlite"));
    return createSchema(target);
}

// The type defaults to "ALL" when --type is not given, and that value goes to GetAuditRows
// unchanged.
int cmdAudit(const QStringList& words)
{
    Args args;
    QString why, type = QStringLiteral("ALL");
    if (!args.parse(words, databaseOptions() << QStringLiteral("type"), {}, &why)
        || !args.text(QStringLiteral("type"), &type, &why, false))
        return fail(why);
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    RecordsetPtr rows = session.module().GetAuditRows(type);
    if (!rows)
        return fail(QStringLiteral("could not read the audit log"));
    printRows(*rows, {QStringLiteral("Change_Date"), QStringLiteral("Master_Id"), QStringLiteral("Absence_Id"),
                      QStringLiteral("Absence_Type"), QStringLiteral("UserName"), QStringLiteral("Prev_Start_Date"),
                      QStringLiteral("Prev_End_Date"), QStringLiteral("New_Start_Date"), QStringLiteral("New_End_Date"),
                      QStringLiteral("New_Taken_At_Full_Pay"), QStringLiteral("New_Taken_At_ReducedPay1"),
                      QStringLiteral("New_Taken_At_ReducedPay2"), QStringLiteral("New_Taken_At_No_Pay")});
    return 0;
}

// Imports override days from the one file named on the command line. --employee is optional and
// stays 0 when absent. --log asks the import to write a log. The report is examined in a fixed
// order, each step with its own message: a stop, a refused header, a database failure, refused
// lines, an empty body, then success.
int cmdImportOverrides(const QStringList& words)
{
    Args args;
    QString why;
    qint32 employee = 0;
    if (!args.parse(words, databaseOptions() << QStringLiteral("employee"), {QStringLiteral("log")}, &why)
        || !args.number(QStringLiteral("employee"), &employee, &why, false))
        return fail(why);
    // Options are taken out by the parser, so exactly one positional word must be left: the file.
    if (args.positional().size() != 1)
        return fail(QStringLiteral("import-overrides needs one file"));
    const QString file = args.positional().first();
    if (!QFileInfo(file).isFile())
        return fail(QStringLiteral("no file %1").arg(file));
    Session session;
    if (!openSession(args, &session, &why))
        return fail(why);
    // The outcome in full rather than the module's True/False, so that each gets its own message.
    const OverrideImportReport result =
        ImportOverrideDaysReported(session.module(), file, employee, args.has(QStringLiteral("log")));
    if (!result.stoppedBecause.isEmpty())
        return fail(QStringLiteral("%1: the import stopped (%2); nothing was imported").arg(file, result.stoppedBecause));
    // A refused header is explained by reading the file again. An empty or blank file gets its own
    // message. Otherwise the first line is quoted, cut to 200 characters. With no newline, indexOf
    // gives -1 and left(-1) returns the whole content.
    if (!result.headerAccepted) {
        QFile text(file);
        if (!text.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1 cannot be read: %2").arg(file, text.errorString()));
        const QByteArray content = text.readAll();
        if (content.trimmed().isEmpty())
            return fail(QStringLiteral("%1 is empty: nothing was imported").arg(file));
        const QString header = QString::fromLatin1(content.left(content.indexOf('\n'))).trimmed();
        return fail(QStringLiteral("%1: the header \"%2\" is not accepted: it needs the columns WHICHDATE, TYPE and "
                                   "MASTER_ID, each once (MASTER_ID may be left out with --employee); nothing was imported")
                        .arg(file, header.left(200)));
    }
    if (result.databaseFailed)
        return fail(QStringLiteral("%1: the database did not keep the override days (%2); nothing was imported")
                        .arg(file, result.databaseError.isEmpty() ? QStringLiteral("no reason given") : result.databaseError));
    // Points at the log when one was written, otherwise suggests --log.
    const QString logNote = result.logPath.isEmpty()
        ? QStringLiteral(" (--log writes a log beside the file that says why)")
        : QStringLiteral(" (the log %1 says why)").arg(result.logPath);
    // For example, 10 lines read and 2 refused print "8 of 10 lines imported and kept, 2 refused"
    // and give a failing exit, although the 8 were kept.
    const int kept = result.linesRead - result.linesFailed;
    if (result.linesFailed > 0)
        return fail(QStringLiteral("%1: %2 of %3 lines imported and kept, %4 refused%5")
                        .arg(file)
                        .arg(kept)
                        .arg(result.linesRead)
                        .arg(result.linesFailed)
                        .arg(logNote));
    // A file with only a header is not an error and exits 0.
    if (result.linesRead == 0) {
        out() << file << " has no lines after its header: nothing was imported" << Qt::endl;
        return 0;
    }
    out() << "Imported " << kept << (kept == 1 ? " override day from " : " override days from ") << file << Qt::endl;
    return 0;
}

} // namespace osp::cli
