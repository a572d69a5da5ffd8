/*
 * Builds the plan assignments tab's widgets and keeps them in step with a
 * PlanAssignmentsPresenter. The constructor builds the page fields and the Plan Year and Accrued
 * Entitlement panels. It then connects each editable widget to a presenter setter followed by
 * userChanged, which emits editingStarted. showPage, showYear and showAccrued copy the presenter's
 * views into the widgets while showing_ is set, so change signals raised by those updates are not
 * taken as user edits. Boxes and labels go into name-keyed maps while being built, and the show
 * methods look them up by the same names.
 */
#include "ui/absence_entry/plan_assignments_tab.h"

#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "ui/kit/date_field.h"
#include "ui/kit/lookup_combo.h"
#include "util/prompt_service.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace osp::ui {
namespace {

QString F(const char* text) { return QString::fromLatin1(text); }

// Column headings are centred and wrap, so long captions such as "Accrued Entitlement" fit narrow
// columns.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A panel of pay rows and six amount columns; boxes named per cell ("" = none).
struct AmountGrid {
    // Row 0 of a panel's grid holds the headings and rows 1 to 4 hold the pay rows, with column 0
    // for the row labels; cell [r][c] goes to grid row r+1, column c+1.
    const char* columns[6];
    const char* cells[4][6];
};

} // namespace

PlanAssignmentsTab::PlanAssignmentsTab(OSPModule& module, QWidget* parent)
    : QWidget(parent), presenter_(module)
{
    setObjectName(F("tabPlanAssignments"));
    details_ = new QTabWidget(this);
    details_->setObjectName(F("tabPlanAssignmentDetails"));
    details_->addTab(buildPlanYearPanel(), F("Plan Year"));
    details_->addTab(buildAccruedPanel(), F("Accrued Entitlement"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPage());
    layout->addWidget(details_, 1);

    // Recalculate and Grid are only forwarded as signals; the owner of the tab handles them.
    connect(recalc_, &QPushButton::clicked, this, &PlanAssignmentsTab::recalculateRequested);
    connect(yearGrid_, &QToolButton::clicked, this, &PlanAssignmentsTab::yearGridRequested);
    // Year navigation moves the presenter's cursor and refreshes only the year boxes; the accrued
    // panel is not worked out again.
    connect(previousYear_, &QPushButton::clicked, this, [this] {
        presenter_.previousYear();
        showYear();
    });
    connect(nextYear_, &QPushButton::clicked, this, [this] {
        presenter_.nextYear();
        showYear();
    });

    // ---- the user's changes: each writes the page and starts editing --------------
    connect(startDate_, &DateField::textEdited, this, [this] { userChanged(); });
    // Typing reports editing through textEdited, but the date is written to the page only here,
    // when dateChanged fires.
    connect(startDate_, &DateField::dateChanged, this, [this](OADate date) {
        if (showing_)
            return;
        const PlanPageView& page = presenter_.page();
        // Confirmation is asked only for a saved assignment that already had a start date, and
        // only when the new date differs. Answering No puts back the start date the presenter
        // holds and writes nothing.
        if (!page.isNew && page.start.day() > 0 && date != page.start
            && promptService().MsgBox(F("You have made a date change to an existing Absence Plan Assignment.\r\r"
                                        "Are you sure you want to change the start date of this plan?"),
                                      vbYesNo | vbQuestion, F("Absence Record"))
                == vbNo) {
            startDate_->setDate(presenter_.entry().Start_Date);
            return;
        }
        presenter_.setStartDate(date);
        userChanged();
    });
    connect(reason_, &LookupCombo::entryChosen, this, [this](const QString& text, const QString&) {
        if (showing_)
            return;
        presenter_.setReason(text);
        userChanged();
    });
    // The plan name list depends on the type, so it is refilled before editing is reported.
    connect(planType_, &QComboBox::activated, this, [this](int) {
        if (showing_)
            return;
        presenter_.setPlanType(planType_->currentText());
        fillPlanNames();
        userChanged();
    });
    // The blank first entry carries data 0 and is ignored. showCurrentPlan then rebuilds the view
    // from the edited row, so the chosen plan's template sets the units, rows and captions, and
    // showPage redraws every widget.
    connect(planName_, &QComboBox::activated, this, [this](int index) {
        if (showing_)
            return;
        const qint32 planId = planName_->itemData(index).toInt();
        if (planId <= 0)
            return;
        presenter_.choosePlan(planId, startDate_->date());
        presenter_.showCurrentPlan(); // the chosen plan's units, rows and captions
        showPage();
        userChanged();
    });
    // Pairs each editable box with its presenter setter through a member pointer so both boxes
    // share one set of handlers. A keystroke writes only a readable amount; leaving the box lets
    // amountLeft settle empty or unreadable text.
    struct Amount {
        const char* name;
        bool (PlanAssignmentsPresenter::*write)(const QString&);
    };
    for (const Amount& amount : {Amount{"txtCurrent_Brought_Forward_Amount", &PlanAssignmentsPresenter::setBroughtForward},
                                 Amount{"txtManualyAdjusted", &PlanAssignmentsPresenter::setFullAdjusted}}) {
        QLineEdit* edit = boxes_.value(F(amount.name));
        connect(edit, &QLineEdit::textEdited, this, [this, amount](const QString& text) {
            if (!showing_ && (presenter_.*amount.write)(text))
                userChanged();
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, amount] { amountLeft(edit, amount.write); });
    }
    // Every notes change is written in full; the presenter cuts it to 2000 characters.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_)
            return;
        presenter_.setNotes(notes_->toPlainText());
        userChanged();
    });
    showPage();
}

