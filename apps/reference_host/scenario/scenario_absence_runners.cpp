// Runners of the absence operations.
#include "data/cls_server_exe.h"
#include "plans/taken_during_period.h"
#include "facade/osp_module.h"
#include "reference_host/scenario/scenario_args.h"
#include "reference_host/scenario/scenario_op_runners.h"
#include "reference_host/scenario/scenario_output.h"

namespace osp::refhost::scenario {
namespace {

// An outcome with an undefined value and a reason; runners use it when the step cannot reach the
// module.
StepOutcome failed(const QString& why) { return {QJsonValue(), why}; }

// A missing key gives an empty object, for which writeAbsenceColumns writes nothing and succeeds.
QJsonObject absenceOf(const QJsonObject& step) { return step.value(QStringLiteral("absence")).toObject(); }
QJsonObject matchOf(const QJsonObject& step) { return step.value(QStringLiteral("match")).toObject(); }

// A new row for the absence in the employee's absence record set, current.
RecordsetPtr newAbsence(ClsServerExe& server, const QJsonObject& absence, QString* why)
{
    const qint32 masterId = intArg(absence, QStringLiteral("Master_Id"));
    // The same query and sort as matchedAbsences, so new and matched rows sit in a record set
    // ordered the same way.
    RecordsetPtr rs = server.FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date"),
                                      {Value(int(masterId))});
    // AddNew puts the cursor on a fresh row for the columns below; if any of the three calls
    // fails, the reason names only the employee.
    if (!rs || !rs->setSort(QStringLiteral("Start_Date ASC")) || !rs->AddNew()) {
        *why = QStringLiteral("could not read the absences of employee %1").arg(masterId);
        return nullptr;
    }
    // An absence with an end date is complete unless the scenario says otherwise.
    if (absence.contains(QStringLiteral("End_Date")) && !absence.contains(QStringLiteral("Completed_Absence")))
        rs->setValue(QStringLiteral("Completed_Absence"), Value::integer(1));
    // writeAbsenceColumns may already have set why for a bad value; the generic text is used only
    // when it has not, as when Update fails.
    if (!writeAbsenceColumns(*rs, absence, why) || !rs->Update()) {
        if (why->isEmpty())
            *why = QStringLiteral("could not add the absence to the record set");
        return nullptr;
    }
    return rs;
}

// The matched absence with the step's changes made to it, current.
RecordsetPtr changedAbsence(ClsServerExe& server, const QJsonObject& step, QString* why)
{
    // matchedAbsences leaves the cursor on the matched row and sets why when nothing matches.
    RecordsetPtr rs = matchedAbsences(server, matchOf(step), why);
    if (!rs)
        return nullptr;
    // Only the columns named in the step's absence object are overwritten; the others keep their
    // stored values.
    if (!writeAbsenceColumns(*rs, absenceOf(step), why) || !rs->Update()) {
        if (why->isEmpty())
            *why = QStringLiteral("could not change the absence in the record set");
        return nullptr;
    }
    return rs;
}

using SaveCall = QString (OSPModule::*)(const RecordsetPtr&, bool, bool, bool, qint32, qint32, OADate, OADate,
                                        const QString&);

// Shared by create and update, whose module calls take the same nine arguments. Absent flags
// default to false except SkipRecords, which defaults to true, and absent half-day settings take
// the System member.
QJsonValue save(OSPModule& module, SaveCall call, const RecordsetPtr& rs, const QJsonObject& step)
{
    return (module.*call)(rs, boolArg(step, QStringLiteral("ClearBreakdown")), boolArg(step, QStringLiteral("bSilent")),
                          boolArg(step, QStringLiteral("SkipRecords"), true), halfDayArg(step, QStringLiteral("HalfDayStart")),
                          halfDayArg(step, QStringLiteral("HalfDayEnd")), dateArg(step, QStringLiteral("AbsenceStartDate")),
                          dateArg(step, QStringLiteral("AbsenceEndDate")), textArg(step, QStringLiteral("AbsenceType")));
}

} // namespace

