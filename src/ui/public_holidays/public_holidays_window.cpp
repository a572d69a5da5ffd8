/*
 * Builds the holiday plan window and wires its widgets to a PublicHolidaysPresenter, which holds
 * every piece of state; the window only shows what the presenter says. Each user action goes to
 * the presenter first. Then showDays repaints the calendar from the presenter's days, and refresh
 * brings the plan list, default box, legend frames and button states into line. refresh blocks
 * signals while it sets the combo and check box, so that syncing them never comes back as a user
 * choice or an edit.
 */
#include "ui/public_holidays/public_holidays_window.h"

#include "facade/osp_module.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/input_box.h"
#include "ui/kit/screen_printer.h"
#include "ui/kit/year_calendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace osp::ui {
namespace {

using Kind = PublicHolidaysPresenter::Kind;

// The legend swatches and the calendar's two day styles use these same colours, so a marked day
// matches its legend entry.
const QColor kCompanyColour(255, 0, 0);
const QColor kPublicColour(0, 0, 255);

// Gives the button an object name as well as its text, so it can be found by name.
QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The opening year comes from the module's point in time when there is one, and from today
// otherwise. The constructor without a module always opens on the current year.
int thisYear(OSPModule* module)
{
    const PointInTimePtr point = module ? module->GetPointInTime() : nullptr;
    return (point ? point->PointDate() : OADate::today()).year();
}

} // namespace

// The frame, swatch and label object names all come from one name, with the prefixes fra, shp and
// lbl. setChosen(false) at the end makes the entry start unframed.
HolidayLegendEntry::HolidayLegendEntry(const char* name, const QColor& colour, const QString& caption, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fra") + QString::fromLatin1(name));
    auto* swatch = new QLabel(this);
    swatch->setObjectName(QStringLiteral("shp") + QString::fromLatin1(name));
    swatch->setFixedSize(28, 18);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour);
    swatch->setPalette(palette);
    swatch->setFrameShape(QFrame::Box);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(swatch);
    layout->addWidget(label, 1);
    setCursor(Qt::PointingHandCursor);
    setChosen(false);
}