void PlanAssignmentsTab::userChanged()
{
    // Emitted only for changes made by the user, never while the show methods are filling widgets.
    if (!showing_)
        Q_EMIT editingStarted();
}

// Leaving an amount box: an empty box is 0; a text that is no number goes back
// to the amount the page holds.
void PlanAssignmentsTab::amountLeft(QLineEdit* box, bool (PlanAssignmentsPresenter::*write)(const QString&))
{
    // Read-only boxes, which have no current plan year, are left alone.
    if (showing_ || box->isReadOnly())
        return;
    // Example: clearing the box and leaving it writes "0" and reports editing. Typing "1,5" is
    // refused by the presenter, and showYear puts back the amount the page holds.
    if (box->text().trimmed().isEmpty()) {
        box->setText(F("0"));
        if ((presenter_.*write)(box->text()))
            userChanged();
        return;
    }
    if (!(presenter_.*write)(box->text()))
        showYear();
}

void PlanAssignmentsTab::addPage()
{
    // The new row is shown before focus moves, so the start date field already shows the new
    // page's empty date.
    presenter_.addNewPlan();
    showPage();
    startDate_->setFocus();
}

void PlanAssignmentsTab::fillPlanTypes()
{
    // Signals are blocked during the refill. The list starts with a blank item, and a page type
    // missing from the filter's list is appended so an existing assignment's type still shows; an
    // empty type selects the blank item.
    const QSignalBlocker quiet(planType_);
    planType_->clear();
    planType_->addItem(QString());
    planType_->addItems(presenter_.planTypes());
    const QString type = presenter_.page().planType;
    if (planType_->findText(type) < 0)
        planType_->addItem(type);
    planType_->setCurrentIndex(planType_->findText(type));
}

void PlanAssignmentsTab::fillPlanNames()
{
    // Lists the plans of planType_'s current text, so fillPlanTypes must run first, as showPage
    // does.
    const QSignalBlocker quiet(planName_);
    const qint32 chosen = presenter_.page().planId;
    planName_->clear();
    planName_->addItem(QString(), 0);
    for (const PlanNameEntry& plan : presenter_.planNames(planType_->currentText()))
        planName_->addItem(plan.name, plan.planId);
    // A plan no longer in the list is cleared.
    const int index = planName_->findData(chosen);
    planName_->setCurrentIndex(index < 0 ? 0 : index);
    if (index < 0 && !presenter_.page().planName.isEmpty() && !presenter_.page().isNew) {
        // An existing assignment always shows its plan, whatever the list holds.
        planName_->addItem(presenter_.page().planName, chosen);
        planName_->setCurrentIndex(planName_->count() - 1);
    }
}

