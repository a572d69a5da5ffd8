#pragma once

#include "calendar/import/override_day_run.h"

#include <QString>
#include <QtGlobal>

namespace osp {

class OSPModule;

// How an override-day import ended, for a program that tells each outcome
// apart (the module's ImportOverRideDays answers only True or False): the
// run's own result, and why it stopped part way when it did.
struct OverrideImportReport : OverrideDayRunResult {
    // Why the run stopped part way (nothing kept); "" when it ran to its end.
    QString stoppedBecause;
};

// ImportOverRideDays (silent) with its outcome in full: the module's session,
// its host's people on the books, MasterId above 0 for every line's employee.
// A module that has not logged on imports nothing.
OverrideImportReport ImportOverrideDaysReported(OSPModule& module, const QString& importFile, qint32 masterId,
                                                bool createLog);

} // namespace osp
