#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QJsonObject>
#include <QString>

namespace osp {
class ClsServerExe;
}

namespace osp::refhost::scenario {

// Readers of a validated step's arguments; the default when the argument is absent.
OADate dateArg(const QJsonObject& step, const QString& name, OADate fallback = OADate());
qint32 intArg(const QJsonObject& step, const QString& name, qint32 fallback = 0);
double doubleArg(const QJsonObject& step, const QString& name, double fallback = 0.0);
bool boolArg(const QJsonObject& step, const QString& name, bool fallback = false);
QString textArg(const QJsonObject& step, const QString& name, const QString& fallback = QString());
qint32 halfDayArg(const QJsonObject& step, const QString& name); // System when absent
QString fileArg(const QJsonObject& step, const QString& name, const QString& baseDir);

// The employee's absences as the component wants them (Start_Date ASC), with
// the cursor on the absence a match names; none with why when it names none.
RecordsetPtr matchedAbsences(ClsServerExe& server, const QJsonObject& match, QString* why);
// The Ndx of the absence a match names; 0 with why when there is none.
qint32 matchedAbsenceId(ClsServerExe& server, const QJsonObject& match, QString* why);
// Writes the absence object's columns into the current row of the record set.
bool writeAbsenceColumns(Recordset& rs, const QJsonObject& absence, QString* why);

} // namespace osp::refhost::scenario
