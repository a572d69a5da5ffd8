/*
 * The presenter behind the plan setup screen. It holds the current plan template, the text of the
 * entitlement band grid and the decimal boxes, the editing state and one pending focus request. It
 * reads plan names and types from REF_OSP_PLAN_TEMPLATES, loads plans by name and passes each edit
 * to a plan setter, running ApplyPlanFieldRules again after changes that affect what the screen
 * shows. The plan's DataChanged signal turns editing on unless the rules are the ones writing;
 * showLoadedPlan clears the dirty flag and editing after a load.
 */
#include "ui/plan_setup/plan_setup_presenter.h"
#include "host/session.h"
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "engine/recalculate_absence_data.h"
#include "engine/recalculate_plan_assignments.h"
#include "ui/plan_setup/plan_name_format.h"
#include "ui/plan_setup/plan_setup_prompts.h"
#include "ui/plan_setup/plan_setup_texts.h"
#include "util/prompt_service.h"

#include <QLocale>

namespace osp::ui {

Session& PlanSetupPresenter::session() const { return SessionOf(module_); }
namespace {

using namespace plan_text;
using plan_prompt::inform;
using plan_prompt::warn;

QString numberText(double value) { return ::osp::ui::decimalText(value); }

// The columns are years, months, full pay, reduced pay 1 and reduced pay 2, in the order
// bandHeaders labels them.
BandRowText rowOf(const clsEntitlementBand& band)
{
    return {QString::number(band.Length_Of_Service_Years()), QString::number(band.Length_Of_Service_Months()),
            numberText(band.Full_Pay_Entitlement()), numberText(band.ReducedPay1_Entitlement()),
            numberText(band.ReducedPay2_Entitlement())};
}


} // namespace


PlanSetupPresenter::PlanSetupPresenter(QObject* parent) : QObject(parent)
{
    // Starting with a blank plan means plan_ is set before any other call.
    replacePlan(std::make_shared<clsPlanTemplate>());
}

bool PlanSetupPresenter::firstRowIsOneYear() const
{
    // True only when the first band reads exactly 1 year and 0 months; an empty grid gives false,
    // and an empty cell counts as 0.
    return !grid_.empty() && wholeNumber32(grid_.front()[0]) == 1 && wholeNumber32(grid_.front()[1]) == 0;
}

PlanFocus PlanSetupPresenter::takeFocusRequest()
{
    // A request is handed out once, then cleared.
    const PlanFocus focus = focus_;
    focus_ = PlanFocus::None;
    return focus;
}

void PlanSetupPresenter::replacePlan(PlanTemplatePtr plan)
{
    // Dropping the old plan's connections keeps its signals from switching editing on once it has
    // been replaced.
    if (plan_)
        disconnect(plan_.get(), nullptr, this, nullptr);
    plan_ = std::move(plan);
    // Writes made while applyRules runs (the holds of the field rules) are not counted as user
    // edits.
    connect(plan_.get(), &clsPlanTemplate::DataChanged, this, [this] {
        if (!applyingRules_)
            setEditing(true);
    });
}

void PlanSetupPresenter::ShowMe()
{
    recalcPanelOpen_ = false;
    FillPlanLists();
    showFirstPlanOrNew();
    focus_ = PlanFocus::Name;
}

void PlanSetupPresenter::showFirstPlanOrNew()
{
    // Only the first name is tried; if it fails to load, a new blank plan with editable units is
    // shown instead.
    if (!planNames_.isEmpty() && choosePlan(planNames_.first()))
        return;
    replacePlan(std::make_shared<clsPlanTemplate>());
    nameText_.clear();
    unitsLocked_ = false;
    showLoadedPlan();
}

void PlanSetupPresenter::FillPlanLists()
{
    planNames_.clear();
    typeList_ = {QStringLiteral("Sick"), QStringLiteral("Holiday")};
    ClsServerExe* db = &session().server();
    if (!db)
        return;
    if (RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Plan_Name FROM REF_OSP_PLAN_TEMPLATES ORDER BY Plan_Name ASC"))) {
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            planNames_ << rs->value(QStringLiteral("Plan_Name")).toString();
    }
    // Custom types come after Sick and Holiday; those two, blank types and nulls are left out of
    // the query.
    if (RecordsetPtr rs = db->FetchSQL(QStringLiteral(
            "SELECT DISTINCT Plan_Type FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Type <> 'Sick' AND Plan_Type <> 'Holiday' "
            "AND Plan_Type <> '' AND NOT Plan_Type IS NULL ORDER BY Plan_Type"))) {
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            typeList_ << rs->value(QStringLiteral("Plan_Type")).toString();
    }
}

bool PlanSetupPresenter::choosePlan(const QString& name)
{
    auto loaded = std::make_shared<clsPlanTemplate>();
    loaded->setServer(&session().server());
    // A failed load leaves the current plan and all state as they were.
    if (!loaded->LoadPlanFromDBName(name))
        return false;
    recalcPanelOpen_ = false;
    replacePlan(loaded);
    nameText_ = name;
    // A plan loaded from the database keeps its units fixed; setUnits then does nothing.
    unitsLocked_ = true;
    showLoadedPlan();
    return true;
}

void PlanSetupPresenter::showLoadedPlan()
{
    ++shownPlans_;
    grid_.clear();
    // The grid is rebuilt from the plan's bands, one text row per band.
    for (const EntitlementBandPtr& band : *plan_->Entitlement_Bands())
        grid_.push_back(rowOf(*band));
    decimalTexts_[DecimalField::Max_Brought_Forward] = numberText(double(plan_->Max_Brought_Forward()));
    decimalTexts_[DecimalField::ReducedPay1_Percentage] = numberText(plan_->ReducedPay1_Percentage());
    decimalTexts_[DecimalField::ReducedPay2_Percentage] = numberText(plan_->ReducedPay2_Percentage());
    applyRules();
    // Dirty is cleared after the rules run, because they may just have written neutral values into
    // the loaded plan.
    plan_->setDirty(false);
    setEditing(false);
}

void PlanSetupPresenter::applyRules()
{
    // This stops the rules re-entering themselves through setters they trigger.
    if (applyingRules_)
        return;
    applyingRules_ = true;
    view_ = ApplyPlanFieldRules(*plan_);
    // A box whose value a rule cleared shows what the plan now holds.
    if (!view_.maxBroughtForwardVisible)
        decimalTexts_[DecimalField::Max_Brought_Forward] = numberText(double(plan_->Max_Brought_Forward()));
    if (!view_.reducedPercentagesVisible) {
        decimalTexts_[DecimalField::ReducedPay1_Percentage] = numberText(plan_->ReducedPay1_Percentage());
        decimalTexts_[DecimalField::ReducedPay2_Percentage] = numberText(plan_->ReducedPay2_Percentage());
    }
    applyingRules_ = false;
}

PlanEditButtons PlanSetupPresenter::editButtons() const
{
    PlanEditButtons b;
    b.cancel = editing_;
    // Saving also needs a name that is not blank.
    b.save = editing_ && !nameText_.trimmed().isEmpty();
    b.newPlan = !editing_;
    b.rename = !editing_;
    b.copy = !editing_ && isSaved();
    b.remove = !editing_ && isSaved();
    b.recalc = !editing_ && isSaved();
    return b;
}

QString PlanSetupPresenter::typeName(const QString& text)
{
    // A saved plan's name cannot be retyped; the stored text is returned so the box reverts.
    if (isSaved())
        return nameText_;
    // Apostrophes are removed as typed: "Bob's Plan" gives "Bobs Plan".
    nameText_ = QString(text).remove(QLatin1Char('\''));
    return nameText_;
}

// The row with ownId is skipped and names are compared trimmed and without case. When no recordset
// comes back, readOk stays false and the name counts as free.
bool PlanSetupPresenter::nameInUse(const QString& name, qint32 ownId, bool* readOk) const
{
    *readOk = false;
    ClsServerExe* db = &session().server();
    if (!db)
        return false;
    RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Plan_Id, Plan_Name FROM REF_OSP_PLAN_TEMPLATES"));
    if (!rs)
        return false;
    *readOk = true;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        if (rs->value(QStringLiteral("Plan_Id")).toLong() == ownId)
            continue;
        if (rs->value(QStringLiteral("Plan_Name")).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool PlanSetupPresenter::leaveNameBox()
{
    if (isSaved())
        return true;
    bool readOk = false;
    // A blank name passes here; a name that cannot be checked against the database also passes.
    if (!nameText_.trimmed().isEmpty() && nameInUse(nameText_, 0, &readOk)) {
        inform(kUniqueName, kDuplicateNameTitle);
        focus_ = PlanFocus::Name;
        return false;
    }
    plan_->setPlan_Name(nameText_);
    plan_->setDirty(false);
    applyRules();
    setEditing(true);
    return true;
}

void PlanSetupPresenter::setPlanType(const QString& type)
{
    if (isSaved())
        return;
    // Stored exactly as typed; it only ever reaches the database as a bound value.
    plan_->setPlan_Type(type);
    applyRules();
}

void PlanSetupPresenter::setYearType(int optionIndex)
{
    if (isSaved())
        return;
    // Option 1 is rolling and any other option is fixed; the service calculation is reset to match
    // the year type.
    const auto type = optionIndex == 1 ? RollingYear : FixedYear;
    plan_->setYear_Type_Flag(type);
    plan_->setService_Calc_Type(type == FixedYear ? EndofFixedOSPyear : OSPStartdate);
    applyRules();
}

void PlanSetupPresenter::setByServiceDate(bool ticked)
{
    if (isSaved())
        return;
    plan_->setFixed_Year_By_Service_Date(ticked ? eYes : eNo);
    applyRules();
}

// Unlike the type, year and service-date setters, this one also applies to saved plans.
void PlanSetupPresenter::setOverlap(int optionIndex)
{
    plan_->setFixed_Year_Overlap_Behaviour(optionIndex == 1 ? NewYear : OldYear);
    applyRules();
}

void PlanSetupPresenter::setServiceCalcType(int index)
{
    plan_->setService_Calc_Type(eOSPService_Calc_Type(index));
    applyRules();
}

void PlanSetupPresenter::setServiceDateType(int index)
{
    plan_->setServiceDateType(eOSPServiceDateUsed(index));
    applyRules();
}

void PlanSetupPresenter::setUnits(int index)
{
    if (unitsLocked_)
        return;
    plan_->setEntitlement_Units(eOSPEntitlement_Units(index));
}

void PlanSetupPresenter::setStarterCutOff(int index)
{
    // The list position becomes the stored value, so position 4 stores 101.
    plan_->setPro_Rata_Rounding_Type(eOSPRoundingType(cutOffValueOfIndex(index)));
}

void PlanSetupPresenter::setLeaverCutOff(int index)
{
    plan_->setPro_Rata_Rounding_Type_Leaver(eOSPLeaverRoundingType(cutOffValueOfIndex(index)));
}

// which 0 sets leaver rounding, 1 sets weeks-of-service rounding, and any other value sets
// part-week-worker rounding.
void PlanSetupPresenter::setRounding(int which, int index)
{
    const auto value = eCalcRoundingType(index);
    if (which == 0)
        plan_->setLeaver_Rounding(value);
    else if (which == 1)
        plan_->setWOS_Rounding(value);
    else
        plan_->setPWW_Rounding(value);
}

FilteredText PlanSetupPresenter::editWhole(WholeField field, const QString& text, int cursor)
{
    const FilteredText kept = KeepDigitsOnly(text, cursor);
    // Every field is held to 16 bits except WOS_NoOfWeeks, which reads the same text at 32 bits.
    const qint16 n = wholeNumber16(kept.text);
    clsPlanTemplate& p = *plan_;
    switch (field) {
    case WholeField::Fixed_Year_Start_Day: p.setFixed_Year_Start_Day(n); break;
    case WholeField::Fixed_Year_Start_Month: p.setFixed_Year_Start_Month(n); break;
    case WholeField::Grace_Period: p.setGrace_Period(n); break;
    case WholeField::Waiting_Days: p.setWaiting_Days(n); break;
    case WholeField::Return_To_Work_Exclusion_Period: p.setReturn_To_Work_Exclusion_Period(n); break;
    case WholeField::Alert_Occurrences: p.setAlert_Occurrences(n); break;
    case WholeField::Alert_Remaining_Full_Days: p.setAlert_Remaining_Full_Days(n); break;
    case WholeField::Long_Term_Sick_Threshold: p.setLong_Term_Sick_Threshold(n); break;
    case WholeField::Working_Days: p.setWorking_Days(n); break;
    case WholeField::WOS_NoOfWeeks: p.setWOS_NoOfWeeks(wholeNumber32(kept.text)); break;
    }
    // The filtered text and cursor go back for the box to show.
    return kept;
}

QString PlanSetupPresenter::wholeText(WholeField field) const
{
    const clsPlanTemplate& p = *plan_;
    switch (field) {
    case WholeField::Fixed_Year_Start_Day: return QString::number(p.Fixed_Year_Start_Day());
    case WholeField::Fixed_Year_Start_Month: return QString::number(p.Fixed_Year_Start_Month());
    case WholeField::Grace_Period: return QString::number(p.Grace_Period());
    case WholeField::Waiting_Days: return QString::number(p.Waiting_Days());
    case WholeField::Return_To_Work_Exclusion_Period: return QString::number(p.Return_To_Work_Exclusion_Period());
    case WholeField::Alert_Occurrences: return QString::number(p.Alert_Occurrences());
    case WholeField::Alert_Remaining_Full_Days: return QString::number(p.Alert_Remaining_Full_Days());
    case WholeField::Long_Term_Sick_Threshold: return QString::number(p.Long_Term_Sick_Threshold());
    case WholeField::Working_Days: return QString::number(p.Working_Days());
    case WholeField::WOS_NoOfWeeks: return QString::number(p.WOS_NoOfWeeks());
    }
    return QString();
}

void PlanSetupPresenter::setStartMonthIndex(int index)
{
    // List positions 0 to 11 become months 1 to 12; any other position is ignored.
    if (index >= 0 && index < 12)
        plan_->setFixed_Year_Start_Month(qint16(index + 1));
}

void PlanSetupPresenter::editDecimal(DecimalField field, const QString& text)
{
    // The box text is kept even when it is not a number, while the plan keeps its last valid
    // value.
    decimalTexts_[field] = text;
    const std::optional<double> value = readDecimalText(text);
    if (!value)
        return; // kept as typed; saving refuses it
    switch (field) {
    case DecimalField::Max_Brought_Forward: plan_->setMax_Brought_Forward(float(*value)); break;
    case DecimalField::ReducedPay1_Percentage: plan_->setReducedPay1_Percentage(*value); break;
    case DecimalField::ReducedPay2_Percentage: plan_->setReducedPay2_Percentage(*value); break;
    }
}

QString PlanSetupPresenter::decimalText(DecimalField field) const
{
    const auto found = decimalTexts_.find(field);
    return found == decimalTexts_.end() ? QString() : found->second;
}

QString PlanSetupPresenter::editWorkingHours(const QString& text)
{
    const std::optional<double> value = readDecimalText(text);
    // Text that is not a number stores 0 and the box is told to show "0".
    plan_->setWorking_Hours(value ? *value : 0.0);
    return value ? text : QStringLiteral("0");
}

bool PlanSetupPresenter::setFlag(FlagField field, bool ticked)
{
    // Ticked flags are stored as 1 and cleared ones as 0.
    const qint16 v = ticked ? 1 : 0;
    clsPlanTemplate& p = *plan_;
    switch (field) {
    case FlagField::Pro_Rata_Part_Week_Worker: p.setPro_Rata_Part_Week_Worker(v); break;
    case FlagField::Pro_Rata_Weeks_Of_Service: p.setPro_Rata_Weeks_Of_Service(v); break;
    case FlagField::Override_Service_Month: p.setOverride_Service_Month(v); break;
    case FlagField::Payable_Saturdays: p.setPayable_Saturdays(v); break;
    case FlagField::Include_Sundays: p.setInclude_Sundays(v); break;
    case FlagField::Pro_Rata_Long_Term_Sick: p.setPro_Rata_Long_Term_Sick(v); break;
    }
    // Unticking Saturdays also clears Sundays, and the rules run again because sundaysVisible
    // depends on Saturdays.
    if (field == FlagField::Payable_Saturdays) {
        if (!ticked)
            p.setInclude_Sundays(0);
        applyRules();
    }
    // The flag stays ticked; true tells the caller that focus was moved to the entitlement tab
    // because the first band is not 1 year 0 months.
    if (field == FlagField::Pro_Rata_Weeks_Of_Service && ticked && !firstRowIsOneYear()) {
        inform(kWosFirstRow, kPlanEntitlementTitle);
        focus_ = PlanFocus::EntitlementTab;
        return true;
    }
    return false;
}

void PlanSetupPresenter::setNotes(const QString& text)
{
    // Notes are cut to their first 2000 characters.
    plan_->setNotes(text.left(2000));
}

bool PlanSetupPresenter::leaveStartDay(const QString& text)
{
    bool numeric = false;
    const int day = text.trimmed().toInt(&numeric);
    if (!numeric) {
        inform(kValidDay, kStartDayTitle);
        focus_ = PlanFocus::StartDay;
        return false;
    }
    // The day is checked against the plan's stored start month: day 29 is refused in month 2 and
    // day 31 in month 4.
    if (day == 0 || day > lastStartDayOfMonth(plan_->Fixed_Year_Start_Month())) {
        inform(kValidDayForMonth, kStartDayTitle);
        focus_ = PlanFocus::StartDay;
        return false;
    }
    return true;
}

QString PlanSetupPresenter::currentYearText() const
{
    const OADate start = plan_->Current_Valid_Start();
    const OADate end = plan_->Current_Valid_End();
    // Empty unless the year is fixed and both dates have a non-zero day.
    if (plan_->Year_Type_Flag() != FixedYear || start.day() == 0 || end.day() == 0)
        return QString();
    // A UK English locale keeps the month names independent of the machine's language.
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return QStringLiteral("Current Year: ") + english.toString(start.toQDate(), QStringLiteral("dd MMMM yyyy")) +
           QStringLiteral(" >> ") + english.toString(end.toQDate(), QStringLiteral("dd MMMM yyyy"));
}

QStringList PlanSetupPresenter::bandHeaders() const
{
    const QString units = EntitlementUnitsCaption(plan_->Entitlement_Units());
    // The reduced pay headers use the box text, so they show what was typed even when it is not a
    // valid number.
    return {QStringLiteral("Years"), QStringLiteral("Months"), QStringLiteral("Full Pay ") + units,
            QStringLiteral("Reduced Pay ") + decimalText(DecimalField::ReducedPay1_Percentage) + QStringLiteral("%"),
            QStringLiteral("Reduced Pay ") + decimalText(DecimalField::ReducedPay2_Percentage) + QStringLiteral("%")};
}

FilteredText PlanSetupPresenter::editBandCell(int row, int column, const QString& text, int cursor)
{
    // A cell outside the grid is returned unchanged and editing is not switched on.
    if (row < 0 || row >= int(grid_.size()) || column < 0 || column > 4)
        return {text, cursor};
    // Years and months take digits only; the three entitlement columns also allow a point.
    FilteredText kept = KeepDigitsOnly(text, cursor, column >= 2);
    // More than 11 months is refused: both the cell and the box are emptied and the cursor goes to
    // 0.
    if (column == 1 && wholeNumber32(kept.text) > 11) {
        inform(kMonthsRange, kMonthsTitle);
        kept = FilteredText{};
    }
    grid_[size_t(row)][size_t(column)] = kept.text;
    setEditing(true);
    return kept;
}

void PlanSetupPresenter::addBandRow()
{
    grid_.push_back({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0")});
    setEditing(true);
}

void PlanSetupPresenter::deleteBandRow(int row)
{
    // A row outside the grid is ignored.
    if (row < 0 || row >= int(grid_.size()))
        return;
    grid_.erase(grid_.begin() + row);
    setEditing(true);
}

} // namespace osp::ui
