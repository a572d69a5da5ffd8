/*
 * Builds every widget of the plan-setup window and places it in its layout, one helper per tab and
 * side panel. build() calls the helpers in a fixed order: the settings tab creates all
 * whole-number boxes into wholeBoxes_, and the pro-rata tab reuses two of them, so the order
 * cannot change. build() also connects the plan-level buttons and the two panel button sets, and
 * each handler ends in refresh(). Object names follow the form's control names, such as "cboPlans"
 * or "optYear_Type_Flag(0)". syncAdminPanel keeps the admin panel's enabled states consistent with
 * its two checkboxes.
 */
#include "ui/plan_setup/plan_setup_window.h"

#include "ui/kit/progress_panel.h"
#include "ui/plan_setup/plan_setup_texts.h"
#include "ui/services/processing_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The window's controls and their places; what they do is wired in plan_setup_window.cpp.
namespace osp::ui {
namespace {

using namespace plan_text;

// Sets the Qt object name from a Latin-1 literal and returns the same pointer, so a widget can be
// created and named in one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Makes a named push button; an empty tip leaves the tooltip unset.
QPushButton* button(const char* name, const QString& text, const QString& tip, QWidget* parent)
{
    auto* b = named(new QPushButton(text, parent), name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// A caption and its field on one line, hidden and shown together.
QWidget* row(const QString& caption, QWidget* field, QWidget* parent, QWidget* after = nullptr)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    // Zero margins keep the caption and field level with lines that are not wrapped in a row
    // widget.
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, w);
    label->setWordWrap(true);
    // The caption takes stretch 1, so it absorbs spare width and the field keeps its own size; the
    // optional widget goes to the field's right and is hidden with the row.
    h->addWidget(label, 1);
    h->addWidget(field);
    if (after)
        h->addWidget(after);
    return w;
}

// Maps a field to the object name of its box; the switch covers all ten values listed in
// kWholeFields.
const char* wholeBoxName(WholeField field)
{
    switch (field) {
    case WholeField::Fixed_Year_Start_Day: return "txtFixed_Year_Start_Day";
    case WholeField::Fixed_Year_Start_Month: return "txtFixed_Year_Start_Month";
    case WholeField::Grace_Period: return "txtGrace_Period";
    case WholeField::Waiting_Days: return "txtWaiting_Days";
    case WholeField::Return_To_Work_Exclusion_Period: return "txtReturn_To_Work_Exclusion_Period";
    case WholeField::Alert_Occurrences: return "txtAlert_Occurrences";
    case WholeField::Alert_Remaining_Full_Days: return "txtAlert_Remaining_Full_Days";
    case WholeField::Long_Term_Sick_Threshold: return "txtLong_Term_Sick_Threshold";
    case WholeField::Working_Days: return "txtWorking_Days";
    case WholeField::WOS_NoOfWeeks: return "txtNumberOfWeeks";
    }
    return "";
}

// The order in which the whole-number boxes are created; buildSettingsTab makes exactly one box
// per entry.
constexpr WholeField kWholeFields[] = {
    WholeField::Fixed_Year_Start_Day,     WholeField::Fixed_Year_Start_Month,
    WholeField::Grace_Period,             WholeField::Waiting_Days,
    WholeField::Return_To_Work_Exclusion_Period, WholeField::Alert_Occurrences,
    WholeField::Alert_Remaining_Full_Days, WholeField::Long_Term_Sick_Threshold,
    WholeField::Working_Days,             WholeField::WOS_NoOfWeeks,
};

} // namespace

// Builds the window's top bar, tabs, side panels and bottom buttons, then connects the plan-level
// buttons. The tabs are added in order, and the pro-rata tab depends on the boxes the settings tab
// creates.
void PlanSetupWindow::build()
{
    auto* top = new QHBoxLayout;
    cmdDeletePlan_ = button("cmdDeletePlan", QStringLiteral("Delete"), kTipDelete, this);
    cmdRenamePlan_ = button("cmdRenamePlan", QStringLiteral("Rename"), kTipRename, this);
    cmdCopyPlan_ = button("cmdCopyPlan", QStringLiteral("Copy"), kTipCopy, this);
    cmdNewPlan_ = button("cmdNewPlan", QStringLiteral("New"), kTipNew, this);
    for (QPushButton* b : {cmdDeletePlan_, cmdRenamePlan_, cmdCopyPlan_, cmdNewPlan_})
        top->addWidget(b);
    top->addWidget(named(new QLabel(QStringLiteral("  Plan Name"), this), "Label1"));
    cboPlans_ = named(new QComboBox(this), "cboPlans");
    // Editable with NoInsert: typed text is never added as a new item, so the list holds only plan
    // names, while the line edit is watched by this window's event filter.
    cboPlans_->setEditable(true);
    cboPlans_->setInsertPolicy(QComboBox::NoInsert);
    cboPlans_->setMinimumWidth(360);
    cboPlans_->lineEdit()->installEventFilter(this);
    top->addWidget(cboPlans_, 1);

    tabs_ = named(new QTabWidget(this), "tabPlan");
    tabs_->addTab(buildSettingsTab(), QStringLiteral("Plan Settings"));
    tabs_->addTab(buildEntitlementTab(), QStringLiteral("Entitlement"));
    tabs_->addTab(buildProRataTab(), QStringLiteral("Pro Rata"));
    txtNotes_ = named(new QPlainTextEdit(this), "txtNotes");
    tabs_->addTab(txtNotes_, QStringLiteral("Notes"));

    progress_ = named(new ProgressPanel(this), "prgRecalc");
    // Stays hidden until a recalculation shows it.
    progress_->hide();

    auto* bottom = new QHBoxLayout;
    cmdPrint_ = button("cmdPrint", QStringLiteral("&Print Form"), QString(), this);
    cmdRecalc_ = button("cmdRecalc", QStringLiteral("Recalculate..."), QString(), this);
    cmdCancel_ = button("cmdCancel", QStringLiteral("&Cancel"), QString(), this);
    cmdSave_ = button("cmdSave", QStringLiteral("&Save"), QString(), this);
    bottom->addWidget(cmdPrint_);
    bottom->addWidget(cmdRecalc_);
    bottom->addStretch(1);
    bottom->addWidget(cmdCancel_);
    bottom->addWidget(cmdSave_);

    auto* body = new QHBoxLayout;
    body->addWidget(tabs_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(buildRecalcPanel());
    side->addWidget(buildAdminPanel());
    side->addStretch(1);
    body->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addWidget(progress_);
    layout->addLayout(bottom);

    // After a new plan is made, the first tab is shown so its settings can be filled in.
    connect(cmdNewPlan_, &QPushButton::clicked, this, [this] {
        presenter_.newPlan();
        refresh();
        tabs_->setCurrentIndex(0);
    });
    connect(cmdCopyPlan_, &QPushButton::clicked, this, [this] {
        presenter_.copyPlan();
        refresh();
    });
    connect(cmdDeletePlan_, &QPushButton::clicked, this, [this] {
        presenter_.deletePlan();
        refresh();
    });
    connect(cmdRenamePlan_, &QPushButton::clicked, this, [this] {
        presenter_.RenamePlan();
        refresh();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        presenter_.cancel();
        refresh();
    });
    connect(cmdSave_, &QPushButton::clicked, this, [this] {
        // The scope holds the processing guard until the handler returns, covering the save,
        // hiding the progress panel and the refresh.
        ProcessingGuard::Scope busy(*guard_);
        presenter_.save();
        progress_->hide();
        refresh();
    });
    connect(cmdPrint_, &QPushButton::clicked, this, &PlanSetupWindow::printForm);
    connect(cmdRecalc_, &QPushButton::clicked, this, [this] {
        // The failed list is cleared before refresh(), so failures from an earlier run are never
        // shown in a newly opened panel.
        presenter_.openRecalcPanel();
        lstFailed_->clear();
        refresh();
    });
    // Qt emits activated only when the user picks an item, so setting the combo's index during
    // refresh() does not call choosePlan again.
    connect(cboPlans_, QOverload<int>::of(&QComboBox::activated), this, &PlanSetupWindow::choosePlan);
}

// Builds the "Plan Settings" tab: a left group for the plan's kind and year, and a right group for
// paying and alerting rules. It also creates every whole-number box, including those placed on
// other tabs.
QWidget* PlanSetupWindow::buildSettingsTab()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    // Each box is limited to 70 pixels wide and is registered under its field before any row uses
    // it.
    for (WholeField field : kWholeFields) {
        auto* box = named(new QLineEdit(page), wholeBoxName(field));
        box->setMaximumWidth(70);
        wholeBoxes_[field] = box;
    }
    // A single character, so a working-days value is one digit such as 5.
    wholeBoxes_[WholeField::Working_Days]->setMaxLength(1);
    // The start-day box is watched by the window's event filter.
    wholeBoxes_[WholeField::Fixed_Year_Start_Day]->installEventFilter(this);

    // Left column: the kind of plan and its year.
    auto* kind = new QGroupBox(QStringLiteral("Plan"), page);
    auto* kindLayout = new QVBoxLayout(kind);
    lblAbsenceTypeCaption_ = named(new QLabel(QStringLiteral("Absence Type"), kind), "lblAbsenceTypeCaption");
    cboType_ = named(new QComboBox(kind), "cboType");
    cboType_->setEditable(true);
    cboType_->setInsertPolicy(QComboBox::NoInsert);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(lblAbsenceTypeCaption_);
    typeRow->addWidget(cboType_, 1);
    kindLayout->addLayout(typeRow);
    lblAbsenceType_ = named(new QLabel(kind), "lblAbsenceType");
    lblPlanType_ = named(new QLabel(kind), "lblPlanType");
    lblByServiceDate_ = named(new QLabel(kind), "lblByServiceDate");
    kindLayout->addWidget(lblAbsenceType_);
    kindLayout->addWidget(lblPlanType_);
    kindLayout->addWidget(lblByServiceDate_);

    yearGroup_ = named(new QGroupBox(QStringLiteral("Plan Year"), kind), "fraYearType");
    auto* yearLayout = new QHBoxLayout(yearGroup_);
    // Both radio buttons are children of yearGroup_, so Qt makes them mutually exclusive.
    optYear_[0] = named(new QRadioButton(QStringLiteral("Fixed Year"), yearGroup_), "optYear_Type_Flag(0)");
    optYear_[1] = named(new QRadioButton(QStringLiteral("Rolling Year"), yearGroup_), "optYear_Type_Flag(1)");
    yearLayout->addWidget(optYear_[0]);
    yearLayout->addWidget(optYear_[1]);
    kindLayout->addWidget(yearGroup_);
    chkByServiceDate_ =
        named(new QCheckBox(QStringLiteral("Fixed year by service date"), kind), "chkFixed_Year_By_Service_Date");
    kindLayout->addWidget(chkByServiceDate_);
    cboCalculationType_ = named(new QComboBox(kind), "cboCalculationType");
    cboCalculationType_->addItems({QStringLiteral("End of fixed period"), QStringLiteral("Start of fixed period")});
    cboCalculationType_->hide(); // kept for the stored value; never offered
    cboServiceCalc_ = named(new QComboBox(kind), "cboService_Calc_Type");
    cboServiceCalc_->addItems({QStringLiteral("Absence Start date"), QStringLiteral("End of Fixed year")});
    auto* serviceCalcRow = row(QStringLiteral("Length of service calculated at"), cboServiceCalc_, kind);
    // row() puts exactly one QLabel in its widget, and the field here is a combo, so this finds
    // the caption itself.
    lblServiceCalc_ = serviceCalcRow->findChild<QLabel*>();
    kindLayout->addWidget(serviceCalcRow);
    cboServiceDate_ = named(new QComboBox(kind), "cboServiceDateType");
    cboServiceDate_->addItems({QStringLiteral("Beginning of Service Date"), QStringLiteral("Statutory Start Date")});
    kindLayout->addWidget(row(QStringLiteral("Service date used"), cboServiceDate_, kind));

    cboMonth_ = named(new QComboBox(kind), "cboMonth");
    cboMonth_->addItems(monthNames());
    auto* startFields = new QWidget(kind);
    auto* startLayout = new QHBoxLayout(startFields);
    startLayout->setContentsMargins(0, 0, 0, 0);
    // The day box, the month box and the month-name combo sit side by side and hide together with
    // startRow_.
    startLayout->addWidget(wholeBoxes_[WholeField::Fixed_Year_Start_Day]);
    startLayout->addWidget(wholeBoxes_[WholeField::Fixed_Year_Start_Month]);
    startLayout->addWidget(cboMonth_);
    startRow_ = row(QStringLiteral("Fixed year starts (day, month)"), startFields, kind);
    kindLayout->addWidget(startRow_);
    graceRow_ = row(QStringLiteral("Grace period in days at year start"), wholeBoxes_[WholeField::Grace_Period], kind);
    kindLayout->addWidget(graceRow_);
    lblCurrentYear_ = named(new QLabel(kind), "lblCurrentYear");
    kindLayout->addWidget(lblCurrentYear_);
    kindLayout->addStretch(1);

    // Right column: the rules of paying and alerting.
    auto* rules = new QGroupBox(QStringLiteral("Rules"), page);
    auto* rulesLayout = new QVBoxLayout(rules);
    exclusionRow_ = row(QStringLiteral("Return to work exclusion period (days)"),
                        wholeBoxes_[WholeField::Return_To_Work_Exclusion_Period], rules);
    rulesLayout->addWidget(exclusionRow_);
    waitingRow_ = row(QStringLiteral("Waiting days"), wholeBoxes_[WholeField::Waiting_Days], rules);
    rulesLayout->addWidget(waitingRow_);
    // The brought-forward amount is not a WholeField, so its box is made and sized here on its
    // own.
    txtMaxForward_ = named(new QLineEdit(rules), "txtMax_Brought_Forward");
    txtMaxForward_->setMaximumWidth(70);
    maxForwardRow_ = row(QStringLiteral("Maximum Brought Forward Amount."), txtMaxForward_, rules);
    rulesLayout->addWidget(maxForwardRow_);
    chkOverrideMonth_ = named(new QCheckBox(QStringLiteral("Round service up to full year"), rules),
                              "chkOverride_Service_Month");
    rulesLayout->addWidget(chkOverrideMonth_);
    chkSaturdays_ = named(new QCheckBox(QStringLiteral("Mon. to Sat. qualify for sick pay"), rules),
                          "chkPayable_Saturdays");
    // The Sundays caption comes from plan_text rather than a literal.
    chkSundays_ = named(new QCheckBox(kSundays, rules), "chkInclude_Sundays");
    auto* weekRow = new QHBoxLayout;
    weekRow->addWidget(chkSaturdays_);
    weekRow->addWidget(chkSundays_);
    weekRow->addStretch(1);
    rulesLayout->addLayout(weekRow);
    // Created without text; the label is word-wrapped and sits to the left of the occurrences box.
    lblAlertOccurrences_ = named(new QLabel(rules), "lblAlert_Occurrences");
    lblAlertOccurrences_->setWordWrap(true);
    auto* alertRow = new QHBoxLayout;
    alertRow->addWidget(lblAlertOccurrences_, 1);
    alertRow->addWidget(wholeBoxes_[WholeField::Alert_Occurrences]);
    rulesLayout->addLayout(alertRow);
    rulesLayout->addWidget(row(QStringLiteral("Trigger an alert when the full pay days remaining are equal to or less than:"),
                               wholeBoxes_[WholeField::Alert_Remaining_Full_Days], rules));
    overlapGroup_ = named(new QGroupBox(QStringLiteral("Absence over the year end"), rules), "fraOverlap");
    auto* overlapLayout = new QVBoxLayout(overlapGroup_);
    optOverlap_[0] = named(new QRadioButton(QStringLiteral("Use entitlement only from the previous year"), overlapGroup_),
                           "optFixed_Year_Overlap_Behaviour(0)");
    optOverlap_[1] = named(new QRadioButton(QStringLiteral("Entitlement changes in the new year"), overlapGroup_),
                           "optFixed_Year_Overlap_Behaviour(1)");
    overlapLayout->addWidget(optOverlap_[0]);
    overlapLayout->addWidget(optOverlap_[1]);
    rulesLayout->addWidget(overlapGroup_);
    chkProRataLongTerm_ = named(new QCheckBox(QStringLiteral("Pro-rata long term sick?"), rules), "chkProRataLongTermSick");
    // The pro-rata checkbox is passed as row()'s trailing widget, so hiding longTermRow_ also
    // hides it.
    longTermRow_ = row(QStringLiteral("Long term sick threshold (days)"),
                       wholeBoxes_[WholeField::Long_Term_Sick_Threshold], rules, chkProRataLongTerm_);
    rulesLayout->addWidget(longTermRow_);
    rulesLayout->addStretch(1);

    grid->addWidget(kind, 0, 0);
    grid->addWidget(rules, 0, 1);
    // Equal stretch gives the two group boxes half the page width each.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// Builds the "Entitlement" tab: a units choice, the two reduced-pay percentages, and the band
// table with its add and delete buttons.
QWidget* PlanSetupWindow::buildEntitlementTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    lblUnits_ = named(new QLabel(QStringLiteral("Entitlement Units"), page), "lblEntitlement_Units");
    // The caption label, not the combo, is watched by the window's event filter.
    lblUnits_->installEventFilter(this);
    cboUnits_ = named(new QComboBox(page), "cboEntitlement_Units");
    cboUnits_->addItems({QStringLiteral("Days"), QStringLiteral("Hours")});
    auto* unitsRow = new QHBoxLayout;
    unitsRow->addWidget(lblUnits_);
    unitsRow->addWidget(cboUnits_);
    unitsRow->addStretch(1);
    layout->addLayout(unitsRow);

    txtReduced1_ = named(new QLineEdit(page), "txtReducedPay1_Percentage");
    txtReduced2_ = named(new QLineEdit(page), "txtReducedPay2_Percentage");
    reducedRow_ = new QWidget(page);
    auto* reduced = new QHBoxLayout(reducedRow_);
    reduced->setContentsMargins(0, 0, 0, 0);
    reduced->addWidget(new QLabel(QStringLiteral("Reduced pay 1 percentage"), reducedRow_));
    reduced->addWidget(txtReduced1_);
    reduced->addSpacing(20);
    reduced->addWidget(new QLabel(QStringLiteral("Reduced pay 2 percentage"), reducedRow_));
    reduced->addWidget(txtReduced2_);
    reduced->addStretch(1);
    for (QLineEdit* box : {txtReduced1_, txtReduced2_})
        box->setMaximumWidth(70);
    layout->addWidget(reducedRow_);

    // Starts with no rows and five columns; rows are selected whole, and all columns share the
    // width.
    grid_ = named(new QTableWidget(0, 5, page), "grdEntitlementBands");
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid_, 1);
    auto* gridButtons = new QHBoxLayout;
    cmdAddBand_ = button("cmdAddBand", QStringLiteral("Add Row"), QString(), page);
    cmdDeleteBand_ = button("cmdDeleteBand", QStringLiteral("Delete Row"), QString(), page);
    gridButtons->addWidget(cmdAddBand_);
    gridButtons->addWidget(cmdDeleteBand_);
    gridButtons->addStretch(1);
    layout->addLayout(gridButtons);
    return page;
}

