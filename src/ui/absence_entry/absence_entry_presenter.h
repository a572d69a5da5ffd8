#pragma once

#include "data/recordset.h"
#include "host/cls_employee_external_data.h"
#include "ui/absence_entry/absence_entry_rules.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace osp {
class OSPModule;
class ProgressSink;
}

namespace osp::ui {

// One box of the entitlement panel: its control name, the absence column it
// shows and whether it is a cost.
struct EntitlementBox {
    const char* name;
    const char* field;
    int row; // 0 Full Pay .. 5 Cost
    int col; // 1 Total Entitlement .. 4 Total Taken
    bool cost;
};
const std::vector<EntitlementBox>& entitlementBoxes();

// Everything the Absence records tab shows of the current absence.
struct AbsencePage {
    bool shown = false; // false: no current row (nothing is changed on screen)
    bool isNew = false;
    OADate start, end, certificateExpiry;
    QString startText, endText, certificateExpiryText; // "DD MMM YYYY" or ""
    QString startDayName, endDayName;
    QString reason, reasonForAbsence, certification, notes;
    bool completed = false, exclude = false, unpaid = false, fullPay = false, longTermSick = false,
         continuous = false;
    bool legacy = false;
    bool timeFieldsShown = false;
    QString startTime, endTime;
    bool typeEnabled = false; // cboType only on a new row
    QString unitsHeading;     // "Days", "Hours" or "" (left as it was)
    QString fullPayCaption = QStringLiteral("Full Pay");
    QString reduced1Caption, reduced2Caption;
    QString fullPayTip, reduced1Tip, reduced2Tip;
    bool hideReduced = false;
    bool showCertification = true;
    bool showLongTermSick = false, showContinuous = false;
    QString continuationCaption, longTermCaption;
    LengthOfServiceLines lengthOfService;
    QString serviceDate, sickStartDate;
    QString scheme;  // plan in force or "<NONE ASSIGNED>"
    QString pattern; // the employee's working pattern
    bool patternWarning = false;
    QString patternTip;
    std::vector<DayListRow> days;
    HalfDayTicks halfDays;
    WorkedHalfOptions worked;
    bool recalcEnabled = false;
    QMap<QString, QString> boxes; // entitlement box name -> text (no cost box without the permission)
    QString currencySymbol;
};

// The absence entry screen's first tab without widgets: the employee, the
// type filter, loading the absences and choosing the page shown first, what a
// page shows, and the read-only grids. The busy flag of the component
// (ProcessingInProgress) makes it show nothing while the engine works.
class AbsenceEntryPresenter {
public:
    explicit AbsenceEntryPresenter(OSPModule& module);

    OSPModule& module() const { return module_; }

    // The employee; writing it fetches his data for today.
    qint32 lMasterId() const { return masterId_; }
    void setLMasterId(qint32 masterId);
    EmployeeDataPtr employee() const { return employee_; }
    // "Absence Entry: Surname, Forenames", or "Absence Entry" without employee data.
    QString windowCaption() const;

    GridPermissions permissions() const;
    // The stored "TimeFieldsVisible" setting is "TRUE".
    bool timeFieldsSettingOn() const;

    // ---- type filter -------------------------------------------------------------
    TypeFilter typeFilter() const { return filter_; }
    void setFilterKind(AbsenceTypeFilter kind);
    // The entries of the other-types list and which are ticked.
    QStringList otherTypes() const { return otherTypes_; }
    void setOtherTypeTicked(const QString& type, bool ticked);
    // The types for cboType (and the plan type list) under the filter; fills
    // the other-types list the first time "Other" needs it.
    QStringList loadTypeLists();

    // ---- loading -------------------------------------------------------------------
    // Reads the absences under the filter. The page that was current comes back
    // when it is still listed; otherwise the first page is chosen by date.
    // Without absences a new page is added with the screen's defaults.
    void load();
    RecordsetPtr absences() const { return absences_; }
    bool onRow() const;
    bool onNewPage() const;
    // Forgets the remembered page: the next load chooses the first page again.
    void forgetPage() { rememberedNdx_.reset(); }
    // Remembers the current page for the next load.
    void rememberPage();
    bool hasRememberedPage() const { return rememberedNdx_.has_value(); }

    // What the current page shows; not shown while the component is busy or off the rows.
    AbsencePage page();

    // ---- grids (the host's ShowGridView) -----------------------------------------------
    // Each raises the grid when its query returned rows (the days grid even
    // without rows, as long as the query ran). True when raised.
    bool showAbsenceGrid();
    bool showCalendarGrid(int year);
    bool showPlanGrid();
    bool showAbsenceDaysGrid();

    // ---- editing (the page's fields write their columns as the user edits) -----------------
    // Writes a column of the current row; false off the rows.
    bool writeColumn(const QString& name, const Value& value);
    // A date typed or picked for the start (or end) of the page. On an existing
    // absence a change is confirmed first; false when the user said No (the
    // column keeps its date, which the box shows again).
    bool writeAbsenceDate(bool startDate, OADate date);
    // The plan in force and the pay rows' captions for the row's type and start
    // as they stand now (scheme, reduced captions, hideReduced of a page).
    AbsencePage planCaptions() const;
    // The column's date as it stands now (0 when Null).
    OADate columnDate(const char* name) const;

    // A new page with the screen's defaults; pending edits are dropped first.
    void addPage();
    // A new page continuing the current absence from the day after its end; false
    // (nothing done) on a new page or off the rows.
    bool copyPage();
    // Drops every pending edit: the set is read again on the remembered page.
    void discardChanges();

    enum class Outcome { Done, Declined, Refused, Failed };
    // Asks, then deletes the current absence with the engine (audit row, the
    // later absences of its type worked out again, plan years rebuilt) and
    // remembers the page to show next. A new page is refused as locked.
    Outcome deletePage(QString* failure = nullptr);

    // What the page's boxes hold when the absence is saved.
    struct SaveInput {
        bool halfDayStart = false, halfDayEnd = false;
        QString type; // cboType's text
        bool timesShown = false;
        QString startTime, endTime;
        bool fullPayTicked = false;
    };
    // The save of the current absence: the questions and refusals, the
    // validation, the engine's processing (one transaction), the reload and
    // the alerts. Refused or declined: nothing written, the edits stay pending.
    Outcome saveAbsence(const SaveInput& input, ProgressSink* progress = nullptr, QString* failure = nullptr);
    // cmdRecalc(1): asks, then saves. Declined when the user said No.
    Outcome recalculate(const SaveInput& input, ProgressSink* progress = nullptr);

private:
    bool planRefusesOrQuestions(OADate start, OADate end, const QString& reason);
    bool noAbsenceInLookBack(const QString& type, OADate start) const;
    void addNewPage();
    bool raiseGrid(const SqlSelection& query, const QString& caption, bool evenEmpty);
    QString employeeForenames() const;
    QString employeeSurname() const;
    void fillDays(AbsencePage& page) const;
    void fillRowCaptions(AbsencePage& page) const;
    void fillTypeSpecific(AbsencePage& page) const;

    OSPModule& module_;
    qint32 masterId_ = 0;
    EmployeeDataPtr employee_;
    TypeFilter filter_;
    QStringList otherTypes_;
    RecordsetPtr absences_;
    std::optional<qint32> rememberedNdx_;
};

} // namespace osp::ui
