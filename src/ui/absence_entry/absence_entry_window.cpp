/*
 * Builds and drives the absence entry window: a filter panel, three tabs, and a foot made of a
 * time line, a record navigator and a progress panel that replaces the navigator while the host
 * module reports progress. The presenter holds the employee, the filter, the remembered page and
 * the absence record set. The window turns the presenter's AbsencePage into widget state and sends
 * user actions back to it. Each reload first emits tabShown so the other tabs can load and hand
 * over a record set through setTabRecordset. The navigator and time line are then bound to that
 * record set, or to the presenter's absences when none was given. Showing a page runs under
 * showingPage_, so filling the fields is not treated as a user edit.
 */
#include "ui/absence_entry/absence_entry_window.h"

#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/date_field.h"
#include "ui/kit/date_text.h"
#include "ui/kit/lookup_combo.h"
#include "ui/kit/navigator_rules.h"
#include "ui/kit/progress_panel.h"
#include "ui/kit/record_navigator.h"
#include "ui/kit/screen_printer.h"
#include "ui/kit/time_line.h"
#include "ui/services/processing_guard.h"

#include <QButtonGroup>
#include <QScopedValueRollback>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

// The pay band colours of the whole screen.
const QColor kFullPayColour(0xE3, 0xFF, 0xE3);
// The reduced and no-pay bands use the same colour table in three places: the entitlement row
// headings, the No Pay label and the day list's pay icons. The index order full, reduced 1,
// reduced 2, no pay must stay the same in all of them.
const QColor kReduced1Colour(0xEF, 0xFF, 0xFF);
const QColor kReduced2Colour(0xE5, 0xDF, 0xFD);
const QColor kNoPayColour(0x5A, 0xAE, 0xAD);

// The screen's minimum width: 10950 twips at 15 twips a pixel.
constexpr int kMinimumWidth = 730;

// The captions' positions are the filter buttons' ids, and onFilterClicked casts each id to
// AbsenceTypeFilter. The order must therefore match that enum, with Other last, because only that
// id shows the other-types list.
const QStringList kFilterCaptions{QStringLiteral("All"), QStringLiteral("Sickness"), QStringLiteral("Holiday"),
                                  QStringLiteral("Other")};

// Returns the same pointer with its static type kept, so a widget can be created, named and stored
// in a typed member in one expression.
template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// The object name is set only when one is given, so unnamed heading labels keep Qt's empty
// default.
QLabel* label(const QString& text, QWidget* parent, const QString& name = QString())
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Used for every figure in the entitlement grid, and for the cover box that hides the reduced
// rows.
QLineEdit* readOnlyBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(70);
    return box;
}

// Sets both Window and Base so the colour shows on labels and on line edits alike. Auto-fill is
// needed because a label does not paint its background otherwise.
void paintBand(QWidget* w, const QColor& back, const QColor& fore = Qt::black)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The day list's pay rate icons: a square in the band's colour.
QIcon payIcon(int payType)
{
    // Indexed by pay type 0 to 3 in the same order as the band constants. Any other value returns
    // an empty QIcon, so the cell shows no square instead of reading past the array.
    static const QColor colours[] = {kFullPayColour, kReduced1Colour, kReduced2Colour, kNoPayColour};
    if (payType < 0 || payType > 3)
        return QIcon();
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // The rectangle is drawn at 11 by 11 inside the 12-pixel pixmap so that the one-pixel dark
    // grey outline stays inside the image.
    painter.setBrush(colours[payType]);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

} // namespace

