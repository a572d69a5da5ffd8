/*
 * Imports override days from a file into REF_SHIFT_PERSON_DAYS. Each data line is judged in order:
 * TYPE first, then WHICHDATE, then the employee, who must be on the host's books at that date.
 * Good lines are staged once per employee and day, and storeOverrideDays then deletes and re-adds
 * those days in one transaction. If that fails, every line logged as imported is relabelled as not
 * stored, and only then is the log written.
 */
#include "calendar/import/override_day_file.h"
#include "calendar/import/override_day_run.h"

#include "data/cls_server_exe.h"
#include "util/prompt_service.h"

#include <QFileInfo>
#include <QHash>

#include <vector>

namespace osp {
namespace {

using namespace override_day_run_detail;

// Whether the host lists the employee among the people on the books at the date.
class PeopleOfDate {
public:
    // Holds a reference to ask, so the function passed in must outlive this object.
    explicit PeopleOfDate(const PeopleOnDate& ask) : ask_(ask) {}

    // Answers are keyed by the date text as written, so two spellings of one day ask the host
    // twice. A null answer is cached too, so that date fails for every employee without asking
    // again. An ID stored as text is trimmed and compared with the decimal id, so " 42 " matches
    // 42 and "042" does not.
    bool contains(const QString& dateText, qint32 masterId)
    {
        // One question per date of the file: the answer cannot change during the run.
        auto it = byDate_.find(dateText);
        if (it == byDate_.end())
            it = byDate_.insert(dateText, ask_ ? ask_(dateText) : RecordsetPtr());
        const RecordsetPtr& people = it.value();
        if (!people)
            return false;
        const int idField = people->fieldIndex(QStringLiteral("ID"));
        if (idField < 0)
            return false;
        for (int row = 0; row < people->visibleRowCount(); ++row) {
            const Value id = people->valueAt(row, idField);
            if (id.isEmptyOrNull())
                continue;
            if (id.isNumber() ? id.toDouble() == double(masterId)
                              : id.toString().trimmed() == QString::number(masterId))
                return true;
        }
        return false;
    }

private:
    const PeopleOnDate& ask_;
    QHash<QString, RecordsetPtr> byDate_;
};

struct StagedDay {
    qint32 masterId;
    OADate date;
    qint16 type;
};

// Replaces the employee's override day on each staged date, all or nothing.
Status storeOverrideDays(ClsServerExe& server, const RecordsetPtr& additions, const std::vector<StagedDay>& days)
{
    if (Status begun = server.BeginTrans(); !begun)
        return begun;
    Status stored;
    for (const StagedDay& day : days) {
        // Removes every existing row for the employee and day, so the row added below replaces
        // them. The delete runs at once inside the transaction, while the additions wait for
        // batchUpdate.
        if (Result<int> removed = server.execute(QStringLiteral("DELETE FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = ? AND WhichDate = ?"),
                                                 {Value(int(day.masterId)), Value(day.date)});
            !removed) {
            stored = removed.error();
            break;
        }
        if (!(additions->AddNew() && additions->setValue(QStringLiteral("Master_Id"), Value(int(day.masterId)))
              && additions->setValue(QStringLiteral("WhichDate"), Value(day.date))
              && additions->setValue(QStringLiteral("Type"), Value::integer(day.type)) && additions->Update())) {
            stored = Error(server.lastError());
            break;
        }
    }
    // The additions are written only after every delete has succeeded, and then committed. When
    // nothing failed, stored keeps its initial value, which reads as success.
    if (stored) {
        if (Result<RecordsetPtr> written = server.batchUpdate(additions); !written)
            stored = written.error();
        else if (Status committed = server.CommitTrans(); !committed)
            stored = committed;
    }
    // Any failure, including a refused commit, rolls back the deletes as well.
    if (!stored)
        server.RollbackTrans();
    return stored;
}

} // namespace

OverrideDayRunResult importOverrideDays(ClsServerExe& server, const PeopleOnDate& peopleOnDate, const QString& importFile,
                                        const OverrideDayRunOptions& options)
{
    OverrideDayRunResult result;
    if (!QFileInfo(importFile).isFile()) {
        if (!options.Silent)
            promptService().MsgBox(QStringLiteral("Sorry, the specified file was not found."), vbInformation,
                                   messageTitle());
        return result;
    }
    result.fileFound = true;

    OverrideDayFile file;
    const bool readable = readOverrideDayFile(importFile, &file);
    const OverrideHeader header = readable ? readOverrideHeader(file.header) : OverrideHeader{};
    if (!readable || !importHeaderAccepted(header, options.MasterId)) {
        if (!options.Silent)
            promptService().MsgBox(QStringLiteral("The file specified is not in the correct format."), vbOKOnly,
                                   messageTitle());
        return result;
    }
    result.headerAccepted = true;

    // Supplies the record set that new rows are added to; if it cannot be read, the run ends
    // before any line is judged or logged.
    Result<RecordsetPtr> read =
        server.fetch(QStringLiteral("SELECT Ndx, Master_Id, WhichDate, Type FROM REF_SHIFT_PERSON_DAYS WHERE Ndx = 0"));
    if (!read) {
        result.databaseFailed = true;
        result.databaseError = read.error().text;
        return result;
    }
    const RecordsetPtr additions = std::move(read).value();

    OverrideDayLog log(OverrideRunKind::Import, importFile);
    PeopleOfDate people(peopleOnDate);
    std::vector<StagedDay> staged;
    // A later line for the same employee and date replaces the earlier one.
    QHash<QPair<qint32, double>, std::size_t> stagedIndex;

    for (int i = 0; i < file.lines.size(); ++i) {
        const OverrideLine line(file.lines[i]);
        OverrideDayLog::Entry entry;
        entry.lineNumber = i + 1;
        entry.whichDate = line.field(header.whichDateColumn);
        entry.type = line.field(header.typeColumn);
        // When the caller names the employee, that id is logged and used for every line, and the
        // MASTER_ID column is not read.
        entry.masterId = options.MasterId > 0 ? QString::number(options.MasterId) : line.field(header.masterIdColumn);

        qint16 type = 0;
        OADate date;
        qint32 masterId = options.MasterId;
        // Only the first failing check is logged: a line with both a bad TYPE and a bad date
        // reports the TYPE.
        if (!parseOverrideType(entry.type, &type)) {
            entry.result = OverrideResult::ImportTypeInvalid;
        } else if (!parseOverrideDate(entry.whichDate, &date)) {
            entry.result = OverrideResult::ImportDateInvalid;
        } else if ((options.MasterId <= 0 && !parseEmployeeId(entry.masterId, &masterId))
                   || !people.contains(entry.whichDate, masterId)) {
            entry.result = OverrideResult::ImportEmployeeInvalid;
            entry.spacedSeparator = true;
        } else {
            entry.result = OverrideResult::ImportedSuccessfully;
            // The date's serial has no time of day. So two good lines for employee 7 on one day,
            // with types 1 then 0, stage a single row of type 0, and both lines still log as
            // imported.
            const QPair<qint32, double> key(masterId, date.serial());
            const auto found = stagedIndex.constFind(key);
            if (found != stagedIndex.constEnd()) {
                staged[found.value()].type = type;
            } else {
                stagedIndex.insert(key, staged.size());
                staged.push_back({masterId, date, type});
            }
        }
        if (entry.result != OverrideResult::ImportedSuccessfully)
            ++result.linesFailed;
        log.add(entry);
    }
    result.linesRead = int(file.lines.size());

    if (!staged.empty()) {
        if (Status stored = storeOverrideDays(server, additions, staged); stored) {
            overrideDaysChanged();
        } else {
            result.databaseError = stored.error().text;
            result.databaseFailed = true;
            // The transaction was rolled back, so no line's change was kept.
            for (OverrideDayLog::Entry& entry : log.entries()) {
                if (entry.result == OverrideResult::ImportedSuccessfully)
                    entry.result = OverrideResult::ImportNotStored;
            }
        }
    }

    if (options.CreateLog)
        result.logPath = finishLog(log, overrideLogPath(importFile, OverrideRunKind::Import, options.today),
                                   options.Silent);
    result.succeeded = result.linesFailed == 0 && !result.databaseFailed;
    return result;
}

} // namespace osp
