#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QList>
#include <QString>

namespace osp {
class OSPModule;
}

namespace osp::desktop {

struct EmployeeRow {
    qint32 masterId = 0;
    QString name;            // "Surname, Forenames"
    qint32 unitId = 0;       // 0 when in no unit
    QString unit;
    QString pattern;         // working pattern at the date
    QString plans;           // plans in force at the date, by name
};

// The host's employees with what the main window lists about them, as at the
// date: the working pattern as the module asks it of the host, the plans from
// the module's assignments. Empty when the database cannot be read.
QList<EmployeeRow> loadEmployees(OSPModule& module, OADate at);

// The employee's absences, newest first, with what each took in each pay band
// (working days lost, full pay, reduced pay 1 and 2, no pay), its cost and
// whether it made the employee long-term sick: what "Absences" shows in a
// read-only grid. None when they cannot be read.
RecordsetPtr employeeAbsences(OSPModule& module, qint32 masterId);

} // namespace osp::desktop
