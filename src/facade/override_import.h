#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

class OSPModule;

// How an override-day import ended, for a program that tells each outcome
// apart (the module's ImportOverRideDays answers only True or False).
struct OverrideImportReport {
    // What ImportOverRideDays answers: the file was read, its header accepted,
    // every line succeeded and the database kept the changes.
    bool succeeded = false;
    bool fileFound = false;
    bool headerAccepted = false;
    int linesRead = 0;
    int linesFailed = 0;
    // The database refused the changes; none of them were kept.
    bool databaseFailed = false;
    // The database's reason.
    QString databaseError;
    // The log written, "" when none was.
    QString logPath;
    // Why the run stopped part way (nothing kept); "" when it ran to its end.
    QString stoppedBecause;
};

// ImportOverRideDays (silent) with its outcome in full: the module's session,
// its host's people on the books, MasterId above 0 for every line's employee.
// A module that has not logged on imports nothing.
OverrideImportReport ImportOverrideDaysReported(OSPModule& module, const QString& importFile, qint32 masterId,
                                                bool createLog);

} // namespace osp