// The order of construction matters. buildRecordsTab creates details_, breakdown_ and the lookup
// combos that later calls rely on. The foot widgets exist before connectFoot wires them.
// loadTypeLists, applyPermissions and applyTimeFieldsSetting run only once every widget they touch
// has been built.
AbsenceEntryWindow::AbsenceEntryWindow(OSPModule& module, QWidget* parent)
    : QWidget(parent, Qt::Window), presenter_(module), module_(module)
{
    setObjectName(QStringLiteral("frmAbsenceEntry"));
    setWindowTitle(QStringLiteral("Absence Entry"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The guard is parented to the window, so Qt deletes it with the window. The time line's
    // busyChanged signal opens and closes it.
    busy_ = new ProcessingGuard(this);

    tabs_ = named(new QTabWidget(this), QStringLiteral("tabForm"));
    tabs_->addTab(buildRecordsTab(), QStringLiteral("Absence records"));
    // The calendar and plan pages start as empty holders with zero margins. setCalendarTab and
    // setPlanTab later put the real content into their layouts.
    calendarPage_ = named(new QWidget(tabs_), QStringLiteral("tabAbsenceCalendar"));
    calendarPage_->setLayout(new QVBoxLayout);
    calendarPage_->layout()->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(calendarPage_, QStringLiteral("Absence calendar"));
    planPage_ = named(new QWidget(tabs_), QStringLiteral("tabPlanAssignments"));
    planPage_->setLayout(new QVBoxLayout);
    planPage_->layout()->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(planPage_, QStringLiteral("Plan assignments"));

    timeLine_ = named(new TimeLine(this), QStringLiteral("ctlTimeLine"));
    navigator_ = named(new RecordNavigator(this), QStringLiteral("ctlNavigator"));
    progress_ = named(new ProgressPanel(this), QStringLiteral("elaProgress"));
    // Hidden until the module's Progress signal reports a value of zero or more.
    progress_->hide();

    optionsMenu_ = named(new QMenu(QStringLiteral("Options"), this), QStringLiteral("mnuOptions"));
    showTimeFields_ = optionsMenu_->addAction(QStringLiteral("Show Time Fields"));
    showTimeFields_->setObjectName(QStringLiteral("mnuShowTimeFields"));
    connect(showTimeFields_, &QAction::triggered, this, &AbsenceEntryWindow::toggleTimeFields);

    auto* centre = new QHBoxLayout;
    centre->addWidget(buildFilterPanel());
    centre->addWidget(tabs_, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(centre, 1);
    outer->addWidget(timeLine_);
    outer->addWidget(navigator_);
    outer->addWidget(progress_);
    // The 1200 by 760 size is only the starting size; users may shrink the window down to
    // kMinimumWidth.
    setMinimumWidth(kMinimumWidth);
    resize(1200, 760);

    // The bar's switches at load; the plan-year bar belongs to the plan tab.
    NavigatorSwitches switches = navigator_->switches();
    // The time-line and plan-year switches are left at whatever the navigator already holds.
    // showAbsencePage later flips only the options switch, depending on whether the record is a
    // legacy record.
    switches.options = true;
    switches.grid = true;
    switches.print = true;
    switches.chooseEmployee = true;
    switches.chooseForm = true;
    navigator_->setSwitches(switches);
    connectFoot();
    connectEditing();
    // Connected after both tabs are added, so adding the tabs above does not reach onTabChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &AbsenceEntryWindow::onTabChanged);

    tabs_->setCurrentIndex(AbsenceRecordsTab);
    // Index 1 is the Notes tab. The details tabs are added in the order Entitlement, Notes, Daily
    // Breakdown.
    details_->setCurrentIndex(1);
    loadTypeLists();
    applyPermissions();
    applyTimeFieldsSetting();
}

// Clears the presenter's remembered page so that a later window starts on the employee's first
// page.
AbsenceEntryWindow::~AbsenceEntryWindow() { presenter_.forgetPage(); }

// ---- building -------------------------------------------------------------------------

QWidget* AbsenceEntryWindow::buildFilterPanel()
{
    auto* panel = named(new QGroupBox(QStringLiteral("Filter"), this), QStringLiteral("fraFilter"));
    auto* layout = new QVBoxLayout(panel);
    filterButtons_ = new QButtonGroup(panel);
    filterButtons_->setExclusive(true);
    // Each button's id in the group is its caption index. With setExclusive(true), checking one
    // button unchecks the others.
    for (int i = 0; i < kFilterCaptions.size(); ++i) {
        auto* button = named(new QPushButton(kFilterCaptions[i], panel), QStringLiteral("optAbsenceType(%1)").arg(i));
        button->setCheckable(true);
        button->setMinimumWidth(100);
        filterButtons_->addButton(button, i);
        layout->addWidget(button);
    }
    // All is checked at start, to match the presenter's filter before any click.
    filterButtons_->button(0)->setChecked(true);
    otherTypes_ = named(new QListWidget(panel), QStringLiteral("lvOtherTypes"));
    otherTypes_->setMaximumWidth(140);
    otherTypes_->hide();
    layout->addWidget(otherTypes_, 1);
    layout->addStretch();
    connect(filterButtons_, &QButtonGroup::idClicked, this, &AbsenceEntryWindow::onFilterClicked);
    // itemChanged fires for every change to an item, not only for ticks. loadTypeLists blocks it
    // while filling the list, and onOtherTypeTicked ignores it while filterChanging_ is set.
    connect(otherTypes_, &QListWidget::itemChanged, this, &AbsenceEntryWindow::onOtherTypeTicked);
    return panel;
}

QWidget* AbsenceEntryWindow::buildRecordsTab()
{
    auto* page = named(new QWidget(this), QStringLiteral("tabAbsenceRecords"));
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);

    startDate_ = named(new DateField(page), QStringLiteral("dtStartDate"));
    startDate_->lineEdit()->setObjectName(QStringLiteral("txtAbsenceStartDate"));
    endDate_ = named(new DateField(page), QStringLiteral("dtEndDate"));
    endDate_->lineEdit()->setObjectName(QStringLiteral("txtAbsenceEndDate"));
    startDate_->setRefusalMessage(kInvalidStartDateMessage);
    endDate_->setRefusalMessage(kInvalidEndDateMessage);
    startDay_ = label(QString(), page, QStringLiteral("lblAbsenceStartDay"));
    endDay_ = label(QString(), page, QStringLiteral("lblAbsenceEndDay"));
    startDay_->setMinimumWidth(70);
    // Each half-day box shares its grid cell with one worked radio button. showWorkedHalfOptions
    // makes only one of each pair visible.
    halfDay_[0] = named(new QCheckBox(QStringLiteral("Half Day Start"), page), QStringLiteral("chkAbsenceHalfDay(0)"));
    halfDay_[1] = named(new QCheckBox(QStringLiteral("Half Day End"), page), QStringLiteral("chkAbsenceHalfDay(1)"));
    workedAm_ = named(new QRadioButton(QStringLiteral("Worked AM"), page), QStringLiteral("optPM"));
    workedPm_ = named(new QRadioButton(QStringLiteral("Worked PM"), page), QStringLiteral("optAM"));
    // Auto-exclusive is turned off, so each radio's checked state is set on its own from
    // WorkedHalfOptions rather than Qt unchecking the other.
    workedAm_->setAutoExclusive(false);
    workedPm_->setAutoExclusive(false);
    workedAm_->hide();
    workedPm_->hide();
    completed_ = named(new QCheckBox(QStringLiteral("Completed Absence"), page), QStringLiteral("chkCompletedAbsence"));
    legacy_ = named(new QCheckBox(QStringLiteral("Legacy Record"), page), QStringLiteral("chkLegacyRecord"));
    legacy_->setToolTip(QStringLiteral("This absence record is using the employees basic hours for calculation purposes."));
    legacy_->hide();
    recalc_ = named(new QToolButton(page), QStringLiteral("cmdRecalc(1)"));
    recalc_->setText(QStringLiteral("Recalculate"));
    recalc_->setToolTip(QStringLiteral("Click here to Recalculate the absence record"));
    recalc_->setEnabled(false);

    type_ = named(new QComboBox(page), QStringLiteral("cboType"));
    reasonLabel_ = label(QStringLiteral(" Reason"), page, QStringLiteral("lblAbsenceReasonFor"));
    reasonFor_ = named(new LookupCombo(page), QStringLiteral("dcboAbsenceReasonFor"));
    certificationLabel_ = label(QStringLiteral("Certification"), page, QStringLiteral("lblCertification"));
    certification_ = named(new LookupCombo(page), QStringLiteral("dcboAbsenceCertification"));
    expiryLabel_ = label(QStringLiteral("Certificate Expiry"), page, QStringLiteral("lblCertExpiry"));
    expiry_ = named(new DateField(page), QStringLiteral("dtCertificate_Expiry"));
    expiry_->lineEdit()->setObjectName(QStringLiteral("txtCertExpiry"));
    expiry_->setRefusalMessage(kInvalidExpiryDateMessage);
    startTimeLabel_ = label(QStringLiteral("Start Time"), page, QStringLiteral("lblStartTime"));
    endTimeLabel_ = label(QStringLiteral("End Time"), page, QStringLiteral("lblEndTime"));
    startTime_ = named(new QLineEdit(page), QStringLiteral("txtStartTime"));
    endTime_ = named(new QLineEdit(page), QStringLiteral("txtEndTime"));
    for (QLineEdit* t : {startTime_, endTime_}) {
        // Five characters fit a time in the form HH:MM.
        t->setMaxLength(5);
        t->setMaximumWidth(60);
    }
    scheme_ = named(new QLineEdit(page), QStringLiteral("txtScheme"));
    scheme_->setReadOnly(true);
    shiftPlan_ = named(new QLineEdit(page), QStringLiteral("txtShiftPlan"));
    shiftPlan_->setReadOnly(true);

    // Left: the dates; right: the type and its particulars.
    fields->addWidget(label(QStringLiteral("Absence Start"), page, QStringLiteral("lblAbsenceStart")), 0, 0);
    fields->addWidget(startDate_, 0, 1);
    fields->addWidget(startDay_, 0, 2);
    fields->addWidget(halfDay_[0], 0, 3);
    fields->addWidget(workedPm_, 0, 3);
    fields->addWidget(label(QStringLiteral("Absence End"), page, QStringLiteral("lblAbsenceEnd")), 1, 0);
    fields->addWidget(endDate_, 1, 1);
    fields->addWidget(endDay_, 1, 2);
    fields->addWidget(halfDay_[1], 1, 3);
    fields->addWidget(workedAm_, 1, 3);
    auto* times = new QHBoxLayout;
    times->addWidget(startTimeLabel_);
    times->addWidget(startTime_);
    times->addWidget(endTimeLabel_);
    times->addWidget(endTime_);
    times->addStretch();
    fields->addLayout(times, 2, 1, 1, 3);
    auto* flags = new QHBoxLayout;
    flags->addWidget(completed_);
    flags->addWidget(legacy_);
    flags->addWidget(recalc_);
    flags->addStretch();
    fields->addLayout(flags, 3, 0, 1, 4);

    fields->addWidget(label(QStringLiteral(" Type"), page, QStringLiteral("lblType")), 0, 4);
    fields->addWidget(type_, 0, 5);
    fields->addWidget(reasonLabel_, 1, 4);
    fields->addWidget(reasonFor_, 1, 5);
    fields->addWidget(certificationLabel_, 2, 4);
    fields->addWidget(certification_, 2, 5);
    fields->addWidget(expiryLabel_, 3, 4);
    fields->addWidget(expiry_, 3, 5);
    fields->addWidget(label(QStringLiteral(" Plan"), page, QStringLiteral("lblScheme")), 0, 6);
    fields->addWidget(scheme_, 0, 7);
    fields->addWidget(label(QStringLiteral("Pattern"), page, QStringLiteral("lblShiftPlan")), 1, 6);
    fields->addWidget(shiftPlan_, 1, 7);
    fields->setColumnStretch(5, 2);
    fields->setColumnStretch(7, 2);

    // A right click on a lookup list lets the host edit it; then it is filled again.
    connect(reasonFor_, &LookupCombo::editListRequested, this, [this] {
        module_.EditLookupList(QStringLiteral("LKP_REASON_FOR_ABSENCE"));
        loadTypeLists();
    });
    connect(certification_, &LookupCombo::editListRequested, this, [this] {
        module_.EditLookupList(QStringLiteral("LKP_CERTIFICATION"));
        loadTypeLists();
    });
    // While dates are typed, equal texts make a one-day absence.
    for (DateField* field : {startDate_, endDate_})
        connect(field, &DateField::textEdited, this, &AbsenceEntryWindow::showWorkedHalfForTypedDates);

    details_ = named(new QTabWidget(page), QStringLiteral("tabAbsenceRecordDetails"));
    details_->addTab(buildEntitlementPanel(), QStringLiteral("Entitlement"));
    notes_ = named(new QPlainTextEdit(page), QStringLiteral("txtAbsenceNotes"));
    // Cutting the text with setPlainText fires textChanged once more. At that point the text is
    // exactly 2000 characters, so the second call makes no change and the handler does not loop.
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        // The Notes column holds 2000 characters.
        const QString text = notes_->toPlainText();
        if (text.size() > 2000)
            notes_->setPlainText(text.left(2000));
    });
    details_->addTab(notes_, QStringLiteral("Notes"));
    details_->addTab(buildBreakdownPanel(), QStringLiteral("Daily Breakdown"));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addWidget(details_, 1);
    return page;
}

