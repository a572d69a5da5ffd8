/*
 * Shows an absence plan for editing and forwards each user edit to presenter_, which holds the
 * plan, its field rules and its button states. After each edit the window calls refresh(), which
 * rewrites every widget from the presenter and sets which rows are shown or enabled. The
 * refreshing_ flag and QSignalBlocker keep these programmatic writes from firing the edit handlers
 * again. Focus requests left by the presenter are applied only after a refresh finishes, through a
 * zero-delay timer. Recalculations run inside a ProcessingGuard scope and report their progress to
 * a panel that repaints as the run goes on.
 */
#include "ui/plan_setup/plan_setup_window.h"

#include "engine/progress_sink.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/input_box.h"
#include "ui/kit/progress_panel.h"
#include "ui/kit/screen_printer.h"
#include "ui/plan_setup/plan_setup_texts.h"
#include "ui/services/processing_guard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

using namespace plan_text;

// Writes the text only when it differs, so the cursor is not moved needlessly. With cursor left at
// -1, the cursor stays where setText leaves it, at the end of the text.
void setTextKeepingCursor(QLineEdit* box, const QString& text, int cursor = -1)
{
    if (box->text() == text)
        return;
    // Blocks textChanged so that writing the box does not count as an edit.
    const QSignalBlocker block(box);
    box->setText(text);
    if (cursor >= 0)
        box->setCursorPosition(cursor);
}

// Sets the index without firing currentIndexChanged, so the connected presenter setter does not
// run.
void setIndex(QComboBox* box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

// Sets the tick without firing toggled, so the connected presenter flag setter does not run.
void setTicked(QCheckBox* box, bool ticked)
{
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

} // namespace

// Progress of a recalculation on the window's own panel; the window repaints between employees.
class PanelProgress : public ProgressSink {
public:
    explicit PanelProgress(ProgressPanel* panel) : panel_(panel) {}
    void ShowProgress(int percent, const QString& caption) override
    {
        // A negative percent hides the panel; any other value shows it with the caption.
        if (percent < 0) {
            panel_->hide();
        } else {
            panel_->show();
            panel_->setProgress(percent, caption);
        }
        // Lets the panel repaint during a long run while user input stays queued, so no click or
        // key reaches the window in the middle of a run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    // Not owned here; the panel must outlive this sink.
    ProgressPanel* panel_;
};

// The order of steps matters: build() creates the widgets that the progress sink and
// connectFields() use, and the first refresh() runs after the handlers are connected.
PlanSetupWindow::PlanSetupWindow(QWidget* parent, OSPModule* module) : QWidget(parent, Qt::Window)
{
    presenter_.setModule(module);
    setObjectName(QStringLiteral("frmOSPPlanSetup"));
    setWindowTitle(kWindowTitle);
    guard_ = new ProcessingGuard(this);
    build();
    progressSink_ = std::make_unique<PanelProgress>(progress_);
    presenter_.setProgressSink(progressSink_.get());
    connectFields();
    // Rename and new-plan names are asked through the kit's input box, with an existing name given
    // as the preset.
    presenter_.setNameAsker([this](const QString& title, const QString& prompt, const QString& preset) {
        return InputBox::ask(this, title, prompt, 3, preset);
    });
    // Shift+Alt+W, active anywhere in this window, opens the admin recalculation panel.
    auto* admin = new QShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_W), this);
    admin->setContext(Qt::WindowShortcut);
    connect(admin, &QShortcut::activated, this, [this] {
        presenter_.showAdminPanel();
        refresh();
    });
    presenter_.ShowMe();
    refresh();
    resize(1180, 740);
}

PlanSetupWindow::~PlanSetupWindow() = default;

void PlanSetupWindow::ShowMe()
{
    // Asked for again while a plan is being edited, the window only comes forward.
    if (!presenter_.editing()) {
        presenter_.ShowMe();
        refresh();
    }
    // A minimized window must be restored with showNormal; show() alone would leave it minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    cboPlans_->setFocus(Qt::OtherFocusReason);
}

