/*
 * Loads, saves and copies plan templates of REF_OSP_PLAN_TEMPLATES together with their rows in
 * REF_OSP_PLAN_ENTITLEMENT_BANDS. One table of column mappings, built once, drives both reading a
 * row into clsPlanTemplateValues and writing those values back, so both directions share one list
 * and one order of columns. Loading fetches a template and its bands, groups the bands by plan,
 * and refuses a whole plan when any of its band rows holds a Null. Saving first checks
 * SaveRefusal, then in one transaction writes the template row, deletes the plan's bands and
 * inserts the bands held in memory; any failure rolls the transaction back.
 */
#include "plans/cls_plan_template.h"


#include "data/cls_server_exe.h"
#include "data/recordset.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

namespace osp {
namespace {

using Values = clsPlanTemplateValues;

// How one column of REF_OSP_PLAN_TEMPLATES maps to a value of the plan.
struct TemplateColumn {
    // The column name, used both to read the stored value and to write it.
    QString name;
    // Null reads as the value a new plan has; otherwise a Null fails the load.
    bool nullReadsAsDefault = false;
    // read converts a stored Value into the member's type; write turns the member back into a
    // Value, so a default can pass through write and then read.
    std::function<void(Values&, const Value&)> read;
    std::function<Value(const Values&)> write;
};

template <typename T>
TemplateColumn column(const char* name, T Values::*member, bool nullReadsAsDefault = false)
{
    TemplateColumn c;
    c.name = QString::fromLatin1(name);
    c.nullReadsAsDefault = nullReadsAsDefault;
    // Dates keep only their date part (dateOnly), so a stored time of day is dropped on reading.
    c.read = [member](Values& v, const Value& value) {
        if constexpr (std::is_same_v<T, QString>)
            v.*member = value.toString();
        else if constexpr (std::is_same_v<T, qint16>)
            v.*member = value.toInteger();
        else if constexpr (std::is_same_v<T, qint32>)
            v.*member = value.toLong();
        else if constexpr (std::is_same_v<T, double>)
            v.*member = value.toDouble();
        else if constexpr (std::is_same_v<T, float>)
            v.*member = float(value.toDouble());
        else if constexpr (std::is_same_v<T, OADate>)
            v.*member = value.toDate().dateOnly();
        else if constexpr (std::is_enum_v<T>)
            v.*member = T(value.toLong());
    };
    // On writing, qint32 and enum members go out as int, qint16 as Value::integer and float as
    // Value::single.
    c.write = [member](const Values& v) -> Value {
        if constexpr (std::is_same_v<T, QString>)
            return Value(v.*member);
        else if constexpr (std::is_same_v<T, qint16>)
            return Value::integer(v.*member);
        else if constexpr (std::is_same_v<T, qint32>)
            return Value(int(v.*member));
        else if constexpr (std::is_same_v<T, double>)
            return Value(v.*member);
        else if constexpr (std::is_same_v<T, float>)
            return Value::single(v.*member);
        else if constexpr (std::is_same_v<T, OADate>)
            return Value(v.*member);
        else if constexpr (std::is_enum_v<T>)
            return Value(int(v.*member));
    };
    return c;
}

// Every stored column but the identity, in the order a save writes them.
const std::vector<TemplateColumn>& templateColumns()
{
    // Built on the first call only. Plan_Id is not listed because readTemplateRow reads it
    // separately. The four columns marked true read a Null as the value a new plan has; for
    // example, a Null Calculation_Type becomes "End of fixed period".
    static const std::vector<TemplateColumn> columns = {
        column("Plan_Name", &Values::Plan_Name),
        column("Plan_Type", &Values::Plan_Type),
        column("Year_Type_Flag", &Values::Year_Type_Flag),
        column("Fixed_Year_Start_Month", &Values::Fixed_Year_Start_Month),
        column("Fixed_Year_Start_Day", &Values::Fixed_Year_Start_Day),
        column("Fixed_Year_By_Service_Date", &Values::Fixed_Year_By_Service_Date),
        column("Fixed_Year_Overlap_Behaviour", &Values::Fixed_Year_Overlap_Behaviour),
        column("Service_Calc_Type", &Values::Service_Calc_Type),
        column("ServiceDateType", &Values::ServiceDateType),
        column("Entitlement_Units", &Values::Entitlement_Units),
        column("Working_Days", &Values::Working_Days),
        column("Working_Hours", &Values::Working_Hours),
        column("Pro_Rata_Part_Week_Worker", &Values::Pro_Rata_Part_Week_Worker),
        column("Pro_Rata_Leaver", &Values::Pro_Rata_Leaver),
        column("Pro_Rata_Rounding_Type", &Values::Pro_Rata_Rounding_Type),
        column("Waiting_Days", &Values::Waiting_Days),
        column("Return_To_Work_Exclusion_Period", &Values::Return_To_Work_Exclusion_Period),
        column("Alert_Occurrences", &Values::Alert_Occurrences),
        column("Alert_Remaining_Full_Days", &Values::Alert_Remaining_Full_Days),
        column("Override_Service_Month", &Values::Override_Service_Month),
        column("Grace_Period", &Values::Grace_Period),
        column("Current_Valid_Start", &Values::Current_Valid_Start, true),
        column("Current_Valid_End", &Values::Current_Valid_End, true),
        column("Max_Brought_Forward", &Values::Max_Brought_Forward),
        column("ReducedPay1_Percentage", &Values::ReducedPay1_Percentage),
        column("ReducedPay2_Percentage", &Values::ReducedPay2_Percentage),
        column("Long_Term_Sick_Threshold", &Values::Long_Term_Sick_Threshold),
        column("Payable_Saturdays", &Values::Payable_Saturdays),
        column("Include_Sundays", &Values::Include_Sundays),
        column("Pro_Rata_Weeks_Of_Service", &Values::Pro_Rata_Weeks_Of_Service),
        column("Leaver_Rounding", &Values::Leaver_Rounding),
        column("WOS_Rounding", &Values::WOS_Rounding),
        column("PWW_Rounding", &Values::PWW_Rounding),
        column("Pro_Rata_Rounding_Type_Leaver", &Values::Pro_Rata_Rounding_Type_Leaver),
        column("Pro_Rata_Long_Term_Sick", &Values::Pro_Rata_Long_Term_Sick),
        column("WOS_NumberOfWeeks", &Values::WOS_NoOfWeeks),
        column("Notes", &Values::Notes, true),
        column("Calculation_Type", &Values::Calculation_Type, true),
    };
    return columns;
}

// The constructor starts every plan with these bands, so Entitlement_Bands is never none, even
// before any load.
EntitlementBandsPtr defaultBands()
{
    auto bands = std::make_shared<clsEntitlementBands>();
    bands->Add(0, 0);
    return bands;
}

// The bands of one plan, in service order; none when the statement failed or a
// value is Null.
// Ndx last keeps equal bands in the order they were saved on every server.
const QString kBandsSql = QStringLiteral("SELECT * FROM REF_OSP_PLAN_ENTITLEMENT_BANDS WHERE Plan_Id = ? "
                                         "ORDER BY Length_Of_Service_Years, Length_Of_Service_Months, Ndx");

// The bands of every plan among the rows (in service order within a plan); a
// plan with a band holding an empty value maps to none.
QHash<qint32, EntitlementBandsPtr> bandsByPlan(Recordset& rs)
{
    // The positions in this list are used by index below: [0] Ndx, [1] Plan_Id, [2] to [6] the
    // band values, passed to Add in that order.
    static const QStringList valueColumns = {
        QStringLiteral("Ndx"), QStringLiteral("Plan_Id"), QStringLiteral("Length_Of_Service_Years"),
        QStringLiteral("Length_Of_Service_Months"), QStringLiteral("Full_Pay_Entitlement"),
        QStringLiteral("ReducedPay1_Entitlement"), QStringLiteral("ReducedPay2_Entitlement")};
    QHash<qint32, EntitlementBandsPtr> byPlan;
    // Once a plan has an incomplete row, its later rows are skipped. Without that, byPlan[planId]
    // would build a fresh band set again. Example: plan 7 has rows A (complete), B (Null months)
    // and C (complete); A adds a band, B maps 7 to none, C is skipped, and plan 7 ends as none.
    QSet<qint32> refused;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const qint32 planId = rs.value(valueColumns[1]).toLong();
        if (refused.contains(planId))
            continue;
        bool complete = true;
        for (const QString& name : valueColumns)
            complete = complete && !rs.value(name).isNull();
        if (!complete) {
            refused.insert(planId);
            byPlan.insert(planId, nullptr);
            continue;
        }
        // operator[] inserts a null pointer on a plan's first row; it is replaced by an empty set
        // before the first Add.
        EntitlementBandsPtr& bands = byPlan[planId];
        if (!bands)
            bands = std::make_shared<clsEntitlementBands>();
        // Bands are appended in row order, so the caller's ORDER BY decides the order of the bands
        // within a plan.
        bands->Add(rs.value(valueColumns[0]).toLong(), planId, rs.value(valueColumns[2]).toLong(),
                   rs.value(valueColumns[3]).toLong(), rs.value(valueColumns[4]).toDouble(),
                   rs.value(valueColumns[5]).toDouble(), rs.value(valueColumns[6]).toDouble());
    }
    return byPlan;
}

// The plan's bands among those read: empty when it has none, none when one is refused.
EntitlementBandsPtr bandsOf(const QHash<qint32, EntitlementBandsPtr>& byPlan, qint32 planId)
{
    // A plan with no band rows gets a fresh empty set and still loads; a plan present with none
    // was refused.
    const auto it = byPlan.constFind(planId);
    return it == byPlan.constEnd() ? std::make_shared<clsEntitlementBands>() : it.value();
}

} // namespace

