#pragma once

#include "data/recordset.h"
#include "host/cls_list_of_people.h"
#include "host/cls_location.h"
#include "host/cls_look_up_values.h"

#include <QString>

namespace osp {
class ClsServerExe;
}

namespace osp::refhost {

// The host's answers about units, people and lists, read from its own tables.

// The unit's name; false when the unit is unknown.
bool fillLocation(ClsServerExe& server, qint32 locationId, clsLocation& location);
// The unit with the lowest id that has no parent; 0 when there are no units.
qint32 topLocationId(ClsServerExe& server);
// Adds every member of the list's unit (and of its sub-units, at any depth, when
// asked) whose membership overlaps the list's period, by surname and forenames.
bool fillListOfPeople(ClsServerExe& server, clsListOfPeople& list);
// Adds the entries of a lookup list in the order they were written.
bool fillLookupValues(ClsServerExe& server, clsLookUpValues& values);
// Whether any employee record or career names the working pattern.
bool isWorkingPatternUsed(ClsServerExe& server, const QString& patternName);

// The absence summary statement for a comma-separated list of unit ids: one row
// per absence day of the people of those units. Ids that are not whole numbers
// are left out, so the text the component passes never reaches the statement.
QString absenceSummarySql(const QString& unitIds);

// Record sets of events 17 to 19; queryDate is a date as text (any form the
// component writes). None when the date does not read as a date.
// The employees on the books at the date: ID, Name ("Surname, Forenames"), Location.
RecordsetPtr peopleRecordset(ClsServerExe& server, const QString& queryDate);
// The working dates of the employee's patterns within his careers: Type, Plan_Name, WhichDate.
RecordsetPtr personWorkDaysRecordset(ClsServerExe& server, qint32 masterId, const QString& queryDate);
// The public and company holidays of the employee's holiday plans within his
// careers: Type, TypeText, Plan_Name, WhichDate.
RecordsetPtr personPubHolRecordset(ClsServerExe& server, qint32 masterId, const QString& queryDate);

} // namespace osp::refhost
