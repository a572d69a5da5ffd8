/*
 * Passes each call on to the overload that takes a server, using the active session's server so
 * tests need not name it.
 */
#include "support/active_fetch.h"

#include "data/cls_server_exe.h"
#include "facade/active_session.h"

namespace osp {

bool FetchRecordset(RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    // Cleared before anything else, so without an active server the caller is left with no
    // recordset rather than a stale one.
    rs.reset();
    ClsServerExe* server = ActiveServer();
    return server && FetchRecordset(*server, rs, sql, params);
}

bool FetchRecordsetForAdd(RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    rs.reset();
    ClsServerExe* server = ActiveServer();
    return server && FetchRecordsetForAdd(*server, rs, sql, params);
}

QString GetOSPSetting(const QString& Param)
{
    ClsServerExe* server = ActiveServer();
    return server ? GetOSPSetting(*server, Param) : QString();
}

bool SaveOSPSetting(const QString& Param, const QString& Value)
{
    ClsServerExe* server = ActiveServer();
    return server && SaveOSPSetting(*server, Param, Value);
}

} // namespace osp
