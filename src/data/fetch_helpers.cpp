#include "data/fetch_helpers.h"

#include "data/cls_server_exe.h"

namespace osp {

bool FetchRecordset(RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    rs.reset();
    ClsServerExe* server = DataServer();
    if (!server)
        return false;
    rs = server->FetchSQL(sql, params);
    if (!rs || rs->EOF_())
        return false;
    rs->MoveFirst();
    return true;
}

bool FetchRecordsetForAdd(RecordsetPtr& rs, const QString& sql, const QList<Value>& params)
{
    FetchRecordset(rs, sql, params);
    return rs != nullptr;
}

QString GetOSPSetting(const QString& Param)
{
    RecordsetPtr rs;
    if (!FetchRecordset(rs, QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Param = ?"), {osp::Value(Param)}))
        return QString();
    return rs->value(QStringLiteral("Val")).toString();
}

bool SaveOSPSetting(const QString& Param, const QString& Value)
{
    RecordsetPtr rs;
    if (!FetchRecordsetForAdd(rs, QStringLiteral("SELECT * FROM REF_OSP_SETTINGS WHERE Param = ?"), {osp::Value(Param)}))
        return false;
    if (rs->EOF_()) {
        rs->AddNew();
        rs->setValue(QStringLiteral("Param"), osp::Value(Param));
    }
    rs->setValue(QStringLiteral("Val"), osp::Value(Value));
    rs->Update();
    ClsServerExe* server = DataServer();
    return server && server->BatchUpdate2(rs) != nullptr;
}

} // namespace osp
