/*
 * Builds the modal year-end dialog and forwards its actions to YearEndPresenter, which holds all
 * state, while showPlan copies the presenter's dates, cover text and chosen index back into the
 * widgets after each change. The window is the progress sink handed to both runs: ShowProgress
 * shows the panel and lets events through, and a negative percent hides and resets it. Each action
 * asks its question first and only then, inside a ProcessingGuard scope and a BusyCursor, calls
 * the presenter's run step, so the hourglass appears only while work goes on.
 */
#include "ui/year_end/year_end_window.h"

#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/date_field.h"
#include "ui/kit/progress_panel.h"
#include "ui/services/processing_guard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* explanation(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

OADate today(OSPModule* module)
{
    // Uses the module's point in time when there is one, otherwise the system date; the time part
    // is dropped either way.
    const PointInTimePtr point = module ? module->GetPointInTime() : nullptr;
    return point ? point->PointDate().dateOnly() : OADate::today();
}

} // namespace

YearEndWindow::YearEndWindow(QWidget* parent, OSPModule* module) : QDialog(parent)
{
    presenter_.setModule(module);
    setObjectName(QStringLiteral("frmYearEnd"));
    setWindowTitle(YearEndPresenter::kCaption);
    setModal(true);
    // Parented to the window, which owns it; each run below holds a Scope on it for as long as it
    // works.
    processing_ = new ProcessingGuard(this);

    planName_ = new QComboBox(this);
    planName_->setObjectName(QStringLiteral("cboPlanName"));
    planName_->setEditable(false);
    planName_->setMinimumWidth(320);
    auto* planLabel = new QLabel(QStringLiteral("Plan"), this);
    planLabel->setBuddy(planName_);

    // The details, which the cover hides while there is nothing to run on.
    details_ = new QWidget(this);
    currentStart_ = new QLineEdit(details_);
    currentStart_->setObjectName(QStringLiteral("txtCurrent_Valid_Start"));
    currentEnd_ = new QLineEdit(details_);
    currentEnd_->setObjectName(QStringLiteral("txtCurrent_Valid_End"));
    // The two dates are display-only and take no focus; the width fits the "00 Mmm 0000" pattern
    // of the shown dates plus 24 pixels of padding.
    for (QLineEdit* box : {currentStart_, currentEnd_}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00 Mmm 0000")) + 24);
    }
    bringForward_ = button("cmdBringForward", QStringLiteral("&Commit Year End"), details_);
    unusedStartDate_ = new DateField(details_);
    unusedStartDate_->setObjectName(QStringLiteral("dtUnusedStartDate"));
    endBroughtForward_ = button("cmdEndBroughtForwardPeriod", QStringLiteral("&End Brought Forward"), details_);
    // Both run buttons get the same minimum width, taken from the End Brought Forward caption plus
    // 16 pixels.
    const int buttonWidth = endBroughtForward_->sizeHint().width() + 16;
    bringForward_->setMinimumWidth(buttonWidth);
    endBroughtForward_->setMinimumWidth(buttonWidth);

    auto* detailsLayout = new QGridLayout(details_);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(new QLabel(QStringLiteral("Current Year Start"), details_), 0, 0);
    detailsLayout->addWidget(currentStart_, 0, 1);
    detailsLayout->addWidget(new QLabel(QStringLiteral("Current Year End"), details_), 0, 2);
    detailsLayout->addWidget(currentEnd_, 0, 3);
    // The stretch in column 4 keeps the labels and boxes packed to the left.
    detailsLayout->setColumnStretch(4, 1);
    // Rows 1 and 4 hold nothing and act as 12-pixel gaps between the sections.
    detailsLayout->setRowMinimumHeight(1, 12);
    detailsLayout->addWidget(explanation("lblBringForward",
                                         QStringLiteral("Calculate and commit brought forward amounts for employees on "
                                                        "this plan and increment the current year."),
                                         details_),
                             2, 0, 1, 5);
    detailsLayout->addWidget(bringForward_, 3, 0, 1, 2, Qt::AlignLeft);
    detailsLayout->setRowMinimumHeight(4, 12);
    detailsLayout->addWidget(explanation("lblEndBroughtForward",
                                         QStringLiteral("Remove any unused brought forward values at the date specified "
                                                        "below."),
                                         details_),
                             5, 0, 1, 5);
    detailsLayout->addWidget(unusedStartDate_, 6, 0, 1, 2);
    detailsLayout->addWidget(endBroughtForward_, 6, 2, 1, 2, Qt::AlignLeft);

    cover_ = new QLabel(this);
    cover_->setObjectName(QStringLiteral("elaDetails"));
    cover_->setAlignment(Qt::AlignCenter);
    cover_->setWordWrap(true);
    cover_->setFrameShape(QFrame::StyledPanel);
    // Bold, framed and filled so the message stands out in the space the hidden details leave.
    cover_->setAutoFillBackground(true);
    QFont coverFont = cover_->font();
    coverFont.setBold(true);
    cover_->setFont(coverFont);

    progress_ = new ProgressPanel(this);
    progress_->setObjectName(QStringLiteral("elaProgress"));
    // Hidden until the first ShowProgress call with a percent of 0 or more.
    progress_->hide();

    close_ = button("cmdCancel", QStringLiteral("Close"), this);
    // Off so that Enter, when focus is on Close, does not close the dialog.
    close_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(planLabel);
    top->addWidget(planName_, 1);
    // The cover lies over the details in the same place.
    auto* body = new QGridLayout;
    // Details and cover share one cell; showPlan keeps exactly one of them visible.
    body->addWidget(details_, 0, 0);
    body->addWidget(cover_, 0, 0);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(body, 1);
    layout->addWidget(progress_);
    layout->addLayout(bottom);

    // activated fires only on the user's choice, not on setCurrentIndex in showPlan, so syncing
    // the combo does not choose again.
    connect(planName_, qOverload<int>(&QComboBox::activated), this, &YearEndWindow::choosePlan);
    connect(bringForward_, &QPushButton::clicked, this, &YearEndWindow::commitYearEnd);
    connect(endBroughtForward_, &QPushButton::clicked, this, &YearEndWindow::endBroughtForward);
    // Close, and Escape through the dialog's own reject.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    presenter_.load();
    for (const YearEndPlanItem& item : presenter_.plans())
        planName_->addItem(item.text, item.planId);
    // No entry selected, matching the presenter, which has chosen nothing after load.
    planName_->setCurrentIndex(-1);
    // The cut-off field starts at the module's date, see today above.
    unusedStartDate_->setDate(today(presenter_.module()));
    showPlan();
    resize(sizeHint().expandedTo(QSize(560, 300)));
}

