#pragma once

#include "data/fetch_helpers.h"

#include <QList>
#include <QString>

namespace osp {

// Tests read and write through the server of the session the fixture logged on
// (the active one) without naming it. False, or "", without an active session.
bool FetchRecordset(RecordsetPtr& rs, const QString& sql, const QList<Value>& params = {});
bool FetchRecordsetForAdd(RecordsetPtr& rs, const QString& sql, const QList<Value>& params = {});
QString GetOSPSetting(const QString& Param);
bool SaveOSPSetting(const QString& Param, const QString& Value);

} // namespace osp
