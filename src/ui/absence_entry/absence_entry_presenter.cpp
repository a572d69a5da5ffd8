/*
 * Reads one employee's absences into a recordset, keeps a current row and turns that row into an
 * AbsencePage value for the screen. setLMasterId sets the employee. The filter setters change
 * which types are read and drop the remembered row. load() then fetches the rows and places the
 * cursor: on the remembered Ndx, else by date, else on a newly added row. page() reads the current
 * row's columns and adds the day list, plan captions and working-pattern check. It also replaces
 * the held employee data and can clear certificate columns in the recordset. The grid methods run
 * a query and pass the rows to the module's read-only grid.
 */
#include "ui/absence_entry/absence_entry_presenter.h"

#include "calendar/shift_day_defaults.h"
#include "calendar/working_pattern_id.h"
#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "host/session.h"
#include "plans/cls_osp_plan.h"
#include "plans/cls_plan_template.h"
#include "util/time_text.h"

namespace osp::ui {
namespace {

// The two type names treated specially: both are kept out of the other-types list and make up the
// fallback type list. Holiday hides the certificate and reduced pay rows, and only Sick shows the
// continuation and long-term captions.
const QString kSick = QStringLiteral("Sick");
const QString kHoliday = QStringLiteral("Holiday");

// Empty text for a null, non-date or zero date; otherwise the short date of the whole value.
QString dateText(const Value& v)
{
    if (v.isEmptyOrNull() || !v.isDateLike())
        return QString();
    const OADate d = v.toDate();
    return d.isZero() ? QString() : formatShortDate(d);
}

// Keeps only the date part; a non-date gives a default OADate, which callers test with isZero.
OADate dateOf(const Value& v) { return v.isDateLike() ? v.toDate().dateOnly() : OADate(); }

// Weekday name of the date part, or empty when there is no date.
QString dayName(const Value& v)
{
    const OADate d = dateOf(v);
    return d.isZero() ? QString() : englishDayName(d.weekday(), false);
}

// Only values whose double is above zero get text, so zero and negatives read as no time; the text
// is then passed through ValidateTimeText.
QString timeText(const Value& v)
{
    if (v.isEmptyOrNull() || !(v.toDouble() > 0))
        return QString();
    QString text = formatHoursMinutes(v.toDate());
    return ValidateTimeText(text);
}

} // namespace

// Built once on the first call. Each entry maps a control name to its absence column and a grid
// row and column. Row 3 (No Pay) has no column 1 box. The three row 5 entries are costs: page()
// leaves them out without the cost permission and formats them as currency.
const std::vector<EntitlementBox>& entitlementBoxes()
{
    static const std::vector<EntitlementBox> boxes{
        {"txtFull_Pay_Entitlement", "Full_Pay_Entitlement", 0, 1, false},
        {"txtTaken_At_Full_Pay", "Taken_At_Full_Pay", 0, 2, false},
        {"txtFull_Pay_Days_In_Period", "Full_Pay_Days_In_Period", 0, 3, false},
        {"txtTotal_Taken_At_FullPay", "Total_Taken_At_FullPay", 0, 4, false},
        {"txtReducedPay1_Entitlement", "ReducedPay1_Entitlement", 1, 1, false},
        {"txtTaken_At_ReducedPay1", "Taken_At_ReducedPay1", 1, 2, false},
        {"txtReducedPay1_Pay_Days_In_Period", "ReducedPay1_Pay_Days_In_Period", 1, 3, false},
        {"txtTotal_Taken_At_ReducedPay1", "Total_Taken_At_ReducedPay1", 1, 4, false},
        {"txtReducedPay2_Entitlement", "ReducedPay2_Entitlement", 2, 1, false},
        {"txtTaken_At_ReducedPay2", "Taken_At_ReducedPay2", 2, 2, false},
        {"txtReducedPay2_Pay_Days_In_Period", "ReducedPay2_Pay_Days_In_Period", 2, 3, false},
        {"txtTotal_Taken_At_ReducedPay2", "Total_Taken_At_ReducedPay2", 2, 4, false},
        {"txtTaken_At_No_Pay", "Taken_At_No_Pay", 3, 2, false},
        {"txtNo_Pay_Days_In_Period", "No_Pay_Days_In_Period", 3, 3, false},
        {"txtTotal_Taken_At_No_Pay", "Total_Taken_At_No_Pay", 3, 4, false},
        {"txtWorking_Days_Lost_In_Period", "Working_Days_Lost_In_Period", 4, 2, false},
        {"txtWorking_Days_Lost", "Working_Days_Lost", 4, 3, false},
        {"txtTotal_Working_Days_Lost", "Total_Working_Days_Lost", 4, 4, false},
        {"txtAbsence_Cost_To_Date", "Absence_Cost_To_Date", 5, 2, true},
        {"txtAbsence_Cost_In_Period", "Absence_Cost_In_Period", 5, 3, true},
        {"txtTotalAbsenceCost", "Total_Absence_Cost", 5, 4, true},
    };
    return boxes;
}

AbsenceEntryPresenter::AbsenceEntryPresenter(OSPModule& module) : module_(module) {}

// The data is fetched at the module's point in time and may be null, which the caption and name
// getters allow for; page() later replaces it with data at the absence's start.
void AbsenceEntryPresenter::setLMasterId(qint32 masterId)
{
    masterId_ = masterId;
    employee_ = module_.GetEmployeeData(module_.GetPointInTime(), masterId);
}

QString AbsenceEntryPresenter::windowCaption() const
{
    if (!employee_)
        return QStringLiteral("Absence Entry");
    return QStringLiteral("Absence Entry: %1, %2").arg(employee_->Surname(), employee_->Forenames());
}

QString AbsenceEntryPresenter::employeeForenames() const { return employee_ ? employee_->Forenames() : QString(); }
QString AbsenceEntryPresenter::employeeSurname() const { return employee_ ? employee_->Surname() : QString(); }

GridPermissions AbsenceEntryPresenter::permissions() const
{
    GridPermissions p;
    // Without a permissions object both flags keep their GridPermissions defaults.
    if (const auto granted = module_.Permissions()) {
        p.canViewReason = granted->CanViewAbsenceReason();
        p.canViewCost = granted->CanViewAbsenceCost();
    }
    return p;
}

bool AbsenceEntryPresenter::timeFieldsSettingOn() const
{
    // Read from the server on every call and compared after trimming and upper-casing, so " true "
    // counts; anything else, empty included, is off.
    return GetOSPSetting(module_.engineSession().server(), QStringLiteral("TimeFieldsVisible")).trimmed().toUpper() == QLatin1String("TRUE");
}

void AbsenceEntryPresenter::setFilterKind(AbsenceTypeFilter kind)
{
    filter_.kind = kind;
    // A new kind changes which rows load, so the next load picks its first row by date rather than
    // a remembered Ndx that may no longer be listed.
    forgetPage();
}

void AbsenceEntryPresenter::setOtherTypeTicked(const QString& type, bool ticked)
{
    // Removing first keeps each type at most once: ticking twice leaves one entry, and unticking
    // an unlisted type does nothing.
    filter_.tickedOtherTypes.removeAll(type);
    if (ticked)
        filter_.tickedOtherTypes << type;
}

QStringList AbsenceEntryPresenter::loadTypeLists()
{
    const bool other = filter_.kind == AbsenceTypeFilter::Other;
    QStringList types;
    // Under Other, once the other-types list has entries, no query runs and only the ticked types
    // are returned.
    if (other && !otherTypes_.isEmpty())
        return filter_.tickedOtherTypes;
    RecordsetPtr rs;
    const SqlSelection query = planTypesQuery(filter_.kind);
    if (FetchRecordset(module_.engineSession().server(), rs, query.sql, query.params)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QString type = rs->value(QStringLiteral("Plan_Type")).toString();
            types << type;
            // The list gets each type once, and never Sick or Holiday. It only grows: types
            // already listed stay listed.
            if (other && type != kSick && type != kHoliday && !otherTypes_.contains(type))
                otherTypes_ << type;
        }
    }
    // Under Other the caller gets the ticked types, not the query's rows, even on the first fill.
    if (other)
        return filter_.tickedOtherTypes;
    // A failed fetch or no rows gives the fallback list: an empty entry, then Holiday and Sick.
    if (types.isEmpty())
        types = QStringList{QString(), kHoliday, kSick};
    return types;
}