clsPlanTemplate::clsPlanTemplate(QObject* parent) : QObject(parent), bands_(defaultBands()) {}

clsPlanTemplate::~clsPlanTemplate() = default;

qint16 clsPlanTemplate::Working_Days() const
{
    // nearbyint uses the current rounding mode, normally round half to even: 4.5 reads as 4 and
    // 5.5 reads as 6.
    return qint16(std::nearbyint(v_.Working_Days)); // half to even
}

void clsPlanTemplate::setWorking_Days(qint16 value)
{
    // Stored into the Double field as a whole number.
    v_.Working_Days = value;
    setDirty(true);
}

void clsPlanTemplate::setEntitlement_Bands(EntitlementBandsPtr bands)
{
    // The set given is shared, not copied; a null pointer is replaced with an empty set to keep
    // bands_ from ever being none.
    bands_ = bands ? std::move(bands) : std::make_shared<clsEntitlementBands>();
}

void clsPlanTemplate::setDirty(bool value)
{
    // Only the change from clean to dirty emits, so a run of edits raises DataChanged once.
    const bool wasDirty = dirty_;
    dirty_ = value;
    if (value && !wasDirty)
        Q_EMIT DataChanged();
}

bool clsPlanTemplate::readTemplateRow(const Recordset& rs, clsPlanTemplateValues* out)
{
    if (!out)
        return false;
    // A default-constructed value set supplies the defaults for the columns whose Null reads as
    // default.
    static const Values defaults;
    // Values are built into a local, so *out stays unchanged when a column fails.
    Values read;
    read.Plan_Id = rs.value(QStringLiteral("Plan_Id")).toLong();
    for (const TemplateColumn& c : templateColumns()) {
        const Value value = rs.value(c.name);
        // An empty value counts like a Null: in a column without the Null rule, either one fails
        // the whole read.
        if (value.isEmptyOrNull()) {
            if (!c.nullReadsAsDefault)
                return false;
            c.read(read, c.write(defaults));
        } else {
            c.read(read, value);
        }
    }
    *out = read;
    return true;
}