// Builds the "Pro Rata" tab: working days and hours, the part-week and weeks-of-service options,
// and the starter and leaver cut-off groups.
QWidget* PlanSetupWindow::buildProRataTab()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // Adding the Working_Days box to this row's layout reparents it from the settings page to this
    // tab, so it appears only here.
    layout->addWidget(row(QStringLiteral(" Working days in week. "), wholeBoxes_[WholeField::Working_Days], page));
    txtWorkingHours_ = named(new QLineEdit(page), "txtWorking_Hours");
    txtWorkingHours_->setMaximumWidth(70);
    layout->addWidget(row(QStringLiteral(" Working hours in week. "), txtWorkingHours_, page));

    const char* roundingNames[] = {"cboRounding(0)", "cboRounding(1)", "cboRounding(2)"};
    // The three rounding combos are created empty here and then placed in three different lines
    // below.
    for (int i = 0; i < 3; ++i)
        cboRounding_[i] = named(new QComboBox(page), roundingNames[i]);

    chkPartWeek_ = named(new QCheckBox(QStringLiteral("Pro-rata part week workers?"), page), "chkPro_Rata_Part_Week_Worker");
    auto* partWeek = new QHBoxLayout;
    partWeek->addWidget(chkPartWeek_);
    partWeek->addWidget(cboRounding_[2]);
    partWeek->addStretch(1);
    layout->addLayout(partWeek);

    weeksOfServiceBox_ = new QWidget(page);
    auto* wos = new QHBoxLayout(weeksOfServiceBox_);
    wos->setContentsMargins(0, 0, 0, 0);
    chkWeeksOfService_ =
        named(new QCheckBox(QStringLiteral("Pro-rata by weeks of service?"), weeksOfServiceBox_), "chkPro_Rata_Weeks_Of_Service");
    wos->addWidget(chkWeeksOfService_);
    wos->addWidget(cboRounding_[1]);
    wos->addWidget(new QLabel(QStringLiteral("Number of Weeks to exclude"), weeksOfServiceBox_));
    // The WOS_NoOfWeeks box is moved from the settings page into this line, like Working_Days
    // above.
    wos->addWidget(wholeBoxes_[WholeField::WOS_NoOfWeeks]);
    wos->addStretch(1);
    layout->addWidget(weeksOfServiceBox_);

    auto* starter = named(new QGroupBox(QStringLiteral("Pro-rata Starter Settings"), page), "fraStarter");
    auto* starterLayout = new QHBoxLayout(starter);
    cboStarterCutOff_ = named(new QComboBox(starter), "cboPro_Rata_Rounding_Type");
    cboStarterCutOff_->addItems(starterCutOffCaptions());
    starterLayout->addWidget(new QLabel(QStringLiteral("Cut-off point"), starter));
    starterLayout->addWidget(cboStarterCutOff_);
    starterLayout->addStretch(1);
    layout->addWidget(starter);

    auto* leaver = named(new QGroupBox(QStringLiteral("Pro-rata Leaver Settings"), page), "fraLeaver");
    auto* leaverLayout = new QHBoxLayout(leaver);
    cboLeaverCutOff_ = named(new QComboBox(leaver), "cboPro_Rata_Rounding_Type_Leaver");
    cboLeaverCutOff_->addItems(leaverCutOffCaptions());
    leaverLayout->addWidget(new QLabel(QStringLiteral("Cut-off point"), leaver));
    leaverLayout->addWidget(cboLeaverCutOff_);
    // The leaver group's rounding combo is index 0, placed after its cut-off combo.
    leaverLayout->addWidget(cboRounding_[0]);
    leaverLayout->addStretch(1);
    layout->addWidget(leaver);
    layout->addStretch(1);
    return page;
}

