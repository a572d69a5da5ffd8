#pragma once

#include "calendar/import/override_day_log.h"
#include "data/recordset.h"
#include "util/oadate.h"

#include <QString>
#include <functional>

namespace osp {

class ClsServerExe;

struct OverrideDayRunOptions {
    // Above 0: the employee of every line; any MASTER_ID column is ignored.
    qint32 MasterId = 0;
    bool CreateLog = false;
    // No message box at all when set.
    bool Silent = true;
    // The date that names the log file.
    OADate today;
};

struct OverrideDayRunResult {
    // The operation's answer: the file was read, its header accepted, every
    // line succeeded and the database kept the changes.
    bool succeeded = false;
    bool fileFound = false;
    bool headerAccepted = false;
    int linesRead = 0;
    int linesFailed = 0;
    // The database refused the changes; none of them were kept.
    bool databaseFailed = false;
    // Why it refused them.
    QString databaseError;
    // The log written, "" when none was.
    QString logPath;
};

// Loads override days from the file: every good line replaces the employee's
// override day on that date; all of them are written in one transaction.
// The host's people on the books at a date (its people record set, with an ID column).
using PeopleOnDate = std::function<RecordsetPtr(const QString& queryDate)>;

// The days are read and written through the server; people are checked through peopleOnDate.
OverrideDayRunResult importOverrideDays(ClsServerExe& server, const PeopleOnDate& peopleOnDate, const QString& importFile,
                                        const OverrideDayRunOptions& options);

// Removes the override day each line names, all in one transaction.
OverrideDayRunResult removeOverrideDays(ClsServerExe& server, const QString& removeFile, const OverrideDayRunOptions& options);

namespace override_day_run_detail {
// The title of the run's message boxes.
QString messageTitle();
// Writes the log and, unless silent, offers to show it.
QString finishLog(const OverrideDayLog& log, const QString& logPath, bool silent);
// Lets the working-day calendar forget what it has read about override days.
void overrideDaysChanged();
} // namespace override_day_run_detail

} // namespace osp
