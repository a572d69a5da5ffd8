/*
 * Rolls open-ended absences forward to today. RollOpenEndedAbsences reads the start-date setting,
 * lists the open absences between that date and today, and passes each to rollOne in turn. rollOne
 * works inside an employee transaction: it moves End_Date to today and validates. When the refusal
 * is an overlap with a later absence or with the plan year end, it closes the absence the day
 * before the date the refusal names, and for the year end it also copies a new open row with
 * CopyAbsenceRow. Every handled absence gets one outcome, and the run stops at the first Failed
 * one.
 */
#include "engine/roll_open_ended_absence.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "data/fetch_helpers.h"
#include "engine/absence_processing.h"
#include "engine/absence_validation.h"
#include "host/session.h"

#include <optional>
#include <utility>
#include <vector>

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

const QString kLaterAbsence = QStringLiteral("Absence set to complete by system, Later absence record of same type found.");
const QString kYearEnd = QStringLiteral("Absence set to complete by system, New date would overlap the year end. A new open "
                                        "record created starting on the first day of the new year.");

OADate today(HostGateway& host)
{
    // Only the date part of the host's point in time is used.
    return host.GetPointInTime()->PointDate().dateOnly();
}

// The date a validation failure ends in ("... Date = 05 Mar 2020").
std::optional<OADate> trailingDate(const QString& failure)
{
    OADate date;
    // The date must be exactly the last 11 characters; shorter or unparsable text gives nullopt,
    // which sends the caller to its FailedValidation branch.
    if (failure.size() < 11 || !parseDateText(failure.right(11), &date))
        return std::nullopt;
    return date.dateOnly();
}

// The remark follows what the notes already hold; empty notes become the remark alone.
QString withRemark(const Value& notes, const QString& remark)
{
    const QString text = notes.isEmptyOrNull() ? QString() : notes.toString();
    // Notes "x" with remark "R" give "x -R"; Null or empty notes give "-R".
    return text.isEmpty() ? QStringLiteral("-") + remark : text + QStringLiteral(" -") + remark;
}

struct OpenAbsence {
    qint32 ndx = 0;
    qint32 masterId = 0;
};

// Rolls one absence; false when the roll must stop (the outcome then says why).
bool rollOne(Session& session, const OpenAbsence& open, OADate now, RollOutcome& outcome)
{
    // Records a Failed outcome and returns false, which ends the caller's loop.
    auto failed = [&outcome](const QString& why) {
        outcome.kind = RollOutcome::Kind::Failed;
        outcome.reason = why;
        return false;
    };
    // Read, checked and saved while no other program can save the employee.
    EmployeeTransaction transaction(&session.server(), open.masterId);
    if (!transaction.isOpen())
        return failed(transaction.error());
    const Result<RecordsetPtr> read = transaction.server()->fetch(
        QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date, Ndx"), {Value(int(open.masterId))});
    // An absence that went meanwhile has no reason from the database: the text ends there, as it always did.
    if (!read || !read.value()->setBookmark(read.value()->findKey(F("Ndx"), open.ndx)))
        return failed(read.error().text);
    const RecordsetPtr& absences = read.value();
    Recordset& rs = *absences;
    const OADate start = rs.value(F("Start_Date")).toDate().dateOnly();
    const Value notes = rs.value(F("Notes"));
    // The original key, dates and reason are captured before End_Date is changed below.
    outcome.Absence_Id = Value(int(open.ndx));
    outcome.Start_Date = Value(start);
    outcome.End_Date = Value(rs.value(F("End_Date")).toDate().dateOnly());
    outcome.Plan_Type = rs.value(F("Reason"));

    // The new end is written to the row before ValidateAbsence, so the check sees it together with
    // the employee's other absences in the same record set.
    rs.setValue(F("End_Date"), Value(now));
    rs.Update();
    const QString failure = ValidateAbsence(session, absences);
    QString remark;
    std::optional<OADate> closedOn;
    std::optional<OADate> nextYearStart;
    if (!failure.isEmpty()) {
        const std::optional<OADate> date = trailingDate(failure);
        if (date && failure.contains(QLatin1String("The absence dates entered overlap with an existing absence"))) {
            // Closes the absence the day before the date in the refusal: a refusal ending in 10
            // Mar 2020 gives 09 Mar 2020.
            closedOn = date->addDays(-1);
            remark = kLaterAbsence;
        } else if (date && failure.contains(QLatin1String("The absence dates specified overlap the plan year end"))) {
            closedOn = date->addDays(-1);
            // The next plan year starts on the named date itself.
            nextYearStart = *date;
            remark = kYearEnd;
        } else {
            outcome.kind = RollOutcome::Kind::FailedValidation;
            outcome.reason = failure;
            // Returns true, so the run goes on to the next absence; this transaction is never
            // committed.
            return true;
        }
        // The closing date replaces today, and the row is marked complete with the remark added to
        // its notes.
        rs.setValue(F("End_Date"), Value(*closedOn));
        rs.setValue(F("Completed_Absence"), Value::integer(1));
        rs.setValue(F("Notes"), Value(withRemark(notes, remark)));
        rs.Update();
    }
    if (nextYearStart) {
        // The copy runs from the next year's start to today, or to that start when today is
        // earlier: a start of 1 Jan with today 15 Jan gives 1 Jan to 15 Jan.
        CopyAbsenceRow(rs, *nextYearStart, std::max(*nextYearStart, now));
        // The copy took the closed row's remark and completed flag, so the original notes and the
        // open flag are put back.
        rs.setValue(F("Notes"), notes);
        rs.setValue(F("Completed_Absence"), Value::integer(0));
        rs.Update();
    }

    ProcessAbsenceArgs args;
    args.bSilent = true;
    args.everyAbsence = true;
    // A failed save ends the whole run, not only this absence.
    if (const Status saved = ProcessAbsenceRecord(session, absences, args); !saved)
        return failed(saved.error().text);
    if (!transaction.commit())
        return failed(transaction.error());
    if (nextYearStart) {
        // After a split, CopyAbsenceRow left the new row current, so the new key and dates are
        // read from it.
        outcome.New_Absence_Id = rs.value(F("Ndx"));
        outcome.New_Start_Date = Value(rs.value(F("Start_Date")).toDate().dateOnly());
        outcome.New_End_Date = Value(rs.value(F("End_Date")).toDate().dateOnly());
    } else {
        outcome.New_Absence_Id = Value(int(open.ndx));
        outcome.New_Start_Date = Value(start);
        // The end is the closing day when the absence was closed early, otherwise today.
        outcome.New_End_Date = Value(closedOn ? *closedOn : now);
    }
    outcome.kind = RollOutcome::Kind::Rolled;
    outcome.remark = remark;
    return true;
}

} // namespace

