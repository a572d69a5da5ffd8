/*
 * Checks that message boxes always get an answer without a user. The headless service returns each
 * button set's default button. A ScopedPromptScript installs a scripted service for its scope,
 * which answers from a queue and records each prompt shown. When the scope ends, the headless
 * service is back.
 */
#include "support/test_host.h"
#include "util/prompt_service.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(PromptService, HeadlessAnswersWithTheDefaultButton)
{
    struct Case {
        int buttons;
        int expected;
    };
    // The vbDefaultButton flag picks the first, second or third button of the set, and icon flags
    // such as vbCritical don't change that choice. A default past the last button falls back to
    // the first.
    const Case cases[] = {
        {vbOKOnly, vbOK},
        {vbOKOnly + vbCritical, vbOK},
        {vbOKCancel, vbOK},
        {vbOKCancel + vbDefaultButton2, vbCancel},
        {vbYesNo + vbQuestion, vbYes},
        {vbYesNo + vbQuestion + vbDefaultButton2, vbNo},
        {vbYesNo + vbDefaultButton3, vbYes}, // no third button: the first is the default
        {vbYesNoCancel + vbExclamation, vbYes},
        {vbYesNoCancel + vbDefaultButton2, vbNo},
        {vbYesNoCancel + vbDefaultButton3, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbRetryCancel + vbDefaultButton2, vbCancel},
    };
    HeadlessPromptService headless;
    for (const Case& c : cases)
        EXPECT_EQ(headless.MsgBox(QStringLiteral("text"), c.buttons, QStringLiteral("title")), c.expected)
            << "buttons " << c.buttons;
}

TEST(PromptService, InstalledServiceAnswersAndNoneRestoresHeadless)
{
    {
        test::ScopedPromptScript prompts;
        prompts->queueAnswer(vbNo);
        EXPECT_EQ(promptService().MsgBox(QStringLiteral("Delete?"), vbYesNo, QStringLiteral("Confirm")), vbNo);
        // Script used up: the default button.
        EXPECT_EQ(promptService().MsgBox(QStringLiteral("Again?"), vbYesNo + vbDefaultButton2, QString()), vbNo);
        ASSERT_EQ(prompts->shown().size(), 2);
        EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Confirm"));
    }
    // Once the script leaves scope, promptService() again returns a HeadlessPromptService.
    EXPECT_NE(dynamic_cast<HeadlessPromptService*>(&promptService()), nullptr);
    EXPECT_EQ(promptService().MsgBox(QString(), vbYesNo, QString()), vbYes);
}

} // namespace
} // namespace osp