void AbsenceEntryPresenter::load()
{
    RecordsetPtr rs;
    const SqlSelection query = absenceListQuery(masterId_, filter_);
    // The fetch's result is not checked; only a null recordset stops the load.
    FetchRecordsetForAdd(module_.engineSession().server(), rs, query.sql, query.params);
    if (!rs)
        return; // a failed read leaves what was shown
    absences_ = rs;
    // An empty set gets an added row with the screen's defaults, so there is still a row to edit.
    if (rs->RecordCount() == 0) {
        addNewPage();
        return;
    }
    // findKey gives a negative bookmark when the Ndx is no longer listed. That case, or a failed
    // setBookmark, falls through to the choice by date. On success the remembered Ndx stays as it
    // was.
    if (rememberedNdx_) {
        const Recordset::Bookmark found = rs->findKey(QStringLiteral("Ndx"), *rememberedNdx_);
        if (found >= 0 && rs->setBookmark(found))
            return;
    }
    // The first page by date: the last absence starting on or before today.
    std::vector<OADate> starts;
    const int startField = rs->fieldIndex(QStringLiteral("Start_Date"));
    // Start dates are read by row index through valueAt, so the cursor does not move while they
    // are collected.
    for (int row = 0; row < rs->visibleRowCount(); ++row)
        starts.push_back(dateOf(rs->valueAt(row, startField)));
    const OADate today = module_.GetPointInTime()->PointDate();
    // The index from firstPageIndex counts from zero and the absolute position counts from one:
    // index 2 becomes position 3. The chosen row is then remembered.
    rs->setAbsolutePosition(firstPageIndex(starts, today) + 1);
    rememberPage();
}