StepOutcome runCreateNewAbsenceRecord(StepContext& context, const QJsonObject& step)
{
    QString why;
    RecordsetPtr rs = newAbsence(context.server, absenceOf(step), &why);
    if (!rs)
        return failed(why);
    // The text the module returns becomes the step's value, with an empty reason, unlike failed.
    return {save(context.module, &OSPModule::CreateNewAbsenceRecord, rs, step), QString()};
}

StepOutcome runUpdateAbsenceRecord(StepContext& context, const QJsonObject& step)
{
    QString why;
    RecordsetPtr rs = changedAbsence(context.server, step, &why);
    if (!rs)
        return failed(why);
    return {save(context.module, &OSPModule::UpdateAbsenceRecord, rs, step), QString()};
}

StepOutcome runValidateAbsence(StepContext& context, const QJsonObject& step)
{
    QString why;
    // With a match, the stored absence is edited; without one, a new row is built. Either shape
    // can therefore be validated.
    RecordsetPtr rs = step.contains(QStringLiteral("match")) ? changedAbsence(context.server, step, &why)
                                                             : newAbsence(context.server, absenceOf(step), &why);
    if (!rs)
        return failed(why);
    // Validation writes nothing: the record set is dropped afterwards.
    return {context.module.ValidateAbsence(rs), QString()};
}

StepOutcome runAddAbsence(StepContext& context, const QJsonObject& step)
{
    // The Ndx that AddAbsence returns is the step's value; absent optional texts are empty, dates
    // are a default OADate and flags are false.
    const qint32 ndx = context.module.AddAbsence(
        intArg(step, QStringLiteral("Master_Id")), dateArg(step, QStringLiteral("Start_Date")),
        textArg(step, QStringLiteral("Reason")), dateArg(step, QStringLiteral("End_Date")),
        textArg(step, QStringLiteral("Reason_For_Absence")), textArg(step, QStringLiteral("Certification")),
        dateArg(step, QStringLiteral("Certificate_Expiry")), boolArg(step, QStringLiteral("Unpaid")),
        boolArg(step, QStringLiteral("Full_Pay")), boolArg(step, QStringLiteral("Exclude_From_Entitlement")),
        textArg(step, QStringLiteral("Notes")));
    return {QJsonValue(ndx), QString()};
}

StepOutcome runRemoveAbsenceRecord(StepContext& context, const QJsonObject& step)
{
    return {context.module.RemoveAbsenceRecord(dateArg(step, QStringLiteral("StartDate")),
                                                dateArg(step, QStringLiteral("EndDate")),
                                                intArg(step, QStringLiteral("MasterId")),
                                                textArg(step, QStringLiteral("AbsenceType"))),
            QString()};
}

StepOutcome runUpdateAbsenceRecords(StepContext& context, const QJsonObject& step)
{
    context.module.UpdateAbsenceRecords(intArg(step, QStringLiteral("lMasterId")), dateArg(step, QStringLiteral("dtFrom")),
                                        boolArg(step, QStringLiteral("ClearBreakdown")),
                                        textArg(step, QStringLiteral("strType")));
    // UpdateAbsenceRecords returns nothing, so the step's value is JSON null.
    return {QJsonValue(QJsonValue::Null), QString()};
}