QWidget* AbsenceEntryWindow::buildEntitlementPanel()
{
    // Grid row 0 holds the headings. Rows 1 to 3 hold the full, reduced 1 and reduced 2 bands. Row
    // 4 is No Pay, row 5 is Working Days and row 6 is Cost. Columns 1 to 4 hold the figures.
    auto* panel = named(new QWidget(this), QStringLiteral("elaEntitlements"));
    auto* grid = new QGridLayout;
    unitsHeading_ = label(QString(), panel, QStringLiteral("lblEntitlementUnits"));
    unitsHeading_->setAlignment(Qt::AlignCenter);
    grid->addWidget(unitsHeading_, 0, 0);
    const QStringList headings{QStringLiteral("Total Entitlement"), QStringLiteral("Taken Previously"),
                               QStringLiteral("Taken this Period"), QStringLiteral(" Total Taken")};
    for (int c = 0; c < headings.size(); ++c) {
        QLabel* heading = label(headings[c], panel);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, c + 1);
    }
    const char* bandNames[] = {"elaFullPay", "elaReducedPay1", "elaReducedPay2"};
    const QString bandCaptions[] = {QStringLiteral("Full Pay"), QStringLiteral("Reduced Pay 1"),
                                    QStringLiteral("Reduced Pay 2")};
    const QColor bandColours[] = {kFullPayColour, kReduced1Colour, kReduced2Colour};
    for (int r = 0; r < 3; ++r) {
        // The three pay row headings are kept in payRowHeadings_ so that showAbsencePage can
        // replace their captions and tooltips for each record.
        payRowHeadings_[size_t(r)] = label(bandCaptions[r], panel, QString::fromLatin1(bandNames[r]));
        paintBand(payRowHeadings_[size_t(r)], bandColours[r]);
        payRowHeadings_[size_t(r)]->setMinimumWidth(130);
        grid->addWidget(payRowHeadings_[size_t(r)], r + 1, 0);
    }
    QLabel* noPay = label(QStringLiteral("No Pay"), panel, QStringLiteral("lblNoPay"));
    paintBand(noPay, kNoPayColour, Qt::white);
    grid->addWidget(noPay, 4, 0);
    grid->addWidget(label(QStringLiteral("Working Days"), panel, QStringLiteral("lblWorkingDays")), 5, 0);
    QLabel* costLabel = label(QStringLiteral("Cost"), panel, QStringLiteral("lblCost"));
    grid->addWidget(costLabel, 6, 0);
    currency_ = label(QString(), panel, QStringLiteral("lblCurrency"));
    currency_->setAlignment(Qt::AlignCenter);
    grid->addWidget(currency_, 6, 1);
    // costWidgets_ collects the Cost label, the currency label and every box marked as cost, so
    // that applyPermissions can hide them all together.
    costWidgets_ << costLabel << currency_;

    for (const EntitlementBox& box : entitlementBoxes()) {
        QLineEdit* edit = readOnlyBox(QString::fromLatin1(box.name), panel);
        // A box's row is shifted by one to skip the heading row. A box with row 1 or 2 therefore
        // sits on grid row 2 or 3, the reduced bands, and is collected so it can be hidden for a
        // record whose page sets hideReduced.
        grid->addWidget(edit, box.row + 1, box.col);
        if (box.row == 1 || box.row == 2)
            reducedRowWidgets_ << edit;
        if (box.cost)
            costWidgets_ << edit;
    }
    reducedRowWidgets_ << payRowHeadings_[1] << payRowHeadings_[2];
    // Covers the reduced rows of a holiday.
    hideReduced_ = readOnlyBox(QStringLiteral("txtHideReduced"), panel);
    hideReduced_->setFrame(false);
    hideReduced_->hide();
    // The cover spans grid rows 2 and 3 and columns 0 to 4, which are exactly the reduced rows.
    // Only one of the cover and the reduced widgets is visible at a time.
    grid->addWidget(hideReduced_, 2, 0, 2, 5);

    exclude_ = named(new QCheckBox(QStringLiteral("E&xclude from Entitlement"), panel),
                     QStringLiteral("chkExclude_From_Entitlement"));
    unpaid_ = named(new QCheckBox(QStringLiteral("Override to &No Pay"), panel), QStringLiteral("chkUnpaid"));
    fullPay_ = named(new QCheckBox(QStringLiteral("Override to &Full Pay"), panel), QStringLiteral("chkFull_Pay"));
    longTermSick_ = named(new QCheckBox(QStringLiteral("Long Term Sick"), panel), QStringLiteral("chkLongTermSick"));
    // Never enabled here; only its checked state and visibility follow the page.
    longTermSick_->setEnabled(false);
    continuous_ = named(new QCheckBox(QStringLiteral("Treat as Continuous Absence"), panel),
                        QStringLiteral("chkContinuous_Period"));
    continuationLabel_ = label(QString(), panel, QStringLiteral("elaContLabel"));
    longTermLabel_ = label(QString(), panel, QStringLiteral("elaLongTermSickLabel"));
    auto* overrides = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{exclude_, unpaid_, fullPay_, continuous_, longTermSick_,
                                                     continuationLabel_, longTermLabel_})
        overrides->addWidget(w);
    overrides->addStretch();

    losEntitlement_ = label(QString(), panel, QStringLiteral("elaLOSEntitlement"));
    losAbsence_ = label(QString(), panel, QStringLiteral("elaLOSAbsence"));
    serviceDate_ = readOnlyBox(QStringLiteral("txtService_Date"), panel);
    sickStartDate_ = readOnlyBox(QStringLiteral("txtOSP_Sick_Start_Date"), panel);
    sickStartDate_->setToolTip(QStringLiteral("The date to which service is calculated"));
    auto* service = new QGridLayout;
    service->addWidget(label(QStringLiteral("Entitlement - Length of Service"), panel), 0, 0);
    service->addWidget(losEntitlement_, 0, 1);
    service->addWidget(label(QStringLiteral("Service Start Date"), panel), 0, 2);
    service->addWidget(serviceDate_, 0, 3);
    service->addWidget(label(QStringLiteral("Absence Start - Length Of Service"), panel), 1, 0);
    service->addWidget(losAbsence_, 1, 1);
    service->addWidget(label(QStringLiteral("Start of "), panel), 1, 2);
    service->addWidget(sickStartDate_, 1, 3);
    service->setColumnStretch(1, 1);

    for (QLineEdit* t : {startTime_, endTime_})
        t->setAlignment(Qt::AlignLeft);
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addSpacing(12);
    top->addLayout(overrides, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(top);
    layout->addLayout(service);
    layout->addStretch();
    return panel;
}

