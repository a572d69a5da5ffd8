/*
 * Checks the absence on the current row of a record set before it is saved, in two forms.
 * ValidateAbsence returns the text of a refusal (empty when the absence passes) and reports the
 * step reached, while ValidateAbsenceEntry shows each refusal in a message box and returns false.
 * Both read the same fields through AbsenceFields and share checkedDates. Then both query the
 * database for an overlapping absence of the same type and ask the host for the employee on the
 * start date. Failures of the checks themselves (a value that does not convert, a failed query)
 * become Errors, formatted by failureText and kept apart from refusals the user can mend. Only
 * ValidateAbsence loads the plan assigned at the start, to choose the employment start and check
 * the plan year end.
 */
#include "engine/absence_validation.h"

#include "data/cls_server_exe.h"
#include "host/session.h"
#include "plans/cls_plan_template.h"
#include "util/prompt_service.h"

#include <memory>
#include <optional>

namespace osp {
namespace {

const QString kFailurePrefix = QStringLiteral("Absence Validation Failure - ");
const QString kNoStartDate = QStringLiteral("Please enter a start date for this absence");
const QString kNoEndDate = QStringLiteral("Please enter an end date for this absence");
const QString kBadRange = QStringLiteral("The date range for this absence is invalid");
const QString kNoType = QStringLiteral("Please enter the type of absence");
const QString kOverlap = QStringLiteral("The absence dates entered overlap with an existing absence of the same type.");
const QString kNoEmployee = QStringLiteral("Error! Unable to obtain valid details for the current employee.");
const QString kValidationTitle = QStringLiteral("Validation Error");
const QString kApplicationTitle = QStringLiteral("QuorvelOSP");

// A failure of the checks themselves (not of the absence) is an Error numbered
// as the Automation errors a caller may already know.
constexpr qint32 kTypeMismatch = 13;
constexpr qint32 kProviderFailure = -2147467259; // E_FAIL

// Used whenever a date or a whole number on the row will not convert.
Error typeMismatch() { return Error(QStringLiteral("Type mismatch"), kTypeMismatch); }

// The fields the checks read, as they stand on the current row.
struct AbsenceFields {
    Value Ndx;
    Value Master_Id;
    Value Start_Date;
    Value End_Date;
    Value Reason;