void clsPlanTemplate::applyLoaded(const clsPlanTemplateValues& values, EntitlementBandsPtr bands)
{
    // The values are replaced before PlanLoaded, so handlers of that signal read the new plan.
    v_ = values;
    setEntitlement_Bands(std::move(bands));
    // The screen fills its controls from PlanLoaded; whatever that writes back is
    // not a change of the user's, hence Dirty is cleared after the event.
    Q_EMIT PlanLoaded();
    setDirty(false);
}

bool clsPlanTemplate::LoadPlanFromDB(qint32 lPlanId)
{
    // A non-positive id leaves the values as they are but still raises PlanLoaded and clears
    // Dirty.
    if (lPlanId <= 0) {
        Q_EMIT PlanLoaded();
        setDirty(false);
        return false;
    }
    // Without a server there is no event and no change.
    if (!server_)
        return false;
    // The template and its bands together: one round trip on a server.
    const QList<Value> id = {Value(int(lPlanId))};
    const Result<std::vector<RecordsetPtr>> read =
        server_->fetchTogether({{QStringLiteral("SELECT * FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Id = ?"), id}, {kBandsSql, id}});
    // fetchTogether returns the record sets in the order they were requested: [0] holds the
    // template, [1] its bands.
    if (!read || read.value()[0]->EOF_())
        return false;
    const RecordsetPtr& templateRow = read.value()[0];
    // Moves to the row before the columns are read from it.
    templateRow->MoveFirst();
    Values values;
    if (!readTemplateRow(*templateRow, &values))
        return false;
    // A refused band rejects the whole load; nothing has been applied yet, so the plan is left
    // unchanged.
    EntitlementBandsPtr bands = bandsOf(bandsByPlan(*read.value()[1]), lPlanId);
    if (!bands)
        return false;
    applyLoaded(values, std::move(bands));
    return true;
}

