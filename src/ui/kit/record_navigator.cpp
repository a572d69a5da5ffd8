/*
 * Builds the navigator bar: four move buttons around a caption label, then groups of page
 * operations, save/cancel/refresh and commands, separated by sunken lines, with each button stored
 * in buttons_ at its NavigatorButton index. The move buttons move the bound record set through
 * moveBy, which keeps it on its rows and refreshes the caption; every other button only emits a
 * signal. Button visibility and enabled state are set only by refreshButtons, and each setter
 * stores its operations, switches or record set and then calls it. The time-line toggle and
 * switches_.timeLineVisible are kept in step both ways.
 */
#include "ui/kit/record_navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace osp::ui {
namespace {

// A sunken vertical line between button groups.
QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    // The move buttons show standard style icons and no text.
    QStyle* st = style();
    auto nav = [&](NavigatorButton which, QStyle::StandardPixmap icon, const QString& tip) {
        QToolButton* b = makeButton(which, QString(), tip);
        b->setIcon(st->standardIcon(icon));
        layout->addWidget(b);
    };
    nav(NavigatorButton::First, QStyle::SP_MediaSkipBackward, QStringLiteral("First record"));
    nav(NavigatorButton::Previous, QStyle::SP_MediaSeekBackward, QStringLiteral("Previous record"));
    // The caption label sits between Previous and Next.
    captionLabel_ = new QLabel(this);
    captionLabel_->setAlignment(Qt::AlignCenter);
    captionLabel_->setFrameShape(QFrame::StyledPanel);
    captionLabel_->setFrameShadow(QFrame::Sunken);
    // Wide enough for "9999 of 9999" plus 16 pixels.
    captionLabel_->setMinimumWidth(captionLabel_->fontMetrics().horizontalAdvance(QStringLiteral("9999 of 9999")) + 16);
    layout->addWidget(captionLabel_);
    nav(NavigatorButton::Next, QStyle::SP_MediaSeekForward, QStringLiteral("Next record"));
    nav(NavigatorButton::Last, QStyle::SP_MediaSkipForward, QStringLiteral("Last record"));
    layout->addWidget(separator(this));

    auto text = [&](NavigatorButton which, const QString& caption, const QString& tip) {
        layout->addWidget(makeButton(which, caption, tip));
    };
    text(NavigatorButton::Add, QStringLiteral("&Add"), QStringLiteral("Add a new page"));
    text(NavigatorButton::Copy, QStringLiteral("Cop&y"), QStringLiteral("Copy this page into a new one"));
    text(NavigatorButton::Delete, QStringLiteral("&Delete"), QStringLiteral("Delete this page"));
    text(NavigatorButton::Open, QStringLiteral("&Open"), QStringLiteral("Re-open this page"));
    text(NavigatorButton::Close, QStringLiteral("C&lose"), QStringLiteral("Close this page at a date"));
    layout->addWidget(separator(this));
    text(NavigatorButton::Save, QStringLiteral("&Save"), QStringLiteral("Save this page"));
    text(NavigatorButton::Cancel, QStringLiteral("Ca&ncel"), QStringLiteral("Discard the changes to this page"));
    text(NavigatorButton::Refresh, QStringLiteral("&Refresh"), QStringLiteral("Read the pages again"));
    layout->addWidget(separator(this));
    text(NavigatorButton::Grid, QStringLiteral("&Grid"), QStringLiteral("Show the pages as a grid"));
    text(NavigatorButton::Print, QStringLiteral("&Print"), QStringLiteral("Print the screen"));
    text(NavigatorButton::Options, QStringLiteral("Op&tions"), QStringLiteral("Options"));
    // Made directly rather than through text() because it must be checkable before it is added.
    QToolButton* timeLine = makeButton(NavigatorButton::TimeLine, QStringLiteral("Time &Line"),
                                       QStringLiteral("Show or hide the time line"));
    timeLine->setCheckable(true);
    timeLine->setChecked(switches_.timeLineVisible);
    layout->addWidget(timeLine);
    text(NavigatorButton::Today, QStringLiteral("Toda&y"), QStringLiteral("Move the time line to today"));
    text(NavigatorButton::ChooseEmployee, QStringLiteral("&Employee..."), QStringLiteral("Choose another employee"));
    text(NavigatorButton::ChooseForm, QStringLiteral("&Form..."), QStringLiteral("Choose another screen"));
    layout->addStretch(1);