void PlanAssignmentsTab::fillReasons()
{
    // Reasons are loaded once, on the first fill, from the LKP_SICK_REASON lookup, reading items 1
    // through Count. A stored reason missing from the list is added without a code so it still
    // shows. An empty reason clears the selection.
    if (reason_->entryCount() == 0)
        if (OSPModule* module = presenter_.module())
            if (const auto values = module->GetLookupValues(F("LKP_SICK_REASON")))
                for (int i = 1; i <= values->Count(); ++i)
                    reason_->addEntry(values->Item(i)->Description(), values->Item(i)->Code());
    const QSignalBlocker quiet(reason_);
    const QString reason = presenter_.page().reason;
    if (!reason_->setCurrentEntryText(reason) && !reason.isEmpty()) {
        reason_->addEntry(reason, QString());
        reason_->setCurrentEntryText(reason);
    }
    if (reason.isEmpty())
        reason_->setCurrentIndex(-1);
}

QLineEdit* PlanAssignmentsTab::box(const QString& name, QWidget* parent)
{
    // Every box starts read-only and right-aligned and is registered in boxes_ under its object
    // name; showYear later decides which amount boxes may be edited.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setMinimumWidth(70);
    boxes_.insert(name, edit);
    return edit;
}

QWidget* PlanAssignmentsTab::buildPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    startDate_ = new DateField(page);
    startDate_->setObjectName(F("dtPlanStartDate"));
    startDate_->lineEdit()->setObjectName(F("txtPlanStartDate"));
    startDate_->setRefusalMessage(F("Please enter a valid start Date date."));
    reason_ = new LookupCombo(page);
    reason_->setObjectName(F("dcboPlanReason"));
    planType_ = new QComboBox(page);
    planType_->setObjectName(F("cboPlanType"));
    planName_ = new QComboBox(page);
    planName_->setObjectName(F("cboPlanName"));
    // Example: i=0 goes to row 0, columns 0 to 1; i=1 to row 1, columns 0 to 1; i=2 to row 0,
    // columns 2 to 3; i=3 to row 1, columns 2 to 3.
    const QList<QPair<QWidget*, const char*>> fields = {
        {startDate_, "Start Date"}, {reason_, "Reason"}, {planType_, "Absence Type"}, {planName_, "  Plan Name"}};
    for (int i = 0; i < fields.size(); ++i) {
        fields[i].first->setMinimumWidth(150);
        grid->addWidget(new QLabel(F(fields[i].second), page), i % 2, (i / 2) * 2);
        grid->addWidget(fields[i].first, i % 2, (i / 2) * 2 + 1);
    }
    // End date and reason go in columns 4 and 5, Recalculate in column 6, and column 7 takes the
    // spare width so the fields stay packed to the left.
    auto endLabel = [&](const char* name, const char* caption, int row) {
        auto* label = new QLabel(page);
        label->setObjectName(F(name));
        label->setMinimumWidth(150);
        labels_.insert(F(name), label);
        grid->addWidget(new QLabel(F(caption), page), row, 4);
        grid->addWidget(label, row, 5);
    };
    endLabel("lblPlanEndDate", "End Date", 0);
    endLabel("lblPlanEndReason", "End Reason", 1);
    recalc_ = new QPushButton(F("Recalculate"), page);
    recalc_->setObjectName(F("cmdRecalc(0)"));
    recalc_->setToolTip(F("Cick here to recalculate the plan assignment"));
    grid->addWidget(recalc_, 0, 6);
    grid->setColumnStretch(7, 1);
    return page;
}