void AbsenceEntryPresenter::addNewPage()
{
    // Needs absences_ to be set; load() assigns it before calling here.
    Recordset& rs = *absences_;
    rs.AddNew();
    rs.setValue(QStringLiteral("Master_Id"), Value(int(masterId_)));
    // Every yes/no column of a new row starts at 0, except Completed_Absence, which starts at 1. A
    // Reason is written only when the filter gives one.
    for (const char* zero : {"Is_Long_Term_Sick", "Exclude_From_Entitlement", "Full_Pay", "Unpaid", "Half_Day_Start",
                             "Half_Day_End"})
        rs.setValue(QString::fromLatin1(zero), Value(0));
    rs.setValue(QStringLiteral("Completed_Absence"), Value(1));
    const QString reason = newPageReason(filter_.kind);
    if (!reason.isEmpty())
        rs.setValue(QStringLiteral("Reason"), Value(reason));
}

bool AbsenceEntryPresenter::onRow() const
{
    // False with no recordset, before the first or past the last row, or on a deleted row.
    return absences_ && !absences_->BOF() && !absences_->EOF_() && absences_->Status() != RowStatus::Deleted;
}

bool AbsenceEntryPresenter::onNewPage() const
{
    // A new page is a row added with AddNew and not yet stored.
    return onRow() && absences_->EditMode() == EditModeEnum::adEditAdd;
}

void AbsenceEntryPresenter::rememberPage()
{
    if (!onRow())
        return;
    const Value ndx = absences_->value(QStringLiteral("Ndx"));
    // Leaves the earlier remembered Ndx in place rather than clearing it.
    if (ndx.isEmptyOrNull() || ndx.toLong() <= 0)
        return; // a new page has no place to come back to
    rememberedNdx_ = ndx.toLong();
}

