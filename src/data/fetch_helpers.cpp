#include "data/fetch_helpers.h"

#include "data/cls_server_exe.h"

namespace osp {

bool FetchRecordset(ClsServerExe& server, RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    rs = server.FetchSQL(sql, params);
    if (!rs || rs->EOF_())
        return false;
    rs->MoveFirst();
    return true;
}

bool FetchRecordsetForAdd(ClsServerExe& server, RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    FetchRecordset(server, rs, sql, params);
    return rs != nullptr;
}

QString GetOSPSetting(ClsServerExe& server, const QString& Param)
{
    RecordsetPtr rs;
    if (!FetchRecordset(server, rs, QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Param = ?"), {osp::Value(Param)}))
        return QString();
    return rs->value(QStringLiteral("Val")).toString();
}

bool SaveOSPSetting(ClsServerExe& server, const QString& Param, const QString& Value)
{
    RecordsetPtr rs;
    if (!FetchRecordsetForAdd(server, rs, QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Param = ?"), {osp::Value(Param)}))
        return false;
    if (rs->EOF_()) {
        rs->AddNew();
        rs->setValue(QStringLiteral("Param"), osp::Value(Param));
    }
    rs->setValue(QStringLiteral("Val"), osp::Value(Value));
    rs->Update();
    return server.BatchUpdate2(rs) != nullptr;
}

} // namespace osp
