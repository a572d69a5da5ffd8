/*
 * Builds the absence calendar tab: a year calendar, a legend group with two radio options over two
 * legend pictures, and a read-only details panel for the clicked day. The legend choice lives in
 * presenter_; applyLegendPictures copies it into the radio buttons and the visible picture, and
 * reload asks the presenter to fill and then paints its marks onto the calendar. While reload
 * paints, filling_ is set and day clicks and double-clicks are ignored. showDayDetails reads the
 * presenter's details for a day and remembers the day only when it has the details of a single
 * record. That remembered day is what reload shows again and what the Edit Day Settings button
 * reports.
 */
#include "ui/absence_entry/absence_calendar_tab.h"

#include "facade/module_state.h"
#include "ui/kit/year_calendar.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

// Turns a Latin-1 literal into a QString; every object name and caption in the file goes through
// it.
QString F(const char* text) { return QString::fromLatin1(text); }

// Searches the absence day styles by name and returns the colour of the first match.
QColor styleColour(const QString& name)
{
    for (const CalendarStyleColour& s : absenceCalendarDayStyles())
        if (s.name == name)
            return s.colour;
    // An unknown style name gives an invalid QColor, and the swatch then gets no set colour.
    return QColor();
}

// One line of a legend: a swatch in the style's colour and its meaning.
QWidget* legendLine(const QString& style, const QString& text, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(line);
    swatch->setFixedSize(18, 14);
    swatch->setFrameShape(QFrame::Box);
    // Without auto-fill the label would not paint its Window palette colour, and the swatch would
    // show no colour.
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, styleColour(style));
    swatch->setPalette(p);
    row->addWidget(swatch);
    row->addWidget(new QLabel(text, line), 1);
    return line;
}

} // namespace

AbsenceCalendarTab::AbsenceCalendarTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(F("tabAbsenceCalendar"));
    calendar_ = new YearCalendar(this);
    calendar_->setObjectName(F("SSYear1"));
    // Styles are defined as soon as the calendar exists, before reload or anything else can set a
    // day to one of them.
    defineStyles();

    auto* legendBox = new QGroupBox(F("Legend"), this);
    legendBox->setObjectName(F("fraLegend"));
    auto* legendLayout = new QVBoxLayout(legendBox);
    payTypeOption_ = new QRadioButton(F("Pay Type"), legendBox);
    payTypeOption_->setObjectName(F("optLegendStyle(0)"));
    absenceTypeOption_ = new QRadioButton(F("Absence Type"), legendBox);
    absenceTypeOption_->setObjectName(F("optLegendStyle(1)"));
    // This is only an initial state: applyLegendPictures below sets both options from the
    // presenter's legend.
    absenceTypeOption_->setChecked(true);
    auto* options = new QHBoxLayout;
    options->addWidget(payTypeOption_);
    options->addWidget(absenceTypeOption_);
    options->addStretch(1);
    legendLayout->addLayout(options);
    // Both pictures are built once and stacked; applyLegendPictures shows just the one that
    // matches the legend.
    payTypeLegend_ = buildLegend(CalendarLegend::PayType);
    absenceTypeLegend_ = buildLegend(CalendarLegend::AbsenceType);
    legendLayout->addWidget(payTypeLegend_);
    legendLayout->addWidget(absenceTypeLegend_);
    legendLayout->addStretch(1);

    auto* side = new QVBoxLayout;
    // buildDetails creates editDay_ and the other detail widgets, so it must run before the
    // editDay_ connection at the end of the constructor.
    side->addWidget(buildDetails());
    side->addWidget(legendBox, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(calendar_, 1);
    layout->addLayout(side);
    // Brings the options and pictures into line with whatever legend the presenter starts with.
    applyLegendPictures();

    // The user's path for changing the legend: a click on the legend already in force does
    // nothing, otherwise it does what setLegend does and also emits legendChanged before the
    // reload. The reload is skipped while the module is processing.
    auto chosen = [this](CalendarLegend legend) {
        if (legend == presenter_.legend())
            return;
        presenter_.setLegend(legend);
        applyLegendPictures();
        Q_EMIT legendChanged(legend);
        if (!ProcessingInProgress())
            reload();
    };
    // clicked is emitted only on a user click, not on setChecked, so the setChecked calls in
    // applyLegendPictures do not come back into chosen.
    connect(payTypeOption_, &QRadioButton::clicked, this, [chosen] { chosen(CalendarLegend::PayType); });
    connect(absenceTypeOption_, &QRadioButton::clicked, this, [chosen] { chosen(CalendarLegend::AbsenceType); });
    // Clicks that arrive while reload is painting (filling_) do not change the details panel.
    connect(calendar_, &YearCalendar::dayClicked, this, [this](const QDate& date) {
        if (!filling_)
            showDayDetails(date);
    });
    connect(calendar_, &YearCalendar::dayDoubleClicked, this, &AbsenceCalendarTab::dayDoubleClicked);
    // Does nothing until a day's single-record details have been shown, so the request always
    // carries a remembered, valid day.
    connect(editDay_, &QPushButton::clicked, this, [this] {
        if (rememberedDay_.isValid())
            Q_EMIT editDayRequested(rememberedDay_);
    });
}

