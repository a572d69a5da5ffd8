#pragma once

#include "data/recordset.h"
#include "util/result.h"

#include <QList>
#include <QString>

namespace osp {

class ClsServerExe;

// Reads through the given server. True when a record set came back
// positioned on its first row; false when it is empty or the statement failed
// (rs then holds the empty record set, or none).
bool FetchRecordset(ClsServerExe& server, RecordsetPtr& rs, const QString& sql, const QList<Value>& params = {});
// True whenever a record set came back, even an empty one, for adding rows to.
bool FetchRecordsetForAdd(ClsServerExe& server, RecordsetPtr& rs, const QString& sql, const QList<Value>& params = {});

// Named settings in REF_OSP_SETTINGS: "" when there is no row, or why the
// table could not be read.
[[nodiscard]] Result<QString> ReadOSPSetting(ClsServerExe& server, const QString& Param);
// The same, with "" when it could not be read either.
QString GetOSPSetting(ClsServerExe& server, const QString& Param);
// Adds the row when missing, otherwise changes its value, or says why it could not.
[[nodiscard]] Status SaveOSPSetting(ClsServerExe& server, const QString& Param, const QString& Value);

} // namespace osp
