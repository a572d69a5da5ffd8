/*
 * GoogleTest checks of the GUI prompt service. VB-style flag sums passed to buildMessageBox must
 * give the matching QMessageBox icon, buttons and default button. A service built with a callback
 * answers MsgBox through that callback instead of a user. A box really shown modally must return
 * the vb answer for the key pressed on it.
 */
#include "ui/services/gui_prompt_service.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace osp::ui {
namespace {

// shown is the expected set of standard buttons, compared after sorting because the box may list
// them in any order.
struct BoxCase {
    int buttons;
    QMessageBox::Icon icon;
    QList<QMessageBox::StandardButton> shown;
    QMessageBox::StandardButton defaultButton;
};

TEST(GuiPromptService, BuildsTheBoxTheFlagsDescribe)
{
    using B = QMessageBox;
    const BoxCase cases[] = {
        {vbOKOnly + vbInformation, B::Information, {B::Ok}, B::Ok},
        {vbOKCancel, B::NoIcon, {B::Ok, B::Cancel}, B::Ok},
        {vbYesNo + vbQuestion + vbDefaultButton2, B::Question, {B::Yes, B::No}, B::No},
        {vbYesNoCancel + vbExclamation + vbDefaultButton3, B::Warning, {B::Yes, B::No, B::Cancel}, B::Cancel},
        {vbAbortRetryIgnore + vbCritical + vbDefaultButton2, B::Critical, {B::Abort, B::Retry, B::Ignore}, B::Retry},
        // A default beyond the set falls back to the first button, as the headless answer does.
        {vbRetryCancel + vbDefaultButton3, B::NoIcon, {B::Retry, B::Cancel}, B::Retry},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.buttons);
        // The "\r" and the markup show that the text is kept exactly and not read as rich text.
        const QString text = QStringLiteral("Please enter a valid time value.\rExample: '09:00' <b>not bold</b>");
        auto box = buildMessageBox(text, c.buttons, QStringLiteral("Validate Time Value"));
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << "the component's texts are shown as written";
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Validate Time Value"));
        EXPECT_EQ(box->icon(), c.icon);
        QList<QMessageBox::StandardButton> shown;
        for (QAbstractButton* button : box->buttons())
            shown << box->standardButton(button);
        std::sort(shown.begin(), shown.end());
        QList<QMessageBox::StandardButton> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        ASSERT_TRUE(box->defaultButton());
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
        // The real box's default button and defaultMsgBoxAnswer must agree; for example, vbYesNo +
        // vbDefaultButton2 gives No on both sides.
        EXPECT_EQ(msgBoxAnswer(c.defaultButton), defaultMsgBoxAnswer(c.buttons))
            << "Enter on the real box gives what the headless service answers";
    }
}

TEST(GuiPromptService, ATestAnswersThroughTheInstalledService)
{
    QString seenText, seenTitle;
    QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
    // The callback gets the built box and returns No without showing it; it captures locals by
    // reference, so it is removed before the test returns.
    setPromptService(std::make_shared<GuiPromptService>(nullptr, [&](QMessageBox& box) {
        seenText = box.text();
        seenTitle = box.windowTitle();
        seenDefault = box.standardButton(box.defaultButton());
        return QMessageBox::No;
    }));
    const int answer = promptService().MsgBox(QStringLiteral("Save the changes?"), vbYesNoCancel + vbQuestion,
                                              QStringLiteral("Plan Setup"));
    setPromptService(nullptr);
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(seenText, QStringLiteral("Save the changes?"));
    EXPECT_EQ(seenTitle, QStringLiteral("Plan Setup"));
    // No vbDefaultButton flag was given, so the first button, Yes, is the default.
    EXPECT_EQ(seenDefault, QMessageBox::Yes);
}

// The real box, pressed as a user would: Enter takes the default, Escape the Cancel button.
TEST(GuiPromptService, TheShownBoxAnswersWithTheButtonPressed)
{
    struct KeyCase {
        int buttons;
        Qt::Key key;
        int answer;
    };
    const KeyCase cases[] = {
        {vbYesNo + vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbOKCancel + vbExclamation, Qt::Key_Return, vbOK},
        {vbOKCancel, Qt::Key_Escape, vbCancel},
        {vbYesNoCancel + vbDefaultButton1, Qt::Key_Escape, vbCancel},
    };
    GuiPromptService service;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.buttons);
        bool pressed = false;
        // MsgBox blocks inside the modal box, so the key is sent from a zero-delay timer that runs
        // once the box's event loop starts; pressed records that a modal box was found.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            pressed = true;
            QTest::keyClick(box, c.key);
        });
        EXPECT_EQ(service.MsgBox(QStringLiteral("Question"), c.buttons, QStringLiteral("Title")), c.answer);
        EXPECT_TRUE(pressed) << "the box was shown modally";
    }
}

} // namespace
} // namespace osp::ui