// Each day style uses its colour for both colour fields of DayStyle. Caption styles are registered
// separately, by name and colour.
void AbsenceCalendarTab::defineStyles()
{
    for (const CalendarStyleColour& s : absenceCalendarDayStyles())
        calendar_->defineStyle(s.name, DayStyle{s.colour, s.colour, false, QString()});
    for (const CalendarStyleColour& s : absenceCalendarCaptionStyles())
        calendar_->defineCaptionStyle(s.name, s.colour);
}

// Builds one legend picture of six swatch lines. The two legends differ in their first four lines
// and share the last two, then a closing text line explains the half-day mark.
QWidget* AbsenceCalendarTab::buildLegend(CalendarLegend legend)
{
    auto* picture = new QWidget(this);
    // The object name tells the two pictures apart: picLegend(0) for pay type, picLegend(1) for
    // absence type.
    picture->setObjectName(legend == CalendarLegend::PayType ? F("picLegend(0)") : F("picLegend(1)"));
    auto* lines = new QVBoxLayout(picture);
    lines->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<const char*, const char*>> entries = legend == CalendarLegend::PayType
        ? QList<QPair<const char*, const char*>>{{"FullPay", "Full Pay"}, {"ReducedPay1", "Reduced Pay 1"},
                                                 {"ReducedPay2", "Reduced Pay 2"}, {"NoPay", "No Pay"},
                                                 {"NonWorkingDay", "Non-Working Day"}, {"BankHoliday", "Bank Holiday"}}
        : QList<QPair<const char*, const char*>>{{"Sick", "Sickness"}, {"Holiday", "Holiday"},
                                                 {"Other", "Other"}, {"Overlap", "Overlapping Absences"},
                                                 {"NonWorkingDay", "Non-Working Day"}, {"BankHoliday", "Bank Holiday"}};
    for (const auto& e : entries)
        lines->addWidget(legendLine(F(e.first), F(e.second), picture));
    lines->addWidget(new QLabel(F("12 *   Half Day"), picture));
    return picture;
}

