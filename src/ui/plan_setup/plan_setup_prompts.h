#pragma once

#include "ui/plan_setup/plan_setup_texts.h"
#include "util/prompt_service.h"

// The screen's two kinds of notice, shared by the presenter's files.
namespace osp::ui::plan_prompt {

inline void inform(const QString& text, const QString& title)
{
    promptService().MsgBox(text, vbOKOnly + vbInformation, title);
}

inline void warn(const QString& text)
{
    promptService().MsgBox(text, vbOKOnly + vbExclamation, plan_text::kSetupTitle);
}

} // namespace osp::ui::plan_prompt
