#pragma once

#include <QString>
#include <memory>

namespace osp {

// Message box buttons, icons and default button (combined by adding them).
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;

// Message box answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Where the component's questions and notices to the user go. Screens install a
// dialog-backed service; headless hosts keep the default; tests script answers.
class PromptService {
public:
    virtual ~PromptService() = default;
    // buttons: one button set + one icon + one default button. Returns the answer.
    virtual int MsgBox(const QString& text, int buttons, const QString& title) = 0;
};

// Answers every message box with its default button, without showing anything.
class HeadlessPromptService : public PromptService {
public:
    int MsgBox(const QString& text, int buttons, const QString& title) override;
};

// The answer a user would give by pressing Enter: the default button of the set.
int defaultMsgBoxAnswer(int buttons);

// The process-wide service. None restores the headless default.
void setPromptService(std::shared_ptr<PromptService> service);
PromptService& promptService();

} // namespace osp
