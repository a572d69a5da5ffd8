/*
 * Removes override days named by a file from REF_SHIFT_PERSON_DAYS. Every line is parsed first,
 * then each valid employee's rows are fetched once. Only then are lines judged in file order, each
 * marking the first matching row of its employee deleted in that fetched record set. Nothing
 * reaches the database until sendDeletions writes every changed record set in one transaction; if
 * that fails, lines logged as deleted are relabelled as not stored.
 */
#include "calendar/import/override_day_file.h"
#include "calendar/import/override_day_run.h"

#include "data/cls_server_exe.h"
#include "util/prompt_service.h"

#include <QFileInfo>
#include <QMap>

namespace osp {
namespace {

using namespace override_day_run_detail;

// One parsed line, kept until every needed employee's rows have been fetched.
struct RemovalLine {
    OverrideDayLog::Entry entry;
    bool dateValid = false;
    bool idValid = false;
    OADate date;
    qint32 masterId = 0;
};

// Marks the first still-present override day of the employee on the date
// deleted; false when there is none.
bool deleteFirstMatch(Recordset& days, OADate date)
{
    // Compares only the date part of WhichDate with the line's date, which has no time of day
    // either; the result is Delete's own answer.
    for (days.MoveFirst(); !days.EOF_(); days.MoveNext()) {
        if (days.value(QStringLiteral("WhichDate")).toDate().dateOnly() == date)
            return days.Delete();
    }
    return false;
}

// Only record sets with pending deletions are sent, in ascending employee order; any failed write
// or commit rolls back all of them.
Status sendDeletions(ClsServerExe& server, const QMap<qint32, RecordsetPtr>& daysByEmployee)
{
    if (Status begun = server.BeginTrans(); !begun)
        return begun;
    Status sent;
    for (const RecordsetPtr& days : daysByEmployee) {
        if (!days->hasPendingChanges())
            continue;
        if (Result<RecordsetPtr> written = server.batchUpdate(days); !written) {
            sent = written.error();
            break;
        }
    }
    if (sent)
        sent = server.CommitTrans();
    if (!sent)
        server.RollbackTrans();
    return sent;
}

} // namespace

OverrideDayRunResult removeOverrideDays(ClsServerExe& server, const QString& removeFile, const OverrideDayRunOptions& options)
{
    OverrideDayRunResult result;
    if (!QFileInfo(removeFile).isFile()) {
        if (!options.Silent)
            promptService().MsgBox(QStringLiteral("Sorry, the Specified file was not found."), vbOKOnly,
                                   messageTitle());
        return result;
    }
    result.fileFound = true;

    OverrideDayFile file;
    const bool readable = readOverrideDayFile(removeFile, &file);
    const OverrideHeader header = readable ? readOverrideHeader(file.header) : OverrideHeader{};
    if (!readable || !removalHeaderAccepted(header, options.MasterId)) {
        if (!options.Silent)
            promptService().MsgBox(QStringLiteral("The file specified is not in the correct format."), vbOKOnly,
                                   messageTitle());
        return result;
    }
    result.headerAccepted = true;

    std::vector<RemovalLine> lines;
    lines.reserve(std::size_t(file.lines.size()));
    for (int i = 0; i < file.lines.size(); ++i) {
        const OverrideLine fields(file.lines[i]);
        RemovalLine line;
        line.entry.lineNumber = i + 1;
        line.entry.whichDate = fields.field(header.whichDateColumn);
        line.entry.masterId =
            options.MasterId > 0 ? QString::number(options.MasterId) : fields.field(header.masterIdColumn);
        // Removal files need no TYPE column; one that is there is echoed.
        line.entry.type = fields.field(header.typeColumn);
        line.dateValid = parseOverrideDate(line.entry.whichDate, &line.date);
        line.masterId = options.MasterId;
        // When the caller names the employee, the id is valid whatever the MASTER_ID column holds.
        line.idValid = options.MasterId > 0 || parseEmployeeId(line.entry.masterId, &line.masterId);
        lines.push_back(line);
    }

    // The override days of every employee the file names, read before anything is judged.
    QMap<qint32, RecordsetPtr> daysByEmployee;
    for (const RemovalLine& line : lines) {
        // Lines with a bad date or id need no rows, and an employee named again is not fetched
        // twice.
        if (!line.dateValid || !line.idValid || daysByEmployee.contains(line.masterId))
            continue;
        Result<RecordsetPtr> days =
            server.fetch(QStringLiteral("SELECT * FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = ?"), {Value(int(line.masterId))});
        if (!days) {
            // Nothing was judged or removed; the reason goes with the answer.
            result.databaseFailed = true;
            result.databaseError = days.error().text;
            // This return comes before the log is built, so no log is written even with CreateLog,
            // and linesRead stays 0.
            return result;
        }
        daysByEmployee.insert(line.masterId, std::move(days).value());
    }

    OverrideDayLog log(OverrideRunKind::Removal, removeFile);
    bool anyDeleted = false;
    for (RemovalLine& line : lines) {
        if (!line.dateValid) {
            line.entry.result = OverrideResult::RemovalDateInvalid;
        } else if (line.idValid && deleteFirstMatch(*daysByEmployee.value(line.masterId), line.date)) {
            line.entry.result = OverrideResult::DeletedSuccessfully;
            anyDeleted = true;
        } else {
            // A bad or unknown employee id also lands here, as not found with the spaced
            // separator.
            line.entry.result = OverrideResult::RemovalNotFound;
            line.entry.spacedSeparator = true;
        }
        if (line.entry.result != OverrideResult::DeletedSuccessfully)
            ++result.linesFailed;
        log.add(line.entry);
    }
    result.linesRead = int(lines.size());

    // With nothing marked deleted, no transaction is begun.
    if (anyDeleted) {
        if (Status sent = sendDeletions(server, daysByEmployee); sent) {
            overrideDaysChanged();
        } else {
            result.databaseError = sent.error().text;
            result.databaseFailed = true;
            for (OverrideDayLog::Entry& entry : log.entries()) {
                if (entry.result == OverrideResult::DeletedSuccessfully)
                    entry.result = OverrideResult::RemovalNotStored;
            }
        }
    }

    if (options.CreateLog)
        result.logPath = finishLog(log, overrideLogPath(removeFile, OverrideRunKind::Removal, options.today),
                                   options.Silent);
    result.succeeded = result.linesFailed == 0 && !result.databaseFailed;
    return result;
}

} // namespace osp
