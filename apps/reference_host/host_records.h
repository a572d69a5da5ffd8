#pragma once

#include "util/currency.h"
#include "util/oadate.h"

#include <QString>

namespace osp {
class ClsServerExe;
}

namespace osp::refhost {

// One employee as the host's personnel records hold him. The dated facts
// (pattern and holiday plan, rate, hours and days) also have histories below;
// these values answer where no history row covers the date.
struct EmployeeRecord {
    qint32 Master_Id = 0;
    QString Surname;
    QString Forenames;
    OADate ServiceDate;
    OADate StatusDate;
    OADate LeaveDate; // 0 = still employed
    float DaysPerWeek = 5.0f;
    float BasicHours = 37.5f;
    Currency HourlyRate;
    QString CurrencySymbol;
    QString WorkingPattern;
    QString PublicHolidayPlan;
    qint32 Location_Id = 0; // 0 = in no unit
};

// Writers of the host's tables, each one bound statement. False when the row
// could not be written (why, when given, says which).
bool addEmployee(ClsServerExe& server, const EmployeeRecord& employee, QString* why = nullptr);
// A career period: working pattern and public holiday plan from start to end (end 0 = open).
bool addCareer(ClsServerExe& server, qint32 masterId, OADate start, OADate end, const QString& publicPlan,
               const QString& workingPattern, QString* why = nullptr);
bool addHourlyRate(ClsServerExe& server, qint32 masterId, OADate from, Currency rate, QString* why = nullptr);
bool addJob(ClsServerExe& server, qint32 masterId, OADate start, double basicHours, double daysPerWeek,
            QString* why = nullptr);
bool addUnit(ClsServerExe& server, qint32 locationId, const QString& name, qint32 parentId = 0,
             QString* why = nullptr);
// Membership of a unit from start to end (end 0 = open).
bool addUnitMember(ClsServerExe& server, qint32 masterId, qint32 locationId, OADate start, OADate end = OADate(),
                   QString* why = nullptr);
bool addLookup(ClsServerExe& server, const QString& lookupTable, const QString& code, const QString& description,
               QString* why = nullptr);

} // namespace osp::refhost
