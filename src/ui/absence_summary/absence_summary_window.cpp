/*
 * Shows the absence summary in one window: a filter panel on the left and four tabs, Calendar,
 * People, Grid and Report, over the presenter's rows. Every filter change goes through the
 * presenter and then reloads; the presenter only asks the host again when Refresh or a unit change
 * asks for it. showLoaded() writes the presenter's dates back into the boxes, redraws the calendar
 * and people list, and draws the grid or the report only when its tab is current, so tab changes
 * call refreshCurrentTab. The loading_ flag marks programmatic updates so that item and text
 * signals do not start a filter or a reload. Column choosers mirror which grid or report columns
 * are hidden, and the outputs export only the visible columns.
 */
#include "ui/absence_summary/absence_summary_window.h"

#include "facade/osp_module.h"
#include "facade/module_state.h"
#include "ui/absence_summary/summary_grid_model.h"
#include "ui/absence_summary/summary_output_service.h"
#include "ui/absence_summary/summary_table_model.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/date_field.h"
#include "ui/kit/date_text.h"
#include "ui/kit/screen_printer.h"
#include "ui/kit/stay_down_button.h"
#include "ui/kit/year_calendar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

// The same colours mark the latching swatches and the calendar day styles, so the panel works as a
// legend; mauve marks overlapping absences.
const QColor kBlue(0x1F, 0x4E, 0xD8);
const QColor kRed(0xD0, 0x1C, 0x1C);
const QColor kYellow(0xF2, 0xD0, 0x24);
const QColor kMauve(0x5E, 0x1F, 0x6E);

// Each button gets an object name so the widget can be found by name.
QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Before a date box reads its text: a "d/m" date gets the year of the From date.
class YearCompleter : public QObject {
public:
    // The completer is parented to its box, so it is deleted with the box.
    YearCompleter(DateField* box, AbsenceSummaryPresenter& presenter)
        : QObject(box), box_(box), presenter_(presenter)
    {
        box->lineEdit()->installEventFilter(this); // after the box's own filter: runs first
    }
    // Completes the text in place before the box reads it. A text needs exactly one slash and no
    // trailing slash, so "5/" is left for the box to refuse. With the presenter's From in year Y,
    // "5/3" becomes "5/3/Y". The year comes from the last loaded From, not from the text typed in
    // the From box.
    void complete()
    {
        const QString text = box_->lineEdit()->text().trimmed();
        if (text.count(QLatin1Char('/')) != 1 || text.endsWith(QLatin1Char('/')))
            return;
        const int year = (presenter_.from().isZero() ? OADate::today() : presenter_.from()).year();
        box_->lineEdit()->setText(text + QLatin1Char('/') + QString::number(year));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Both leaving the box and pressing Return or Enter complete the text, because each of
        // them makes the box read its date.
        if (event->type() == QEvent::FocusOut)
            complete();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                complete();
        }
        // Returning false lets the box handle the same event after the text has been completed.
        return false;
    }

private:
    DateField* box_;
    AbsenceSummaryPresenter& presenter_;
};

StayDownButton* latch(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new StayDownButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // The minimum height lines the latches up with the 26-pixel swatches beside them.
    b->setMinimumHeight(26);
    return b;
}

StayDownButton* swatch(const char* name, const QColor& colour, QWidget* parent)
{
    // A swatch is a latching button with no check box and a solid colour, kept at a fixed 26 by 26
    // square.
    auto* b = new StayDownButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckBoxVisible(false);
    b->setBackColor(colour);
    b->setFixedSize(26, 26);
    return b;
}

} // namespace

