#pragma once

#include "util/oadate.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QCalendarWidget;
class QFrame;

namespace osp::ui {

// A date box: typed text with a calendar drop-down. Typed text is read when the
// box is left (or Enter is pressed): "t" in an empty box is today, 6 or 8 digits
// and dots are read as day/month/year; a text that is no date is refused with the
// box's message through the prompt service, the focus stays, and the box keeps its
// last good date. An emptied box holds no date.
class DateField : public QWidget {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The last accepted date; date 0 when the box holds none.
    OADate date() const { return date_; }
    bool hasDate() const { return !date_.isZero(); }
    // Shows the date (0 empties the box) without announcing it.
    void setDate(OADate date);
    void clear() { setDate(OADate()); }

    QString text() const;

    // The message of a refused text (information icon, no title).
    QString refusalMessage() const { return refusalMessage_; }
    void setRefusalMessage(const QString& message) { refusalMessage_ = message; }

    // Reads the box's text as leaving it does. True when it was taken (a date or
    // an empty box); false when refused.
    bool commitText();

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* dropButton() const { return button_; }
    // The drop-down calendar (created on first use).
    QCalendarWidget* popupCalendar();
    void showPopup();
    void hidePopup();

Q_SIGNALS:
    // A date the user typed, picked or asked for with "t"; date 0 when emptied.
    void dateChanged(osp::OADate date);
    // The user typed into the box (before it is read).
    void textEdited(const QString& text);
    // The typed text was not a date.
    void dateRefused(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept(OADate date, bool announce);
    void pick(const QDate& date);

    QLineEdit* edit_ = nullptr;
    QToolButton* button_ = nullptr;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    OADate date_;
    QString refusalMessage_;
    bool committing_ = false;
};

} // namespace osp::ui