void YearEndWindow::choosePlan(int index)
{
    presenter_.choosePlan(index);
    // The presenter has already read the plan; this only redisplays it.
    showPlan();
}

void YearEndWindow::showPlan()
{
    currentStart_->setText(presenter_.currentStartText());
    currentEnd_->setText(presenter_.currentEndText());
    cover_->setText(presenter_.coverText());
    cover_->setVisible(presenter_.coverShown());
    details_->setVisible(!presenter_.coverShown());
    // Keeps the combo in step with the presenter, e.g. clearing it when the index was out of
    // range.
    planName_->setCurrentIndex(presenter_.chosenIndex());
}

void YearEndWindow::ShowProgress(int percent, const QString& caption)
{
    // Negative percent is the signal that the run is over: hide and clear the panel.
    if (percent < 0) {
        progress_->hide();
        progress_->reset();
        return;
    }
    progress_->show();
    // The caption first: whoever watches the bar sees the step it belongs to.
    progress_->setCaption(caption);
    progress_->setPercent(percent);
    // One thread: the panel repaints only when the run lets the events through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void YearEndWindow::commitYearEnd()
{
    // Nothing happens without a Yes, and no guard or hourglass is shown while the question is
    // open.
    if (!presenter_.askCommit())
        return;
    {
        // The guard and hourglass last only until the run returns, ending before the panel is
        // hidden and the plan redisplayed.
        ProcessingGuard::Scope busy(*processing_);
        BusyCursor hourglass;
        presenter_.runCommit(this);
    }
    // Hides the panel once the run returns, whatever the run last reported.
    ShowProgress(-1, QString());
    // runCommit has reloaded the plan, so this shows its new current year.
    showPlan();
}

void YearEndWindow::endBroughtForward()
{
    // Stops before any question when the typed text cannot be taken or leaves the field without a
    // date.
    if (!unusedStartDate_->commitText() || !unusedStartDate_->hasDate())
        return;
    const OADate cutOff = unusedStartDate_->date();
    if (!presenter_.askEndBroughtForward(cutOff))
        return;
    {
        ProcessingGuard::Scope busy(*processing_);
        BusyCursor hourglass;
        // The presenter shows its own message only when employees could not be changed.
        presenter_.runEndBroughtForward(cutOff, this);
    }
    // Hides the progress panel once the guard and hourglass have ended.
    ShowProgress(-1, QString());
}

} // namespace osp::ui
