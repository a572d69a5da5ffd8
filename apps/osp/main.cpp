// The osp command: everyday work on a component database from the shell.
#include "data/cls_server_exe.h"
#include "data/schema_catalog.h"
#include "facade/osp_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString& message)
{
    QTextStream(stderr) << "osp: " << message << Qt::endl;
    return 2;
}

// Logs on to an SQLite file (created when missing) and creates or upgrades the schema.
int createSchema(const QString& path)
{
    osp::OSPModule module;
    QString message;
    QObject::connect(&module, &osp::OSPModule::Error, &module,
                     [&message](std::shared_ptr<osp::clsOSPError> error) { message = error->Description(); },
                     Qt::DirectConnection);
    QString source = QStringLiteral("sqlite");
    QString database = path;
    QString user = QStringLiteral("osp");
    QString account;
    QString password;
    QString office;
    if (!module.Initialise(source, database, user, account, password, office))
        return fail(message.isEmpty() ? QStringLiteral("could not open %1").arg(path) : message + QLatin1Char(' ') + path);
    out() << "QuorvelOSP " << module.AppVersion() << Qt::endl;
    out() << "Database: " << QDir::toNativeSeparators(path) << Qt::endl;
    out() << "Tables:" << Qt::endl;
    for (const osp::SchemaComponent& component : osp::SchemaCatalog::instance().components())
        for (const osp::TableDef& table : component.tables)
            out() << "  " << table.name << " (" << table.columns.size() << " columns)" << Qt::endl;
    return 0;
}

void usage()
{
    out() << "usage: osp schema --db PATH   create or upgrade the schema of an SQLite database\n"
             "       osp demo               create the schema in a fresh temporary database\n";
    out().flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        usage();
        return args.isEmpty() ? 2 : 0;
    }
    const QString command = args.first();
    if (command == QLatin1String("schema")) {
        const int at = args.indexOf(QStringLiteral("--db"));
        if (at < 0 || at + 1 >= args.size())
            return fail(QStringLiteral("schema needs --db PATH"));
        return createSchema(args.at(at + 1));
    }
    if (command == QLatin1String("demo")) {
        QTemporaryDir dir;
        if (!dir.isValid())
            return fail(QStringLiteral("no temporary directory"));
        return createSchema(dir.filePath(QStringLiteral("demo.sqlite")));
    }
    usage();
    return fail(QStringLiteral("unknown command: ") + command);
}