void HolidayLegendEntry::setChosen(bool chosen)
{
    chosen_ = chosen;
    // Only the chosen entry gets a frame, so the line width shows only there.
    setFrameShape(chosen ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(2);
}

void HolidayLegendEntry::mousePressEvent(QMouseEvent* event)
{
    // Only a left press emits clicked, but the base handler still runs for every press.
    if (event->button() == Qt::LeftButton)
        Q_EMIT clicked();
    QFrame::mousePressEvent(event);
}

// Uses the module's session server, and passes the module on so the calendar opens on its year.
PublicHolidaysWindow::PublicHolidaysWindow(OSPModule& module, QWidget* parent)
    : PublicHolidaysWindow(parent, &module.engineSession().server(), &module)
{
}

PublicHolidaysWindow::PublicHolidaysWindow(QWidget* parent, ClsServerExe* server)
    : PublicHolidaysWindow(parent, server, nullptr)
{
}

// Both public constructors lead here; module is null when there is none, and then thisYear falls
// back to today.
PublicHolidaysWindow::PublicHolidaysWindow(QWidget* parent, ClsServerExe* server, OSPModule* module)
    : QWidget(parent, Qt::Window), presenter_(server)
{
    setObjectName(QStringLiteral("frmBankHolidayDef"));
    setWindowTitle(PublicHolidaysPresenter::kCaption);

    plans_ = new QComboBox(this);
    plans_->setObjectName(QStringLiteral("dcboExistingPlans"));
    plans_->setEditable(false);
    plans_->setMinimumWidth(220);
    auto* plansLabel = new QLabel(QStringLiteral("Existing Plans : "), this);
    plansLabel->setObjectName(QStringLiteral("lblExistingPlans"));
    addPlan_ = button("CmdAddPlan", QStringLiteral("Create &New Plan"), this);
    copyPlan_ = button("cmdCopyPlan", QStringLiteral("Copy Existing Plan"), this);

    calendar_ = new YearCalendar(this);
    calendar_->setObjectName(QStringLiteral("SSYear1"));
    calendar_->setCaption(PublicHolidaysPresenter::kCalendarCaption);
    calendar_->defineStyle(PublicHolidaysPresenter::kCompanyStyle, {kCompanyColour, QColor(Qt::white), false, {}});
    calendar_->defineStyle(PublicHolidaysPresenter::kPublicStyle, {kPublicColour, QColor(Qt::white), false, {}});
    calendar_->setYear(thisYear(module));

    auto* legend = new QGroupBox(QStringLiteral("Legend"), this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    company_ = new HolidayLegendEntry("CompanyHoliday", kCompanyColour, QStringLiteral("Company Holiday"), legend);
    public_ = new HolidayLegendEntry("PublicHoliday", kPublicColour, QStringLiteral("Public Holiday"), legend);
    auto* legendLayout = new QVBoxLayout(legend);
    legendLayout->addWidget(company_);
    legendLayout->addWidget(public_);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("fraOptions"));
    default_ = new QCheckBox(QStringLiteral("Set this plan as the default"), options);
    default_->setObjectName(QStringLiteral("chkDefault"));
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(default_);

    print_ = button("cmdPrint", QStringLiteral("&Print Calendar"), this);
    cancel_ = button("cmdCancel", QStringLiteral("&Cancel"), this);
    save_ = button("cmdOK", QStringLiteral("&Save"), this);
    save_->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(plansLabel);
    top->addWidget(plans_);
    top->addSpacing(12);
    top->addWidget(addPlan_);
    top->addWidget(copyPlan_);
    top->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(legend);
    side->addWidget(options);
    side->addStretch();
    side->addWidget(print_);
    side->addSpacing(12);
    side->addWidget(save_);
    side->addWidget(cancel_);
    auto* body = new QHBoxLayout;
    body->addWidget(calendar_, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);

    // The presenter's name questions, on a new or copied plan, appear in an input box parented to
    // this window.
    presenter_.setNameAsker([this](const QString& title, const QString& prompt) {
        return InputBox::ask(this, title, prompt, 3);
    });

    // QComboBox::activated fires only on a user's choice, never on the setCurrentIndex in refresh,
    // so syncing the list cannot switch plans.
    connect(plans_, qOverload<int>(&QComboBox::activated), this, &PublicHolidaysWindow::choosePlan);
    connect(addPlan_, &QPushButton::clicked, this, [this] { createPlan(false); });
    connect(copyPlan_, &QPushButton::clicked, this, [this] { createPlan(true); });
    // The kit reports a click only when the button went down on the same day.
    connect(calendar_, &YearCalendar::dayClicked, this, &PublicHolidaysWindow::clickDay);
    // A legend choice changes only what the next click marks, so the days are not repainted;
    // refresh moves the frame.
    connect(company_, &HolidayLegendEntry::clicked, this, [this] {
        presenter_.chooseLegend(Kind::Company);
        refresh();
    });
    connect(public_, &HolidayLegendEntry::clicked, this, [this] {
        presenter_.chooseLegend(Kind::Public);
        refresh();
    });
    // Only a user's toggle reaches here, because refresh blocks this box's signals when it sets
    // the stored value.
    connect(default_, &QCheckBox::toggled, this, [this](bool ticked) {
        presenter_.setDefaultTicked(ticked);
        refresh();
    });
    connect(save_, &QPushButton::clicked, this, &PublicHolidaysWindow::save);
    connect(cancel_, &QPushButton::clicked, this, &PublicHolidaysWindow::cancel);
    connect(print_, &QPushButton::clicked, this, &PublicHolidaysWindow::print);

    // The presenter is loaded only after the name asker and every connection are in place. Then
    // the days are painted and the widgets synced. For example, with no plans the calendar is
    // hidden and Copy is disabled.
    presenter_.load();
    showDays();
    refresh();
    resize(1180, 720);
}

void PublicHolidaysWindow::showDays()
{
    // Every day is cleared first, so days of the previous plan, or days just unmarked, do not
    // linger.
    calendar_->clearAllDays();
    const QMap<QDate, QString>& days = presenter_.days();
    for (auto day = days.begin(); day != days.end(); ++day)
        calendar_->setDayStyle(day.key(), PublicHolidaysPresenter::styleOfType(day.value()));
    calendar_->update();
}

void PublicHolidaysWindow::refresh()
{
    {
        const QSignalBlocker quiet(plans_);
        // The items are rebuilt only when their count or any text differs from the presenter's
        // names, for example after a new plan is saved. Otherwise only the current index moves.
        if (plans_->count() != presenter_.planNames().size() ||
            [this] {
                for (int i = 0; i < plans_->count(); ++i)
                    if (plans_->itemText(i) != presenter_.planNames().at(i))
                        return true;
                return false;
            }()) {
            plans_->clear();
            plans_->addItems(presenter_.planNames());
        }
        // With no plan shown, planIndex is -1, which clears the combo's selection.
        plans_->setCurrentIndex(presenter_.planIndex());
    }
    {
        // Shown as stored, which is no edit of the user's.
        const QSignalBlocker quiet(default_);
        default_->setChecked(presenter_.isDefault());
    }
    // Without a plan, there is no calendar and no default flag to set.
    calendar_->setVisible(presenter_.calendarShown());
    default_->setEnabled(presenter_.calendarShown());
    company_->setChosen(presenter_.legend() == Kind::Company);
    public_->setChosen(presenter_.legend() == Kind::Public);
    // While editing, only Save and Cancel work. Locking the list and both create buttons stops
    // unsaved edits from being left behind by a plan switch. Copy also needs a plan to copy.
    const bool editing = presenter_.editing();
    save_->setEnabled(editing);
    cancel_->setEnabled(editing);
    plans_->setEnabled(!editing);
    addPlan_->setEnabled(!editing);
    copyPlan_->setEnabled(!editing && presenter_.calendarShown());
}

void PublicHolidaysWindow::choosePlan(int index)
{
    presenter_.choosePlan(index);
    showDays();
    refresh();
}

void PublicHolidaysWindow::clickDay(const QDate& date)
{
    // The presenter returns the clicked day's new style, so only that day is repainted instead of
    // the whole year.
    calendar_->setDayStyle(date, presenter_.clickDay(date));
    calendar_->clearSelection();
    refresh();
}

void PublicHolidaysWindow::createPlan(bool copy)
{
    // The calendar is repainted and the widgets synced even when the user cancels the name
    // question. They then show whatever the presenter kept.
    if (presenter_.createPlan(copy))
        calendar_->clearSelection();
    showDays();
    refresh();
}

void PublicHolidaysWindow::save()
{
    // A failed save leaves the presenter's edits in place, so the repaint shows them unchanged.
    if (presenter_.save())
        calendar_->clearSelection();
    showDays();
    refresh();
}

void PublicHolidaysWindow::cancel()
{
    // Clears the selection first. The presenter then goes back to the stored plan, or starts again
    // from scratch for an unsaved new plan, and the days are repainted from that.
    calendar_->clearSelection();
    presenter_.cancel();
    showDays();
    refresh();
}

void PublicHolidaysWindow::print()
{
    // The busy cursor lasts for the whole print preview call and ends with this scope.
    BusyCursor hourglass;
    previewWindowPrint(this);
}

} // namespace osp::ui
