/*
 * Keeps one process-wide PromptService, a HeadlessPromptService until setPromptService replaces
 * it, and computes the headless answer: the default button that a message box's flags select.
 */
#include "util/prompt_service.h"

namespace osp {
namespace {

std::shared_ptr<PromptService>& installedService()
{
    static std::shared_ptr<PromptService> service = std::make_shared<HeadlessPromptService>();
    return service;
}

} // namespace

int defaultMsgBoxAnswer(int buttons)
{
    // Bits 0xF00 give the default button's index into the set; the icon bits never change the
    // answer.
    int choice = 0;
    if ((buttons & 0xF00) == vbDefaultButton2)
        choice = 1;
    else if ((buttons & 0xF00) == vbDefaultButton3)
        choice = 2;

    // An index past the end of the set gives its first button: vbYesNo + vbDefaultButton3 (516)
    // has choice 2 of two buttons, so the answer is vbYes.
    auto pick = [choice](std::initializer_list<int> set) {
        const int index = choice < int(set.size()) ? choice : 0;
        return *(set.begin() + index);
    };
    // Only the low four bits choose the set; vbOKOnly and any unknown set answer vbOK.
    switch (buttons & 0xF) {
    case vbOKCancel:
        return pick({vbOK, vbCancel});
    case vbAbortRetryIgnore:
        return pick({vbAbort, vbRetry, vbIgnore});
    case vbYesNoCancel:
        return pick({vbYes, vbNo, vbCancel});
    case vbYesNo:
        return pick({vbYes, vbNo});
    case vbRetryCancel:
        return pick({vbRetry, vbCancel});
    default:
        return vbOK;
    }
}

int HeadlessPromptService::MsgBox(const QString&, int buttons, const QString&)
{
    return defaultMsgBoxAnswer(buttons);
}

void setPromptService(std::shared_ptr<PromptService> service)
{
    installedService() = service ? std::move(service) : std::make_shared<HeadlessPromptService>();
}

PromptService& promptService() { return *installedService(); }

} // namespace osp
