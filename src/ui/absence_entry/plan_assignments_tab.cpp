#include "ui/absence_entry/plan_assignments_tab.h"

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

namespace osp::ui {
namespace {

QString F(const char* text) { return QString::fromLatin1(text); }

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A panel of pay rows and six amount columns; boxes named per cell ("" = none).
struct AmountGrid {
    const char* columns[6];
    const char* cells[4][6];
};

} // namespace

PlanAssignmentsTab::PlanAssignmentsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(F("tabPlanAssignments"));
    details_ = new QTabWidget(this);
    details_->setObjectName(F("tabPlanAssignmentDetails"));
    details_->addTab(buildPlanYearPanel(), F("Plan Year"));
    details_->addTab(buildAccruedPanel(), F("Accrued Entitlement"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPage());
    layout->addWidget(details_, 1);

    connect(recalc_, &QPushButton::clicked, this, &PlanAssignmentsTab::recalculateRequested);
    connect(yearGrid_, &QToolButton::clicked, this, &PlanAssignmentsTab::yearGridRequested);
    connect(previousYear_, &QPushButton::clicked, this, [this] {
        presenter_.previousYear();
        showYear();
    });
    connect(nextYear_, &QPushButton::clicked, this, [this] {
        presenter_.nextYear();
        showYear();
    });
    showPage();
}

QLineEdit* PlanAssignmentsTab::box(const QString& name, QWidget* parent)
{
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
    auto field = [&](const char* name, const char* caption, int row, int column) {
        QLineEdit* edit = box(F(name), page);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit->setMinimumWidth(150);
        grid->addWidget(new QLabel(F(caption), page), row, column);
        grid->addWidget(edit, row, column + 1);
    };
    field("txtPlanStartDate", "Start Date", 0, 0);
    field("dcboPlanReason", "Reason", 1, 0);
    field("cboPlanType", "Absence Type", 0, 2);
    field("cboPlanName", "  Plan Name", 1, 2);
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
        {{"txtBrought_Forward_Amount", "txtFull_Adjusted", "txtFull_Entitlement", "txtTotal_Full_Entitlement",
          "txtFull_Taken", "txtFull_Remaining"},
         {"", "", "txtReduced1_Entitlement", "", "txtReduced1_Taken", "txtReduced1_Remaining"},
         {"", "", "txtReduced2_Entitlement", "", "txtReduced2_Taken", "txtReduced2_Remaining"},
         {"", "", "", "", "txtNoPay_Taken", ""}}};
    auto* grid = new QGridLayout;
    auto* units = new QLabel(yearPanel_);
    units->setObjectName(F("lblPlanEntitlementUnits"));
    labels_.insert(units->objectName(), units);
    grid->addWidget(units, 0, 0);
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
    yearBroughtForward_ << boxes_.value(F("txtBrought_Forward_Amount"));
    hideTaken_ = new QFrame(yearPanel_);
    hideTaken_->setObjectName(F("elaHideTaken"));
    hideTaken_->setFrameShape(QFrame::StyledPanel);
    auto* notice = new QLabel(F("This plan assignment has been superseded. Please see the new plan of this type for "
                                "taken and remaining values."),
                              hideTaken_);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(hideTaken_))->addWidget(notice);
    grid->addWidget(hideTaken_, 1, 5, 4, 2);
    hideTaken_->hide();
    outer->addLayout(grid);

    outer->addWidget(new QLabel(F("Notes"), yearPanel_));
    notes_ = new QPlainTextEdit(yearPanel_);
    notes_->setObjectName(F("txtNotes"));
    notes_->setReadOnly(true);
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
    const PlanPageView& page = presenter_.page();
    boxes_.value(F("txtPlanStartDate"))->setText(page.startDate);
    boxes_.value(F("dcboPlanReason"))->setText(page.reason);
    boxes_.value(F("cboPlanType"))->setText(page.planType);
    boxes_.value(F("cboPlanName"))->setText(page.planName);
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

    const bool wasEnabled = details_->isTabEnabled(0);
    details_->setTabEnabled(0, page.planYearTabEnabled);
    if (!page.planYearTabEnabled)
        details_->setCurrentIndex(1);
    else if (!wasEnabled)
        details_->setCurrentIndex(0);
    showYear();
    showAccrued();
}

void PlanAssignmentsTab::showYear()
{
    const PlanYearView v = presenter_.yearView();
    const QList<QPair<const char*, QString>> values = {
        {"txtBrought_Forward_Amount", v.broughtForward}, {"txtFull_Adjusted", v.fullAdjusted},
        {"txtFull_Entitlement", v.fullEntitlement},       {"txtReduced1_Entitlement", v.reduced1Entitlement},
        {"txtReduced2_Entitlement", v.reduced2Entitlement}, {"txtTotal_Full_Entitlement", v.totalFullEntitlement},
        {"txtFull_Taken", v.fullTaken},                   {"txtReduced1_Taken", v.reduced1Taken},
        {"txtReduced2_Taken", v.reduced2Taken},           {"txtNoPay_Taken", v.noPayTaken},
        {"txtFull_Remaining", v.fullRemaining},           {"txtReduced1_Remaining", v.reduced1Remaining},
        {"txtReduced2_Remaining", v.reduced2Remaining}};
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
    for (QWidget* w : takenColumns_)
        w->setVisible(!superseded && (reducedVisible || !yearReducedRow_.contains(w)));
}

void PlanAssignmentsTab::showAccrued()
{
    const std::optional<AccruedPanel>& panel = presenter_.accrued();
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
    bradford_->setVisible(panel && a.bradfordVisible);
    const bool reducedVisible = presenter_.page().reducedRowsVisible;
    // Brought forward is for plans other than sickness.
    for (QWidget* w : accruedAdjustments_)
        w->setVisible((!panel || a.adjustmentBoxesVisible)
                      && (presenter_.page().broughtForwardVisible || !accruedBroughtForward_.contains(w)));
    for (QWidget* w : accruedReducedRow_)
        w->setVisible(reducedVisible);
}

} // namespace osp::ui
