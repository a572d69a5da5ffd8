/*
 * Implements a latching toggle widget built from a framed face that holds a centred caption label
 * and a check box. value_ is the one state, and every path that changes it goes through setValue:
 * a face release, the space key, a check-box click and loading. setValue calls applyLook to set
 * the frame, the shade and the box's tick, then reports a "Value" change. Mouse and key events
 * become signals with integer button and shift codes and face-relative positions. saveProperties
 * and loadProperties map the look to and from a name-keyed map, with system-default colours stored
 * as empty values.
 */
#include "ui/kit/stay_down_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace osp::ui {
namespace {

// Mouse buttons and shift state as the events pass them: 1 left, 2 right, 4 middle;
// 1 shift, 2 ctrl, 4 alt.
int buttonCode(Qt::MouseButtons buttons)
{
    // The bits combine: left and right held together give 3.
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Example: ctrl and alt together give 2 | 4 = 6.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

} // namespace

StayDownButton::StayDownButton(QWidget* parent) : StayDownButton(QString(), parent) {}

StayDownButton::StayDownButton(const QString& caption, QWidget* parent) : QWidget(parent)
{
    face_ = new QFrame(this);
    face_->setAutoFillBackground(true);
    face_->setLineWidth(2);
    caption_ = new QLabel(caption, face_);
    caption_->setAlignment(Qt::AlignCenter);
    checkBox_ = new QCheckBox(face_);
    // With no focus of its own, the check box leaves tab focus, and so the space key, with the
    // button itself.
    checkBox_->setFocusPolicy(Qt::NoFocus);

    auto* inner = new QHBoxLayout(face_);
    inner->setContentsMargins(6, 2, 4, 2);
    inner->addWidget(caption_, 1);
    inner->addWidget(checkBox_, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(face_);

    setFocusPolicy(Qt::TabFocus);
    face_->installEventFilter(this);
    caption_->installEventFilter(this);
    // Mouse-transparent, the caption lets clicks fall through to the face beneath, so the whole
    // face acts as one target.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The system button colour is the starting back colour, which saveProperties treats as the
    // default and writes as empty.
    backColor_ = QApplication::palette().color(QPalette::Button);
    face_->setPalette(QApplication::palette());
    face_->setBackgroundRole(QPalette::Window);
    caption_->setForegroundRole(QPalette::ButtonText);

    // A click on the box takes the box's new tick as the value, then reports a click just as the
    // face does.
    connect(checkBox_, &QCheckBox::clicked, this, [this](bool ticked) {
        setValue(ticked);
        Q_EMIT clicked();
    });
    applyLook();
}

void StayDownButton::setValue(bool value)
{
    value_ = value;
    applyLook();
    changed(QStringLiteral("Value"));
}

void StayDownButton::applyLook()
{
    // An empty caption is tested after the value, so it overrides a latched state and keeps the
    // face flat.
    appearance_ = value_ ? Inset : Raised;
    if (caption_->text().isEmpty())
        appearance_ = Flat;
    switch (appearance_) {
    case Inset:
        face_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case Raised:
        face_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Flat:
        face_->setFrameStyle(QFrame::NoFrame);
        break;
    }
    // Latched, the face is a shade darker as well as inset; a flat swatch keeps its colour.
    QPalette pal = face_->palette();
    pal.setColor(QPalette::Window, appearance_ == Inset ? backColor_.darker(118) : backColor_);
    pal.setColor(QPalette::Button, backColor_);
    face_->setPalette(pal);
    // The box's signals are blocked while it is synced, so mirroring the value does not look like
    // a user change.
    const QSignalBlocker quiet(checkBox_);
    checkBox_->setChecked(value_);
}

QString StayDownButton::Caption() const { return caption_->text(); }

void StayDownButton::setCaption(const QString& caption)
{
    caption_->setText(caption);
    applyLook();
    // The caption's width feeds sizeHint, so the layout is told to ask again.
    updateGeometry();
    changed(QStringLiteral("Caption"));
}

void StayDownButton::setCheckBoxVisible(bool visible)
{
    checkBoxVisible_ = visible;
    checkBox_->setVisible(visible);
    changed(QStringLiteral("CheckBoxVisible"));
}

QColor StayDownButton::BackColor() const { return backColor_; }

void StayDownButton::setBackColor(const QColor& colour)
{
    backColor_ = colour;
    applyLook();
    changed(QStringLiteral("BackColor"));
}

QColor StayDownButton::ForeColor() const { return face_->palette().color(QPalette::ButtonText); }

void StayDownButton::setForeColor(const QColor& colour)
{
    QPalette pal = face_->palette();
    pal.setColor(QPalette::ButtonText, colour);
    pal.setColor(QPalette::WindowText, colour);
    face_->setPalette(pal);
    changed(QStringLiteral("ForeColor"));
}

void StayDownButton::changed(const QString& name) { Q_EMIT propertyChanged(name); }

QVariantMap StayDownButton::saveProperties() const
{
    const QPalette system = QApplication::palette();
    QVariantMap p;
    // A colour equal to the system palette's is stored as an empty value, so on loading it follows
    // whatever the system palette then is.
    p.insert(QStringLiteral("BackColor"), BackColor() == system.color(QPalette::Button) ? QVariant() : QVariant(BackColor()));
    p.insert(QStringLiteral("ForeColor"),
             ForeColor() == system.color(QPalette::ButtonText) ? QVariant() : QVariant(ForeColor()));
    p.insert(QStringLiteral("Enabled"), isEnabled());
    p.insert(QStringLiteral("Font"), font());
    // Every look this button takes writes 1; the entry is never read back.
    p.insert(QStringLiteral("Value"), 1);
    p.insert(QStringLiteral("Caption"), Caption());
    p.insert(QStringLiteral("CheckBoxVisible"), checkBoxVisible_ ? 1 : 0);
    return p;
}

void StayDownButton::loadProperties(const QVariantMap& p)
{
    const QPalette system = QApplication::palette();
    const QVariant back = p.value(QStringLiteral("BackColor"));
    setBackColor(back.isValid() ? back.value<QColor>() : system.color(QPalette::Button));
    const QVariant fore = p.value(QStringLiteral("ForeColor"));
    setForeColor(fore.isValid() ? fore.value<QColor>() : system.color(QPalette::ButtonText));
    setCaption(p.value(QStringLiteral("Caption")).toString());
    setEnabled(p.value(QStringLiteral("Enabled"), true).toBool());
    // A map without this entry shows the check box.
    setCheckBoxVisible(p.value(QStringLiteral("CheckBoxVisible"), 1).toInt() != 0);
    const QVariant f = p.value(QStringLiteral("Font"));
    // Without a stored font, the button takes its parent's font, or the application font when it
    // has no parent.
    setFont(f.isValid() ? f.value<QFont>() : (parentWidget() ? parentWidget()->font() : QApplication::font()));
    setValue(false);
}

bool StayDownButton::eventFilter(QObject* watched, QEvent* event)
{
    // The caption also has this filter installed; its events, like any not on the face, get the
    // default handling.
    if (watched != face_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint at = m->position().toPoint();
        Q_EMIT mouseDown(buttonCode(m->button()), shiftCode(m->modifiers()), at.x(), at.y());
        // Returning true consumes the event, so the frame's own handling never sees it.
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint at = m->position().toPoint();
        Q_EMIT mouseMove(buttonCode(m->buttons()), shiftCode(m->modifiers()), at.x(), at.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint at = m->position().toPoint();
        Q_EMIT mouseUp(buttonCode(m->button()), shiftCode(m->modifiers()), at.x(), at.y());
        // Toggles only on a left release inside the face, so dragging off before letting go
        // cancels; the isEnabled test keeps a disabled button from toggling.
        if (m->button() == Qt::LeftButton && face_->rect().contains(at) && isEnabled()) {
            setValue(!value_);
            Q_EMIT clicked();
        }
        return true;
    }
    // Qt sends a fast second press as this event, and the release after it still toggles, so two
    // quick clicks latch and then release.
    case QEvent::MouseButtonDblClick:
        // A quick second click is a second click.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void StayDownButton::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyDown(event->key(), shiftCode(event->modifiers()));
    const QString text = event->text();
    // keyPress fires only for a single-character text, so keys such as arrows send keyDown alone.
    if (text.size() == 1)
        Q_EMIT keyPress(text.at(0).unicode());
    // Auto-repeat is skipped, so holding space down toggles once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        setValue(!value_);
        Q_EMIT clicked();
    }
}

void StayDownButton::keyReleaseEvent(QKeyEvent* event) { Q_EMIT keyUp(event->key(), shiftCode(event->modifiers())); }

void StayDownButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabled and font are set through QWidget's own setters, so their changes are reported here
    // instead.
    if (event->type() == QEvent::EnabledChange)
        changed(QStringLiteral("Enabled"));
    else if (event->type() == QEvent::FontChange)
        changed(QStringLiteral("Font"));
}

QSize StayDownButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // Example: with a 60-pixel caption and a 16-pixel-wide box hint, the width is (60 + 16) + (16
    // + 4) + 10 = 106.
    const int text = caption_->text().isEmpty() ? 16 : fm.horizontalAdvance(caption_->text()) + 16;
    const int box = checkBoxVisible_ ? checkBox_->sizeHint().width() + 4 : 0;
    return QSize(text + box + 10, std::max(fm.height() + 10, checkBox_->sizeHint().height() + 6));
}

} // namespace osp::ui