// The widgets are built first, then the presenter opens. The controls are filled while loading_ is
// set, and only then does the first load run. The output choices and groupings come last, because
// the groupings depend on the host's SQL that the load fetched.
AbsenceSummaryWindow::AbsenceSummaryWindow(OSPModule& module, QWidget* parent)
    : QWidget(parent, Qt::Window), presenter_(module)
{
    setObjectName(QStringLiteral("frmAdvSummary"));
    setWindowTitle(AbsenceSummaryPresenter::kTitle);
    resize(1240, 760);

    auto* left = new QFrame(this);
    left->setObjectName(QStringLiteral("elaFilters"));
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(230);
    buildLeftPanel(left);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabForm"));
    tabs_->addTab(buildCalendarTab(), QStringLiteral("Calendar"));
    tabs_->addTab(buildPeopleTab(), QStringLiteral("People"));
    tabs_->addTab(buildGridTab(), QStringLiteral("Grid"));
    tabs_->addTab(buildReportTab(), QStringLiteral("Report"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(tabs_, 1);

    // Only the current tab is drawn, so switching tabs must draw the grid or the report from the
    // presenter's latest rows.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { refreshCurrentTab(); });

    presenter_.open();
    setWindowTitle(presenter_.caption());
    // While loading_ is set, the other-types list's itemChanged and the unit box's
    // currentTextChanged handlers do nothing. Without it, filling these controls would filter and
    // reload early.
    loading_ = true;
    from_->setDate(presenter_.from());
    to_->setDate(presenter_.to());
    const SummaryFilter& filter = presenter_.filter();
    holiday_->setValue(filter.holiday);
    sick_->setValue(filter.sick);
    other_->setValue(filter.other);
    showNoPayDays_->setValue(filter.showNoPayDays);
    holidaySwatch_->setValue(filter.holiday);
    sickSwatch_->setValue(filter.sick);
    otherSwatch_->setValue(filter.other);
    otherTypes_->clear();
    for (const QString& type : presenter_.otherTypes()) {
        auto* item = new QListWidgetItem(type, otherTypes_);
        // Items are checkable but not selectable, so a click only changes the tick, and each
        // change signals itemChanged.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(filter.otherTypes.contains(type) ? Qt::Checked : Qt::Unchecked);
    }
    syncOtherTypesVisible();
    unitType_->addItems(presenter_.unitTypes());
    // This is set under loading_, so the remembered unit type does not trigger setUnitType and a
    // reread here.
    unitType_->setCurrentText(presenter_.unitType());
    calendar_->setCaption(presenter_.calendarCaption());
    loading_ = false;

    {
        // The busy cursor lasts only for the load, so the cursor comes back before the remaining
        // widgets are filled.
        BusyCursor busy;
        // No reread is asked for; rows are fetched anyway, because none are held yet.
        presenter_.load(dateBoxText(presenter_.from()), dateBoxText(presenter_.to()));
    }
    for (QComboBox* box : {gridOutputChoice_, reportOutputChoice_})
        box->addItems(presenter_.outputChoices());
    // The groupings offered depend on the host's SQL, which exists only after the load above.
    reportGrouping_->addItems(presenter_.reportGroupings());
    showLoaded();
}

AbsenceSummaryWindow::~AbsenceSummaryWindow() = default;

void AbsenceSummaryWindow::buildLeftPanel(QFrame* panel)
{
    from_ = new DateField(panel);
    from_->setObjectName(QStringLiteral("txtStartDate"));
    // The boxes refuse a bad date with the presenter's own messages, so both paths read the same.
    from_->setRefusalMessage(AbsenceSummaryPresenter::kBadFrom);
    from_->dropButton()->setObjectName(QStringLiteral("dtStartDate"));
    to_ = new DateField(panel);
    to_->setObjectName(QStringLiteral("txtEndDate"));
    to_->setRefusalMessage(AbsenceSummaryPresenter::kBadTo);
    to_->dropButton()->setObjectName(QStringLiteral("dtEndDate"));
    // The completers are installed after the boxes exist. Qt runs filters installed later first,
    // so the completion happens before the box's own handling.
    fromYear_ = new YearCompleter(from_, presenter_);
    toYear_ = new YearCompleter(to_, presenter_);
    refresh_ = button("cmdRefresh", QStringLiteral("&Refresh"), panel);

    holiday_ = latch("cmdHoliday", QStringLiteral("Holiday"), panel);
    sick_ = latch("cmdSick", QStringLiteral("Sick"), panel);
    other_ = latch("cmdOther", QStringLiteral("Other"), panel);
    holidaySwatch_ = swatch("swHoliday", kBlue, panel);
    sickSwatch_ = swatch("swSick", kRed, panel);
    otherSwatch_ = swatch("swOther", kYellow, panel);
    showNoPayDays_ = latch("cmdShowNoPayDays", QStringLiteral("Show No Pay Days"), panel);
    // The No Pay Days latch and the unit box are hidden but stay wired; the presenter still reads
    // their values.
    showNoPayDays_->hide();
    otherTypes_ = new QListWidget(panel);
    otherTypes_->setObjectName(QStringLiteral("lvOtherTypes"));
    unitType_ = new QComboBox(panel);
    unitType_->setObjectName(QStringLiteral("cboUnitType"));
    unitType_->hide();

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("From"), panel), 0, 0);
    dates->addWidget(from_, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("To"), panel), 1, 0);
    dates->addWidget(to_, 1, 1);
    auto* types = new QGridLayout;
    types->addWidget(holidaySwatch_, 0, 0);
    types->addWidget(holiday_, 0, 1);
    types->addWidget(sickSwatch_, 1, 0);
    types->addWidget(sick_, 1, 1);
    types->addWidget(otherSwatch_, 2, 0);
    types->addWidget(other_, 2, 1);
    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(dates);
    layout->addWidget(refresh_);
    layout->addSpacing(8);
    auto* typesLabel = new QLabel(QStringLiteral("Absence types"), panel);
    QFont bold = typesLabel->font();
    bold.setBold(true);
    typesLabel->setFont(bold);
    layout->addWidget(typesLabel);
    layout->addLayout(types);
    layout->addWidget(showNoPayDays_);
    otherTypesLabel_ = new QLabel(QStringLiteral("Other types"), panel);
    otherTypesLabel_->setObjectName(QStringLiteral("lblOtherTypes"));
    layout->addSpacing(6);
    layout->addWidget(otherTypesLabel_);
    layout->addWidget(otherTypes_, 1);
    layout->addWidget(unitType_);
    layout->addStretch(1);

    connect(refresh_, &QPushButton::clicked, this, &AbsenceSummaryWindow::refresh);
    // A click on any latch pushes all four latch states to the presenter at once, so the filter
    // never holds a partial state.
    for (StayDownButton* b : {holiday_, sick_, other_, showNoPayDays_})
        connect(b, &StayDownButton::clicked, this, [this] { applyFilterFromButtons(); });
    // A swatch works its type's button.
    const std::pair<StayDownButton*, StayDownButton*> twins[] = {
        {holidaySwatch_, holiday_}, {sickSwatch_, sick_}, {otherSwatch_, other_}};
    // Each swatch copies its state to its latch and then applies the filter. The structured
    // bindings are copied by init-capture because C++17 lambdas cannot capture them directly.
    for (const auto& [swatchButton, main] : twins)
        connect(swatchButton, &StayDownButton::clicked, this, [this, swatchButton = swatchButton, main = main] {
            main->setValue(swatchButton->Value());
            applyFilterFromButtons();
        });
    // Ticking another type filters again, but not while the list is being filled.
    connect(otherTypes_, &QListWidget::itemChanged, this, [this] {
        if (!loading_)
            applyFilterFromButtons();
    });
    // A new unit type clears the presenter's unit ids and rows. The caption is updated, then
    // refresh() rereads from the host for the new set of units.
    connect(unitType_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (loading_)
            return;
        presenter_.setUnitType(text);
        calendar_->setCaption(presenter_.calendarCaption());
        refresh();
    });
}