QWidget* PlanAssignmentsTab::buildPlanYearPanel()
{
    yearPanel_ = new QWidget(this);
    yearPanel_->setObjectName(F("elaPlanEntitlements"));
    auto* outer = new QVBoxLayout(yearPanel_);

    auto* dates = new QHBoxLayout;
    // Still filled by showYear while hidden, so their text is available by name.
    for (const char* name : {"lblYear_Start_Date", "lblYear_End_Date"}) {
        auto* label = new QLabel(yearPanel_);
        label->setObjectName(F(name));
        label->hide(); // carried for the range line
        labels_.insert(F(name), label);
    }
    auto* range = new QLabel(yearPanel_);
    range->setObjectName(F("lblPlanRange"));
    labels_.insert(F("lblPlanRange"), range);
    previousYear_ = new QPushButton(F("<  Prev. Year "), yearPanel_);
    previousYear_->setObjectName(F("cmdPrevYear"));
    nextYear_ = new QPushButton(F("Next Year  > "), yearPanel_);
    nextYear_->setObjectName(F("cmdNextYear"));
    yearGrid_ = new QToolButton(yearPanel_);
    yearGrid_->setObjectName(F("cmdOutputYearGrid"));
    yearGrid_->setText(F("Grid"));
    yearGrid_->setToolTip(F("Click here to view Yearly breakdown as a grid."));
    dates->addWidget(range, 1);
    dates->addWidget(previousYear_);
    dates->addWidget(nextYear_);
    dates->addWidget(yearGrid_);
    outer->addLayout(dates);

    static const AmountGrid layout = {
        {"Brought Forward", "Manual Adjustment", "Plan Entitlement", "Total Entitlement", "Taken", "Remaining"},
        {{"txtCurrent_Brought_Forward_Amount", "txtManualyAdjusted", "txtFull_Entitlement", "txtTotal_Full_Entitlement",
          "txtFull_Taken", "txtFull_Remaining"},
         {"", "", "txtReduced1_Entitlement", "", "txtReduced1_Taken", "txtReduced1_Remaining"},
         {"", "", "txtReduced2_Entitlement", "", "txtReduced2_Taken", "txtReduced2_Remaining"},
         {"", "", "", "", "txtNoPay_Taken", ""}}};
    auto* grid = new QGridLayout;
    auto* units = new QLabel(yearPanel_);
    units->setObjectName(F("lblPlanEntitlementUnits"));
    labels_.insert(units->objectName(), units);
    grid->addWidget(units, 0, 0);
    // The Brought Forward heading is collected so it hides together with its box for sickness
    // plans.
    for (int c = 0; c < 6; ++c) {
        QLabel* h = heading(F(layout.columns[c]), yearPanel_);
        grid->addWidget(h, 0, c + 1);
        if (c == 0)
            yearBroughtForward_ << h;
    }
    const char* rowNames[4] = {"lblPlanFullPay", "lblPlanReduced1", "lblPlanReduced2", "lblPlanNoPay"};
    const char* rowTexts[4] = {"Full Pay", "Reduced Pay 1", "Reduced Pay 2", "No Pay"};
    for (int r = 0; r < 4; ++r) {
        auto* rowLabel = new QLabel(F(rowTexts[r]), yearPanel_);
        rowLabel->setObjectName(F(rowNames[r]));
        labels_.insert(rowLabel->objectName(), rowLabel);
        grid->addWidget(rowLabel, r + 1, 0);
        // Reduced pay rows 1 and 2 are collected so holiday plans can hide them. Columns 4 and 5,
        // Taken and Remaining, are collected so the superseded notice can replace them.
        if (r == 1 || r == 2)
            yearReducedRow_ << rowLabel;
        for (int c = 0; c < 6; ++c) {
            if (!*layout.cells[r][c])
                continue;
            QLineEdit* edit = box(F(layout.cells[r][c]), yearPanel_);
            grid->addWidget(edit, r + 1, c + 1);
            if (r == 1 || r == 2)
                yearReducedRow_ << edit;
            if (c >= 4)
                takenColumns_ << edit;
        }
    }
    // The brought-forward box is added after the loop because the loop collects only headings for
    // that group.
    yearBroughtForward_ << boxes_.value(F("txtCurrent_Brought_Forward_Amount"));
    // These two are the only plan-year amounts the user may type into.
    for (const char* name : {"txtCurrent_Brought_Forward_Amount", "txtManualyAdjusted"})
        boxes_.value(F(name))->setReadOnly(false);
    hideTaken_ = new QFrame(yearPanel_);
    hideTaken_->setObjectName(F("elaHideTaken"));
    hideTaken_->setFrameShape(QFrame::StyledPanel);
    auto* notice = new QLabel(F("This plan assignment has been superseded. Please see the new plan of this type for "
                                "taken and remaining values."),
                              hideTaken_);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(hideTaken_))->addWidget(notice);
    // Spans grid rows 1 to 4 and columns 5 to 6, which are the Taken and Remaining columns; it
    // stays hidden until showYear finds the assignment superseded.
    grid->addWidget(hideTaken_, 1, 5, 4, 2);
    hideTaken_->hide();
    outer->addLayout(grid);

    outer->addWidget(new QLabel(F("Notes"), yearPanel_));
    notes_ = new QPlainTextEdit(yearPanel_);
    notes_->setObjectName(F("txtNotes"));
    notes_->setReadOnly(false);
    outer->addWidget(notes_, 1);
    return yearPanel_;
}