    static AbsenceFields of(const Recordset& rs)
    {
        return {rs.value(QStringLiteral("Ndx")), rs.value(QStringLiteral("Master_Id")),
                rs.value(QStringLiteral("Start_Date")), rs.value(QStringLiteral("End_Date")),
                rs.value(QStringLiteral("Reason"))};
    }
};

Result<OADate> dateOf(const Value& value)
{
    bool ok = false;
    const OADate date = value.toDate(&ok);
    if (!ok)
        return typeMismatch();
    return date;
}

Result<qint32> wholeNumberOf(const Value& value)
{
    // Null or empty reads as 0; for Ndx that marks an unsaved row, so overlappingStart excludes no
    // row.
    if (value.isEmptyOrNull())
        return qint32(0);
    bool ok = false;
    const qint32 number = value.toLong(&ok);
    if (!ok)
        return typeMismatch();
    return number;
}

// The rows of a statement; an empty record set when none match. A statement
// that fails is a failure of the checks, never "nothing found".
Result<RecordsetPtr> fetchRows(ClsServerExe& server, const QString& sql, const QList<Value>& params)
{
    Result<RecordsetPtr> rows = server.fetch(sql, params);
    if (!rows) {
        const QString why = rows.error().text;
        // An empty driver text is replaced by a fixed message, and the code is always
        // kProviderFailure, so callers see one code for every database failure.
        return Error(why.isEmpty() ? QStringLiteral("The database could not be read.") : why, kProviderFailure);
    }
    return rows;
}

// The earliest start of another absence of the same type that shares a day
// with this one (the row itself excluded once it has been saved).
Result<std::optional<OADate>> overlappingStart(ClsServerExe& server, const AbsenceFields& absence)
{
    const Result<OADate> start = dateOf(absence.Start_Date);
    const Result<OADate> end = dateOf(absence.End_Date);
    const Result<qint32> masterId = wholeNumberOf(absence.Master_Id);
    const Result<qint32> ndx = wholeNumberOf(absence.Ndx);
    // All four conversions run before any is tested; the first error that carries a code, in the
    // order end, master id, start, Ndx, is returned.
    for (const Error* failed : {&end.error(), &masterId.error(), &start.error(), &ndx.error()})
        if (failed->code)
            return *failed;
    // Two ranges share a day when each starts on or before the other ends; e.g. a saved 1–5 March
    // and a new 5–8 March: 1 March <= 8 March and 5 March >= 5 March, so they overlap.
    QString sql = QStringLiteral("SELECT Start_Date FROM DB_OSP_ABSENCE WHERE Start_Date <= ? AND Master_Id = ? "
                                 "AND End_Date >= ? AND Reason = ?");
    QList<Value> params{Value(end.value().dateOnly()), Value(int(masterId.value())), Value(start.value().dateOnly()),
                        Value(absence.Reason.toString())};
    if (ndx.value() > 0) {
        sql += QStringLiteral(" AND NOT Ndx = ?");
        params << Value(int(ndx.value()));
    }
    // Only the earliest overlapping start is fetched; the callers need one date at most.
    sql += QStringLiteral(" ORDER BY Start_Date LIMIT 1");
    const Result<RecordsetPtr> rows = fetchRows(server, sql, params);
    if (!rows)
        return rows.error();
    if (rows.value()->EOF_())
        return std::optional<OADate>();
    return std::optional<OADate>(rows.value()->value(QStringLiteral("Start_Date")).dateOr(OADate()));
}

// The template of the plan of the absence's type assigned on its start date;
// none when there is no such assignment or its template cannot be loaded.
Result<std::shared_ptr<clsPlanTemplate>> planAtStart(ClsServerExe& server, const AbsenceFields& absence)
{
    const Result<OADate> startDate = dateOf(absence.Start_Date);
    if (!startDate)
        return startDate.error();
    const Result<qint32> masterId = wholeNumberOf(absence.Master_Id);
    if (!masterId)
        return masterId.error();
    const Value start(startDate.value().dateOnly());
    // Overlapping assignments are a data fault; the latest start wins so that
    // every server gives the same answer.
    const Result<RecordsetPtr> rows = fetchRows(server,
        QStringLiteral("SELECT Plan_Id FROM DB_OSP_PLANS WHERE Start_Date <= ? AND Master_Id = ? "
                       "AND (End_Date IS NULL OR End_Date >= ?) AND Plan_Type = ? "
                       "ORDER BY Start_Date DESC, Ndx DESC LIMIT 1"),
        {start, Value(int(masterId.value())), start, Value(absence.Reason.toString())});
    if (!rows)
        return rows.error();
    if (rows.value()->EOF_())
        return std::shared_ptr<clsPlanTemplate>();
    auto plan = std::make_shared<clsPlanTemplate>();
    plan->setServer(&server);
    // A template that fails to load is treated like no plan: the status date is then used and the
    // plan year check is skipped instead of failing.
    if (!plan->LoadPlanFromDB(rows.value()->value(QStringLiteral("Plan_Id")).toLong()))
        return std::shared_ptr<clsPlanTemplate>();
    return plan;
}

// The host's answer; a throw from the host passes on.
Result<EmployeeDataPtr> employeeAtStart(HostGateway& host, const AbsenceFields& absence)
{
    const Result<OADate> start = dateOf(absence.Start_Date);
    if (!start)
        return start.error();
    const Result<qint32> masterId = wholeNumberOf(absence.Master_Id);
    if (!masterId)
        return masterId.error();
    // The host gets the converted start as it stands, time included, while the queries bind only
    // its date part.
    return host.GetEmployeeData(start.value(), masterId.value());
}

QString fullName(const clsEmployeeExternalData& employee)
{
    return employee.Forenames() + QLatin1Char(' ') + employee.Surname();
}

QString notEmployedAtEnd(const clsEmployeeExternalData& employee)
{
    return fullName(employee) + QStringLiteral(" was not an employee on the absence end date specified.");
}

QString notEmployedAtStart(const clsEmployeeExternalData& employee, OADate employmentStart)
{
    return fullName(employee) + QStringLiteral(" was not an employee on the absence start date specified.")
           + QStringLiteral("\r\r") + QStringLiteral("Please assign a date after ") + formatLongDate(employmentStart)
           + QStringLiteral(" for this employee.");
}

bool leftBeforeEnd(const clsEmployeeExternalData& employee, OADate end)
{
    // A leave date of 0 means none; leaving on the end date itself passes, since only an earlier
    // date counts.
    return employee.LeaveDate().serial() > 0 && employee.LeaveDate() < end;
}

QString failureText(const Error& failure)
{
    // A missing code prints 0; e.g. a type mismatch reads "Absence Validation Failure - 13 Type
    // mismatch".
    return kFailurePrefix + QString::number(failure.code.value_or(0)) + QLatin1Char(' ') + failure.text;
}

// "today" as the host sees it.
OADate hostToday(HostGateway& host)
{
    const PointInTimePtr point = host.GetPointInTime();
    // Without a point in time from the host, the machine's date is used.
    return point ? point->PointDate().dateOnly() : OADate::today();
}

bool confirmedFutureSickness(const QString& whichDate)
{
    const QString question = QStringLiteral("The sickness ") + whichDate
                             + QStringLiteral(" date you have entered is in the future.") + QStringLiteral("\r\r")
                             + QStringLiteral("Do you still wish to continue?");
    // Any answer other than No counts as going on.
    return promptService().MsgBox(question, vbYesNo + vbQuestion, QStringLiteral("Sick Record")) != vbNo;
}

// The absence's two dates, read and checked as both checks report them: a
// refusal the user can mend, a value that is not a date, or the range.
struct CheckedDates {
    std::optional<QString> refusal;
    std::optional<Error> failure;
    OADate start;
    OADate end;
};

// `stage` follows the steps, for the numbered failure of ValidateAbsence.
CheckedDates checkedDates(const AbsenceFields& absence, int& stage)
{
    CheckedDates checked;
    // The stage is set before each step, so a date that will not convert reports stage 4.
    stage = 2;
    if (absence.Start_Date.isEmptyOrNull()) {
        checked.refusal = kNoStartDate;
        return checked;
    }
    stage = 3;
    if (absence.End_Date.isEmptyOrNull()) {
        checked.refusal = kNoEndDate;
        return checked;
    }
    stage = 4;
    const Result<OADate> startDate = dateOf(absence.Start_Date);
    const Result<OADate> endDate = dateOf(absence.End_Date);
    // When both dates fail to convert, the start's error is reported.
    if (!startDate || !endDate) {
        checked.failure = !startDate ? startDate.error() : endDate.error();
        return checked;
    }
    checked.start = startDate.value();
    checked.end = endDate.value();
    // The order is checked first, so reversed dates are refused as an invalid range even if they
    // also fall outside the working years.
    if (checked.start > checked.end)
        checked.refusal = kBadRange;
    else if (!isWithinWorkingYears(checked.start) || !isWithinWorkingYears(checked.end))
        checked.refusal = outsideWorkingYearsMessage(QStringLiteral("The absence dates"));
    return checked;
}

} // namespace

QString validationFailureText(const Error& failure, int stage)
{
    // Example: a type mismatch at stage 4 gives "Absence Validation Failure - 13 Type mismatch at
    // Error stage 4".
    return failureText(failure) + QStringLiteral(" at Error stage ") + QString::number(stage);
}

Error validationThrow(const std::optional<QString>& what)
{
    // With no text given, a fixed text is used; the code is always kProviderFailure.
    return Error(what ? *what : QStringLiteral("Unexpected failure"), kProviderFailure);
}

QString ValidateAbsence(Session& session, const RecordsetPtr& rstFrmOSPAbsence, int* reached)
{
    int ignored = 0;
    // Callers may pass no `reached`; the steps still write their stage, into a local that is then
    // dropped.
    int& stage = reached ? *reached : ignored;
    stage = 0;
    auto failed = [&stage](const Error& failure) { return validationFailureText(failure, stage); };
    if (!rstFrmOSPAbsence)
        return QStringLiteral("Absence Recordset is set to nothing!");
    stage = 1;
    const Recordset& rs = *rstFrmOSPAbsence;
    // An empty record set is reported with the stage at 1.
    if (rs.EOF_() || rs.BOF())
        return QStringLiteral("Absence Recordset contains no records!");
    const AbsenceFields absence = AbsenceFields::of(rs);

    const CheckedDates dates = checkedDates(absence, stage);
    if (dates.refusal)
        return *dates.refusal;
    if (dates.failure)
        return failed(*dates.failure);
    const OADate start = dates.start;
    const OADate end = dates.end;
    stage = 5;
    // Null (stage 5) and blank text (stage 6) give the same message; only *reached tells them
    // apart.
    if (absence.Reason.isEmptyOrNull())
        return kNoType;
    stage = 6;
    if (absence.Reason.toString().trimmed().isEmpty())
        return kNoType;

    stage = 7;
    // The plan is read before the overlap query, so a database failure here stops at stage 7.
    const Result<std::shared_ptr<clsPlanTemplate>> planRead = planAtStart(session.server(), absence);
    if (!planRead)
        return failed(planRead.error());
    const std::shared_ptr<clsPlanTemplate>& plan = planRead.value();

    stage = 8;
    const Result<std::optional<OADate>> other = overlappingStart(session.server(), absence);
    if (!other)
        return failed(other.error());
    stage = 9;
    // Unlike the entry check, this refusal names the earliest overlapping start.
    if (other.value())
        return QStringLiteral("The absence dates entered overlap with an existing absence of the same type. "
                              "Date = ")
               + formatShortDate(*other.value());

    stage = 10;
    const Result<EmployeeDataPtr> employeeRead = employeeAtStart(session.host(), absence);
    if (!employeeRead)
        return failed(employeeRead.error());
    const EmployeeDataPtr& employee = employeeRead.value();
    stage = 12;
    if (!employee)
        return kNoEmployee;
    stage = 13;
    if (leftBeforeEnd(*employee, end))
        return notEmployedAtEnd(*employee);
    // With no plan, or with a plan that counts service from another date, the status date is the
    // earliest allowed start.
    const OADate employmentStart = plan && plan->ServiceDateType() == ePermanentStartDate
                                       ? employee->ServiceDate()
                                       : employee->StatusDate();
    if (start < employmentStart)
        return notEmployedAtStart(*employee, employmentStart);

    stage = 14;
    // The year ends before the next start of the fixed plan year; e.g. with years starting 1
    // April, an absence from 10 March to 5 April is refused with 1 April, while one starting 10
    // April is compared with 1 April of the following year.
    if (plan && plan->Fixed_Year_Overlap_Behaviour() == NewYear) {
        const OADate yearStart = DateSerial(start.year(), plan->Fixed_Year_Start_Month(), plan->Fixed_Year_Start_Day());
        const OADate nextYearStart =
            start < yearStart ? yearStart
                              : DateSerial(start.year() + 1, plan->Fixed_Year_Start_Month(), plan->Fixed_Year_Start_Day());
        if (end >= nextYearStart)
            return QStringLiteral("The absence dates specified overlap the plan year end. Date = ")
                   + formatShortDate(nextYearStart);
    }
    // An empty text means every check passed.
    return QString();
}

void ShowValidationFailure(const Error& failure, QString* refusal)
{
    // The text is stored before the prompt, so the caller has it even when the prompt throws.
    if (refusal)
        *refusal = failureText(failure);
    // The prompt service is the caller's: the answer is False whether or not
    // the user could be told, so its throw stops here.
    try {
        promptService().MsgBox(failureText(failure), vbOKOnly, kApplicationTitle);
    } catch (...) {
    }
}

bool ValidateAbsenceEntry(Session& session, const RecordsetPtr& rstFrmOSPAbsence, QString* refusal)
{
    // Unlike ShowValidationFailure, a throw from the prompt here passes on to the caller.
    auto refuse = [refusal](const QString& text) {
        if (refusal)
            *refusal = text;
        promptService().MsgBox(text, vbExclamation, kValidationTitle);
        return false;
    };
    auto failed = [refusal](const Error& failure) {
        ShowValidationFailure(failure, refusal);
        return false;
    };

    // Nothing to check is reported as a failure without an error behind it.
    if (!rstFrmOSPAbsence || rstFrmOSPAbsence->EOF_() || rstFrmOSPAbsence->BOF())
        return failed(Error(QString(), 0));
    const AbsenceFields absence = AbsenceFields::of(*rstFrmOSPAbsence);

    int stage = 0;
    // The stage is written but never reported here.
    const CheckedDates dates = checkedDates(absence, stage);
    if (dates.refusal)
        return refuse(*dates.refusal);
    if (dates.failure)
        return failed(*dates.failure);
    const OADate start = dates.start;
    const OADate end = dates.end;
    if (absence.Reason.isEmptyOrNull() || absence.Reason.toString().trimmed().isEmpty())
        return refuse(kNoType);

    // No plan is read on this path, so there is no plan year end check.
    const Result<std::optional<OADate>> overlap = overlappingStart(session.server(), absence);
    if (!overlap)
        return failed(overlap.error());
    // This refusal gives no date, unlike ValidateAbsence's.
    if (overlap.value())
        return refuse(kOverlap);

    const Result<EmployeeDataPtr> employeeRead = employeeAtStart(session.host(), absence);
    if (!employeeRead)
        return failed(employeeRead.error());
    const EmployeeDataPtr& employee = employeeRead.value();
    if (!employee)
        return refuse(kNoEmployee);
    if (leftBeforeEnd(*employee, end))
        return refuse(notEmployedAtEnd(*employee));
    // The entry screen always judges the start by the status date.
    if (start < employee->StatusDate())
        return refuse(notEmployedAtStart(*employee, employee->StatusDate()));

    // Only a Reason of exactly "Sick" (case and blanks as stored) leads to the future date
    // question.
    if (absence.Reason.toString() == QLatin1String("Sick")) {
        const OADate today = hostToday(session.host());
        // A future start is asked about first; the end is asked about only when the start is not
        // in the future, so at most one question is put.
        const QString which = start.dateOnly() > today ? QStringLiteral("start")
            : end.dateOnly() > today                   ? QStringLiteral("end")
                                                       : QString();
        if (!which.isEmpty() && !confirmedFutureSickness(which)) {
            // When the user declines, the refusal text is stored but no further message is shown.
            if (refusal)
                *refusal = QStringLiteral("the sickness %1 date is in the future and was not confirmed").arg(which);
            return false;
        }
    }
    return true;
}

} // namespace osp
