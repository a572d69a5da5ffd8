/*
 * Turns a MsgBox call, whose buttons argument packs several choices, into a Qt message box, and
 * turns the pressed button back into a MsgBox answer. The low four bits choose the buttons, the
 * next four the icon, and the next the default button. MsgBox either hands the built box to an
 * answerer or runs it modally. Both paths go through msgBoxAnswer.
 */
#include "ui/services/gui_prompt_service.h"

#include <QApplication>
#include <QList>

namespace osp::ui {
namespace {

QList<QMessageBox::StandardButton> buttonSet(int buttons)
{
    // Any value not listed here, including 0, gives OK alone.
    switch (buttons & 0xF) {
    case vbOKCancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case vbAbortRetryIgnore:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case vbYesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case vbYesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case vbRetryCancel:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

QMessageBox::Icon iconOf(int buttons)
{
    // Flags not listed here give no icon.
    switch (buttons & 0xF0) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, int buttons, const QString& title,
                                             QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    box->setText(text);
    box->setTextFormat(Qt::PlainText); // the component's texts are never markup
    box->setIcon(iconOf(buttons));
    const QList<QMessageBox::StandardButton> set = buttonSet(buttons);
    for (QMessageBox::StandardButton button : set)
        box->addButton(button);
    // The same rule as the headless answer: a default beyond the set falls back to the first.
    int choice = 0;
    // A default beyond the set falls back to the first button. For example, vbYesNo with
    // vbDefaultButton3 has two buttons, so choice 2 is out of range and Yes becomes the default.
    if ((buttons & 0xF00) == vbDefaultButton2)
        choice = 1;
    else if ((buttons & 0xF00) == vbDefaultButton3)
        choice = 2;
    box->setDefaultButton(set.at(choice < set.size() ? choice : 0));
    // A single button is also the escape button; otherwise Cancel is, when present. Yes/No and
    // Abort/Retry/Ignore get no escape button here.
    if (set.size() == 1)
        box->setEscapeButton(set.first());
    else if (set.contains(QMessageBox::Cancel))
        box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

int msgBoxAnswer(QMessageBox::StandardButton pressed)
{
    // Every button not listed, NoButton included, answers vbCancel.
    switch (pressed) {
    case QMessageBox::Ok:
        return vbOK;
    case QMessageBox::Abort:
        return vbAbort;
    case QMessageBox::Retry:
        return vbRetry;
    case QMessageBox::Ignore:
        return vbIgnore;
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    default:
        return vbCancel;
    }
}

GuiPromptService::GuiPromptService(QWidget* parent, Answerer answerer)
    : parent_(parent), answerer_(std::move(answerer))
{
}

int GuiPromptService::MsgBox(const QString& text, int buttons, const QString& title)
{
    // parent_ is a QPointer, so a destroyed parent reads as null and the box goes to the active
    // window.
    QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
    std::unique_ptr<QMessageBox> box = buildMessageBox(text, buttons, title, parent);
    // With an answerer the box is never shown, and its returned button is mapped exactly as a real
    // press would be.
    if (answerer_)
        return msgBoxAnswer(answerer_(*box));
    box->exec();
    auto* clicked = box->clickedButton();
    // When no button was clicked, the answer goes through NoButton to vbCancel.
    return msgBoxAnswer(clicked ? box->standardButton(clicked) : QMessageBox::NoButton);
}

} // namespace osp::ui
