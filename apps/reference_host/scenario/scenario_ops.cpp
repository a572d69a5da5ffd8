/*
 * Holds the table of operations a scenario step may name, each with argument specs, an optional
 * exactly-one-of group, an unavailable reason and a runner, and checks a step against it before
 * anything runs. validateStep looks up the operation, then checks each given argument for a known
 * name and a matching type. It looks inside absence objects through the DB_OSP_ABSENCE schema and
 * inside match objects, and finally enforces the required arguments and the one-of group. Only the
 * first problem found is returned, prefixed with the path the caller passes, and an empty text
 * means the step is valid.
 */
#include "reference_host/scenario/scenario_ops.h"

#include "data/schema_catalog.h"
#include "reference_host/scenario/scenario_op_runners.h"
#include "reference_host/scenario/scenario_values.h"

namespace osp::refhost::scenario {
namespace {

ArgSpec req(const char* name, ArgType type) { return {QString::fromLatin1(name), type, true}; }
ArgSpec opt(const char* name, ArgType type) { return {QString::fromLatin1(name), type, false}; }

// Create and update share these arguments; update also needs a match that names the stored
// absence.
QList<ArgSpec> saveArgs(bool update)
{
    QList<ArgSpec> args;
    if (update)
        args << req("match", ArgType::Match);
    args << req("absence", ArgType::Absence) << opt("ClearBreakdown", ArgType::Bool) << opt("bSilent", ArgType::Bool)
         << opt("SkipRecords", ArgType::Bool) << opt("HalfDayStart", ArgType::HalfDay)
         << opt("HalfDayEnd", ArgType::HalfDay) << opt("AbsenceStartDate", ArgType::Date)
         << opt("AbsenceEndDate", ArgType::Date) << opt("AbsenceType", ArgType::Text);
    return args;
}

QList<OpSpec> buildOperations()
{
    using A = ArgType;
    // The third entry is used only by UpdatePlanCalcs; it lists arguments of which exactly one
    // must be given.
    QList<OpSpec> ops{
        {QStringLiteral("CreateNewAbsenceRecord"), saveArgs(false), {}, {}, &runCreateNewAbsenceRecord},
        {QStringLiteral("UpdateAbsenceRecord"), saveArgs(true), {}, {}, &runUpdateAbsenceRecord},
        {QStringLiteral("ValidateAbsence"), {opt("match", A::Match), req("absence", A::Absence)}, {}, {}, &runValidateAbsence},
        {QStringLiteral("AddAbsence"),
         {req("Master_Id", A::Int), req("Start_Date", A::Date), req("Reason", A::Text), req("End_Date", A::Date),
          req("Reason_For_Absence", A::Text), opt("Certification", A::Text), opt("Certificate_Expiry", A::Date),
          opt("Unpaid", A::Bool), opt("Full_Pay", A::Bool), opt("Exclude_From_Entitlement", A::Bool),
          opt("Notes", A::Text)},
         {}, {}, &runAddAbsence},
        {QStringLiteral("RemoveAbsenceRecord"),
         {req("StartDate", A::Date), req("EndDate", A::Date), req("MasterId", A::Int), req("AbsenceType", A::Text)},
         {}, {}, &runRemoveAbsenceRecord},
        {QStringLiteral("UpdateAbsenceRecords"),
         {req("lMasterId", A::Int), req("dtFrom", A::Date), opt("ClearBreakdown", A::Bool), opt("strType", A::Text)},
         {}, {}, &runUpdateAbsenceRecords},
        {QStringLiteral("UpdatePlanCalcs"), {opt("PlanId", A::Int), opt("Plan_Name", A::Text)},
         {QStringLiteral("PlanId"), QStringLiteral("Plan_Name")}, {}, &runUpdatePlanCalcs},
        {QStringLiteral("AssignPlan"), {req("lMasterId", A::Int), req("Plan_Name", A::Text), req("dtAssignmentDate", A::Date)},
         {}, {}, &runAssignPlan},
        {QStringLiteral("GetOSPPlans"), {}, {}, {}, &runGetOSPPlans},
        {QStringLiteral("GetWorkingPatterns"), {}, {}, {}, &runGetWorkingPatterns},
        {QStringLiteral("GetPublicHolidayPlans"), {}, {}, {}, &runGetPublicHolidayPlans},
        {QStringLiteral("GetAbsenceDays"),
         {req("AbsenceType", A::Text), req("StartDate", A::Date), req("EndDate", A::Date), req("MasterId", A::Int),
          opt("bAbsoluteRangeOfDays", A::Bool)},
         {}, {}, &runGetAbsenceDays},
        {QStringLiteral("ImportOverRideDays"),
         {req("ImportFile", A::File), opt("MasterId", A::Int), opt("CreateLog", A::Bool), opt("Silent", A::Bool)},
         {}, {}, &runImportOverRideDays},
        {QStringLiteral("RemoveOverRideDays"),
         {req("RemoveFile", A::File), opt("MasterId", A::Int), opt("CreateLog", A::Bool), opt("Silent", A::Bool)},
         {}, {}, &runRemoveOverRideDays},
        {QStringLiteral("GetDailyBreakdown"), {req("match", A::Match)}, {}, {}, &runGetDailyBreakdown},
        {QStringLiteral("GetAuditRows"), {opt("AbsenceType", A::Text)}, {}, {}, &runGetAuditRows},
        {QStringLiteral("ClearAuditLog"), {opt("MasterId", A::Int), opt("match", A::Match), opt("ClearDate", A::Date)},
         {}, {}, &runClearAuditLog},
        {QStringLiteral("SaveOSPSetting"), {req("Param", A::Text), req("Value", A::Text)}, {}, {}, &runSaveOSPSetting},
        {QStringLiteral("GetOSPSetting"), {req("Param", A::Text)}, {}, {}, &runGetOSPSetting},
    };
    // The later operations go after these, and findOperation returns the first entry with a given
    // name.
    ops << laterOperations();
    return ops;
}

// Empty when the value fits the type, otherwise the reason. Int takes whole numbers in the qint32
// range, Double any JSON number, and File only a non-empty string.
QString typeProblem(const ArgSpec& spec, const QJsonValue& value)
{
    QString why;
    switch (spec.type) {
    case ArgType::Date: {
        OADate date;
        return isoDate(value, &date, &why) ? QString() : why;
    }
    case ArgType::Int: {
        qint64 n = 0;
        // The bounds are the qint32 limits, -2147483648 and 2147483647, with the minimum written
        // so that no overflowing literal is negated.
        return wholeNumber(value, -2147483647LL - 1, 2147483647LL, &n, &why) ? QString() : why;
    }
    case ArgType::Double:
        return value.isDouble() ? QString() : QStringLiteral("expected a number");
    case ArgType::Bool:
        return value.isBool() ? QString() : QStringLiteral("expected true or false");
    case ArgType::Text:
        return value.isString() ? QString() : QStringLiteral("expected a text");
    case ArgType::File:
        return value.isString() && !value.toString().isEmpty() ? QString() : QStringLiteral("expected a file path");
    case ArgType::HalfDay: {
        qint32 v = 0;
        return enumerationValue(*enumeration(QStringLiteral("eOSPHalfDaySetting")), value, &v, &why) ? QString() : why;
    }
    case ArgType::Absence:
    case ArgType::Match:
        // Only the shape is checked here; absenceProblem and matchProblem look inside.
        return value.isObject() ? QString() : QStringLiteral("expected an object");
    }
    return QString();
}

// When creating is true, Master_Id, Reason and Start_Date must also be present, since a new row is
// built from this object.
QString absenceProblem(const QJsonObject& absence, const QString& path, bool creating)
{
    const TableDef* table = SchemaCatalog::instance().table(QStringLiteral("DB_OSP_ABSENCE"));
    for (auto it = absence.constBegin(); it != absence.constEnd(); ++it) {
        const QString at = path + QLatin1Char('.') + it.key();
        const ColumnDef* column = table->column(it.key());
        // A key that column() resolves to a column of another name is also rejected, so only the
        // exact column name passes.
        if (!column || column->name != it.key())
            return at + QStringLiteral(": unknown column of DB_OSP_ABSENCE");
        Value value;
        QString why;
        // Values are converted with the same columnValue that writeAbsenceColumns uses when the
        // step runs.
        if (!columnValue(*table, *column, it.value(), &value, &why))
            return at + QStringLiteral(": ") + why;
    }
    if (creating)
        for (const char* needed : {"Master_Id", "Reason", "Start_Date"})
            if (!absence.contains(QLatin1String(needed)))
                return path + QStringLiteral(": needs %1").arg(QLatin1String(needed));
    return QString();
}

QString matchProblem(const QJsonObject& match, const QString& path)
{
    static const QList<ArgSpec> fields{req("Master_Id", ArgType::Int), req("Reason", ArgType::Text),
                                       req("Start_Date", ArgType::Date)};
    // Unknown fields are reported before missing ones, and all three fields are required.
    for (auto it = match.constBegin(); it != match.constEnd(); ++it) {
        bool known = false;
        for (const ArgSpec& f : fields)
            known = known || f.name == it.key();
        if (!known)
            return path + QLatin1Char('.') + it.key() + QStringLiteral(": unknown field (a match names Master_Id, Reason and Start_Date)");
    }
    for (const ArgSpec& f : fields) {
        if (!match.contains(f.name))
            return path + QStringLiteral(": needs %1").arg(f.name);
        // Types are checked with typeProblem, so Master_Id must be a whole number in qint32 range
        // and Start_Date a value isoDate accepts.
        const QString problem = typeProblem(f, match.value(f.name));
        if (!problem.isEmpty())
            return path + QLatin1Char('.') + f.name + QStringLiteral(": ") + problem;
    }
    return QString();
}

} // namespace

const QList<OpSpec>& operations()
{
    // Built once, on the first call, and kept for the rest of the program; findOperation returns
    // pointers into it.
    static const QList<OpSpec> ops = buildOperations();
    return ops;
}

const OpSpec* findOperation(const QString& name)
{
    for (const OpSpec& op : operations())
        if (op.name == name)
            return &op;
    return nullptr;
}

QString validateStep(const QJsonObject& step, const QString& path)
{
    const QJsonValue opValue = step.value(QStringLiteral("op"));
    // The operation is resolved first so that the argument checks below know which specs apply.
    if (!opValue.isString())
        return path + QStringLiteral(".op: needs the name of an operation");
    const OpSpec* op = findOperation(opValue.toString());
    if (!op)
        return path + QStringLiteral(".op: unknown operation \"%1\"").arg(opValue.toString());
    // A listed operation with an unavailable reason is rejected here with that reason, before its
    // arguments are looked at.
    if (!op->unavailable.isEmpty())
        return path + QStringLiteral(".op: %1 is not available: %2").arg(op->name, op->unavailable);
    // QJsonObject iterates its keys in sorted order, so when there are several problems, the one
    // reported is the first by key.
    for (auto it = step.constBegin(); it != step.constEnd(); ++it) {
        if (it.key() == QLatin1String("op"))
            continue;
        const ArgSpec* spec = nullptr;
        for (const ArgSpec& a : op->args)
            if (a.name == it.key())
                spec = &a;
        const QString at = path + QLatin1Char('.') + it.key();
        if (!spec)
            return at + QStringLiteral(": unknown argument of %1").arg(op->name);
        const QString problem = typeProblem(*spec, it.value());
        if (!problem.isEmpty())
            return at + QStringLiteral(": ") + problem;
        if (spec->type == ArgType::Absence) {
            // Creation fields are required only for CreateNewAbsenceRecord and for ValidateAbsence
            // without a match, the two cases in which the runners build a new row.
            const QString inner = absenceProblem(it.value().toObject(), at, op->name == QLatin1String("CreateNewAbsenceRecord")
                                                                             || (op->name == QLatin1String("ValidateAbsence")
                                                                                 && !step.contains(QStringLiteral("match"))));
            if (!inner.isEmpty())
                return inner;
        }
        if (spec->type == ArgType::Match) {
            const QString inner = matchProblem(it.value().toObject(), at);
            if (!inner.isEmpty())
                return inner;
        }
    }
    // Required arguments are checked after the given ones, so a wrongly typed argument is reported
    // before a missing one.
    for (const ArgSpec& a : op->args)
        if (a.required && !step.contains(a.name))
            return path + QStringLiteral(": %1 needs %2").arg(op->name, a.name);
    if (!op->oneOf.isEmpty()) {
        int given = 0;
        for (const QString& name : op->oneOf)
            given += step.contains(name) ? 1 : 0;
        // For UpdatePlanCalcs, giving both PlanId and Plan_Name, or neither, fails.
        if (given != 1)
            return path + QStringLiteral(": %1 needs exactly one of %2").arg(op->name, op->oneOf.join(QStringLiteral(", ")));
    }
    return QString();
}

} // namespace osp::refhost::scenario
