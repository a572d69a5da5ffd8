/*
 * Starts override-day import and removal runs on the module's session server. Each run gets
 * options built from the caller's flags with today's date. Both methods return only the run's
 * succeeded flag, and give false when there is no session or the run throws.
 */
#include "data/cls_server_exe.h"
#include "facade/osp_module.h"

#include "calendar/import/override_day_run.h"

namespace osp {
namespace {

OverrideDayRunOptions runOptions(qint32 MasterId, bool CreateLog, bool Silent)
{
    OverrideDayRunOptions options;
    options.MasterId = MasterId;
    options.CreateLog = CreateLog;
    options.Silent = Silent;
    options.today = OADate::today();
    return options;
}

} // namespace

bool OSPModule::ImportOverRideDays(const QString& ImportFile, qint32 MasterId, bool CreateLog, bool Silent)
{
    if (!session_)
        return false;
    try {
        // The import is given a callback onto GetPeopleRecordset so the run can ask the host for
        // people by query date.
        return importOverrideDays(
                   session_->server(), [this](const QString& queryDate) { return GetPeopleRecordset(queryDate); },
                   ImportFile, runOptions(MasterId, CreateLog, Silent))
            .succeeded;
    } catch (...) {
        return false;
    }
}

bool OSPModule::RemoveOverRideDays(const QString& RemoveFile, qint32 MasterId, bool CreateLog, bool Silent)
{
    if (!session_)
        return false;
    try {
        return removeOverrideDays(session_->server(), RemoveFile, runOptions(MasterId, CreateLog, Silent)).succeeded;
    } catch (...) {
        return false;
    }
}

} // namespace osp