AbsencePage AbsenceEntryPresenter::page()
{
    AbsencePage page;
    // While the component is busy, or off the rows, the page comes back with shown false and
    // default values.
    if (!onRow() || ProcessingInProgress())
        return page;
    const Recordset& rs = *absences_;
    auto v = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)); };
    page.shown = true;
    page.isNew = onNewPage();
    page.typeEnabled = page.isNew;

    const Value units = v("Entitlement_Units");
    // Units 0 give "Days" and any other value gives "Hours"; a null leaves the heading empty.
    if (!units.isEmptyOrNull())
        page.unitsHeading = units.toLong() == 0 ? QStringLiteral("Days") : QStringLiteral("Hours");

    page.start = dateOf(v("Start_Date"));
    page.end = dateOf(v("End_Date"));
    page.certificateExpiry = dateOf(v("Certificate_Expiry"));
    page.startText = dateText(v("Start_Date"));
    page.endText = dateText(v("End_Date"));
    page.certificateExpiryText = dateText(v("Certificate_Expiry"));
    page.startDayName = dayName(v("Start_Date"));
    page.endDayName = dayName(v("End_Date"));
    // The employee as he was when the absence started.
    const EmployeeDataPtr atStart = module_.GetEmployeeData(
        page.start.isZero() ? module_.GetPointInTime()->PointDate() : page.start, masterId_);
    if (atStart)
        employee_ = atStart;

    page.reason = v("Reason").stringOr(QString());
    page.reasonForAbsence = v("Reason_For_Absence").stringOr(QString());
    page.certification = v("Certification").stringOr(QString());
    page.notes = v("Notes").stringOr(QString());
    page.completed = v("Completed_Absence").flag();
    page.exclude = v("Exclude_From_Entitlement").flag();
    page.unpaid = v("Unpaid").flag();
    page.fullPay = v("Full_Pay").flag();
    page.longTermSick = v("Is_Long_Term_Sick").flag();
    page.continuous = v("Continuous_Period").flag();

    // Each band's tip is built from its entitlement, days taken and days in this period, with null
    // columns read as 0.
    page.fullPayTip = remainingEntitlementTip(v("Full_Pay_Entitlement").doubleOr(0), v("Taken_At_Full_Pay").doubleOr(0),
                                              v("Full_Pay_Days_In_Period").doubleOr(0), kFullBandTip);
    page.reduced1Tip = remainingEntitlementTip(v("ReducedPay1_Entitlement").doubleOr(0),
                                               v("Taken_At_ReducedPay1").doubleOr(0),
                                               v("ReducedPay1_Pay_Days_In_Period").doubleOr(0), kReduced1BandTip);
    page.reduced2Tip = remainingEntitlementTip(v("ReducedPay2_Entitlement").doubleOr(0),
                                               v("Taken_At_ReducedPay2").doubleOr(0),
                                               v("ReducedPay2_Pay_Days_In_Period").doubleOr(0), kReduced2BandTip);

    page.legacy = v("Legacy_Record").flag();
    // Legacy rows never show time fields, whatever the setting says.
    page.timeFieldsShown = !page.legacy && timeFieldsSettingOn();
    page.startTime = timeText(v("Start_Time"));
    page.endTime = timeText(v("End_Time"));

    // Both helpers read reason, start, continuous and longTermSick, so those must be filled above
    // first.
    fillTypeSpecific(page);
    fillRowCaptions(page);

    const GridPermissions allowed = permissions();
    // Without the cost permission the cost boxes are left out of the map, not blanked. A null
    // column gives empty text. A cost such as 12.5 becomes "12.50"; other values go through
    // plainNumber.
    for (const EntitlementBox& box : entitlementBoxes()) {
        if (box.cost && !allowed.canViewCost)
            continue;
        const Value value = v(box.field);
        page.boxes.insert(QString::fromLatin1(box.name),
                          value.isEmptyOrNull()   ? QString()
                          : box.cost              ? value.toCurrency().toFixed(2)
                                                  : plainNumber(value.toDouble()));
    }
    if (allowed.canViewCost)
        page.currencySymbol = v("Absence_Cost_Currency").stringOr(QString());

    page.lengthOfService = lengthOfServiceLines(v("Service_Date"), v("Start_Date"), v("Length_Of_Service_Years"),
                                                v("Length_Of_Service_Months"));
    page.serviceDate = dateText(v("Service_Date"));
    page.sickStartDate = dateText(v("OSP_Sick_Start_Date"));

    // fillDays fills the half-day ticks that workedHalfOptions reads, so the order must stay.
    fillDays(page);
    page.worked = workedHalfOptions(page.start, page.end, page.halfDays);

    if (employee_) {
        page.pattern = employee_->WorkingPattern();
        Session* session = module_.session();
        // The warning is set when there is no session, or when the employee's pattern has no
        // default day configured.
        page.patternWarning =
            !session || !HasDayDefaults(session->server(), GetWorkingPatternId(*session, page.pattern));
        page.patternTip = page.patternWarning
                              ? QStringLiteral("Warning - Working pattern does NOT have a default day configured.")
                              : QStringLiteral("Working pattern has a default day configured.");
    }
    // Recalculation is offered only for a stored row, one with a positive Ndx.
    page.recalcEnabled = v("Ndx").doubleOr(0) > 0;
    return page;
}