QWidget* AbsenceEntryWindow::buildBreakdownPanel()
{
    auto* panel = named(new QWidget(this), QStringLiteral("elaDailyBreakdown"));
    breakdown_ = named(new QTreeWidget(panel), QStringLiteral("lvBreakdown"));
    breakdown_->setRootIsDecorated(false);
    // The headings, widths and alignments come from the same column constants that showDayList
    // uses for each row, so the header and the cells stay aligned.
    breakdown_->setColumnCount(kDayColumnCount);
    QStringList headings;
    for (const QString& h : dayColumnHeadings())
        headings << h;
    breakdown_->setHeaderLabels(headings);
    for (int c = 0; c < kDayColumnCount; ++c) {
        breakdown_->setColumnWidth(c, dayColumnWidth(c, false));
        if (c == DayCost)
            breakdown_->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        else if (c != DayDate)
            breakdown_->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    QPalette p = breakdown_->palette();
    p.setColor(QPalette::Base, Qt::white);
    // The active highlight colours are copied into the Inactive group, so the selected day stays
    // visibly marked after focus leaves the list.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    breakdown_->setPalette(p);
    breakdownGrid_ = named(new QToolButton(panel), QStringLiteral("cmdDailyBreakDownGrid"));
    breakdownGrid_->setText(QStringLiteral("Grid"));
    breakdownGrid_->setToolTip(QStringLiteral("Click here to view daily breakdown as a grid."));
    connect(breakdownGrid_, &QToolButton::clicked, this, [this] { presenter_.showAbsenceDaysGrid(); });
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(breakdown_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(breakdownGrid_);
    layout->addLayout(buttons);
    return panel;
}

// Reads breakdown_'s font metrics, so it may only be called once breakdown_ exists. The date
// column gets 2200 twips only when rows are present.
int AbsenceEntryWindow::dayColumnWidth(int column, bool hasRows) const
{
    // The columns' widths in twips, at 12 twips a pixel so that the headings
    // and the pay rate with its icon fit; never narrower than the heading.
    static const int twips[kDayColumnCount] = {1950, 1200, 950, 1200, 1200, 1150, 950, 950, 900, 1200, 1200, 1200, 1200};
    const int wide = column == DayDate && hasRows ? 2200 : twips[column];
    const int heading = breakdown_->fontMetrics().horizontalAdvance(dayColumnHeadings()[size_t(column)]) + 16;
    // Takes the largest of the three widths. For example, an empty list's date column gives 1950 /
    // 12 = 162 with integer division, unless the heading text plus 16 is wider. The pay rate
    // column is never under 110 pixels, which leaves room for its icon.
    return std::max({wide / 12, heading, column == DayPayRate ? 110 : 0});
}

void AbsenceEntryWindow::connectFoot()
{
    // Both moving with the navigator and choosing a record on the time line go through
    // onRecordMoved, so both remember the page and refresh in the same way.
    connect(navigator_, &RecordNavigator::moved, this, &AbsenceEntryWindow::onRecordMoved);
    connect(timeLine_, &TimeLine::recordChosen, this, &AbsenceEntryWindow::onRecordMoved);
    connect(navigator_, &RecordNavigator::refreshPressed, this, &AbsenceEntryWindow::Refresh);
    connect(navigator_, &RecordNavigator::addPressed, this, &AbsenceEntryWindow::AddPage);
    connect(navigator_, &RecordNavigator::copyPressed, this, &AbsenceEntryWindow::CopyPage);
    connect(navigator_, &RecordNavigator::deletePressed, this, &AbsenceEntryWindow::DeletePage);
    connect(navigator_, &RecordNavigator::openPressed, this, &AbsenceEntryWindow::OpenPage);
    connect(navigator_, &RecordNavigator::closePressed, this, &AbsenceEntryWindow::ClosePage);
    connect(navigator_, &RecordNavigator::gridPressed, this, &AbsenceEntryWindow::GridView);
    connect(navigator_, &RecordNavigator::chooseFormPressed, this,
            [this] { module_.ShowChooseFormFor(presenter_.lMasterId()); });
    connect(navigator_, &RecordNavigator::chooseEmployeePressed, this, &AbsenceEntryWindow::chooseEmployee);
    connect(navigator_, &RecordNavigator::optionsPressed, this, &AbsenceEntryWindow::showOptionsMenu);
    connect(navigator_, &RecordNavigator::printPressed, this, [this] {
        // The busy cursor lasts until previewWindowPrint returns.
        BusyCursor hourglass;
        previewWindowPrint(this);
    });
    connect(navigator_, &RecordNavigator::timeLineToggled, this, [this] {
        BusyCursor hourglass;
        const bool visible = navigator_->timeLineVisible();
        // Nothing happens when the time line's visibility already matches the toggle, so an
        // unchanged toggle does not cause a reload. Otherwise the tab is reloaded, and
        // bindNavigator binds or unbinds the time line again.
        if (timeLine_->isVisibleTo(this) == visible)
            return;
        timeLine_->setVisible(visible);
        reloadCurrentTab();
    });
    connect(navigator_, &RecordNavigator::todayPressed, timeLine_, &TimeLine::goToToday);
    // Each busy change is turned into a begin or end on the guard, so the pairing of calls depends
    // on the time line's signals.
    connect(timeLine_, &TimeLine::busyChanged, this, [this](bool busy) { busy ? busy_->begin() : busy_->end(); });
    connect(timeLine_, &TimeLine::pointInTimeRequested, this, [this](PointInTime* point) {
        // A null point is ignored. Otherwise it is set to the host's point-in-time date, with a
        // flag of 0.
        if (!point)
            return;
        OADate today = module_.GetPointInTime()->PointDate();
        qint16 flag = 0;
        point->SetPoint(today, flag);
    });
    connect(&module_, &OSPModule::Progress, this, [this](qint32 percent, const QString& caption) {
        // The progress panel takes the bar's place while the engine reports.
        const bool working = percent >= 0;
        progress_->setVisible(working);
        navigator_->setVisible(!working);
        if (working)
            progress_->setProgress(percent, caption);
        else
            progress_->reset();
    });
}

// ---- settings and permissions --------------------------------------------------------------

void AbsenceEntryWindow::applyPermissions()
{
    const GridPermissions allowed = presenter_.permissions();
    reasonLabel_->setVisible(allowed.canViewReason);
    reasonFor_->setVisible(allowed.canViewReason);
    for (QWidget* w : costWidgets_)
        w->setVisible(allowed.canViewCost);
    // Unlike the other cost widgets, the day list's cost column is never hidden, even when the
    // user may not see cost.
    breakdown_->setColumnHidden(DayCost, false); // the column stays, showing " - "
}

void AbsenceEntryWindow::applyTimeFieldsSetting()
{
    // Legacy is hidden here, and showAbsencePage shows it again for legacy records. Calling this
    // after showing a legacy page would hide the box.
    legacy_->hide();
    setTimeFieldsVisible(presenter_.timeFieldsSettingOn());
}

void AbsenceEntryWindow::setTimeFieldsVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{startTime_, endTime_, startTimeLabel_, endTimeLabel_})
        w->setVisible(visible);
    showTimeFields_->setText(visible ? QStringLiteral("Hide Time Fields") : QStringLiteral("Show Time Fields"));
}