// Builds the details group box and returns it hidden. Inside, multiSelect_ (the
// overlapping-records notice) and detailFields_ (the day's fields) are alternatives that
// showDayDetails toggles.
QWidget* AbsenceCalendarTab::buildDetails()
{
    details_ = new QGroupBox(this);
    details_->setObjectName(F("elaDetails"));
    details_->setMinimumWidth(270);
    auto* box = new QVBoxLayout(details_);

    multiSelect_ = new QFrame(details_);
    multiSelect_->setObjectName(F("elaMultiSelect"));
    auto* notice = new QVBoxLayout(multiSelect_);
    for (const char* text : {"Multiple absence records of differing type exist on the selected date.",
                             "Please click an absence filter on the left hand side of the screen to edit the absence "
                             "records that overlap."}) {
        auto* label = new QLabel(F(text), multiSelect_);
        label->setWordWrap(true);
        notice->addWidget(label);
    }
    box->addWidget(multiSelect_);

    detailFields_ = new QWidget(details_);
    auto* grid = new QGridLayout(detailFields_);
    grid->setContentsMargins(0, 0, 0, 0);
    absenceType_ = new QLineEdit(detailFields_);
    absenceType_->setObjectName(F("txtAbsenceType"));
    QFont bold = absenceType_->font();
    bold.setBold(true);
    absenceType_->setFont(bold);
    grid->addWidget(absenceType_, 0, 0, 1, 3);

    // Makes a read-only line edit whose base colour is the tab's window colour. txtHours is capped
    // at 5 characters, the length of "hh:mm", and every other box gets 32767.
    auto readOnlyBox = [this](const char* name) {
        auto* edit = new QLineEdit(detailFields_);
        edit->setObjectName(F(name));
        edit->setReadOnly(true);
        edit->setMaxLength(name == QLatin1String("txtHours") ? 5 : 32767);
        QPalette p = edit->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Window));
        edit->setPalette(p);
        return edit;
    };
    // The bold type box is made read-only separately because it is not built by readOnlyBox.
    absenceType_->setReadOnly(true);
    overrideHours_ = new QCheckBox(F("Override Hours?"), detailFields_);
    overrideHours_->setObjectName(F("chkOverrideHours"));
    overrideHours_->hide();
    overrideCost_ = new QCheckBox(F("Override Cost?"), detailFields_);
    overrideCost_->setObjectName(F("chkOverrideCost"));
    overrideCost_->hide();
    hours_ = readOnlyBox("txtHours");
    cost_ = readOnlyBox("txtCost");
    grid->addWidget(new QLabel(F(" Hours (hh:mm)"), detailFields_), 1, 0);
    grid->addWidget(hours_, 1, 1);
    costLabel_ = new QLabel(F(" Cost"), detailFields_);
    costLabel_->setObjectName(F("lblCost"));
    grid->addWidget(costLabel_, 2, 0);
    grid->addWidget(cost_, 2, 1);

    halfDayLabel_ = new QLabel(detailFields_);
    halfDayLabel_->setObjectName(F("lblHalfDay"));
    halfDay_ = new QCheckBox(F("Half Day"), detailFields_);
    halfDay_->setObjectName(F("chkHalfDay"));
    workingDay_ = new QCheckBox(F("Working Day"), detailFields_);
    workingDay_->setObjectName(F("chkWorkingDay"));
    waitingDay_ = new QCheckBox(F("Waiting Day"), detailFields_);
    waitingDay_->setObjectName(F("chkWaitingDay"));
    excludedDay_ = new QCheckBox(F("Excluded Day"), detailFields_);
    excludedDay_->setObjectName(F("chkExcludedDay"));
    for (QCheckBox* check : {halfDay_, workingDay_, waitingDay_, excludedDay_}) {
        // Read-only: shown as the column holds it, never changed here.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Taking focus away as well keeps the keyboard from toggling the check boxes, as the mouse
        // attribute already does for clicks.
        check->setFocusPolicy(Qt::NoFocus);
    }
    grid->addWidget(halfDayLabel_, 3, 0);
    grid->addWidget(halfDay_, 3, 1);
    grid->addWidget(workingDay_, 4, 0, 1, 2);
    grid->addWidget(waitingDay_, 5, 0, 1, 2);
    grid->addWidget(excludedDay_, 6, 0, 1, 2);
    editDay_ = new QPushButton(F("Edit Day Settings"), detailFields_);
    editDay_->setObjectName(F("cmdEditDailyBrk"));
    grid->addWidget(editDay_, 7, 0, 1, 2);
    // Column 1, which holds the hours and cost boxes and the half-day check box, takes the spare
    // width.
    grid->setColumnStretch(1, 1);
    box->addWidget(detailFields_);
    box->addStretch(1);
    // The panel stays hidden until showDayDetails finds details to show.
    details_->hide();
    return details_;
}

// Sets both radio options and both pictures from the presenter's legend, so exactly one option is
// checked and one picture is visible.
void AbsenceCalendarTab::applyLegendPictures()
{
    const bool payType = presenter_.legend() == CalendarLegend::PayType;
    payTypeOption_->setChecked(payType);
    absenceTypeOption_->setChecked(!payType);
    payTypeLegend_->setVisible(payType);
    absenceTypeLegend_->setVisible(!payType);
}

// The programmatic route: it behaves like a user's choice but emits no legendChanged.
void AbsenceCalendarTab::setLegend(CalendarLegend legend)
{
    if (legend == presenter_.legend())
        return;
    presenter_.setLegend(legend);
    applyLegendPictures();
    if (!ProcessingInProgress())
        reload();
}

// Takes the first month and the date to select from the presenter; no date is selected when the
// presenter returns an invalid date.
void AbsenceCalendarTab::setupCalendarYear(OADate absenceStart, const QString& planName)
{
    const CalendarYearSetup setup = presenter_.setupCalendarYear(absenceStart, planName);
    calendar_->setFirstMonth(setup.firstMonth);
    if (setup.selectDate.isValid()) {
        // Selecting the day a year earlier first makes the calendar show the
        // months that end with the absence's month.
        calendar_->setSelectedDate(setup.selectDate.addYears(-1));
        calendar_->setSelectedDate(setup.selectDate);
    }
    // Repaints even when no date was selected, so the new first month shows.
    calendar_->update();
}