std::vector<PlanTemplatePtr> clsPlanTemplate::templatesFromRows(ClsServerExe* server, Recordset& templateRows, Recordset& bandRows)
{
    // The band rows are grouped once for all templates rather than once per template.
    const QHash<qint32, EntitlementBandsPtr> bands = bandsByPlan(bandRows);
    std::vector<PlanTemplatePtr> plans;
    for (templateRows.MoveFirst(); !templateRows.EOF_(); templateRows.MoveNext()) {
        Values values;
        // A template with a Null in a column that has no Null rule is left out of the list.
        if (!readTemplateRow(templateRows, &values))
            continue;
        EntitlementBandsPtr own = bandsOf(bands, values.Plan_Id);
        if (!own)
            continue;
        auto plan = std::make_shared<clsPlanTemplate>();
        // The server is set before applyLoaded; the PlanLoaded it raises reaches no handler
        // because the new object has no connections yet.
        plan->setServer(server);
        plan->applyLoaded(values, std::move(own));
        plans.push_back(std::move(plan));
    }
    return plans;
}

bool clsPlanTemplate::LoadPlanFromDBName(const QString& strPlanName)
{
    if (!server_)
        return false;
    // When several plans share the name, ORDER BY Plan_Id makes the lowest id the one loaded.
    const Result<RecordsetPtr> rs = server_->fetch(
        QStringLiteral("SELECT Plan_Id FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Name = ? ORDER BY Plan_Id"), {Value(strPlanName)});
    if (!rs || rs.value()->EOF_())
        return false;
    // A name that is found can still give False if LoadPlanFromDB then refuses its row or its
    // bands.
    return LoadPlanFromDB(rs.value()->value(QStringLiteral("Plan_Id")).toLong());
}

// The changes go through the setters, so they set Dirty. They run in this order, so
// Override_Service_Month is cleared only when Service_Calc_Type was already OSPStartdate before
// this call.
void clsPlanTemplate::normaliseBeforeSave()
{
    // Through the properties, as an edit by the user would be.
    if (Plan_Type() != QLatin1String("Sick"))
        setFixed_Year_Overlap_Behaviour(NewYear);
    if (Service_Calc_Type() == OSPStartdate)
        setOverride_Service_Month(0);
    if (Year_Type_Flag() == RollingYear)
        setService_Calc_Type(OSPStartdate);
}

