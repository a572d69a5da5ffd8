#pragma once

#include "util/prompt_service.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace osp::ui {

// The message box a MsgBox call describes: its text, title, icon, buttons in
// their usual order and default button, parented to `parent`. Not shown.
std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, int buttons, const QString& title,
                                             QWidget* parent = nullptr);
// The MsgBox answer (vbOK, vbYes, ...) for the button pressed; vbCancel for none.
int msgBoxAnswer(QMessageBox::StandardButton pressed);

// Speaks to the user through real message boxes. An answerer, when set, stands
// in for the user: it gets the built box (to read what the user would see) and
// returns the button pressed, and nothing is shown. Tests and the screenshot run
// use it; a desktop host leaves it unset.
class GuiPromptService : public PromptService {
public:
    using Answerer = std::function<QMessageBox::StandardButton(QMessageBox& box)>;

    // Boxes are centred on the parent, or on the active window when it is gone.
    explicit GuiPromptService(QWidget* parent = nullptr, Answerer answerer = {});
    int MsgBox(const QString& text, int buttons, const QString& title) override;

    void setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

private:
    QPointer<QWidget> parent_;
    Answerer answerer_;
};

} // namespace osp::ui