QWidget* PlanAssignmentsTab::buildAccruedPanel()
{
    accruedPanel_ = new QWidget(this);
    accruedPanel_->setObjectName(F("elaAccruedEntitlements"));
    auto* outer = new QVBoxLayout(accruedPanel_);
    auto* range = new QLabel(accruedPanel_);
    range->setObjectName(F("lblAccruedDateRange"));
    labels_.insert(range->objectName(), range);
    outer->addWidget(range);

    static const AmountGrid layout = {
        {"Brought Forward", "Manually Adjusted", "Accrued Entitlement", "Total Entitlement", "Taken", "Difference"},
        {{"txtAccrued_Brought_Forward_Amount", "txtAccruedManuallyAdjusted", "txtAccrued_Full_Entitlement",
          "txtAccruedTotalEntitlement", "txtAccrued_Full_Taken", "txtAccrued_Full_Remaining"},
         {"", "", "txtAccrued_Reduced1_Entitlement", "", "txtAccrued_Reduced1_Taken", "txtAccrued_Reduced1_Remaining"},
         {"", "", "txtAccrued_Reduced2_Entitlement", "", "txtAccrued_Reduced2_Taken", "txtAccrued_Reduced2_Remaining"},
         {"", "", "", "", "txtAccrued_NoPay_Taken", ""}}};
    auto* grid = new QGridLayout;
    auto* units = new QLabel(accruedPanel_);
    units->setObjectName(F("lblAccruedEntitlementUnits"));
    labels_.insert(units->objectName(), units);
    grid->addWidget(units, 0, 0);
    for (int c = 0; c < 6; ++c) {
        QLabel* h = heading(F(layout.columns[c]), accruedPanel_);
        grid->addWidget(h, 0, c + 1);
        // The first two columns, Brought Forward and Manually Adjusted, form the adjustment group,
        // and Brought Forward is also tracked alone so sickness plans can hide just that column.
        if (c < 2)
            accruedAdjustments_ << h;
        if (c == 0)
            accruedBroughtForward_ << h;
    }
    const char* rowNames[4] = {"lblAccruedFullPay", "lblAccruedReduced1", "lblAccruedReduced2", "lblAccruedNoPay"};
    const char* rowTexts[4] = {"Full Pay", "Reduced Pay 1", "Reduced Pay 2", "No Pay"};
    for (int r = 0; r < 4; ++r) {
        auto* rowLabel = new QLabel(F(rowTexts[r]), accruedPanel_);
        rowLabel->setObjectName(F(rowNames[r]));
        labels_.insert(rowLabel->objectName(), rowLabel);
        grid->addWidget(rowLabel, r + 1, 0);
        if (r == 1 || r == 2)
            accruedReducedRow_ << rowLabel;
        for (int c = 0; c < 6; ++c) {
            if (!*layout.cells[r][c])
                continue;
            QLineEdit* edit = box(F(layout.cells[r][c]), accruedPanel_);
            grid->addWidget(edit, r + 1, c + 1);
            if (r == 1 || r == 2)
                accruedReducedRow_ << edit;
            if (c < 2)
                accruedAdjustments_ << edit;
            if (c == 0)
                accruedBroughtForward_ << edit;
        }
    }
    outer->addLayout(grid);

    bradford_ = new QFrame(accruedPanel_);
    bradford_->setObjectName(F("elaBradford"));
    bradford_->setFrameShape(QFrame::StyledPanel);
    auto* line = new QHBoxLayout(bradford_);
    line->addWidget(new QLabel(F("Bradford Factor"), bradford_));
    for (const char* name : {"lblBradfordFactor", "lblBradfordDetails"}) {
        auto* label = new QLabel(bradford_);
        label->setObjectName(F(name));
        labels_.insert(label->objectName(), label);
        // Only the details label takes the spare width, so the factor stays beside its caption.
        line->addWidget(label, name == QLatin1String("lblBradfordDetails") ? 1 : 0);
    }
    labels_.value(F("lblBradfordFactor"))->setMinimumWidth(60);
    QFont bold = labels_.value(F("lblBradfordFactor"))->font();
    bold.setBold(true);
    labels_.value(F("lblBradfordFactor"))->setFont(bold);
    outer->addWidget(bradford_);
    outer->addStretch(1);
    return accruedPanel_;
}

