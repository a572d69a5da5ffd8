/*
 * Runs a silent override-day import for callers that want the whole report rather than a yes or
 * no. The run's OverrideDayRunResult is copied into the base part of an OverrideImportReport. A
 * throw becomes a report whose stoppedBecause holds the thrown text, and having no session gives a
 * default report.
 */
#include "facade/override_import.h"

#include "facade/guarded.h"
#include "facade/osp_module.h"

namespace osp {

OverrideImportReport ImportOverrideDaysReported(OSPModule& module, const QString& importFile, qint32 masterId,
                                                bool createLog)
{
    Session* session = module.session();
    if (!session)
        return {};
    OverrideDayRunOptions options;
    options.MasterId = masterId;
    options.CreateLog = createLog;
    options.Silent = true;
    options.today = OADate::today();
    return runGuarded(
        [&] {
            OverrideImportReport report;
            // Assigning through the base reference copies only the run's result fields, so
            // stoppedBecause keeps its default on a normal run.
            static_cast<OverrideDayRunResult&>(report) = importOverrideDays(
                session->server(), [&module](const QString& queryDate) { return module.GetPeopleRecordset(queryDate); },
                importFile, options);
            return report;
        },
        [](const std::optional<QString>& what) {
            OverrideImportReport stopped;
            stopped.stoppedBecause = thrownText(what);
            return stopped;
        });
}

} // namespace osp