void PlanSetupWindow::connectFields()
{
    // textEdited fires only for typing, not for setText. The presenter returns the name text to
    // keep, and that text is written back.
    connect(cboPlans_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = presenter_.typeName(text);
        setTextKeepingCursor(cboPlans_->lineEdit(), kept);
        refresh();
    });
    // Builds a slot that ignores signals raised while refresh() is writing the widgets, passes the
    // signal's arguments to the edit, and then refreshes.
    auto after = [this](auto&& edit) {
        return [this, edit](auto&&... args) {
            if (refreshing_)
                return;
            edit(args...);
            refresh();
        };
    };
    connect(cboType_, &QComboBox::currentTextChanged, this,
            after([this](const QString& text) { presenter_.setPlanType(text); }));
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the button being unticked as well as the one being ticked, so only the
        // ticked one tells the presenter. Each change thus makes one call.
        connect(optYear_[i], &QRadioButton::toggled, this, after([this, i](bool on) {
                    if (on)
                        presenter_.setYearType(i);
                }));
        connect(optOverlap_[i], &QRadioButton::toggled, this, after([this, i](bool on) {
                    if (on)
                        presenter_.setOverlap(i);
                }));
    }
    connect(chkByServiceDate_, &QCheckBox::toggled, this, after([this](bool on) { presenter_.setByServiceDate(on); }));
    connect(cboServiceCalc_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            after([this](int i) { presenter_.setServiceCalcType(i); }));
    connect(cboServiceDate_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            after([this](int i) { presenter_.setServiceDateType(i); }));
    connect(cboUnits_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            after([this](int i) { presenter_.setUnits(i); }));
    connect(cboStarterCutOff_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            after([this](int i) { presenter_.setStarterCutOff(i); }));
    connect(cboLeaverCutOff_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            after([this](int i) { presenter_.setLeaverCutOff(i); }));
    for (int r = 0; r < 3; ++r)
        connect(cboRounding_[r], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                after([this, r](int i) { presenter_.setRounding(r, i); }));
    connect(cboMonth_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            after([this](int i) { presenter_.setStartMonthIndex(i); }));
    // In C++17 lambdas cannot capture structured bindings, so the field and box are copied to
    // locals first.
    for (const auto& [field, box] : wholeBoxes_) {
        const WholeField f = field;
        QLineEdit* b = box;
        // Not wrapped in after(): wholeEdited() checks refreshing_ itself and writes back the
        // filtered text and cursor.
        connect(b, &QLineEdit::textEdited, this, [this, f, b] { wholeEdited(f, b); });
    }
    const std::pair<QLineEdit*, DecimalField> decimals[] = {
        {txtMaxForward_, DecimalField::Max_Brought_Forward},
        {txtReduced1_, DecimalField::ReducedPay1_Percentage},
        {txtReduced2_, DecimalField::ReducedPay2_Percentage}};
    for (const auto& [box, field] : decimals) {
        const DecimalField f = field;
        connect(box, &QLineEdit::textEdited, this, after([this, f](const QString& t) { presenter_.editDecimal(f, t); }));
    }
    // Working hours are passed to the presenter only when editing ends. The text it returns
    // replaces what was typed.
    connect(txtWorkingHours_, &QLineEdit::editingFinished, this, [this] {
        setTextKeepingCursor(txtWorkingHours_, presenter_.editWorkingHours(txtWorkingHours_->text()));
        refresh();
    });
    const std::pair<QCheckBox*, FlagField> flags[] = {
        {chkPartWeek_, FlagField::Pro_Rata_Part_Week_Worker},
        {chkWeeksOfService_, FlagField::Pro_Rata_Weeks_Of_Service},
        {chkOverrideMonth_, FlagField::Override_Service_Month},
        {chkSaturdays_, FlagField::Payable_Saturdays},
        {chkSundays_, FlagField::Include_Sundays},
        {chkProRataLongTerm_, FlagField::Pro_Rata_Long_Term_Sick}};
    for (const auto& [box, field] : flags) {
        const FlagField f = field;
        connect(box, &QCheckBox::toggled, this, after([this, f](bool on) { presenter_.setFlag(f, on); }));
    }
    connect(txtNotes_, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        // Notes are capped at 2000 characters; pasting 2050 keeps the first 2000. The blocker
        // stops the trimmed text from raising textChanged again.
        if (txtNotes_->toPlainText().size() > 2000) {
            const QSignalBlocker block(txtNotes_);
            txtNotes_->setPlainText(txtNotes_->toPlainText().left(2000));
        }
        presenter_.setNotes(txtNotes_->toPlainText());
        refresh();
    });
    connect(grid_, &QTableWidget::cellChanged, this, &PlanSetupWindow::bandCellChanged);
    connect(cmdAddBand_, &QPushButton::clicked, this, [this] {
        presenter_.addBandRow();
        refresh();
    });
    connect(cmdDeleteBand_, &QPushButton::clicked, this, [this] {
        presenter_.deleteBandRow(grid_->currentRow());
        refresh();
    });
}