void PlanAssignmentsTab::reload()
{
    // load resets the presenter's edit flags, so any unsaved changes are discarded.
    presenter_.load();
    showPage();
}

void PlanAssignmentsTab::showCurrentPlan()
{
    presenter_.showCurrentPlan();
    showPage();
}

void PlanAssignmentsTab::showPage()
{
    // std::exchange keeps the earlier showing_ value so nested calls restore it properly, and only
    // the outermost call clears the flag at its end.
    const bool wasShowing = std::exchange(showing_, true);
    const PlanPageView& page = presenter_.page();
    startDate_->setDate(page.start);
    fillReasons();
    fillPlanTypes();
    fillPlanNames();
    planType_->setEnabled(page.planTypeEnabled);
    // The plan can be chosen only on a new page; an existing assignment keeps its plan.
    planName_->setEnabled(page.isNew);
    labels_.value(F("lblPlanEndDate"))->setText(page.endDate);
    labels_.value(F("lblPlanEndReason"))->setText(page.endReason);
    recalc_->setEnabled(page.recalcEnabled);
    labels_.value(F("lblPlanEntitlementUnits"))->setText(page.unitsHeading);
    labels_.value(F("lblAccruedEntitlementUnits"))->setText(page.unitsHeading);
    for (QWidget* w : yearReducedRow_ + accruedReducedRow_)
        w->setVisible(page.reducedRowsVisible);
    for (QWidget* w : yearBroughtForward_)
        w->setVisible(page.broughtForwardVisible);
    for (const char* name : {"lblPlanReduced1", "lblAccruedReduced1"})
        labels_.value(F(name))->setText(page.reduced1Caption);
    for (const char* name : {"lblPlanReduced2", "lblAccruedReduced2"})
        labels_.value(F(name))->setText(page.reduced2Caption);

    // When the Plan Year tab is disabled, the Accrued tab is shown. When it becomes enabled again,
    // the view returns to Plan Year. Otherwise the user's current tab is kept.
    const bool wasEnabled = details_->isTabEnabled(0);
    details_->setTabEnabled(0, page.planYearTabEnabled);
    if (!page.planYearTabEnabled)
        details_->setCurrentIndex(1);
    else if (!wasEnabled)
        details_->setCurrentIndex(0);
    showYear();
    showAccrued();
    showing_ = wasShowing;
}

