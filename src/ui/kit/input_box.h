#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace osp::ui {

// A small modal dialog asking for one line of text under a message. OK (or Enter
// in the text box) answers the text; Cancel or closing the window answers nothing.
// The window sizes itself to the message.
class InputBox : public QDialog {
    Q_OBJECT
public:
    // Icon types: 1 exclamation, 2 caution, 3 information; other values no icon.
    explicit InputBox(QWidget* parent = nullptr);

    QString Title() const { return windowTitle(); }
    void setTitle(const QString& title) { setWindowTitle(title); }
    QString Prompt() const;
    void setPrompt(const QString& prompt);
    int IconType() const { return iconType_; }
    void setIconType(int iconType);
    // The text the box starts with.
    QString text() const;
    void setText(const QString& text);

    QLineEdit* textBox() const { return edit_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Shows the box modally; the typed text, or nothing when cancelled.
    static std::optional<QString> ask(QWidget* parent, const QString& title, const QString& prompt, int iconType,
                                      const QString& preset = QString());

    void reject() override;

Q_SIGNALS:
    void okClicked(const QString& outputString);
    void cancelClicked();

private:
    void layoutToPrompt();
    void confirm();

    int iconType_ = 0;
    QLabel* icon_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace osp::ui