void PlanSetupWindow::wholeEdited(WholeField field, QLineEdit* box)
{
    if (refreshing_)
        return;
    // The presenter filters the typed text and returns both the text to keep and where the cursor
    // goes.
    const FilteredText kept = presenter_.editWhole(field, box->text(), box->cursorPosition());
    setTextKeepingCursor(box, kept.text, kept.cursor);
    refresh();
}

void PlanSetupWindow::bandCellChanged(int row, int column)
{
    if (refreshing_)
        return;
    QTableWidgetItem* item = grid_->item(row, column);
    if (!item)
        return;
    // A table cell has no cursor here, so the text's length is passed as the cursor position.
    const FilteredText kept = presenter_.editBandCell(row, column, item->text(), int(item->text().size()));
    if (item->text() != kept.text) {
        // Blocked so that writing the filtered text does not raise cellChanged again.
        const QSignalBlocker block(grid_);
        item->setText(kept.text);
    }
    refresh();
}

void PlanSetupWindow::choosePlan(int index)
{
    // A negative index arrives while the combo is cleared or has nothing selected, and there is no
    // plan to choose.
    if (index < 0)
        return;
    const QString name = cboPlans_->itemText(index);
    // If the user cancels the save question, the next refresh puts the combo back on the plan
    // still loaded.
    if (presenter_.editing() && !presenter_.AskToSavePlan()) {
        refresh();
        return;
    }
    presenter_.choosePlan(name);
    tabs_->setEnabled(true);
    refresh();
}

void PlanSetupWindow::refreshGrid()
{
    // Blocks cellChanged while cells are created and written, so refreshing the grid is not taken
    // as editing.
    const QSignalBlocker block(grid_);
    grid_->setHorizontalHeaderLabels(presenter_.bandHeaders());
    const auto& rows = presenter_.bandRows();
    // Each row is read as five columns; the item for a missing cell is created right-aligned.
    grid_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid_->setItem(r, c, item);
            }
            // Only changed cells are written, so a cell being looked at is not replaced without
            // need.
            if (item->text() != rows[size_t(r)][size_t(c)])
                item->setText(rows[size_t(r)][size_t(c)]);
        }
    }
    // Columns 3 and 4 hold the reduced pay values and are shown only when the view asks for them.
    grid_->setColumnHidden(3, !presenter_.view().reducedColumnsVisible);
    grid_->setColumnHidden(4, !presenter_.view().reducedColumnsVisible);
}