void PlanAssignmentsTab::showYear()
{
    const bool wasShowing = std::exchange(showing_, true);
    const PlanYearView v = presenter_.yearView();
    const QList<QPair<const char*, QString>> values = {
        {"txtCurrent_Brought_Forward_Amount", v.broughtForward}, {"txtManualyAdjusted", v.fullAdjusted},
        {"txtFull_Entitlement", v.fullEntitlement},       {"txtReduced1_Entitlement", v.reduced1Entitlement},
        {"txtReduced2_Entitlement", v.reduced2Entitlement}, {"txtTotal_Full_Entitlement", v.totalFullEntitlement},
        {"txtFull_Taken", v.fullTaken},                   {"txtReduced1_Taken", v.reduced1Taken},
        {"txtReduced2_Taken", v.reduced2Taken},           {"txtNoPay_Taken", v.noPayTaken},
        {"txtFull_Remaining", v.fullRemaining},           {"txtReduced1_Remaining", v.reduced1Remaining},
        {"txtReduced2_Remaining", v.reduced2Remaining}};
    // Every name here must match a box built in buildPlanYearPanel, since boxes_.value returns
    // null for a missing name.
    for (const auto& value : values)
        boxes_.value(F(value.first))->setText(value.second);
    notes_->setPlainText(v.notes);
    labels_.value(F("lblYear_Start_Date"))->setText(v.startDate);
    labels_.value(F("lblYear_End_Date"))->setText(v.endDate);
    labels_.value(F("lblPlanRange"))->setText(v.planRange);
    previousYear_->setEnabled(presenter_.canGoToPreviousYear());
    nextYear_->setEnabled(presenter_.canGoToNextYear());
    const bool superseded = presenter_.supersededNoticeVisible();
    hideTaken_->setVisible(superseded);
    const bool reducedVisible = presenter_.page().reducedRowsVisible;
    // A Taken or Remaining box shows only when the assignment is not superseded, and a reduced-row
    // box also needs reduced rows visible. Example: a holiday plan that is not superseded shows
    // the full pay and no pay boxes in these columns and hides the reduced ones.
    for (QWidget* w : takenColumns_)
        w->setVisible(!superseded && (reducedVisible || !yearReducedRow_.contains(w)));
    // Amounts belong to a plan year that exists.
    const bool onYear = presenter_.years() && !presenter_.years()->BOF() && !presenter_.years()->EOF_();
    for (const char* name : {"txtCurrent_Brought_Forward_Amount", "txtManualyAdjusted"})
        boxes_.value(F(name))->setReadOnly(!onYear);
    // Notes follow the same rule as the amounts: editable only on an existing plan year.
    notes_->setReadOnly(!onYear);
    showing_ = wasShowing;
}

void PlanAssignmentsTab::showAccrued()
{
    const std::optional<AccruedPanel>& panel = presenter_.accrued();
    // With no accrued panel, a default AccruedPanel blanks every box and label.
    const AccruedPanel empty;
    const AccruedPanel& a = panel ? *panel : empty;
    const QList<QPair<const char*, QString>> values = {
        {"txtAccrued_Brought_Forward_Amount", a.broughtForward}, {"txtAccruedManuallyAdjusted", a.manuallyAdjusted},
        {"txtAccrued_Full_Entitlement", a.fullEntitlement},     {"txtAccrued_Reduced1_Entitlement", a.reduced1Entitlement},
        {"txtAccrued_Reduced2_Entitlement", a.reduced2Entitlement}, {"txtAccruedTotalEntitlement", a.totalEntitlement},
        {"txtAccrued_Full_Taken", a.fullTaken},                 {"txtAccrued_Reduced1_Taken", a.reduced1Taken},
        {"txtAccrued_Reduced2_Taken", a.reduced2Taken},         {"txtAccrued_NoPay_Taken", a.noPayTaken},
        {"txtAccrued_Full_Remaining", a.fullDifference},        {"txtAccrued_Reduced1_Remaining", a.reduced1Difference},
        {"txtAccrued_Reduced2_Remaining", a.reduced2Difference}};
    for (const auto& value : values)
        boxes_.value(F(value.first))->setText(value.second);
    labels_.value(F("lblAccruedDateRange"))->setText(a.dateRange);
    labels_.value(F("lblBradfordFactor"))->setText(a.bradfordFactor);
    labels_.value(F("lblBradfordDetails"))->setText(a.bradfordDetails);
    // The Bradford frame shows only when a panel exists and asks for it.
    bradford_->setVisible(panel && a.bradfordVisible);
    const bool reducedVisible = presenter_.page().reducedRowsVisible;
    // Brought forward is for plans other than sickness.
    for (QWidget* w : accruedAdjustments_)
        w->setVisible((!panel || a.adjustmentBoxesVisible)
                      && (presenter_.page().broughtForwardVisible || !accruedBroughtForward_.contains(w)));
    // Example: a sickness plan whose panel shows adjustments shows Manually Adjusted but hides the
    // Brought Forward heading and box; the reduced rows then follow the page.
    for (QWidget* w : accruedReducedRow_)
        w->setVisible(reducedVisible);
}

} // namespace osp::ui
