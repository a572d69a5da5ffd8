#include "facade/override_import.h"

#include "calendar/import/override_day_run.h"
#include "facade/osp_module.h"

#include <exception>

namespace osp {

OverrideImportReport ImportOverrideDaysReported(OSPModule& module, const QString& importFile, qint32 masterId,
                                                bool createLog)
{
    OverrideImportReport report;
    Session* session = module.session();
    if (!session)
        return report;
    OverrideDayRunOptions options;
    options.MasterId = masterId;
    options.CreateLog = createLog;
    options.Silent = true;
    options.today = OADate::today();
    try {
        const OverrideDayRunResult run = importOverrideDays(
            session->server(), [&module](const QString& queryDate) { return module.GetPeopleRecordset(queryDate); },
            importFile, options);
        report.succeeded = run.succeeded;
        report.fileFound = run.fileFound;
        report.headerAccepted = run.headerAccepted;
        report.linesRead = run.linesRead;
        report.linesFailed = run.linesFailed;
        report.databaseFailed = run.databaseFailed;
        report.databaseError = run.databaseError;
        report.logPath = run.logPath;
    } catch (const std::exception& e) {
        report = OverrideImportReport{};
        report.stoppedBecause = QString::fromLocal8Bit(e.what());
    } catch (...) {
        report = OverrideImportReport{};
        report.stoppedBecause = QStringLiteral("an unexpected failure");
    }
    return report;
}

} // namespace osp
