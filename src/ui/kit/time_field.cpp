/*
 * Provides a line edit for hh:mm times that filters keys, selects all on entry, and reads the text
 * on Return or on leaving. time_ holds the last accepted text; accept updates it and announces
 * only real changes, while setTime sets it silently. A refused text leaves time_ as it was, emits
 * timeRefused and hands the focus back to the box.
 */
#include "ui/kit/time_field.h"

#include "ui/kit/focus_rules.h"
#include "util/time_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace osp::ui {

TimeField::TimeField(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(5);
    setPlaceholderText(QStringLiteral("hh:mm"));
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    connect(this, &QLineEdit::returnPressed, this, [this] { commitText(); });
}

void TimeField::setTime(const QString& hhmm)
{
    QString read;
    time_ = !hhmm.isEmpty() && ReadTimeText(hhmm, &read) ? read : QString();
    setText(time_);
}

void TimeField::accept(const QString& hhmm)
{
    const bool changed = hhmm != time_;
    time_ = hhmm;
    setText(time_);
    if (changed)
        Q_EMIT timeChanged(time_);
}

bool TimeField::commitText()
{
    // While a refusal is being reported, a nested commit returns true at once instead of reporting
    // again.
    if (committing_)
        return true;
    const QString typed = text();
    if (typed.isEmpty()) {
        accept(QString());
        return true;
    }
    QString read;
    if (ReadTimeText(typed, &read)) {
        accept(read);
        return true;
    }

    // The time helper words the refusal; its "00:00" answer is not taken.
    committing_ = true;
    Q_EMIT timeRefused(typed);
    QString copy = typed;
    ValidateTimeText(copy);
    committing_ = false;
    QPointer<TimeField> self = this;
    // Deferred to the event loop so the focus is taken back after whatever moved it has finished;
    // the QPointer skips the step if the box is gone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible()) {
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        }
    });
    return false;
}

void TimeField::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).unicode() >= 32 && typed.at(0).unicode() < 127) {
        qint16 ascii = qint16(typed.at(0).unicode());
        FilterTimeKey(ascii);
        // The filter zeroes the code of a refused key, and the key is swallowed here; only
        // printable ASCII goes through the filter.
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TimeField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TimeField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (leavesTheBox(event->reason()))
        commitText();
}

} // namespace osp::ui