// Repaints the calendar from the presenter. fill returns the dates painted last time, and these
// are cleared first so that days with no mark left lose their style. Each current mark then sets a
// style, a caption style and a caption. filling_ is set during the painting so clicks do nothing.
void AbsenceCalendarTab::reload(OADate startDate)
{
    filling_ = true;
    // Updates stay off until the end, so the calendar repaints once rather than once per day.
    calendar_->setUpdatesEnabled(false);
    const QList<QDate> previous = presenter_.fill(startDate);
    for (const QDate& date : previous)
        calendar_->clearDay(date);
    for (auto it = presenter_.marks().cbegin(); it != presenter_.marks().cend(); ++it) {
        calendar_->setDayStyle(it.key(), it->style);
        calendar_->setDayCaptionStyle(it.key(), it->captionStyle);
        calendar_->setDayCaption(it.key(), it->caption);
    }
    filling_ = false;
    if (rememberedDay_.isValid()) {
        // A copy is needed because showDayDetails takes a reference and clears rememberedDay_
        // early on; passing the member itself would leave the date invalid partway through. After
        // the call, the day stays remembered only if it still has single-record details.
        const QDate day = rememberedDay_;
        showDayDetails(day);
        calendar_->setSelectedDate(day);
    }
    // Updates are turned back on only after the details and the selection are set, and the single
    // update that follows repaints everything.
    calendar_->setUpdatesEnabled(true);
    calendar_->update();
}

// Clearing the title matters as well as hiding the panel: a later click on no day shows the panel
// again only when the title is not empty.
void AbsenceCalendarTab::forgetRememberedDay()
{
    rememberedDay_ = QDate();
    details_->setTitle(QString());
    details_->hide();
}

// An invalid date means the click landed on no day. In that case the panel is only re-shown or
// left hidden, and the remembered day and the fields are not touched.
void AbsenceCalendarTab::showDayDetails(const QDate& date)
{
    if (!date.isValid()) {
        // A click that selects no day shows the panel again only when it has a caption.
        details_->setVisible(!details_->title().isEmpty());
        return;
    }
    const CalendarDayDetails d = presenter_.dayDetails(date);
    // The panel is hidden and the remembered day cleared first, so a day without details leaves
    // nothing shown and nothing remembered.
    details_->hide();
    rememberedDay_ = QDate();
    // The calendar caption becomes the clicked date in short form plus a space, whether or not the
    // day has details.
    calendar_->setCaption(formatShortDate(OADate::fromQDate(date)) + QLatin1Char(' '));
    if (!d.visible)
        return;
    details_->show();
    // With several records of differing type the notice replaces the fields. The function then
    // returns with no day remembered and no absenceSelected emitted.
    multiSelect_->setVisible(d.multipleRecords);
    detailFields_->setVisible(!d.multipleRecords);
    if (d.multipleRecords)
        return;
    details_->setTitle(d.caption);
    absenceType_->setText(d.absenceType);
    hours_->setText(d.hours);
    cost_->setText(d.cost);
    halfDayLabel_->setText(d.duration);
    halfDay_->setChecked(d.halfDay);
    workingDay_->setChecked(d.workingDay);
    waitingDay_->setChecked(d.waitingDay);
    excludedDay_->setChecked(d.excludedDay);
    // Only here, with a single record's details shown, does the day become the remembered one.
    rememberedDay_ = date;
    // Days whose record has no saved key (absenceId 0 or less) show details but do not make an
    // absence current.
    if (d.absenceId > 0)
        Q_EMIT absenceSelected(d.absenceId);
}

void AbsenceCalendarTab::setCostVisible(bool visible)
{
    // The hours row is not affected; only the cost box and its label are hidden or shown.
    cost_->setVisible(visible);
    costLabel_->setVisible(visible);
}

// Ignores the double click while reload is painting and on days whose style is not an absence
// style. Otherwise it emits only for a day with single-record details and a saved key, the same
// conditions under which a single click emits absenceSelected.
void AbsenceCalendarTab::dayDoubleClicked(const QDate& date)
{
    if (filling_ || !AbsenceCalendarPresenter::isAbsenceStyle(calendar_->dayStyle(date)))
        return;
    const CalendarDayDetails d = presenter_.dayDetails(date);
    if (d.visible && !d.multipleRecords && d.absenceId > 0)
        Q_EMIT absenceActivated(d.absenceId);
}

} // namespace osp::ui