bool CopyAbsenceRow(Recordset& absences, OADate newStart, OADate newEnd)
{
    // A date whose day() is 0 counts as no date.
    if (newStart.day() == 0 || newEnd.day() == 0)
        return false;
    // The values are gathered before AddNew, which moves the current row to the new one.
    std::vector<std::pair<int, Value>> values;
    // Starts at field 1, so field 0 is never copied; read-only fields and names starting with
    // "Total" in any case are skipped too.
    for (int f = 1; f < absences.FieldCount(); ++f) {
        const FieldInfo& field = absences.field(f);
        if (field.readOnly || field.name.startsWith(QLatin1String("Total"), Qt::CaseInsensitive))
            continue;
        values.emplace_back(f, absences.value(f));
    }
    absences.AddNew();
    for (const auto& [field, value] : values)
        absences.setValue(absences.field(field).name, value);
    absences.setValue(F("Start_Date"), Value(newStart.dateOnly()));
    absences.setValue(F("End_Date"), Value(newEnd.dateOnly()));
    absences.Update();
    return true;
}

void RollOpenEndedAbsences(Session& session, std::vector<RollOutcome>& outcomes)
{
    auto failed = [&outcomes](const Error& why) {
        RollOutcome unread;
        unread.kind = RollOutcome::Kind::Failed;
        unread.reason = why.text;
        outcomes.push_back(unread);
    };
    OADate from;
    // A setting that could not be read is not "rolling is off".
    const Result<QString> setting = ReadOSPSetting(session.server(), QStringLiteral("RollOEAbsenceDate"));
    if (!setting)
        return failed(setting.error());
    // A blank or unparsable setting gives one NotEnabled outcome and nothing is rolled.
    if (setting.value().trimmed().isEmpty() || !parseDateText(setting.value().trimmed(), &from)) {
        RollOutcome off;
        off.kind = RollOutcome::Kind::NotEnabled;
        outcomes.push_back(off);
        return;
    }
    ClsServerExe* server = &session.server();
    // Keeps the session's processing state held for the rest of the run.
    const ProcessingHold busy(session.processing());
    const OADate now = today(session.host());
    std::vector<OpenAbsence> open;
    // Only absences with Completed_Absence 0 are listed, starting on or after the setting's date
    // and ending no later than today.
    const Result<RecordsetPtr> rows = server->fetch(
        QStringLiteral("SELECT Ndx, Master_Id FROM DB_OSP_ABSENCE WHERE Completed_Absence = 0 AND Start_Date >= ? "
                       "AND End_Date <= ? ORDER BY Start_Date, Ndx"),
        {Value(from.dateOnly()), Value(now)});
    // Absences that could not be listed are not "none to roll".
    if (!rows)
        return failed(rows.error());
    // The whole list is read before the first roll starts.
    for (rows.value()->MoveFirst(); !rows.value()->EOF_(); rows.value()->MoveNext())
        open.push_back({qint32(rows.value()->value(F("Ndx")).toLong()), qint32(rows.value()->value(F("Master_Id")).toLong())});
    for (const OpenAbsence& absence : open) {
        outcomes.emplace_back();
        // Only a Failed outcome stops the loop; a FailedValidation outcome lets it go on.
        if (!rollOne(session, absence, now, outcomes.back()))
            break;
    }
}

} // namespace osp