Result<qint32> clsPlanTemplate::saveInTransaction()
{
    ClsServerExe* server = server_;
    if (!server)
        return Result<qint32>::failure(QStringLiteral("not logged on"));
    // If the transaction fails to begin, nothing needs rolling back, so its error is returned at
    // once.
    if (Status begun = server->BeginTrans(); !begun)
        return begun.error();
    Result<qint32> saved = writePlanRows();
    // A failed commit turns saved into a failure, so the rollback below still runs.
    if (saved)
        if (Status committed = server->CommitTrans(); !committed)
            saved = committed.error();
    if (!saved)
        server->RollbackTrans();
    return saved;
}

Result<qint32> clsPlanTemplate::writePlanRows()
{
    ClsServerExe* server = server_;
    // The row is looked up by the current Plan_Id; when none has that id, a new row is added.
    Result<RecordsetPtr> read =
        server->fetch(QStringLiteral("SELECT * FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Id = ?"), {Value(int(v_.Plan_Id))});
    if (!read)
        return read.error();
    const RecordsetPtr row = std::move(read).value();
    const Result<qint32> unwritable = Result<qint32>::failure(QStringLiteral("the plan's row could not take its values"));
    if (row->RecordCount() == 0) {
        if (!row->AddNew())
            return unwritable;
    } else {
        row->MoveFirst();
    }
    // The bookmark lets the record set return to the written row after Update, so its Plan_Id can
    // be read after batchUpdate.
    const Recordset::Bookmark position = row->bookmark();

    // Runs inside the transaction: the normalised values stay in memory even when the save then
    // fails.
    normaliseBeforeSave();
    for (const TemplateColumn& c : templateColumns())
        if (!row->setValue(c.name, c.write(v_)))
            return unwritable;
    if (!row->Update() || !row->setBookmark(position))
        return unwritable;
    if (Result<RecordsetPtr> stored = server->batchUpdate(row); !stored)
        return stored.error();
    const qint32 planId = row->value(QStringLiteral("Plan_Id")).toLong();
    if (planId <= 0)
        return Result<qint32>::failure(QStringLiteral("the plan was given no key"));

    // The bands are deleted and then all inserted again, so stored band Ndx values are not kept
    // from one save to the next.
    if (Result<int> removed =
            server->execute(QStringLiteral("DELETE FROM REF_OSP_PLAN_ENTITLEMENT_BANDS WHERE Plan_Id = ?"), {Value(int(planId))});
        !removed)
        return removed.error();

    // The rows read here serve only as the record set that the new band rows are added to.
    Result<RecordsetPtr> bandRead = server->fetch(QStringLiteral("SELECT * FROM REF_OSP_PLAN_ENTITLEMENT_BANDS WHERE Ndx = 0"));
    if (!bandRead)
        return bandRead.error();
    const RecordsetPtr bandRows = std::move(bandRead).value();
    // The bands are written under the plan's id; the objects keep their own Ndx and Plan_Id.
    for (const EntitlementBandPtr& band : *bands_) {
        // The && chain stops at the first failed step. Ndx is never set, and the bands in memory
        // keep their own Ndx and Plan_Id.
        const bool written = bandRows->AddNew()
            && bandRows->setValue(QStringLiteral("Plan_Id"), Value(int(planId)))
            && bandRows->setValue(QStringLiteral("Length_Of_Service_Years"), Value(int(band->Length_Of_Service_Years())))
            && bandRows->setValue(QStringLiteral("Length_Of_Service_Months"), Value(int(band->Length_Of_Service_Months())))
            && bandRows->setValue(QStringLiteral("Full_Pay_Entitlement"), Value(band->Full_Pay_Entitlement()))
            && bandRows->setValue(QStringLiteral("ReducedPay1_Entitlement"), Value(band->ReducedPay1_Entitlement()))
            && bandRows->setValue(QStringLiteral("ReducedPay2_Entitlement"), Value(band->ReducedPay2_Entitlement()))
            && bandRows->Update();
        if (!written)
            return Result<qint32>::failure(QStringLiteral("a band row could not take its values"));
    }
    // All the new band rows are sent in one batch.
    if (Result<RecordsetPtr> stored = server->batchUpdate(bandRows); !stored)
        return stored.error();
    return planId;
}