void AbsenceEntryPresenter::fillTypeSpecific(AbsencePage& page) const
{
    // With no reason every flag keeps its default, so the certificate fields stay visible.
    if (page.reason.isEmpty())
        return;
    const bool sick = page.reason == kSick;
    page.showCertification = page.reason != kHoliday;
    if (!page.showCertification) {
        // A holiday carries no certificate.
        page.certification.clear();
        page.certificateExpiry = OADate();
        page.certificateExpiryText.clear();
        // The row itself is cleared too, but only when a column still holds a certificate or
        // expiry date.
        if (absences_->value(QStringLiteral("Certification")).stringOr(QString()) != QString())
            absences_->setValue(QStringLiteral("Certification"), Value(QString()));
        if (!absences_->value(QStringLiteral("Certificate_Expiry")).isEmptyOrNull())
            absences_->setValue(QStringLiteral("Certificate_Expiry"), Value::null());
    }
    // The continuation and long-term captions apply only to Sick absences.
    if (!sick)
        return;
    if (page.continuous) {
        page.showContinuous = true;
        page.continuationCaption = QStringLiteral("Continuing from: ")
                                 + dateText(absences_->value(QStringLiteral("OSP_Sick_Start_Date")));
    }
    if (page.longTermSick) {
        page.showLongTermSick = true;
        page.longTermCaption = QStringLiteral("Long Term Sickness");
        // The long-term text is appended only when a continuation caption exists.
        if (!page.continuationCaption.isEmpty())
            page.continuationCaption += QStringLiteral("  -  Long Term Sickness");
    }
}

void AbsenceEntryPresenter::fillRowCaptions(AbsencePage& page) const
{
    page.reduced1Caption = QStringLiteral("Reduced Pay 1");
    page.reduced2Caption = QStringLiteral("Reduced Pay 2");
    page.scheme = QStringLiteral("<NONE ASSIGNED>");
    // Without a reason or start date no plan is looked up. The reduced rows are hidden only for an
    // empty reason or Holiday, and the scheme stays "<NONE ASSIGNED>".
    if (page.reason.isEmpty() || page.start.isZero()) {
        page.hideReduced = page.reason.isEmpty() || page.reason == kHoliday;
    } else {
        // The plan is the one the person had for this reason at the start date. With no plan, or a
        // template that fails to load, the default captions and scheme remain; a 50 percentage
        // gives "Reduced Pay 50%".
        const OSPPlanPtr plan =
            module_.session() ? GetPersonPlanAtDate(*module_.session(), masterId_, page.reason, page.start) : nullptr;
        if (plan) {
            clsPlanTemplate plan_template;
            plan_template.setServer(&module_.engineSession().server());
            if (plan_template.LoadPlanFromDB(plan->Plan_Id())) {
                page.scheme = plan_template.Plan_Name();
                page.reduced1Caption = QStringLiteral("Reduced Pay %1%").arg(plainNumber(plan_template.ReducedPay1_Percentage()));
                page.reduced2Caption = QStringLiteral("Reduced Pay %1%").arg(plainNumber(plan_template.ReducedPay2_Percentage()));
            }
        }
        page.hideReduced = page.reason == kHoliday;
    }
    // Hidden rows lose their captions, whatever the plan gave.
    if (page.hideReduced) {
        page.reduced1Caption.clear();
        page.reduced2Caption.clear();
    }
}