StepOutcome runGetAbsenceDays(StepContext& context, const QJsonObject& step)
{
    std::shared_ptr<clsTakenDuringPeriod> taken = context.module.GetAbsenceDays(
        textArg(step, QStringLiteral("AbsenceType")), dateArg(step, QStringLiteral("StartDate")),
        dateArg(step, QStringLiteral("EndDate")), intArg(step, QStringLiteral("MasterId")),
        boolArg(step, QStringLiteral("bAbsoluteRangeOfDays")));
    // No result from GetAbsenceDays gives a null value, not a failure.
    if (!taken)
        return {QJsonValue(QJsonValue::Null), QString()};
    QJsonObject result;
    // Day counts go through jsonValue as Double and the cost as Currency, so they follow the
    // output's column-kind conversion.
    result.insert(QStringLiteral("lCountDaysFullPay"), jsonValue(Value(taken->lCountDaysFullPay()), ColumnKind::Double));
    result.insert(QStringLiteral("lCountDaysReducedPay1"), jsonValue(Value(taken->lCountDaysReducedPay1()), ColumnKind::Double));
    result.insert(QStringLiteral("lCountDaysReducedPay2"), jsonValue(Value(taken->lCountDaysReducedPay2()), ColumnKind::Double));
    result.insert(QStringLiteral("lCountDaysNoPay"), jsonValue(Value(taken->lCountDaysNoPay()), ColumnKind::Double));
    // Occurances is inserted as it comes, without the jsonValue conversion.
    result.insert(QStringLiteral("Occurances"), taken->Occurances());
    result.insert(QStringLiteral("Working_Days_Lost_In_Period"),
                  jsonValue(Value(taken->Working_Days_Lost_In_Period()), ColumnKind::Double));
    result.insert(QStringLiteral("curAbsence_Cost_To_Date"), jsonValue(Value(taken->curAbsence_Cost_To_Date()), ColumnKind::Currency));
    result.insert(QStringLiteral("LongTermFullPay"), jsonValue(Value(taken->LongTermFullPay()), ColumnKind::Double));
    result.insert(QStringLiteral("LongTermReducedPay1"), jsonValue(Value(taken->LongTermReducedPay1()), ColumnKind::Double));
    result.insert(QStringLiteral("LongTermReducedPay2"), jsonValue(Value(taken->LongTermReducedPay2()), ColumnKind::Double));
    result.insert(QStringLiteral("LongTermNoPay"), jsonValue(Value(taken->LongTermNoPay()), ColumnKind::Double));
    result.insert(QStringLiteral("LongTermWorkingDaysLostInPeriod"),
                  jsonValue(Value(taken->LongTermWorkingDaysLostInPeriod()), ColumnKind::Double));
    return {result, QString()};
}

StepOutcome runGetDailyBreakdown(StepContext& context, const QJsonObject& step)
{
    QString why;
    // Ndx 0 is taken to mean no absence matched, and the step fails with matchedAbsenceId's
    // reason.
    const qint32 id = matchedAbsenceId(context.server, matchOf(step), &why);
    if (id == 0)
        return failed(why);
    RecordsetPtr rows = context.module.GetDailyBreakdown(id);
    // No record set from the module gives an empty array.
    if (!rows)
        return {QJsonArray(), QString()};
    // The rows are rendered with the catalog's DB_OSP_DAILY_BREAKDOWN definition, so their column
    // kinds follow that table.
    return {rowsJson(*rows, SchemaCatalog::instance().table(QStringLiteral("DB_OSP_DAILY_BREAKDOWN"))), QString()};
}

StepOutcome runGetAuditRows(StepContext& context, const QJsonObject& step)
{
    // AbsenceType defaults to ALL when the step leaves it out.
    RecordsetPtr rows = context.module.GetAuditRows(textArg(step, QStringLiteral("AbsenceType"), QStringLiteral("ALL")));
    if (!rows)
        return {QJsonArray(), QString()};
    return {rowsJson(*rows, SchemaCatalog::instance().table(QStringLiteral("LOG_OSP_AUDIT"))), QString()};
}

StepOutcome runClearAuditLog(StepContext& context, const QJsonObject& step)
{
    // Without a match, 0 is passed as the absence id.
    qint32 absenceId = 0;
    if (step.contains(QStringLiteral("match"))) {
        QString why;
        absenceId = matchedAbsenceId(context.server, matchOf(step), &why);
        if (absenceId == 0)
            return failed(why);
    }
    // MasterId defaults to 0 and ClearDate to a default OADate when they are absent.
    context.module.ClearAuditLog(intArg(step, QStringLiteral("MasterId")), absenceId,
                                 dateArg(step, QStringLiteral("ClearDate")));
    return {QJsonValue(QJsonValue::Null), QString()};
}

} // namespace osp::refhost::scenario
