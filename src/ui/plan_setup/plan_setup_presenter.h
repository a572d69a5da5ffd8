#pragma once

#include "engine/bulk_run.h"
#include "plans/cls_plan_template.h"
#include "ui/plan_setup/plan_field_rules.h"
#include "ui/plan_setup/plan_field_text.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace osp {
class OSPModule;
class Session;
}

namespace osp {
class ProgressSink;
}

namespace osp::ui {

// Boxes that hold a whole number: digits only, as typed.
enum class WholeField {
    Fixed_Year_Start_Day,
    Fixed_Year_Start_Month,
    Grace_Period,
    Waiting_Days,
    Return_To_Work_Exclusion_Period,
    Alert_Occurrences,
    Alert_Remaining_Full_Days,
    Long_Term_Sick_Threshold,
    Working_Days,
    WOS_NoOfWeeks,
};
// Boxes that take decimals ("12.5"); a text that is not a number is kept as
// typed and refused when the plan is saved.
enum class DecimalField { Max_Brought_Forward, ReducedPay1_Percentage, ReducedPay2_Percentage };
// Tick boxes, each a 0/1 property.
enum class FlagField {
    Pro_Rata_Part_Week_Worker,
    Pro_Rata_Weeks_Of_Service,
    Override_Service_Month,
    Payable_Saturdays,
    Include_Sundays,
    Pro_Rata_Long_Term_Sick,
};

// One row of the band grid as its cells read: years, months, full pay, reduced 1, reduced 2.
using BandRowText = std::array<QString, 5>;

struct PlanEditButtons {
    bool cancel = false;
    bool save = false;
    bool copy = false;
    bool remove = false;
    bool newPlan = true;
    bool rename = true;
    bool recalc = false;
};

// Where the window should put the focus after an operation.
enum class PlanFocus { None, Name, Save, EntitlementTab, StartDay };

struct AdminRecalcOptions {
    bool clearBreakdown = false;
    bool setHalfDays = false;
    bool recalcAll = true;
    QString idList;
    bool useBadIdList = false;
};

// The rules of the absence plan definition screen without widgets: the current
// plan and its band grid, every field edit (written to the plan at once), the
// checks and questions of saving, new, copy, rename and delete (through the
// prompt service), and the recalculations. Rename and delete are each one
// transaction of bound statements; a recalculation runs only after a save that
// succeeded and reports every employee it could not recalculate.
class PlanSetupPresenter : public QObject {
    Q_OBJECT
public:
    // The module whose session the screen reads and runs in (none: the last
    // logged on, as a screen opened without one).
    void setModule(OSPModule* module) { module_ = module; }
    Session& session() const;
    // Asks for a new name (title, prompt, preset); none when cancelled.
    using NameAsker = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;

    explicit PlanSetupPresenter(QObject* parent = nullptr);

    // A new current plan, the lists filled and the first plan chosen (or the empty plan).
    void ShowMe();
    void FillPlanLists();
    const QStringList& planNames() const { return planNames_; }
    const QStringList& typeList() const { return typeList_; }

    clsPlanTemplate& plan() { return *plan_; }
    const clsPlanTemplate& plan() const { return *plan_; }
    bool isSaved() const { return plan_->Plan_Id() > 0; }
    const PlanFieldView& view() const { return view_; }
    // The name in the list box, and whether a listed plan is chosen.
    QString nameText() const { return nameText_; }
    bool planChosen() const { return planNames_.contains(nameText_); }
    bool tabsVisible() const { return !nameText_.trimmed().isEmpty(); }
    bool unitsEnabled() const { return !unitsLocked_; }
    // Holding Shift on the units caption unlocks the list.
    void unlockUnits() { unitsLocked_ = false; }
    PlanEditButtons editButtons() const;
    bool editing() const { return editing_; }
    PlanFocus takeFocusRequest();
    // Counts the plans shown: a view writes every box again when it changes.
    int shownPlanCount() const { return shownPlans_; }

