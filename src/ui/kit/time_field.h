#pragma once

#include <QLineEdit>
#include <QString>

namespace osp::ui {

// A time box, "HH:MM" in five characters. Keys pass the time-key filter (digits,
// ":" and backspace); entering selects the whole text; leaving reads the text as a
// typed time ("9" is 09:00, "9.30" is 09:30). A text that is no time is refused
// with the time message through the prompt service, the focus stays, and the box
// keeps its last good time. An emptied box holds no time.
class TimeField : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeField(QWidget* parent = nullptr);

    // The last accepted time, "HH:MM", or "" when the box holds none.
    QString time() const { return time_; }
    // Shows the time ("" empties the box) without announcing it; a text that is
    // no time empties the box.
    void setTime(const QString& hhmm);

    // Reads the box's text as leaving it does. True when taken, false when refused.
    bool commitText();

Q_SIGNALS:
    // A time the user entered; "" when emptied.
    void timeChanged(const QString& hhmm);
    void timeRefused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void accept(const QString& hhmm);

    QString time_;
    bool committing_ = false;
};

} // namespace osp::ui