void PlanSetupWindow::refresh()
{
    // Reentry is refused: a widget that signals while refresh() is running cannot start another
    // refresh.
    if (refreshing_)
        return;
    refreshing_ = true;
    const clsPlanTemplate& p = presenter_.plan();
    const PlanFieldView& v = presenter_.view();
    const bool saved = presenter_.isSaved();

    {
        const QSignalBlocker block(cboPlans_);
        // The combo is rebuilt only when its items differ from the plan names, since clearing it
        // resets its selection and text.
        if (QStringList(presenter_.planNames()) != [this] {
                QStringList items;
                for (int i = 0; i < cboPlans_->count(); ++i)
                    items << cboPlans_->itemText(i);
                return items;
            }()) {
            cboPlans_->clear();
            cboPlans_->addItems(presenter_.planNames());
        }
        // A typed name that is not in the list gives index -1, which leaves no item selected. The
        // name box then gets the typed text.
        cboPlans_->setCurrentIndex(int(presenter_.planNames().indexOf(presenter_.nameText())));
        setTextKeepingCursor(cboPlans_->lineEdit(), presenter_.nameText());
    }
    {
        const QSignalBlocker block(cboType_);
        QStringList items;
        for (int i = 0; i < cboType_->count(); ++i)
            items << cboType_->itemText(i);
        if (items != presenter_.typeList()) {
            cboType_->clear();
            cboType_->addItems(presenter_.typeList());
        }
        if (cboType_->currentText() != p.Plan_Type())
            cboType_->setCurrentText(p.Plan_Type());
    }
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker a(optYear_[i]);
        optYear_[i]->setChecked(int(p.Year_Type_Flag()) == i);
        const QSignalBlocker b(optOverlap_[i]);
        optOverlap_[i]->setChecked(int(p.Fixed_Year_Overlap_Behaviour()) == i);
    }
    setTicked(chkByServiceDate_, p.Fixed_Year_By_Service_Date() != eNo);
    setIndex(cboCalculationType_, cboCalculationType_->findText(p.Calculation_Type()));
    // A stored value with no caption leaves the combo with no selection rather than showing a
    // wrong item.
    setIndex(cboServiceCalc_, ServiceCalcTypeCaption(p.Service_Calc_Type()).isEmpty() ? -1 : int(p.Service_Calc_Type()));
    setIndex(cboServiceDate_, ServiceDateUsedCaption(p.ServiceDateType()).isEmpty() ? -1 : int(p.ServiceDateType()));
    setIndex(cboUnits_, int(p.Entitlement_Units()));
    setIndex(cboStarterCutOff_, cutOffIndexOfValue(p.Pro_Rata_Rounding_Type()));
    setIndex(cboLeaverCutOff_, cutOffIndexOfValue(p.Pro_Rata_Rounding_Type_Leaver()));
    // Rounding captions depend on the unit shown, so the three combos are rebuilt when their count
    // or first caption no longer matches. The values are read in the order leaver, weeks of
    // service, part week.
    const QStringList rounding = roundingCaptions(cboUnits_->currentText());
    const int roundingValues[] = {p.Leaver_Rounding(), p.WOS_Rounding(), p.PWW_Rounding()};
    for (int r = 0; r < 3; ++r) {
        const QSignalBlocker block(cboRounding_[r]);
        if (cboRounding_[r]->count() != rounding.size() || cboRounding_[r]->itemText(0) != rounding.first()) {
            cboRounding_[r]->clear();
            cboRounding_[r]->addItems(rounding);
        }
        // A stored rounding value past the end of the captions leaves no selection.
        cboRounding_[r]->setCurrentIndex(roundingValues[r] < rounding.size() ? roundingValues[r] : -1);
    }
    // Months 1 to 12 map to combo rows 0 to 11; month 4 selects row 3. Any other month leaves no
    // selection.
    setIndex(cboMonth_, p.Fixed_Year_Start_Month() >= 1 && p.Fixed_Year_Start_Month() <= 12 ? p.Fixed_Year_Start_Month() - 1 : -1);
    // A box being typed in keeps its text while it means the same number ("" and "0");
    // another plan shown writes every box.
    const bool newPlanShown = shownPlan_ != presenter_.shownPlanCount();
    shownPlan_ = presenter_.shownPlanCount();
    for (const auto& [field, box] : wholeBoxes_) {
        // The box's text is first reduced to its digits, then compared as a number with the
        // presenter's value.
        if (newPlanShown || wholeNumber32(KeepDigitsOnly(box->text(), 0).text) != wholeNumber32(presenter_.wholeText(field)))
            setTextKeepingCursor(box, presenter_.wholeText(field));
    }
    setTextKeepingCursor(txtMaxForward_, presenter_.decimalText(DecimalField::Max_Brought_Forward));
    setTextKeepingCursor(txtReduced1_, presenter_.decimalText(DecimalField::ReducedPay1_Percentage));
    setTextKeepingCursor(txtReduced2_, presenter_.decimalText(DecimalField::ReducedPay2_Percentage));
    // While the box has focus, working hours are not rewritten unless another plan was shown.
    if (newPlanShown || !txtWorkingHours_->hasFocus())
        setTextKeepingCursor(txtWorkingHours_, decimalText(p.Working_Hours()));
    setTicked(chkOverrideMonth_, p.Override_Service_Month() != 0);
    setTicked(chkSaturdays_, p.Payable_Saturdays() != 0);
    setTicked(chkSundays_, p.Include_Sundays() != 0);
    setTicked(chkProRataLongTerm_, p.Pro_Rata_Long_Term_Sick() != 0);
    setTicked(chkPartWeek_, p.Pro_Rata_Part_Week_Worker() != 0);
    setTicked(chkWeeksOfService_, p.Pro_Rata_Weeks_Of_Service() != 0);
    if (txtNotes_->toPlainText() != p.Notes()) {
        const QSignalBlocker block(txtNotes_);
        txtNotes_->setPlainText(p.Notes());
    }
    refreshGrid();

    // What the plan's type and year offer.
    cboType_->setEnabled(!v.savedFieldsLocked);
    yearGroup_->setEnabled(!v.savedFieldsLocked);
    chkByServiceDate_->setEnabled(!v.savedFieldsLocked);
    cboCalculationType_->setEnabled(!v.savedFieldsLocked);
    lblAbsenceTypeCaption_->setEnabled(!saved);
    lblAbsenceType_->setVisible(saved);
    lblPlanType_->setVisible(saved);
    lblAbsenceType_->setText(QStringLiteral(" Absence Type:   ") + p.Plan_Type());
    lblPlanType_->setText(p.Year_Type_Flag() == FixedYear ? QStringLiteral(" Plan Type:   Fixed Year")
                                                          : QStringLiteral(" Plan Type:   Rolling Year"));
    lblByServiceDate_->setText(kByServiceDateNote);
    lblByServiceDate_->setVisible(saved && p.Year_Type_Flag() == FixedYear && p.Fixed_Year_By_Service_Date() != eNo);
    const QString currentYear = presenter_.currentYearText();
    lblCurrentYear_->setText(currentYear);
    lblCurrentYear_->setVisible(v.currentYearVisible && !currentYear.isEmpty());
    startRow_->setVisible(v.fixedStartVisible);
    startRow_->setEnabled(v.fixedStartEnabled);
    graceRow_->setVisible(v.fixedStartVisible);
    weeksOfServiceBox_->setVisible(v.weeksOfServiceVisible);
    overlapGroup_->setVisible(v.overlapVisible);
    chkByServiceDate_->setVisible(v.byServiceDateVisible);
    // Hides the whole row that holds the service calculation combo.
    cboServiceCalc_->parentWidget()->setVisible(v.serviceCalcVisible);
    cboStarterCutOff_->setEnabled(v.cutOffsEnabled);
    cboLeaverCutOff_->setEnabled(v.cutOffsEnabled);
    // Leaver rounding is enabled together with the cut-off combos.
    cboRounding_[0]->setEnabled(v.cutOffsEnabled);
    exclusionRow_->setVisible(v.exclusionVisible);
    maxForwardRow_->setVisible(v.maxBroughtForwardVisible);
    waitingRow_->setVisible(v.sickFieldsVisible);
    longTermRow_->setVisible(v.sickFieldsVisible);
    chkSaturdays_->setVisible(v.sickFieldsVisible);
    chkSundays_->setVisible(v.sundaysVisible);
    chkOverrideMonth_->setVisible(v.overrideMonthVisible);
    reducedRow_->setVisible(v.reducedPercentagesVisible);
    lblAlertOccurrences_->setText(v.alertCaption);
    // Part week and weeks-of-service rounding, and the number of weeks, are enabled only while
    // their pro-rata flag is ticked.
    cboRounding_[2]->setEnabled(p.Pro_Rata_Part_Week_Worker() != 0);
    cboRounding_[1]->setEnabled(p.Pro_Rata_Weeks_Of_Service() != 0);
    wholeBoxes_[WholeField::WOS_NoOfWeeks]->setEnabled(p.Pro_Rata_Weeks_Of_Service() != 0);
    cboUnits_->setEnabled(presenter_.unitsEnabled());

    const PlanEditButtons b = presenter_.editButtons();
    cmdCancel_->setEnabled(b.cancel);
    cmdSave_->setEnabled(b.save);
    cmdCopyPlan_->setEnabled(b.copy);
    cmdDeletePlan_->setEnabled(b.remove);
    cmdNewPlan_->setEnabled(b.newPlan);
    cmdRenamePlan_->setEnabled(b.rename);
    cmdRecalc_->setEnabled(b.recalc);

    tabs_->setVisible(presenter_.tabsVisible());
    recalcPanel_->setVisible(presenter_.recalcPanelOpen());
    // Plan fields cannot be edited while the recalculation panel is open.
    tabs_->setEnabled(!presenter_.recalcPanelOpen());
    adminPanel_->setVisible(presenter_.adminPanelOpen());
    const BulkRunResult& run = presenter_.lastRun();
    // The failure list is cleared and refilled from the last run on each refresh, and is hidden
    // when the run had no failures.
    lstFailed_->clear();
    lstFailed_->addItems(run.failures);
    lblFailed_->setText(run.failures.isEmpty() ? QString() : kRecalcFailures.arg(run.failures.size()));
    lstFailed_->setVisible(!run.failures.isEmpty());
    lblFailed_->setVisible(!run.failures.isEmpty());
    // The flag is cleared before focus is applied, so the focus handlers that check it do not
    // ignore the focus change.
    refreshing_ = false;
    applyFocusRequest();
}