// Builds the framed recalculation-options panel and connects its Cancel and Recalculate buttons.
QWidget* PlanSetupWindow::buildRecalcPanel()
{
    recalcPanel_ = named(new QFrame(this), "elaRecalcOptions");
    recalcPanel_->setFrameShape(QFrame::StyledPanel);
    // Fixed at 330 pixels, the same width as the admin panel below it in the side column.
    recalcPanel_->setFixedWidth(330);
    auto* layout = new QVBoxLayout(recalcPanel_);
    auto* caption = new QLabel(QStringLiteral("Recalculate Options"), recalcPanel_);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    chkHalfDaysFromAbsence_ = named(new QCheckBox(recalcPanel_), "chkHalfDaysFromAbsence");
    chkOverwriteNonWorkingDays_ = named(new QCheckBox(recalcPanel_), "chkOverwriteNonWorkingDays");
    // Long captions wrap beside their boxes.
    for (auto [box, text] : {std::pair{chkHalfDaysFromAbsence_, kRecalcHalfDays},
                             std::pair{chkOverwriteNonWorkingDays_, kRecalcNonWorking}}) {
        box->setToolTip(text);
        box->setAccessibleName(text);
        auto* line = new QHBoxLayout;
        auto* label = new QLabel(text, recalcPanel_);
        label->setWordWrap(true);
        label->setBuddy(box);
        // Top alignment keeps the box level with the first line of a caption that wraps.
        line->addWidget(box, 0, Qt::AlignTop);
        line->addWidget(label, 1);
        layout->addLayout(line);
    }
    auto* warning = named(new QLabel(kRecalcWarning, recalcPanel_), "lblRecalcWarning");
    warning->setWordWrap(true);
    layout->addWidget(warning);
    lblFailed_ = named(new QLabel(recalcPanel_), "lblFailedEmployees");
    lblFailed_->setWordWrap(true);
    // The label and list start empty and sit above the panel's buttons.
    lstFailed_ = named(new QListWidget(recalcPanel_), "lstFailedEmployees");
    layout->addWidget(lblFailed_);
    layout->addWidget(lstFailed_);
    auto* buttons = new QHBoxLayout;
    auto* close = button("cmdClose", QStringLiteral("&Cancel"), QString(), recalcPanel_);
    auto* send = button("cmdSend", QStringLiteral("&Recalculate"), QString(), recalcPanel_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(send);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, [this] {
        presenter_.closeRecalcPanel();
        refresh();
    });
    connect(send, &QPushButton::clicked, this, &PlanSetupWindow::runPlanRecalculation);
    return recalcPanel_;
}