    // Loads a listed plan; false when it could not be read.
    bool choosePlan(const QString& name);
    // Typing in the name box: ignored for a saved plan, apostrophes dropped. The text the box keeps.
    QString typeName(const QString& text);
    // Leaving the name box; false keeps the focus there (a name in use).
    bool leaveNameBox();

    // Field edits, each written to the plan at once.
    void setPlanType(const QString& type);
    void setYearType(int optionIndex);
    void setByServiceDate(bool ticked);
    void setOverlap(int optionIndex);
    void setServiceCalcType(int index);
    void setServiceDateType(int index);
    void setUnits(int index);
    void setStarterCutOff(int index);
    void setLeaverCutOff(int index);
    // which: 0 leaver, 1 weeks of service, 2 part-week.
    void setRounding(int which, int index);
    FilteredText editWhole(WholeField field, const QString& text, int cursor);
    QString wholeText(WholeField field) const;
    void setStartMonthIndex(int index);
    void editDecimal(DecimalField field, const QString& text);
    QString decimalText(DecimalField field) const;
    // A text that is not a number is replaced by "0"; the text the box shows.
    QString editWorkingHours(const QString& text);
    // Ticking weeks of service checks the first band row; true when the grid's tab should come forward.
    bool setFlag(FlagField field, bool ticked);
    void setNotes(const QString& text);
    // Leaving the start-day box; false keeps the focus there.
    bool leaveStartDay(const QString& text);
    QString currentYearText() const;

    // The band grid.
    const std::vector<BandRowText>& bandRows() const { return grid_; }
    QStringList bandHeaders() const;
    FilteredText editBandCell(int row, int column, const QString& text, int cursor);
    void addBandRow();
    void deleteBandRow(int row);

    // True to go on (saved, or changes dropped), false to stop.
    bool AskToSavePlan();
    bool save() { return SavePlan(false, false); }
    bool SavePlan(bool rebuildHalfDays, bool resetNonWorkingDays);
    void cancel();
    void newPlan();
    bool copyPlan();
    bool deletePlan();
    bool RenamePlan();
    void setNameAsker(NameAsker asker) { asker_ = std::move(asker); }

    // The recalculation panel.
    bool openRecalcPanel();
    void closeRecalcPanel() { recalcPanelOpen_ = false; }
    bool recalcPanelOpen() const { return recalcPanelOpen_; }
    bool runPlanRecalculation(bool setHalfDays, bool resetNonWorkingDays);
    // The admin panel.
    void showAdminPanel() { adminPanelOpen_ = true; }
    void hideAdminPanel() { adminPanelOpen_ = false; }
    bool adminPanelOpen() const { return adminPanelOpen_; }
    bool runAdminRecalculation(const AdminRecalcOptions& options);
    // What the last recalculation did; the employees it could not recalculate.
    const BulkRunResult& lastRun() const { return lastRun_; }
    void setProgressSink(ProgressSink* sink) { progress_ = sink; }

    // True when two bands have the same length of service (message shown).
    bool CheckDuplicateBands();
    // The plan's checks in order; false after showing the first that fails.
    bool ValidatePlan();

private:
    OSPModule* module_ = nullptr;
    void replacePlan(PlanTemplatePtr plan);
    void showLoadedPlan();
    void applyRules();
    void setEditing(bool editing) { editing_ = editing; }
    bool nameInUse(const QString& name, qint32 ownId, bool* readOk) const;
    bool bandsFromGrid();
    bool firstRowIsOneYear() const;
    void reportRun(const BulkRunResult& run);
    void showFirstPlanOrNew();

    PlanTemplatePtr plan_;
    QStringList planNames_;
    QStringList typeList_;
    QString nameText_;
    std::vector<BandRowText> grid_;
    std::map<DecimalField, QString> decimalTexts_;
    PlanFieldView view_;
    bool editing_ = false;
    bool unitsLocked_ = false;
    bool applyingRules_ = false;
    bool recalcPanelOpen_ = false;
    bool adminPanelOpen_ = false;
    PlanFocus focus_ = PlanFocus::None;
    int shownPlans_ = 0;
    BulkRunResult lastRun_;
    NameAsker asker_;
    ProgressSink* progress_ = nullptr;
};

} // namespace osp::ui
