/*
 * Builds the main window's employee list and one employee's absence recordset by querying the
 * module's server directly. loadEmployees first reads every employee with their unit name, then
 * the plans in force at the date, grouped by employee. Only after both reads does it ask the
 * module for each employee's working pattern. employeeAbsences returns one employee's absence
 * rows, newest first, set read-only before they are handed on.
 */
#include "employee_directory.h"

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "host/session.h"

#include <QMap>

namespace osp::desktop {

QList<EmployeeRow> loadEmployees(OSPModule& module, OADate at)
{
    QList<EmployeeRow> rows;
    ClsServerExe* server = &module.engineSession().server();
    if (!server)
        return rows;
    // The LEFT JOIN keeps employees who have no unit; their unit name comes back empty.
    RecordsetPtr people = server->FetchSQL(QStringLiteral(
        "SELECT e.Master_Id, e.Surname, e.Forenames, e.Location_Id, u.Location_Name "
        "FROM HOST_EMPLOYEE e LEFT JOIN HOST_UNIT u ON u.Location_Id = e.Location_Id "
        "ORDER BY e.Surname, e.Forenames, e.Master_Id"));
    if (!people)
        return rows;
    const Value day(at.dateOnly());
    // A plan counts when it started on or before the day and either has no end or ends on or after
    // it, so a plan ending on the day itself is still listed. The same date fills both
    // placeholders.
    RecordsetPtr plans = server->FetchSQL(
        QStringLiteral("SELECT p.Master_Id, t.Plan_Name FROM DB_OSP_PLANS p "
                       "JOIN REF_OSP_PLAN_TEMPLATES t ON t.Plan_Id = p.Plan_Id "
                       "WHERE p.Start_Date <= ? AND (p.End_Date IS NULL OR p.End_Date >= ?) "
                       "ORDER BY p.Master_Id, t.Plan_Name"),
        {day, day});
    // Plan names keyed by employee id, in name order. A failed plan query leaves this empty, and
    // every row then shows no plans.
    QMap<qint32, QStringList> plansOf;
    if (plans)
        for (plans->MoveFirst(); !plans->EOF_(); plans->MoveNext())
            plansOf[plans->value(QStringLiteral("Master_Id")).toLong()]
                << plans->value(QStringLiteral("Plan_Name")).toString();

    for (people->MoveFirst(); !people->EOF_(); people->MoveNext()) {
        EmployeeRow row;
        row.masterId = people->value(QStringLiteral("Master_Id")).toLong();
        const QString surname = people->value(QStringLiteral("Surname")).toString();
        const QString forenames = people->value(QStringLiteral("Forenames")).toString();
        // "Smith" with "Jane" gives "Smith, Jane"; with no forenames it gives just "Smith", with
        // no trailing comma.
        row.name = forenames.isEmpty() ? surname : surname + QStringLiteral(", ") + forenames;
        row.unitId = people->value(QStringLiteral("Location_Id")).toLong();
        row.unit = people->value(QStringLiteral("Location_Name")).toString();
        rows.append(row);
    }
    // Asked after the list is read: the host's answers use the same connection.
    for (EmployeeRow& row : rows) {
        row.pattern = module.GetEmployeeWorkingPattern(at, row.masterId);
        // value() on an id with no entry gives an empty list, so the join yields an empty string.
        row.plans = plansOf.value(row.masterId).join(QStringLiteral(", "));
    }
    return rows;
}

RecordsetPtr employeeAbsences(OSPModule& module, qint32 masterId)
{
    ClsServerExe* server = &module.engineSession().server();
    if (!server)
        return nullptr;
    RecordsetPtr rows = server->FetchSQL(
        QStringLiteral("SELECT Reason, Start_Date, End_Date, Reason_For_Absence, Certification, Plan_Name, "
                       "Working_Days_Lost AS Lost, Full_Pay_Days_In_Period AS Full_Pay_Days, "
                       "ReducedPay1_Pay_Days_In_Period AS RP1_Days, ReducedPay2_Pay_Days_In_Period AS RP2_Days, "
                       "No_Pay_Days_In_Period AS No_Pay_Days, Absence_Cost_In_Period AS Cost, "
                       "Is_Long_Term_Sick "
                       "FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date DESC"),
        {Value(masterId)});
    if (rows)
        rows->setReadOnly(true);
    return rows;
}

} // namespace osp::desktop
