/*
 * Tests for the InputBox and DatePicker dialogs. InputBox::ask and DatePicker::GetDate hold a
 * modal dialog up until it is answered. Each of those tests therefore first queues an action with
 * whenShown, which runs while the dialog is up, checks it and presses a button. InputBox is also
 * driven through show() to check its signals and layout, and DatePicker runs with today pinned and
 * its prompts recorded.
 */
#include "support/test_host.h"
#include "ui/kit/date_field.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/input_box.h"
#include "ui/kit/today_source.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace osp::ui {
namespace {

// Runs the action once the modal dialog is up.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> action)
{
    // A zero-delay single shot runs once control reaches an event loop, which here is the modal
    // dialog's, so the action finds the dialog up.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // An ASSERT inside a lambda returns only from the lambda, not from the test.
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

TEST(InputBox, OkAndEnterAnswerTheTextCancelAndCloseAnswerNothing)
{
    InputBox box;
    box.setTitle(QStringLiteral("Rename Plan"));
    box.setPrompt(QStringLiteral("Please enter a new name for the plan."));
    box.setIconType(3);
    box.setText(QStringLiteral("Sick Pay"));
    QSignalSpy ok(&box, &InputBox::okClicked);
    QSignalSpy cancel(&box, &InputBox::cancelClicked);

    box.show();
    QTest::keyClicks(box.textBox(), QStringLiteral("Annual Leave")); // replaces the selected preset
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.at(0).at(0).toString(), QStringLiteral("Annual Leave"));
    // OK accepts the dialog and passes the box text with okClicked.
    EXPECT_EQ(box.result(), QDialog::Accepted);

    // The same box is shown again, so the spy counts carry over.
    box.show();
    QTest::keyClick(box.textBox(), Qt::Key_Return);
    EXPECT_EQ(ok.count(), 2) << "Enter in the text box is OK";

    box.show();
    QTest::mouseClick(box.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);
    box.show();
    box.close(); // the window's control box
    // Closing the window counts as Cancel and never as OK.
    EXPECT_EQ(cancel.count(), 2);
    EXPECT_EQ(ok.count(), 2);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Rename Plan"));
}

TEST(InputBox, SizesItselfToTheMessage)
{
    InputBox shortBox;
    shortBox.setPrompt(QStringLiteral("Name?"));
    InputBox longBox;
    // "\r" splits the prompt into lines, which makes the long message both wider and taller.
    longBox.setPrompt(QStringLiteral("'Plan' is not a valid name because it contains the following Characters:\r\r'&'\r\r"
                                     "Please enter a valid name for the new holiday plan.\r"));
    EXPECT_GT(longBox.width(), shortBox.width());
    EXPECT_GT(longBox.height(), shortBox.height());
    // The text box is narrower than the window by the same margin, and under the message.
    EXPECT_EQ(longBox.width() - longBox.textBox()->width(), shortBox.width() - shortBox.textBox()->width());
    EXPECT_GT(longBox.textBox()->y(), shortBox.textBox()->y());
    // OK at the bottom right, Cancel to its left, both inside the window.
    EXPECT_LT(longBox.cancelButton()->x(), longBox.okButton()->x());
    EXPECT_LE(longBox.okButton()->geometry().right(), longBox.width());
    EXPECT_LE(longBox.okButton()->geometry().bottom(), longBox.height());
    // OK lies below the text box.
    EXPECT_GT(longBox.okButton()->y(), longBox.textBox()->geometry().bottom());
}

TEST(InputBox, AskAnswersTheTypedTextOrNothing)
{
    whenShown<InputBox>([](InputBox& box) {
        EXPECT_EQ(box.text(), QStringLiteral("Old name"));
        box.textBox()->setText(QStringLiteral("New name"));
        box.okButton()->click();
    });
    // ask shows the title, prompt, icon type and preset text, and answers the text when OK is
    // pressed.
    EXPECT_EQ(InputBox::ask(nullptr, QStringLiteral("Rename Plan"), QStringLiteral("Please enter a new name for the plan."),
                            3, QStringLiteral("Old name")),
              std::optional<QString>(QStringLiteral("New name")));

    whenShown<InputBox>([](InputBox& box) { box.cancelButton()->click(); });
    // Cancel answers std::nullopt; the preset text argument may be left out.
    EXPECT_EQ(InputBox::ask(nullptr, QStringLiteral("New Plan"), QStringLiteral("Name?"), 0), std::nullopt);
}

TEST(DatePicker, ButtonAnswersTheDateClosingAnswersZero)
{
    ScopedTodaySource today([] { return OADate::fromQDate(QDate(2024, 6, 14)); });
    test::ScopedPromptScript prompts;
    DatePicker picker;

    whenShown<DatePicker>([](DatePicker& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Close Date"));
        EXPECT_EQ(dialog.LabelCaption(), QStringLiteral("Please enter a close date for the plan."));
        EXPECT_EQ(dialog.button()->text(), QStringLiteral("Close Plan"));
        // A zero OADate presets the field with today, pinned to 14 Jun 2024.
        EXPECT_EQ(dialog.dateField()->text(), QStringLiteral("14 Jun 2024")) << "0 presets today";
        dialog.button()->click();
    });
    EXPECT_EQ(picker.GetDate(OADate(), QStringLiteral("Close Date"), QStringLiteral("Please enter a close date for the plan."),
                             QStringLiteral("Close Plan")),
              OADate::fromQDate(QDate(2024, 6, 14)));

    // A typed date is read when the button is pressed.
    whenShown<DatePicker>([](DatePicker& dialog) {
        EXPECT_EQ(dialog.dateField()->text(), QStringLiteral("31 Mar 2024"));
        // setText puts the text in the box without a commit; pressing the button reads it and
        // gives 30 Apr 2024.
        dialog.dateField()->lineEdit()->setText(QStringLiteral("30042024"));
        dialog.button()->click();
    });
    EXPECT_EQ(picker.GetDate(OADate::fromQDate(QDate(2024, 3, 31)), QStringLiteral("Close Date"), QString(),
                             QStringLiteral("Close Plan")),
              OADate::fromQDate(QDate(2024, 4, 30)));

    // A bad date keeps the dialog open; closing it then answers 0.
    whenShown<DatePicker>([](DatePicker& dialog) {
        // 31 Feb does not exist, so the press is refused with a prompt and the dialog stays up.
        dialog.dateField()->lineEdit()->setText(QStringLiteral("31/02/2024"));
        dialog.button()->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    // Closing instead of pressing the button answers a zero date.
    EXPECT_TRUE(picker.GetDate(OADate(), QStringLiteral("Close Date"), QString(), QStringLiteral("Close Plan")).isZero());
    // Across all three runs, only the bad date raised a prompt.
    EXPECT_EQ(prompts->shown().size(), 1);
}

} // namespace
} // namespace osp::ui