QWidget* AbsenceSummaryWindow::buildCalendarTab()
{
    auto* page = new QWidget;
    calendar_ = new YearCalendar(page);
    calendar_->setObjectName(QStringLiteral("SSYear1"));
    // The style keys must be the same ones that the presenter's dayStyles map uses; a day whose
    // key has no defined style is not coloured.
    calendar_->defineStyle(kStyleRed, DayStyle{kRed, Qt::white, false, QString()});
    calendar_->defineStyle(kStyleBlue, DayStyle{kBlue, Qt::white, false, QString()});
    calendar_->defineStyle(kStyleYellow, DayStyle{kYellow, Qt::black, false, QString()});
    calendar_->defineStyle(kStyleMauve, DayStyle{kMauve, Qt::white, false, QString()});
    auto* print = button("cmdPrintCalendar", QStringLiteral("&Print Calendar"), page);
    // The small mauve square next to the legend matches the overlap day style.
    auto* legendSwatch = new QLabel(page);
    legendSwatch->setObjectName(QStringLiteral("lblOverlapSwatch"));
    legendSwatch->setFixedSize(18, 18);
    legendSwatch->setAutoFillBackground(true);
    QPalette palette = legendSwatch->palette();
    palette.setColor(QPalette::Window, kMauve);
    legendSwatch->setPalette(palette);
    auto* legend = new QLabel(AbsenceSummaryPresenter::kOverlapLegend, page);
    legend->setObjectName(QStringLiteral("lblOverlap"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(legendSwatch);
    bar->addWidget(legend);
    bar->addStretch();
    bar->addWidget(print);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(calendar_, 1);
    layout->addLayout(bar);

    // Print sends the calendar widget itself to the preview, captioned with the unit text.
    connect(print, &QPushButton::clicked, this, [this] {
        summaryOutputService().printPreview(this, presenter_.calendarCaption(),
                                            [this](QPrinter& printer) { printWindow(calendar_, printer); });
    });
    // Double-clicking a calendar day narrows the filter to that day and moves to the grid.
    connect(calendar_, &YearCalendar::dayDoubleClicked, this, &AbsenceSummaryWindow::calendarDayActivated);
    return page;
}

QWidget* AbsenceSummaryWindow::buildPeopleTab()
{
    auto* page = new QWidget;
    people_ = new QTreeWidget(page);
    people_->setObjectName(QStringLiteral("lvPeople"));
    people_->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Forenames"), QStringLiteral("Surname"),
                              QStringLiteral("Location")});
    people_->setRootIsDecorated(false);
    people_->setSortingEnabled(true);
    // The list starts sorted by Surname, the third column.
    people_->sortByColumn(2, Qt::AscendingOrder);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(people_);
    return page;
}