    // The connections come after every button is made, because button() reads buttons_.
    connect(button(NavigatorButton::First), &QToolButton::clicked, this, &RecordNavigator::moveFirst);
    connect(button(NavigatorButton::Previous), &QToolButton::clicked, this, &RecordNavigator::movePrevious);
    connect(button(NavigatorButton::Next), &QToolButton::clicked, this, &RecordNavigator::moveNext);
    connect(button(NavigatorButton::Last), &QToolButton::clicked, this, &RecordNavigator::moveLast);
    connect(button(NavigatorButton::Add), &QToolButton::clicked, this, &RecordNavigator::addPressed);
    connect(button(NavigatorButton::Copy), &QToolButton::clicked, this, &RecordNavigator::copyPressed);
    connect(button(NavigatorButton::Delete), &QToolButton::clicked, this, &RecordNavigator::deletePressed);
    connect(button(NavigatorButton::Open), &QToolButton::clicked, this, &RecordNavigator::openPressed);
    connect(button(NavigatorButton::Close), &QToolButton::clicked, this, &RecordNavigator::closePressed);
    connect(button(NavigatorButton::Save), &QToolButton::clicked, this, &RecordNavigator::savePressed);
    connect(button(NavigatorButton::Cancel), &QToolButton::clicked, this, &RecordNavigator::cancelPressed);
    connect(button(NavigatorButton::Refresh), &QToolButton::clicked, this, &RecordNavigator::refreshPressed);
    connect(button(NavigatorButton::Grid), &QToolButton::clicked, this, &RecordNavigator::gridPressed);
    connect(button(NavigatorButton::Print), &QToolButton::clicked, this, &RecordNavigator::printPressed);
    connect(button(NavigatorButton::Options), &QToolButton::clicked, this, &RecordNavigator::optionsPressed);
    // The guard ignores a toggle that matches the stored state. A real change is stored, the
    // buttons are refreshed (Today depends on it) and then timeLineToggled is emitted.
    connect(timeLine, &QToolButton::toggled, this, [this](bool on) {
        if (on == switches_.timeLineVisible)
            return;
        switches_.timeLineVisible = on;
        refreshButtons();
        Q_EMIT timeLineToggled();
    });
    connect(button(NavigatorButton::Today), &QToolButton::clicked, this, &RecordNavigator::todayPressed);
    connect(button(NavigatorButton::ChooseEmployee), &QToolButton::clicked, this,
            &RecordNavigator::chooseEmployeePressed);
    connect(button(NavigatorButton::ChooseForm), &QToolButton::clicked, this, &RecordNavigator::chooseFormPressed);
    // With no record set yet the position is 0 of 0, so the move buttons start disabled.
    refreshButtons();
}

QToolButton* RecordNavigator::makeButton(NavigatorButton which, const QString& text, const QString& toolTip)
{
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(toolTip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    // refreshButtons reads every slot, so the constructor must make one button for each
    // NavigatorButton; it makes all 19.
    buttons_[size_t(which)] = b;
    return b;
}

void RecordNavigator::setRecordset(RecordsetPtr recordset)
{
    recordset_ = std::move(recordset);
    // Only the buttons are refreshed here; the caption changes only through setCaption or
    // showPosition.
    refreshButtons();
}

void RecordNavigator::setCaption(const QString& caption)
{
    caption_ = caption;
    // The text is kept in caption_ as well as on the label, for caption().
    captionLabel_->setText(caption);
}

QString RecordNavigator::positionText() const { return ui::positionText(recordset_.get()); }

void RecordNavigator::showPosition()
{
    // Example: on record 3 of 12 the text "3/12" becomes the caption "3 of 12".
    setCaption(positionCaption(positionText()));
    refreshButtons();
}

void RecordNavigator::setPageOperations(bool open, bool add, bool copy, bool close, bool remove)
{
    // The arguments run open, add, copy, close, remove, the same order as PageOperations' fields.
    setPageOperations(PageOperations{open, add, copy, close, remove});
}

void RecordNavigator::setPageOperations(const PageOperations& operations)
{
    operations_ = operations;
    refreshButtons();
}

void RecordNavigator::setSwitches(const NavigatorSwitches& switches)
{
    switches_ = switches;
    QToolButton* timeLine = button(NavigatorButton::TimeLine);
    // Signals are blocked while the check is set, so a change made by code never emits
    // timeLineToggled.
    const QSignalBlocker quiet(timeLine);
    timeLine->setChecked(switches_.timeLineVisible);
    refreshButtons();
}

void RecordNavigator::setAllowMoveOffPage(bool allow)
{
    // Each single-switch setter copies all switches and goes through setSwitches, so the toggle
    // and the buttons stay in step.
    NavigatorSwitches s = switches_;
    s.allowMoveOffPage = allow;
    setSwitches(s);
}

void RecordNavigator::setEditing(bool editing)
{
    NavigatorSwitches s = switches_;
    s.editing = editing;
    setSwitches(s);
}

void RecordNavigator::setTimeLineVisible(bool visible)
{
    NavigatorSwitches s = switches_;
    s.timeLineVisible = visible;
    setSwitches(s);
}

ButtonState RecordNavigator::buttonState(NavigatorButton which) const
{
    // The position is read afresh from the record set on each call.
    return navigatorButtonState(which, operations_, switches_, NavigatorPosition::of(recordset_.get()));
}

void RecordNavigator::refreshButtons()
{
    // Relies on the enumerators running from 0 to kNavigatorButtonCount - 1.
    for (int i = 0; i < kNavigatorButtonCount; ++i) {
        const ButtonState state = buttonState(NavigatorButton(i));
        buttons_[size_t(i)]->setVisible(state.visible);
        buttons_[size_t(i)]->setEnabled(state.enabled);
    }
}

void RecordNavigator::moveBy(void (Recordset::*move)())
{
    // These are the same conditions that disable the move buttons, so a direct call while editing,
    // with moves barred or with no rows does nothing.
    if (!recordset_ || recordset_->RecordCount() == 0 || switches_.editing || !switches_.allowMoveOffPage)
        return;
    ((*recordset_).*move)();
    // The bar never leaves the record set off its rows.
    if (recordset_->BOF())
        recordset_->MoveFirst();
    else if (recordset_->EOF_())
        recordset_->MoveLast();
    // The caption and buttons are brought up to date before moved is emitted, so receivers see the
    // new position.
    showPosition();
    Q_EMIT moved();
}

// Each move passes its Recordset member function to moveBy.
void RecordNavigator::moveFirst() { moveBy(&Recordset::MoveFirst); }
void RecordNavigator::movePrevious() { moveBy(&Recordset::MovePrevious); }
void RecordNavigator::moveNext() { moveBy(&Recordset::MoveNext); }
void RecordNavigator::moveLast() { moveBy(&Recordset::MoveLast); }

} // namespace osp::ui