QString clsPlanTemplate::SaveRefusal() const
{
    const int month = Fixed_Year_Start_Month();
    const int day = Fixed_Year_Start_Day();
    // February counts 28 days: a year starting on the 29th would leave the 28th of
    // the next February in no plan year whenever that year is not a leap year.
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first, which keeps the array index in range. Example: month 2 and day
    // 29 gives kDaysInMonth[1] = 28, so the save is refused with "from 1 to 28".
    if (month < 1 || month > 12)
        return QStringLiteral("The plan year start month must be from 1 to 12, not %1").arg(month);
    if (day < 1 || day > kDaysInMonth[month - 1])
        return QStringLiteral("The plan year cannot start on day %1 of %2: the day must be from 1 to %3")
            .arg(day)
            .arg(englishMonthName(month, false))
            .arg(kDaysInMonth[month - 1]);
    for (const auto& [name, percentage] : {std::pair{"Reduced pay 1", ReducedPay1_Percentage()},
                                           std::pair{"Reduced pay 2", ReducedPay2_Percentage()}}) {
        // The check is written negated so that NaN fails too, because every comparison with NaN is
        // false.
        if (!(percentage >= 0.0 && percentage <= 100.0))
            return QStringLiteral("The %1 percentage must be from 0 to 100, not %2")
                .arg(QString::fromLatin1(name).toLower(), QString::number(percentage));
    }
    for (const auto& [name, date] : {std::pair{"current plan year start", Current_Valid_Start()},
                                     std::pair{"current plan year end", Current_Valid_End()}}) {
        // A date whose day() is 0 is not checked.
        if (date.day() != 0 && !isWithinWorkingYears(date))
            return outsideWorkingYearsMessage(QStringLiteral("The ") + QString::fromLatin1(name));
    }
    return QString();
}

bool clsPlanTemplate::SavePlanToDB()
{
    // The reason is dropped; callers that need it use SavePlanWithReason.
    return SavePlanWithReason().ok();
}

Status clsPlanTemplate::SavePlanWithReason()
{
    if (Plan_Name().isEmpty() || Plan_Type().isEmpty())
        return Status::failure(QStringLiteral("the plan has no name or no type"));
    if (const QString refusal = SaveRefusal(); !refusal.isEmpty())
        return Status::failure(refusal);
    const Result<qint32> planId = saveInTransaction();
    if (!planId)
        return planId.error();
    // Plan_Id changes only on success, so a new plan takes its key here.
    v_.Plan_Id = planId.value();
    // PlanSaved is raised before Dirty is cleared, so its handlers still see Dirty set.
    Q_EMIT PlanSaved();
    setDirty(false);
    return {};
}

void clsPlanTemplate::MakeCopy()
{
    // Straight to the values: a copy is not an edit, Dirty stays as it is.
    v_.Plan_Name = QStringLiteral("New Plan");
    // With Plan_Id 0, the next save finds no row with that id, adds a new one, and writes the
    // bands under the new key.
    v_.Plan_Id = 0;
    for (const EntitlementBandPtr& band : *bands_)
        band->setPlan_Id(0);
    Q_EMIT PlanLoaded();
}

std::shared_ptr<clsPlanTemplate> clsPlanTemplate::clone() const
{
    // The copy has no parent and no server, so saving it fails with "not logged on". Its bands are
    // cloned, so edits to them do not reach the original.
    auto copy = std::make_shared<clsPlanTemplate>();
    copy->v_ = v_;
    copy->bands_ = bands_->clone();
    // Dirty is copied directly, so the copy raises no DataChanged.
    copy->dirty_ = dirty_;
    return copy;
}

} // namespace osp