// Builds the administrator recalculation group and connects its buttons and checkboxes.
QWidget* PlanSetupWindow::buildAdminPanel()
{
    adminPanel_ = named(new QGroupBox(kAdminTitle, this), "elaAdmin");
    adminPanel_->setFixedWidth(330);
    auto* layout = new QVBoxLayout(adminPanel_);
    chkClearBreakDown_ = named(new QCheckBox(kAdminClear, adminPanel_), "chkClearBreakDown");
    chkSetHalfDays2_ = named(new QCheckBox(kAdminHalfDays, adminPanel_), "chkSetHalfDays2");
    chkRecalcAll_ = named(new QCheckBox(kAdminAll, adminPanel_), "chkRecalcAll");
    // Checked before the toggled signals are connected, so no signal fires, and the call to
    // syncAdminPanel below sets the first enabled states by hand.
    chkRecalcAll_->setChecked(true);
    chkGetMIDsFromTable_ = named(new QCheckBox(kAdminBadIds, adminPanel_), "chkGetMIDsFromTable");
    txtMIDList_ = named(new QLineEdit(adminPanel_), "txtMIDList");
    // The id list box is watched by the window's event filter.
    txtMIDList_->installEventFilter(this);
    for (QCheckBox* box : {chkClearBreakDown_, chkSetHalfDays2_, chkRecalcAll_, chkGetMIDsFromTable_})
        layout->addWidget(box);
    layout->addWidget(new QLabel(kAdminIdList, adminPanel_));
    layout->addWidget(txtMIDList_);
    auto* warning = named(new QLabel(kAdminWarning, adminPanel_), "lblAdminWarning");
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto* buttons = new QHBoxLayout;
    auto* cancel = button("cmdCancel2", QStringLiteral("&Cancel"), QString(), adminPanel_);
    auto* run = button("cmdRecalcAdv", QStringLiteral("&Recalculate"), QString(), adminPanel_);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(run);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        presenter_.hideAdminPanel();
        refresh();
    });
    connect(run, &QPushButton::clicked, this, &PlanSetupWindow::runAdminRecalculation);
    connect(chkRecalcAll_, &QCheckBox::toggled, this, &PlanSetupWindow::syncAdminPanel);
    connect(chkGetMIDsFromTable_, &QCheckBox::toggled, this, &PlanSetupWindow::syncAdminPanel);
    // Disables the table checkbox and the id list at start, because "recalculate all" begins
    // ticked.
    syncAdminPanel();
    return adminPanel_;
}

// Enables the id choices only when not every record is recalculated. With "all" ticked, both are
// disabled. With "all" clear and "from table" clear, both are enabled. With "all" clear and "from
// table" ticked, only the list is disabled.
void PlanSetupWindow::syncAdminPanel()
{
    const bool some = !chkRecalcAll_->isChecked();
    chkGetMIDsFromTable_->setEnabled(some);
    txtMIDList_->setEnabled(some && !chkGetMIDsFromTable_->isChecked());
}

} // namespace osp::ui