void AbsenceEntryWindow::showOptionsMenu()
{
    // The caption is taken from the fields' current visibility rather than from the setting,
    // because legacy records hide the fields whatever the setting says.
    showTimeFields_->setText(startTime_->isHidden() ? QStringLiteral("Show Time Fields")
                                                    : QStringLiteral("Hide Time Fields"));
    optionsMenu_->popup(QCursor::pos());
}

// ---- opening ------------------------------------------------------------------------------------

void AbsenceEntryWindow::ShowMe(qint32 MasterId, std::shared_ptr<clsAbsenceEntryOptions> /*Settings*/)
{
    presenter_.setLMasterId(MasterId);
    // Forgetting the page after changing the employee makes the next reload start on the new
    // employee's first page, not on an index from the previous employee.
    presenter_.forgetPage(); // another employee starts on his own first page
    FinishAndShowForm();
    raise();
    activateWindow();
}

void AbsenceEntryWindow::FinishAndShowForm()
{
    // The window is shown before the load so that the startDate_->isVisible() check in
    // reloadCurrentTab can pass and give the date focus.
    show();
    reloadCurrentTab();
    // Synced after the reload, so the navigator's toggle reflects the time line as bindNavigator
    // left it.
    navigator_->setTimeLineVisible(!timeLine_->isHidden());
    setWindowTitle(presenter_.windowCaption());
    if (!presenter_.onNewPage())
        setPositionCaption();
}