void AbsenceEntryPresenter::fillDays(AbsencePage& page) const
{
    const Value ndx = absences_->value(QStringLiteral("Ndx"));
    // Only a stored row has days to read. A failed fetch leaves the day list empty.
    if (ndx.isEmptyOrNull() || ndx.toLong() <= 0)
        return;
    RecordsetPtr days;
    const SqlSelection query = absenceDaysQuery(masterId_, ndx.toLong());
    if (!FetchRecordset(module_.engineSession().server(), days, query.sql, query.params))
        return;
    const bool costs = permissions().canViewCost;
    const QString symbol = employee_ ? employee_->CurrencySymbol() : QString();
    for (; !days->EOF_(); days->MoveNext()) {
        auto d = [&days](const char* name) { return days->value(QString::fromLatin1(name)); };
        DayValues day;
        day.ndx = d("Ndx").toLong();
        day.date = dateOf(d("Start_Date"));
        // Working_Day and Half_Day count only when exactly 1; Hours and the ratios read as 0 when
        // null.
        day.workingDay = d("Working_Day").doubleOr(0) == 1;
        day.payType = int(d("OSP_Pay_Type").doubleOr(0));
        day.hours = d("Hours").doubleOr(0);
        day.excluded = d("Excluded_Day").flag();
        day.waiting = d("Waiting_Day").flag();
        day.halfDay = d("Half_Day").doubleOr(0) == 1;
        day.amPm = d("AM_PM_Marker").stringOr(QString());
        // Without the cost permission every day shows kCostHidden, and its cost-overridden mark is
        // forced off.
        day.costText = costs ? moneyText(d("Cost").toCurrency().toDouble(), symbol) : kCostHidden;
        day.fullRatio = d("Full_Pay_Ratio").doubleOr(0);
        day.reduced1Ratio = d("Reduced_Pay1_Ratio").doubleOr(0);
        day.reduced2Ratio = d("Reduced_Pay2_Ratio").doubleOr(0);
        day.noPayRatio = d("No_Pay_Ratio").doubleOr(0);
        day.workingDayOverridden = d("WorkingDay_Overriden").flag();
        day.hoursOverridden = d("Hours_Overriden").flag();
        day.excludedOverridden = d("ExcludedDay_Overriden").flag();
        day.waitingOverridden = d("WaitingDay_Overriden").flag();
        day.costOverridden = costs && d("Cost_Overriden").flag();
        // Each day can tick the page's half-day boxes, using the page's start and end.
        tickHalfDaysFromDay(page.halfDays, day.date, day.halfDay, day.amPm, page.start, page.end);
        page.days.push_back(dayListRow(day));
    }
}

bool AbsenceEntryPresenter::raiseGrid(const SqlSelection& query, const QString& caption, bool evenEmpty)
{
    RecordsetPtr rs;
    const bool rows = FetchRecordset(module_.engineSession().server(), rs, query.sql, query.params);
    // A null recordset never raises a grid. A fetch that ran but gave no rows raises one only when
    // evenEmpty is set.
    if (!rs || (!rows && !evenEmpty))
        return false;
    module_.ShowReadOnlyGrid(rs, caption);
    return true;
}

bool AbsenceEntryPresenter::showAbsenceGrid()
{
    // The grid's columns depend on the permissions as well as the filter kind.
    return raiseGrid(absenceGridQuery(masterId_, filter_.kind, permissions()),
                     gridCaption(QStringLiteral("Absence Records"), masterId_, employeeForenames(), employeeSurname(),
                                 filterCaptionSuffix(filter_.kind)),
                     false);
}

bool AbsenceEntryPresenter::showCalendarGrid(int year)
{
    // The calendar grid covers the given year under the current filter kind.
    return raiseGrid(calendarGridQuery(masterId_, year, filter_.kind, permissions()),
                     gridCaption(QStringLiteral("Absence - Daily Breakdown"), masterId_, employeeForenames(),
                                 employeeSurname(), filterCaptionSuffix(filter_.kind)),
                     false);
}

bool AbsenceEntryPresenter::showPlanGrid()
{
    // Plan assignments use only the filter kind, and the caption has no filter suffix.
    return raiseGrid(planGridQuery(masterId_, filter_.kind),
                     gridCaption(QStringLiteral("Absence Plan Assignments"), masterId_, employeeForenames(),
                                 employeeSurname()),
                     false);
}

bool AbsenceEntryPresenter::showAbsenceDaysGrid()
{
    // Needs a current row; its Ndx picks the days. The grid is raised even when the absence has no
    // days.
    if (!onRow())
        return false;
    const qint32 ndx = absences_->value(QStringLiteral("Ndx")).toLong();
    return raiseGrid(absenceDaysGridQuery(masterId_, ndx, permissions()),
                     gridCaption(QStringLiteral("Absence - Daily Breakdown"), masterId_, employeeForenames(),
                                 employeeSurname()),
                     true);
}

} // namespace osp::ui