void PlanSetupWindow::applyFocusRequest()
{
    QWidget* target = nullptr;
    // Taking the request clears it, so each request moves focus once.
    switch (presenter_.takeFocusRequest()) {
    case PlanFocus::None:
        return;
    case PlanFocus::Name:
        target = cboPlans_;
        break;
    case PlanFocus::Save:
        target = cmdSave_;
        break;
    case PlanFocus::EntitlementTab:
        // The grid is on tab 1, so that tab must be current before the grid can take focus.
        tabs_->setCurrentIndex(1);
        target = grid_;
        break;
    case PlanFocus::StartDay:
        target = wholeBoxes_[WholeField::Fixed_Year_Start_Day];
        break;
    }
    // Focus is set after the current event finishes, so the event that led here cannot undo it.
    // QPointer skips the step if the widget was deleted, and a hidden widget is skipped too.
    QPointer<QWidget> focus = target;
    QTimer::singleShot(0, this, [focus] {
        if (focus && focus->isVisible())
            focus->setFocus(Qt::OtherFocusReason);
    });
}

void PlanSetupWindow::printForm()
{
    // The busy cursor is shown until the print preview returns.
    BusyCursor busy;
    previewWindowPrint(this);
}

void PlanSetupWindow::runPlanRecalculation()
{
    // The guard scope is held for the whole run and released when the function returns.
    ProcessingGuard::Scope hold(*guard_);
    presenter_.runPlanRecalculation(chkHalfDaysFromAbsence_->isChecked(), chkOverwriteNonWorkingDays_->isChecked());
    // Hides the panel whatever percent was last reported.
    progress_->hide();
    refresh();
}

