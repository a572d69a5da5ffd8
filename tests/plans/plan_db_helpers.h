/*
 * Test helpers that talk to the database through DataServer(): a row counter, a trigger that makes
 * chosen inserts fail, and a saver for a three-band Sick plan. The trigger helper lets a
 * multi-step save fail part-way through. The saver returns 0 on failure, so callers can assert a
 * positive id.
 */
#pragma once

#include "data/cls_server_exe.h"
#include "facade/module_state.h"
#include "plans/cls_plan_template.h"

#include <QString>
#include <QStringList>

namespace osp::test {

// Counts rows, with an optional WHERE clause whose ? markers take params in order. It returns -1
// when the fetch gives no recordset, so a failed count never equals a real one.
inline long countRows(const QString& table, const QString& where = QString(), const QList<Value>& params = {})
{
    const QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM ") + table
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    RecordsetPtr rs = DataServer()->FetchSQL(sql, params);
    return rs ? rs->value(QStringLiteral("N")).toLong() : -1;
}

// Makes inserts into `table` fail when `column` holds `value`, so that a write
// can be made to fail part-way through. Returns false when it could not be installed.
inline bool refuseInserts(bool postgres, const QString& table, const QString& column, int value)
{
    ClsServerExe* server = DataServer();
    // The trigger, and on PostgreSQL its function, is named from the lowered table name. For
    // example, REF_OSP_PLAN_ENTITLEMENT_BANDS gives refuse_ref_osp_plan_entitlement_bands.
    const QString name = QStringLiteral("refuse_") + table.toLower();
    QStringList statements;
    if (postgres) {
        statements << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $body$ BEGIN "
                                     "IF NEW.%2 = %3 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END "
                                     "$body$ LANGUAGE plpgsql")
                          .arg(name, column)
                          .arg(value)
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1()")
                          .arg(name, table);
    } else {
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN NEW.%3 = %4 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(name, table, column)
                          .arg(value);
    }
    // Statements run in order and the first one not reporting Success stops the loop, so on
    // PostgreSQL the trigger is only created once its function exists.
    for (const QString& sql : statements)
        if (server->ExecuteSQL(sql) != QLatin1String("Success"))
            return false;
    return true;
}

// A "Sick" plan with bands 0y = 10, 2y = 20 and 5y6m = 30, saved; its id.
inline qint32 saveSickPlan(const QString& name, clsPlanTemplate* plan)
{
    plan->setPlan_Name(name);
    plan->setPlan_Type(QStringLiteral("Sick"));
    auto bands = std::make_shared<clsEntitlementBands>();
    bands->Add(0, 0, 0, 0, 10, 5, 2);
    bands->Add(0, 0, 2, 0, 20, 10, 4);
    bands->Add(0, 0, 5, 6, 30, 15, 6);
    plan->setEntitlement_Bands(bands);
    // 0 stands for a failed save and is never a stored id.
    return plan->SavePlanToDB() ? plan->Plan_Id() : 0;
}

} // namespace osp::test