QWidget* AbsenceSummaryWindow::buildGridTab()
{
    auto* page = new QWidget;
    // The model is parented to the window rather than to the view, so it lives as long as the
    // window.
    gridModel_ = new SummaryGridModel(this);
    grid_ = new QTreeView(page);
    grid_->setObjectName(QStringLiteral("dxDBGrid1"));
    grid_->setModel(gridModel_);
    grid_->setUniformRowHeights(true);
    grid_->setSortingEnabled(true);
    grid_->header()->setSortIndicatorShown(true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setAlternatingRowColors(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The label takes the grid's place when no row is shown; showGrid toggles the two.
    gridEmpty_ = new QLabel(AbsenceSummaryPresenter::kNoRows, page);
    gridEmpty_->setObjectName(QStringLiteral("lblNoRecords"));
    gridEmpty_->setAlignment(Qt::AlignCenter);
    // The chooser's row index is the grid column index, because fillColumnChooser adds one item
    // per column in order.
    gridColumns_ = new QListWidget(page);
    gridColumns_->setObjectName(QStringLiteral("lstColumnChooser"));
    gridColumns_->setFixedWidth(200);
    gridColumns_->hide();

    auto* expand = button("cmdExpandAll", QStringLiteral("Expand All"), page);
    auto* collapse = button("cmdCollapseAll", QStringLiteral("Collapse All"), page);
    gridChooser_ = button("cmdColumnChooser", QStringLiteral("Show Column Chooser"), page);
    auto* output = button("cmdOutputGrid", QStringLiteral("&Output Grid"), page);

    // The output strip stays hidden until "Output Grid" is pressed, and Cancel hides it again.
    gridOutput_ = new QFrame(page);
    gridOutput_->setObjectName(QStringLiteral("elaOutput"));
    gridOutput_->setFrameShape(QFrame::StyledPanel);
    gridOutputChoice_ = new QComboBox(gridOutput_);
    gridOutputChoice_->setObjectName(QStringLiteral("cboOutput"));
    auto* go = button("cmdOutputReport", QStringLiteral("Output Report"), gridOutput_);
    auto* cancel = button("cmdCancel", QStringLiteral("&Cancel"), gridOutput_);
    gridOutputResult_ = new QLabel(gridOutput_);
    gridOutputResult_->setObjectName(QStringLiteral("lblOutputResult"));
    gridOutputResult_->setWordWrap(true);
    gridOutputResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* outputLayout = new QHBoxLayout(gridOutput_);
    outputLayout->addWidget(new QLabel(QStringLiteral("Output to"), gridOutput_));
    outputLayout->addWidget(gridOutputChoice_);
    outputLayout->addWidget(go);
    outputLayout->addWidget(cancel);
    outputLayout->addWidget(gridOutputResult_, 1);
    gridOutput_->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(expand);
    bar->addWidget(collapse);
    bar->addWidget(gridChooser_);
    bar->addStretch();
    bar->addWidget(output);
    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addWidget(gridEmpty_, 1);
    body->addWidget(gridColumns_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(gridOutput_);

    connect(expand, &QPushButton::clicked, grid_, &QTreeView::expandAll);
    connect(collapse, &QPushButton::clicked, grid_, &QTreeView::collapseAll);
    connect(gridChooser_, &QPushButton::clicked, this, [this] {
        // The chooser and the button caption flip together, so the caption always names the next
        // action.
        const bool show = gridColumns_->isHidden();
        gridColumns_->setVisible(show);
        gridChooser_->setText(show ? QStringLiteral("Hide Column Chooser") : QStringLiteral("Show Column Chooser"));
    });
    connect(output, &QPushButton::clicked, this, [this] { gridOutput_->show(); });
    connect(cancel, &QPushButton::clicked, this, [this] { gridOutput_->hide(); });
    // runOutput(false) exports the grid, taking only its visible columns.
    connect(go, &QPushButton::clicked, this, [this] { runOutput(false); });
    connect(grid_, &QTreeView::doubleClicked, this, &AbsenceSummaryWindow::gridDoubleClicked);
    connect(gridColumns_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // The checked state drives column visibility: unticking hides the column with the same
        // index.
        grid_->setColumnHidden(gridColumns_->row(item), item->checkState() != Qt::Checked);
    });
    return page;
}

QWidget* AbsenceSummaryWindow::buildReportTab()
{
    auto* page = new QWidget;
    reportModel_ = new SummaryTableModel(this);
    report_ = new QTableView(page);
    report_->setObjectName(QStringLiteral("dxDBGridReport"));
    report_->setModel(reportModel_);
    report_->setSortingEnabled(true);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setAlternatingRowColors(true);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->verticalHeader()->hide();
    report_->verticalHeader()->setDefaultSectionSize(report_->fontMetrics().height() + 8);
    report_->horizontalHeader()->setSortIndicatorShown(true);
    reportEmpty_ = new QLabel(AbsenceSummaryPresenter::kNoRows, page);
    reportEmpty_->setObjectName(QStringLiteral("lblReportNoRecords"));
    reportEmpty_->setAlignment(Qt::AlignCenter);
    reportColumns_ = new QListWidget(page);
    reportColumns_->setObjectName(QStringLiteral("lstReportColumnChooser"));
    reportColumns_->setFixedWidth(200);
    reportColumns_->hide();
    reportGrouping_ = new QComboBox(page);
    // The grouping captions are filled after the first load, because they depend on the host's
    // SQL.
    reportGrouping_->setObjectName(QStringLiteral("cboReport"));

    auto* expand = button("cmdReportExpandAll", QStringLiteral("Expand All"), page);
    auto* collapse = button("cmdReportCollapseAll", QStringLiteral("Collapse All"), page);
    // The report has one row per group and nothing to open or close.
    expand->setEnabled(false);
    collapse->setEnabled(false);
    reportChooser_ = button("cmdReportColumnChooser", QStringLiteral("Show Column Chooser"), page);
    auto* output = button("cmdReportOutputGrid", QStringLiteral("&Output Grid"), page);

    reportOutput_ = new QFrame(page);
    reportOutput_->setObjectName(QStringLiteral("elaReportOutput"));
    reportOutput_->setFrameShape(QFrame::StyledPanel);
    reportOutputChoice_ = new QComboBox(reportOutput_);
    reportOutputChoice_->setObjectName(QStringLiteral("cboReportOutput"));
    auto* go = button("cmdReportOutputReport", QStringLiteral("Output Report"), reportOutput_);
    auto* cancel = button("cmdReportCancel", QStringLiteral("&Cancel"), reportOutput_);
    reportOutputResult_ = new QLabel(reportOutput_);
    reportOutputResult_->setObjectName(QStringLiteral("lblReportOutputResult"));
    reportOutputResult_->setWordWrap(true);
    reportOutputResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* outputLayout = new QHBoxLayout(reportOutput_);
    outputLayout->addWidget(new QLabel(QStringLiteral("Output to"), reportOutput_));
    outputLayout->addWidget(reportOutputChoice_);
    outputLayout->addWidget(go);
    outputLayout->addWidget(cancel);
    outputLayout->addWidget(reportOutputResult_, 1);
    reportOutput_->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Group by"), page));
    bar->addWidget(reportGrouping_);
    bar->addSpacing(12);
    bar->addWidget(expand);
    bar->addWidget(collapse);
    bar->addWidget(reportChooser_);
    bar->addStretch();
    bar->addWidget(output);
    auto* body = new QHBoxLayout;
    body->addWidget(report_, 1);
    body->addWidget(reportEmpty_, 1);
    body->addWidget(reportColumns_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(reportOutput_);

    // A new grouping redraws the report only while the Report tab is current; otherwise, switching
    // to the tab draws it.
    connect(reportGrouping_, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_ && tabs_->currentIndex() == ReportTab)
            showReport();
    });
    connect(reportChooser_, &QPushButton::clicked, this, [this] {
        const bool show = reportColumns_->isHidden();
        reportColumns_->setVisible(show);
        reportChooser_->setText(show ? QStringLiteral("Hide Column Chooser") : QStringLiteral("Show Column Chooser"));
    });
    connect(output, &QPushButton::clicked, this, [this] { reportOutput_->show(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reportOutput_->hide(); });
    connect(go, &QPushButton::clicked, this, [this] { runOutput(true); });
    connect(reportColumns_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // This works like the grid chooser: unticking hides the report column with the same index.
        report_->setColumnHidden(reportColumns_->row(item), item->checkState() != Qt::Checked);
    });
    return page;
}

// Years are completed first and the texts committed after, so the boxes hold full dates when
// load() reads them. The host is then asked again for units and rows.
void AbsenceSummaryWindow::refresh()
{
    static_cast<YearCompleter*>(fromYear_)->complete();
    static_cast<YearCompleter*>(toYear_)->complete();
    from_->commitText();
    to_->commitText();
    BusyCursor busy;
    presenter_.load(from_->text(), to_->text(), true);
    showLoaded();
}

void AbsenceSummaryWindow::showLoaded()
{
    // The presenter may have swapped or trimmed the dates, so they are written back under
    // loading_.
    loading_ = true;
    from_->setDate(presenter_.from());
    to_->setDate(presenter_.to());
    loading_ = false;
    // The calendar and people list are always redrawn; the grid and report only for the current
    // tab.
    showCalendar();
    showPeople();
    refreshCurrentTab();
}

void AbsenceSummaryWindow::syncOtherTypesVisible()
{
    // The list shows while "Other" is down and there are other types to tick.
    const bool show = other_->Value() && otherTypes_->count() > 0;
    otherTypes_->setVisible(show);
    otherTypesLabel_->setVisible(show);
}

void AbsenceSummaryWindow::syncOtherTypes()
{
    // The ticked texts are collected in list order and replace the presenter's list as a whole.
    QStringList ticked;
    for (int i = 0; i < otherTypes_->count(); ++i)
        if (otherTypes_->item(i)->checkState() == Qt::Checked)
            ticked << otherTypes_->item(i)->text();
    presenter_.setTickedOtherTypes(ticked);
}

void AbsenceSummaryWindow::applyFilterFromButtons()
{
    // Each presenter setter stores the memory, so these four calls leave it matching the latches.
    presenter_.setHoliday(holiday_->Value());
    presenter_.setSick(sick_->Value());
    presenter_.setOther(other_->Value());
    presenter_.setShowNoPayDays(showNoPayDays_->Value());
    // The swatches mirror the latches, so a latch pressed directly also shows in its swatch.
    holidaySwatch_->setValue(holiday_->Value());
    sickSwatch_->setValue(sick_->Value());
    otherSwatch_->setValue(other_->Value());
    syncOtherTypesVisible();
    syncOtherTypes();
    // This is the window's refilter, which reloads with the boxes' dates without asking the host.
    refilter();
}

// Follows the same steps as refresh(), except that load() is told not to reread.
void AbsenceSummaryWindow::refilter()
{
    static_cast<YearCompleter*>(fromYear_)->complete();
    static_cast<YearCompleter*>(toYear_)->complete();
    from_->commitText();
    to_->commitText();
    BusyCursor busy;
    // Only the held rows are filtered again; the dates typed meanwhile count.
    presenter_.load(from_->text(), to_->text(), false);
    showLoaded();
}

void AbsenceSummaryWindow::showCalendar()
{
    calendar_->clearAllDays();
    const QDate from = presenter_.from().toQDate();
    const QDate to = presenter_.to().toQDate();
    // The month count spans From to To inclusive. Jan Y to Dec Y gives 0*12+12-1+1 = 12, and Mar Y
    // to Feb Y+2 gives 2*12+2-3+1 = 24. The clamp keeps the calendar between 12 and 24 months, so
    // Mar to Mar of the same year still shows 12.
    const int months = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    calendar_->setMonthCount(std::clamp(months, 12, 24));
    // The calendar starts at From's month and year.
    calendar_->setFirstMonth(from.month());
    calendar_->setYear(from.year());
    const QMap<QDate, QString>& styles = presenter_.dayStyles();
    for (auto it = styles.constBegin(); it != styles.constEnd(); ++it)
        calendar_->setDayStyle(it.key(), it.value());
    calendar_->setCaption(presenter_.calendarCaption());
    // The calendar selects the start of the last shown absence; when nothing is shown, the date is
    // invalid and no day is selected.
    const QDate last = presenter_.lastAbsenceStart();
    if (last.isValid())
        calendar_->setSelectedDate(last);
}

void AbsenceSummaryWindow::showPeople()
{
    // Sorting stays off while items are added so they are not re-sorted on every insert, and the
    // last sort order is applied once at the end.
    people_->setSortingEnabled(false);
    people_->clear();
    for (const SummaryPerson& person : presenter_.people()) {
        auto* item = new QTreeWidgetItem(people_, {person.id, person.forenames, person.surname, person.location});
        // The ID column holds a number for display, so it sorts numerically and 10 comes after 9.
        item->setData(0, Qt::DisplayRole, person.id.toLongLong());
    }
    people_->setSortingEnabled(true);
    for (int c = 0; c < 4; ++c)
        people_->resizeColumnToContents(c);
}

void AbsenceSummaryWindow::refreshCurrentTab()
{
    if (tabs_->currentIndex() == GridTab)
        showGrid();
    else if (tabs_->currentIndex() == ReportTab)
        showReport();
}

// Blocking the list's signals stops the itemChanged handler from hiding or showing columns while
// the items are created. Each tick is set from the view's current hidden state, so the list and
// the view agree afterwards.
void AbsenceSummaryWindow::fillColumnChooser(QListWidget* list, QAbstractItemView* view, int columns,
                                             const std::function<QString(int)>& name)
{
    const QSignalBlocker block(list);
    list->clear();
    for (int c = 0; c < columns; ++c) {
        auto* item = new QListWidgetItem(name(c), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        bool hidden = false;
        if (auto* tree = qobject_cast<QTreeView*>(view))
            hidden = tree->isColumnHidden(c);
        else if (auto* table = qobject_cast<QTableView*>(view))
            hidden = table->isColumnHidden(c);
        item->setCheckState(hidden ? Qt::Unchecked : Qt::Checked);
    }
}

void AbsenceSummaryWindow::showGrid()
{
    BusyCursor busy;
    // Emptiness is judged from the presenter's shown rows, not from the model.
    const bool empty = presenter_.shown().empty();
    // The grid stays hidden while it fills and is shown again at the end only when there are rows.
    grid_->setVisible(false); // hidden while it fills
    const std::vector<int> fields = presenter_.gridFields();
    // The user's choice of columns stands while the host's columns stay the same.
    std::vector<char> hidden;
    // The user's hidden columns are kept only when the host's field names match the last fill and
    // the column count matches too. A change in either rebuilds the columns from the defaults.
    const bool sameColumns = gridColumnNames_ == presenter_.rows().fieldNames() && gridModel_->columnCount() == int(fields.size());
    if (sameColumns)
        for (int c = 0; c < int(fields.size()); ++c)
            hidden.push_back(grid_->isColumnHidden(c) ? 1 : 0);
    gridModel_->setRows(&presenter_.rows(), presenter_.shown(), fields, presenter_.gridGroupFields());
    for (int c = 0; c < int(fields.size()); ++c) {
        const int field = fields[std::size_t(c)];
        // The saved hidden flags are restored by position; otherwise startsHidden decides, and the
        // widths are reset from columnWidth.
        grid_->setColumnHidden(c, sameColumns ? hidden[std::size_t(c)] != 0 : presenter_.startsHidden(field, c));
        if (!sameColumns)
            grid_->setColumnWidth(c, AbsenceSummaryPresenter::columnWidth(presenter_.rows().fieldName(field)));
    }
    if (!sameColumns)
        grid_->setColumnWidth(0, 260); // the group captions share the first column
    // The field names are saved for the next sameColumns test.
    gridColumnNames_ = presenter_.rows().fieldNames();
    // Only the top level of groups is expanded.
    grid_->expandToDepth(0);
    fillColumnChooser(gridColumns_, grid_, int(fields.size()),
                      [this](int c) { return gridModel_->headerData(c, Qt::Horizontal).toString(); });
    grid_->setVisible(!empty);
    gridEmpty_->setVisible(empty);
}

void AbsenceSummaryWindow::showReport()
{
    BusyCursor busy;
    // An unknown grouping caption leaves the grouping on AbsencePeriod.
    ReportGrouping grouping = ReportGrouping::AbsencePeriod;
    reportGroupingFromCaption(reportGrouping_->currentText(), &grouping);
    reportModel_->setTable(presenter_.report(grouping));
    const int columns = reportModel_->columnCount();
    for (int c = 0; c < columns; ++c)
        report_->setColumnHidden(c, reportModel_->table().headers.at(c) == QLatin1String("Master_Id"));
    report_->resizeColumnsToContents();
    for (int c = 0; c < columns; ++c)
        report_->setColumnWidth(c, std::min(report_->columnWidth(c) + 12, 260));
    // A section of -1 clears the sort indicator, because a new table starts unsorted.
    report_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    fillColumnChooser(reportColumns_, report_, columns,
                      [this](int c) { return reportModel_->table().headers.at(c); });
    // The report is empty when its model has no rows; the label then takes the table's place.
    const bool empty = reportModel_->rowCount() == 0;
    report_->setVisible(!empty);
    reportEmpty_->setVisible(empty);
}

SummaryTable AbsenceSummaryWindow::gridTable() const
{
    std::vector<int> columns;
    // Only the visible grid columns are exported, in their model order.
    for (int c = 0; c < gridModel_->columnCount(); ++c)
        if (!grid_->isColumnHidden(c))
            columns.push_back(c);
    return gridModel_->toTable(columns);
}

SummaryTable AbsenceSummaryWindow::reportTable() const
{
    std::vector<int> columns;
    // The same rule applies to the report: hidden columns, including Master_Id, are left out.
    for (int c = 0; c < reportModel_->columnCount(); ++c)
        if (!report_->isColumnHidden(c))
            columns.push_back(c);
    return reportModel_->toTable(columns);
}

void AbsenceSummaryWindow::calendarDayActivated(const QDate& date)
{
    // A day with no style has no absence, so double-clicking it does nothing.
    if (calendar_->dayStyle(date).isEmpty())
        return;
    presenter_.focusDay(date);
    from_->setDate(presenter_.from());
    to_->setDate(presenter_.to());
    // The grid tab is made current before refilter, so the showLoaded call inside refilter draws
    // the grid.
    tabs_->setCurrentIndex(GridTab);
    refilter();
}

void AbsenceSummaryWindow::gridDoubleClicked(const QModelIndex& index)
{
    const int record = gridModel_->recordRow(index);
    // A negative record row is skipped, so nothing is opened for it.
    if (record < 0)
        return;
    presenter_.showAbsenceEntry(record);
}

void AbsenceSummaryWindow::runOutput(bool report)
{
    QComboBox* choice = report ? reportOutputChoice_ : gridOutputChoice_;
    QLabel* result = report ? reportOutputResult_ : gridOutputResult_;
    // The table is built from the visible columns at the moment of output.
    const SummaryTable table = report ? reportTable() : gridTable();
    QString title = presenter_.caption();
    // A report title names the grouping after the caption.
    if (report)
        title += QStringLiteral(" - by ") + reportGrouping_->currentText();
    presenter_.output(choice->currentText(), table, title, this);
    // The kept message is collapsed to one line for the label; it is empty after a cancel.
    result->setText(QString(presenter_.lastOutputMessage()).replace(QStringLiteral("\n\n"), QStringLiteral(" ")));
}

} // namespace osp::ui