void PlanSetupWindow::runAdminRecalculation()
{
    AdminRecalcOptions options;
    options.clearBreakdown = chkClearBreakDown_->isChecked();
    options.setHalfDays = chkSetHalfDays2_->isChecked();
    options.recalcAll = chkRecalcAll_->isChecked();
    // Recalc all takes precedence: the table's bad ID list is used only when recalc all is not
    // ticked.
    options.useBadIdList = !options.recalcAll && chkGetMIDsFromTable_->isChecked();
    options.idList = txtMIDList_->text();
    ProcessingGuard::Scope hold(*guard_);
    presenter_.runAdminRecalculation(options);
    progress_->hide();
    refresh();
}

void PlanSetupWindow::closeEvent(QCloseEvent* event)
{
    // Cancelling the save question keeps the window open.
    if (!presenter_.AskToSavePlan()) {
        event->ignore();
        refresh();
        return;
    }
    event->accept();
}

bool PlanSetupWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboPlans_->lineEdit()) {
        // Fires only when a saved plan has unsaved edits, which the save button being enabled
        // shows. The question is queued so it is not asked in the middle of the focus change.
        if (event->type() == QEvent::FocusIn && presenter_.isSaved() && presenter_.editButtons().save) {
            // Moving to another plan would drop the edits: ask first.
            QTimer::singleShot(0, this, [this] {
                presenter_.AskToSavePlan();
                refresh();
            });
        } else if (event->type() == QEvent::FocusOut && !refreshing_) {
            // If the presenter does not accept the name being left, focus is sent where it asks.
            if (!presenter_.leaveNameBox())
                applyFocusRequest();
            refresh();
        }
    } else if (watched == wholeBoxes_[WholeField::Fixed_Year_Start_Day] && event->type() == QEvent::FocusOut &&
               !refreshing_ && isVisible()) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (box->isVisible() && box->isEnabled() && !presenter_.leaveStartDay(box->text()))
            applyFocusRequest();
    } else if (watched == lblUnits_ && event->type() == QEvent::MouseButtonPress) {
        // Shift-clicking the units label unlocks the units combo.
        if (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier) {
            presenter_.unlockUnits();
            refresh();
        }
    } else if (watched == txtMIDList_ && event->type() == QEvent::KeyPress) {
        // Typed: digits, commas and editing keys only. Pasted text is read as whole numbers when run.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with no printable text, such as Backspace and the arrows, pass through. Ctrl and
        // Meta combinations also pass, so copy and paste still work.
        const bool printable = !text.isEmpty() && text[0].isPrint();
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        // Returning true consumes the key, so any other printable character is never typed.
        if (printable && !shortcut && !(text[0].isDigit() || text[0] == QLatin1Char(',')))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace osp::ui
