/*
 * Drives a date box: typed text is read by readTypedDate on Enter or on leaving the box, the drop
 * button, F4 or Alt+Down opens a calendar popup built on first use, and every taken date goes
 * through accept, which stores it date-only and emits dateChanged only when it differs. A refused
 * text raises dateRefused and the prompt service's message, then the focus is handed back to the
 * box once control returns to the event loop. committing_ stops the focus change the message box
 * causes from reading the text a second time.
 */
#include "ui/kit/date_field.h"

#include "ui/kit/date_text.h"
#include "ui/kit/focus_rules.h"
#include "ui/kit/today_source.h"
#include "util/prompt_service.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace osp::ui {

DateField::DateField(QWidget* parent)
    : QWidget(parent), refusalMessage_(kInvalidStartDateMessage)
{
    edit_ = new QLineEdit(this);
    edit_->setPlaceholderText(QStringLiteral("dd mmm yyyy"));
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolTip(QStringLiteral("Pick a date"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    // Focus given to the widget goes to the line edit, so a caller's setFocus lands in the text.
    setFocusProxy(edit_);

    // A date box is as wide as its longest text plus the drop button.
    const int textWidth = edit_->fontMetrics().horizontalAdvance(QStringLiteral("30 Sep 2000")) + 16;
    edit_->setMinimumWidth(textWidth);

    // The filter sees keys and focus loss on the edit before the edit handles them.
    edit_->installEventFilter(this);
    connect(edit_, &QLineEdit::textEdited, this, &DateField::textEdited);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { commitText(); });
    connect(button_, &QToolButton::clicked, this, &DateField::showPopup);
}

void DateField::setDate(OADate date)
{
    date_ = date.dateOnly();
    edit_->setText(dateBoxText(date_));
}

QString DateField::text() const { return edit_->text(); }

void DateField::accept(OADate date, bool announce)
{
    // Compared before setDate overwrites date_, so taking the same day again announces nothing.
    const bool changed = date.dateOnly() != date_;
    setDate(date);
    if (announce && changed)
        Q_EMIT dateChanged(date_);
}

bool DateField::commitText()
{
    // True while the refusal message is up, so a nested call counts as taken and shows no second
    // message.
    if (committing_)
        return true;
    const QString typed = edit_->text();
    // An emptied box clears the date and announces date 0.
    if (typed.trimmed().isEmpty()) {
        accept(OADate(), true);
        return true;
    }
    OADate read;
    if (readTypedDate(typed, &read)) {
        accept(read, true);
        return true;
    }

    // The message box takes the focus; leaving the box meanwhile must not ask again.
    committing_ = true;
    Q_EMIT dateRefused(typed);
    promptService().MsgBox(refusalMessage_, vbInformation, QString());
    committing_ = false;
    // The guarded pointer lets the deferred lambda do nothing if the edit was destroyed before it
    // runs; the zero delay runs it after the message box has closed and the event loop resumes.
    QPointer<QLineEdit> edit = edit_;
    QTimer::singleShot(0, edit_, [edit] {
        if (edit && edit->isVisible()) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    });
    return false;
}

bool DateField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isTodayKey(edit_->text(), key->text())) {
                accept(kitToday(), true);
                return true; // the key itself is swallowed
            }
            if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
                showPopup();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            auto* focus = static_cast<QFocusEvent*>(event);
            // Losing the focus to the open calendar popup is not a commit; pick takes the date
            // instead.
            if (leavesTheBox(focus->reason()) && !(popup_ && popup_->isVisible()))
                commitText();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCalendarWidget* DateField::popupCalendar()
{
    if (!calendar_) {
        // Qt::Popup makes the frame a top-level popup that closes on a click outside it.
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setGridVisible(true);
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar_->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateField::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DateField::pick);
    }
    return calendar_;
}

void DateField::showPopup()
{
    QCalendarWidget* calendar = popupCalendar();
    // With no date held, the calendar opens on today.
    const QDate shown = hasDate() ? date_.toQDate() : kitToday().toQDate();
    calendar->setSelectedDate(shown);
    popup_->adjustSize();
    // Placed just below the field, in screen coordinates.
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::hidePopup()
{
    if (popup_)
        popup_->hide();
}

void DateField::pick(const QDate& date)
{
    hidePopup();
    accept(OADate::fromQDate(date), true);
    // The focus returns to the text so the next key goes to the box.
    edit_->setFocus(Qt::OtherFocusReason);
}

} // namespace osp::ui