// Follows the same steps as ShowMe but does not show, raise or activate the window.
void AbsenceEntryWindow::loadEmployee(qint32 masterId)
{
    presenter_.setLMasterId(masterId);
    presenter_.forgetPage();
    reloadCurrentTab();
    setWindowTitle(presenter_.windowCaption());
}

void AbsenceEntryWindow::chooseEmployee()
{
    const qint32 chosen = module_.ChooseEmployee();
    // -1: the user chose nobody; 0: the host did not answer.
    if (chosen != -1 && chosen != 0)
        ShowMe(chosen);
}

// ---- filter -----------------------------------------------------------------------------------------

void AbsenceEntryWindow::onFilterClicked(int index)
{
    // Clicks are ignored while the engine is processing or while a filter change is already
    // running. The flag also stops onOtherTypeTicked from reacting to item changes caused by this
    // reload.
    if (ProcessingInProgress() || filterChanging_)
        return;
    filterChanging_ = true;
    presenter_.setFilterKind(AbsenceTypeFilter(index));
    Q_EMIT filterChanged();
    // Runs before the reload so the other-types list is filled before it is shown for the Other
    // filter.
    loadTypeLists(); // fills the other types the first time they are needed
    reloadCurrentTab();
    // Checked again after the reload, so the clicked button stays the checked one even if
    // something during the reload changed the checks.
    filterButtons_->button(index)->setChecked(true);
    otherTypes_->setVisible(index == int(AbsenceTypeFilter::Other));
    filterChanging_ = false;
}

void AbsenceEntryWindow::onOtherTypeTicked()
{
    if (ProcessingInProgress() || filterChanging_)
        return;
    // The state of every item is sent, not just the one that changed, so the presenter's set
    // matches the list exactly.
    for (int i = 0; i < otherTypes_->count(); ++i) {
        const QListWidgetItem* item = otherTypes_->item(i);
        presenter_.setOtherTypeTicked(item->text(), item->checkState() == Qt::Checked);
    }
    // The set of absences shown changes, so a remembered page could point at a record that is no
    // longer in the set; it is forgotten.
    presenter_.forgetPage();
    reloadCurrentTab();
    loadTypeLists();
}

