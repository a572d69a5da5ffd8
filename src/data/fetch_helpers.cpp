/*
 * Thin helpers over ClsServerExe that fetch recordsets and read or write one REF_OSP_SETTINGS row
 * per Param.
 */
#include "data/fetch_helpers.h"

#include "data/cls_server_exe.h"

namespace osp {

// Returns true only when a recordset with at least one row came back, left on its first row. rs is
// assigned even when this returns false.
bool FetchRecordset(ClsServerExe& server, RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    rs = server.FetchSQL(sql, params);
    if (!rs || rs->EOF_())
        return false;
    rs->MoveFirst();
    return true;
}

// True whenever any recordset came back, including an empty one.
bool FetchRecordsetForAdd(ClsServerExe& server, RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    FetchRecordset(server, rs, sql, params);
    return rs != nullptr;
}

Result<QString> ReadOSPSetting(ClsServerExe& server, const QString& Param)
{
    const Result<RecordsetPtr> read =
        server.fetch(QStringLiteral("SELECT Val FROM REF_OSP_SETTINGS WHERE Param = ?"), {osp::Value(Param)});
    if (!read)
        return read.error();
    return read.value()->EOF_() ? QString() : read.value()->value(0).toString();
}

// A read error and a missing Param both give an empty string.
QString GetOSPSetting(ClsServerExe& server, const QString& Param)
{
    const Result<QString> setting = ReadOSPSetting(server, Param);
    return setting ? setting.value() : QString();
}

Status SaveOSPSetting(ClsServerExe& server, const QString& Param, const QString& Value)
{
    Result<RecordsetPtr> read = server.fetch(QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Param = ?"), {osp::Value(Param)});
    if (!read)
        return read.error();
    const RecordsetPtr& rs = read.value();
    // When no row exists for Param, one is added; otherwise the first row found is overwritten.
    if (rs->EOF_()) {
        rs->AddNew();
        rs->setValue(QStringLiteral("Param"), osp::Value(Param));
    }
    rs->setValue(QStringLiteral("Val"), osp::Value(Value));
    rs->Update();
    if (Result<RecordsetPtr> written = server.batchUpdate(rs); !written)
        return written.error();
    return {};
}

} // namespace osp
