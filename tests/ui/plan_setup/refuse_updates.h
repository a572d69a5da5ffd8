#pragma once

#include "data/cls_server_exe.h"
#include "facade/module_state.h"

#include <QString>
#include <QStringList>

namespace osp::test {

// Makes updates of `table` fail where `column` held `value`, so that the second
// write of a transaction, or one employee of a run, can be made to fail.
inline bool refuseUpdates(bool postgres, const QString& table, const QString& column, int value)
{
    ClsServerExe* server = DataServer();
    const QString name = QStringLiteral("refuse_update_") + table.toLower();
    QStringList statements;
    if (postgres)
        statements << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $body$ BEGIN IF OLD.%2 = %3 THEN "
                                     "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $body$ LANGUAGE plpgsql")
                          .arg(name, column)
                          .arg(value)
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                          .arg(name, table);
    else
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 WHEN OLD.%3 = %4 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(name, table, column)
                          .arg(value);
    for (const QString& sql : statements)
        if (server->ExecuteSQL(sql) != QLatin1String("Success"))
            return false;
    return true;
}

} // namespace osp::test