void AbsenceEntryWindow::loadTypeLists()
{
    const QStringList types = presenter_.loadTypeLists();
    const QString current = type_->currentText();
    type_->clear();
    type_->addItems(types);
    // Keeps the previous choice when it is still in the list. findText returns -1 otherwise, and
    // the max turns that into index 0, the first type.
    type_->setCurrentIndex(std::max(0, type_->findText(current)));
    // Filled only the first time, while the list is empty and the presenter has other types. Later
    // calls keep the user's ticks.
    if (otherTypes_->count() == 0 && !presenter_.otherTypes().isEmpty()) {
        const QSignalBlocker quiet(otherTypes_);
        for (const QString& other : presenter_.otherTypes()) {
            auto* item = new QListWidgetItem(other, otherTypes_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    struct Lookup {
        LookupCombo* combo;
        const char* table;
    };
    for (const Lookup& lookup : {Lookup{reasonFor_, "LKP_REASON_FOR_ABSENCE"}, Lookup{certification_, "LKP_CERTIFICATION"}}) {
        const auto values = module_.GetLookupValues(QString::fromLatin1(lookup.table));
        if (!values)
            continue; // the host gave nothing: the list stays as it was
        lookup.combo->clearEntries();
        // The host's collection is indexed from 1 up to and including Count.
        for (int i = 1; i <= values->Count(); ++i) {
            const auto value = values->Item(i);
            lookup.combo->addEntry(value->Description(), value->Code());
        }
    }
}

// ---- tabs and loading --------------------------------------------------------------------------------

int AbsenceEntryWindow::currentTab() const { return tabs_->currentIndex(); }

void AbsenceEntryWindow::onTabChanged(int index)
{
    // Moving into or out of a tab after the calendar forgets the remembered page. Moving between
    // the records and calendar tabs keeps it.
    if (index > AbsenceCalendarTab || shownTab_ > AbsenceCalendarTab)
        presenter_.forgetPage();
    shownTab_ = index;
    reloadCurrentTab();
}

void AbsenceEntryWindow::showTab(int tab) { tabs_->setCurrentIndex(tab); }

void AbsenceEntryWindow::setCalendarTab(QWidget* page)
{
    // The page is reparented and added to the holder's zero-margin layout, so it fills the tab.
    page->setParent(calendarPage_);
    calendarPage_->layout()->addWidget(page);
}

void AbsenceEntryWindow::setPlanTab(QWidget* page)
{
    page->setParent(planPage_);
    planPage_->layout()->addWidget(page);
}

void AbsenceEntryWindow::setTabRecordset(int tab, RecordsetPtr recordset, const QString& timeLineField)
{
    // Indexes outside 0 to PlanAssignmentsTab are dropped, so the arrays sized by tab are never
    // indexed out of range.
    if (tab < 0 || tab > PlanAssignmentsTab)
        return;
    tabRecordsets_[size_t(tab)] = std::move(recordset);
    tabTimeLineFields_[size_t(tab)] = timeLineField;
    // A record set handed over while its tab is current is bound right away, under the time-line
    // field Reason when the field is empty. The records tab always stays on the presenter's
    // absences.
    if (tab == currentTab() && tab != AbsenceRecordsTab) {
        bindNavigator(tabRecordset(tab), timeLineField.isEmpty() ? QStringLiteral("Reason") : timeLineField);
        setPositionCaption();
    }
}

RecordsetPtr AbsenceEntryWindow::tabRecordset(int tab) const
{
    // A record set handed over for the records tab is stored but never returned. Without a
    // handed-over set, the calendar falls back to the absences and the plan tab returns null.
    if (tab != AbsenceRecordsTab && tabRecordsets_[size_t(tab)])
        return tabRecordsets_[size_t(tab)];
    return tab == PlanAssignmentsTab ? nullptr : presenter_.absences();
}

void AbsenceEntryWindow::bindNavigator(RecordsetPtr recordset, const QString& timeLineField)
{
    // When the time line accepts the field and set, it is positioned at the host's point-in-time
    // date and shown as the navigator's toggle says. Otherwise it is unbound, and the navigator
    // alone walks the set.
    if (timeLine_->bind(timeLineField, recordset)) {
        timeLine_->positionAt(module_.GetPointInTime()->PointDate());
        navigator_->setRecordset(recordset);
        timeLine_->setVisible(navigator_->timeLineVisible());
    } else {
        timeLine_->unbind();
        navigator_->setRecordset(recordset);
    }
}

void AbsenceEntryWindow::setPositionCaption() { navigator_->setCaption(positionCaption(timeLine_->positionText())); }

void AbsenceEntryWindow::reloadCurrentTab()
{
    // The tabs are disabled for the whole load so that a tab click cannot start a second reload.
    // enableNavigation also leaves any editing state first.
    tabs_->setEnabled(false);
    enableNavigation();
    BusyCursor hourglass;
    const int tab = currentTab();
    // The page to come back to was remembered as it became current.
    if (tab != PlanAssignmentsTab)
        presenter_.load();
    // Emitted synchronously, so any record set passed to setTabRecordset during the signal is
    // already in place when bindNavigator runs.
    Q_EMIT tabShown(tab); // the other tabs load theirs and may hand over a record set
    const QString field = tabTimeLineFields_[size_t(tab)].isEmpty() ? QStringLiteral("Reason")
                                                                     : tabTimeLineFields_[size_t(tab)];
    bindNavigator(tabRecordset(tab), field);
    // A new page cannot be left through the navigator until it is saved or dropped.
    if (tab != PlanAssignmentsTab && presenter_.onNewPage()) {
        navigator_->setCaption(QStringLiteral("New Page"));
        navigator_->setAllowMoveOffPage(false);
    } else {
        setPositionCaption();
    }
    showCurrentPage();
    // Focus is set only when the date field can take it: the records tab is current and the field
    // is visible and enabled.
    if (tab == AbsenceRecordsTab && startDate_->isVisible() && startDate_->isEnabled())
        startDate_->setFocus();
    tabs_->setEnabled(true);
}

void AbsenceEntryWindow::Refresh()
{
    presenter_.forgetPage();
    // The caption is cleared first, so no old position shows while the reload runs.
    navigator_->setCaption(QString());
    reloadCurrentTab();
}

void AbsenceEntryWindow::enableNavigation()
{
    for (QAbstractButton* b : filterButtons_->buttons())
        b->setEnabled(true);
    otherTypes_->setEnabled(true);
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabEnabled(i, true);
    for (int i = 0; i < details_->count(); ++i)
        details_->setTabEnabled(i, true);
    timeLine_->setEnabled(true);
    navigator_->setAllowMoveOffPage(true);
    navigator_->setEditing(false);
    // Recalculate is available only when the presenter is on a row whose Ndx is above zero.
    recalc_->setEnabled(presenter_.onRow() && presenter_.absences()->value(QStringLiteral("Ndx")).doubleOr(0) > 0);
    editing_ = false;
}

void AbsenceEntryWindow::DisableNavigation()
{
    for (QAbstractButton* b : filterButtons_->buttons())
        b->setEnabled(false);
    otherTypes_->setEnabled(false);
    // Only the current tab stays enabled, so the user cannot switch tabs in the middle of an edit.
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabEnabled(i, i == tabs_->currentIndex());
    // The record detail shown stays usable (the notes are typed on one of them).
    for (int i = 0; i < details_->count(); ++i)
        details_->setTabEnabled(i, i == details_->currentIndex());
    timeLine_->setEnabled(false);
    recalc_->setEnabled(false);
    navigator_->setAllowMoveOffPage(false);
    navigator_->setPageOperations(false, false, false, false, false);
    navigator_->setEditing(true);
    editing_ = true;
}

void AbsenceEntryWindow::onRecordMoved()
{
    // Moves made while days are being selected are ignored completely, including the tab signal
    // and the position update.
    if (daySelectionInProgress_)
        return;
    const int tab = currentTab();
    if (!ProcessingInProgress()) {
        // The page is remembered only when the navigator walks the presenter's absences: on the
        // records tab, or on a tab that has no record set of its own.
        if (tab == AbsenceRecordsTab || !tabRecordsets_[size_t(tab)])
            presenter_.rememberPage();
        showCurrentPage();
        if (navigator_->recordset())
            timeLine_->refresh();
    }
    // Other tabs are told about the move even while processing, so they can follow the record.
    if (tab != AbsenceRecordsTab)
        Q_EMIT tabRecordMoved(tab);
    navigator_->showPosition();
}

void AbsenceEntryWindow::showCurrentPage()
{
    const int tab = currentTab();
    if (tab == AbsenceRecordsTab) {
        showAbsencePage();
        return;
    }
    // The calendar tab turns off all page operations. The plan tab leaves them unchanged.
    if (tab == AbsenceCalendarTab)
        navigator_->setPageOperations(false, false, false, false, false);
}

void AbsenceEntryWindow::showAbsencePage()
{
    // A page that is not shown leaves every field as it was.
    const AbsencePage page = presenter_.page();
    if (!page.shown)
        return;
    // Showing a page is no user change: nothing below starts editing.
    const QScopedValueRollback<bool> showing(showingPage_, true);
    // An empty heading keeps the current text instead of clearing it.
    unitsHeading_->setText(page.unitsHeading.isEmpty() ? unitsHeading_->text() : page.unitsHeading);
    recalc_->setEnabled(false);
    navigator_->setPageOperations(false, true, true, false, true);
    startDate_->setEnabled(true);
    endDate_->setEnabled(true);
    type_->setEnabled(page.typeEnabled);

    startDay_->setText(page.startDayName);
    endDay_->setText(page.endDayName);
    payRowHeadings_[0]->setText(page.fullPayCaption);
    payRowHeadings_[0]->setToolTip(page.fullPayTip);
    payRowHeadings_[1]->setText(page.reduced1Caption);
    payRowHeadings_[1]->setToolTip(page.reduced1Tip);
    payRowHeadings_[2]->setText(page.reduced2Caption);
    payRowHeadings_[2]->setToolTip(page.reduced2Tip);
    for (QWidget* w : reducedRowWidgets_)
        w->setVisible(!page.hideReduced);
    hideReduced_->setVisible(page.hideReduced);

    // A legacy record always hides the time fields and turns off the options switch, which removes
    // the menu that would show them again.
    if (page.legacy) {
        legacy_->setVisible(true);
        legacy_->setChecked(true);
        setTimeFieldsVisible(false);
        NavigatorSwitches s = navigator_->switches();
        s.options = false;
        navigator_->setSwitches(s);
    } else {
        legacy_->setChecked(false);
        applyTimeFieldsSetting();
        NavigatorSwitches s = navigator_->switches();
        s.options = true;
        navigator_->setSwitches(s);
    }
    startTime_->setText(page.startTime);
    endTime_->setText(page.endTime);

    {
        const QSignalBlocker quiet(type_);
        // A reason that is missing from the list is appended, so findText always finds it. The
        // blocker stops the change from reaching the type handlers.
        if (type_->findText(page.reason) < 0)
            type_->addItem(page.reason);
        type_->setCurrentIndex(type_->findText(page.reason));
    }
    // When the text is not one of the lookup's entries, it is still shown as edit text.
    if (!reasonFor_->setCurrentEntryText(page.reasonForAbsence))
        reasonFor_->setEditText(page.reasonForAbsence);
    certificationLabel_->setVisible(page.showCertification);
    certification_->setVisible(page.showCertification);
    expiryLabel_->setVisible(page.showCertification);
    expiry_->setVisible(page.showCertification);
    if (!certification_->setCurrentEntryText(page.certification))
        certification_->setEditText(page.certification);
    startDate_->setDate(page.start);
    endDate_->setDate(page.end);
    expiry_->setDate(page.certificateExpiry);

    completed_->setChecked(page.completed);
    exclude_->setChecked(page.exclude);
    unpaid_->setChecked(page.unpaid);
    fullPay_->setChecked(page.fullPay);
    longTermSick_->setChecked(page.longTermSick);
    continuous_->setChecked(page.continuous);
    continuous_->setVisible(page.showContinuous);
    continuous_->setEnabled(page.showContinuous);
    longTermSick_->setVisible(page.showLongTermSick);
    continuationLabel_->setText(page.continuationCaption);
    continuationLabel_->setVisible(!page.continuationCaption.isEmpty());
    longTermLabel_->setText(page.longTermCaption);
    longTermLabel_->setVisible(!page.longTermCaption.isEmpty());
    notes_->setPlainText(page.notes);

    // The boxes are found by the same names they were given when built. A box name missing from
    // page.boxes gets an empty string.
    for (const EntitlementBox& box : entitlementBoxes())
        if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(box.name)))
            edit->setText(page.boxes.value(QString::fromLatin1(box.name)));
    currency_->setText(page.currencySymbol);

    losEntitlement_->setText(page.lengthOfService.entitlement);
    losAbsence_->setText(page.lengthOfService.absence);
    serviceDate_->setText(page.serviceDate);
    sickStartDate_->setText(page.sickStartDate);

    showDayList(page);

    // Without an employee, the pattern field keeps its earlier text, colour and tooltip.
    if (presenter_.employee()) {
        shiftPlan_->setText(page.pattern);
        QPalette p = shiftPlan_->palette();
        p.setColor(QPalette::Text, page.patternWarning ? Qt::red : Qt::black);
        shiftPlan_->setPalette(p);
        shiftPlan_->setToolTip(page.patternTip);
    }
    scheme_->setText(page.scheme);
    // Recalculate is enabled last, after the earlier setEnabled(false), so its final state is the
    // page's value.
    recalc_->setEnabled(page.recalcEnabled);

    // An unpaid new record cannot change its exclude box.
    exclude_->setEnabled(!(page.isNew && page.unpaid));
    legacy_->setEnabled(page.legacy);
    halfDay_[0]->setChecked(page.halfDays.start);
    halfDay_[1]->setChecked(page.halfDays.end);
    showWorkedHalfOptions(page.worked);
}

void AbsenceEntryWindow::showWorkedHalfOptions(const WorkedHalfOptions& worked)
{
    workedPm_->setChecked(worked.workedPm);
    workedAm_->setChecked(worked.workedAm);
    // Each worked option shares a cell with a half-day box, and only one of each pair is visible
    // at a time.
    workedPm_->setVisible(worked.shown);
    workedAm_->setVisible(worked.shown);
    halfDay_[0]->setVisible(!worked.shown);
    halfDay_[1]->setVisible(!worked.shown);
}

void AbsenceEntryWindow::showWorkedHalfForTypedDates()
{
    // The two texts are compared after trimming. When they are equal, two equal dates are passed
    // to workedHalfOptions; otherwise two different dates are passed, along with the current
    // half-day ticks.
    const bool oneDay = startDate_->lineEdit()->text().trimmed() == endDate_->lineEdit()->text().trimmed();
    WorkedHalfOptions worked = workedHalfOptions(OADate(), oneDay ? OADate() : OADate(1),
                                                 {halfDay_[0]->isChecked(), halfDay_[1]->isChecked()});
    showWorkedHalfOptions(worked);
}

void AbsenceEntryWindow::showDayList(const AbsencePage& page)
{
    breakdown_->clear();
    for (const DayListRow& row : page.days) {
        auto* item = new QTreeWidgetItem(breakdown_);
        // Each row keeps its key in UserRole and its tag in UserRole + 1 on column 0, for handlers
        // that read the selected day.
        item->setData(0, Qt::UserRole, row.key);
        item->setData(0, Qt::UserRole + 1, row.tag);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
        for (int c = 0; c < kDayColumnCount; ++c) {
            item->setText(c, row.cells[size_t(c)]);
            if (c == DayCost)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            else if (c != DayDate)
                item->setTextAlignment(c, Qt::AlignCenter);
            // Overridden cells turn red and get the override tooltip, column by column.
            if (row.overridden[size_t(c)]) {
                item->setForeground(c, Qt::red);
                item->setToolTip(c, kOverrideSet);
            }
        }
        item->setIcon(DayPayRate, payIcon(row.payType));
    }
    // The date column widens once the list has rows and narrows again when it is empty.
    breakdown_->setColumnWidth(DayDate, dayColumnWidth(DayDate, !page.days.empty()));
}

// ---- grids ---------------------------------------------------------------------------------------------

void AbsenceEntryWindow::GridView()
{
    switch (currentTab()) {
    case AbsenceRecordsTab:
        presenter_.showAbsenceGrid();
        break;
    case AbsenceCalendarTab:
        // The calendar tab can supply its year through calendarYear_. Without it, the current year
        // is used.
        presenter_.showCalendarGrid(calendarYear_ ? calendarYear_() : QDate::currentDate().year());
        break;
    case PlanAssignmentsTab:
        presenter_.showPlanGrid();
        break;
    }
}

} // namespace osp::ui
