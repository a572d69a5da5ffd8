/*
 * Builds a fixed-size modal dialog with an optional standard icon, a plain-text message, a
 * one-line text box and OK/Cancel, placing every control by hand with setGeometry. setPrompt and
 * setIconType both end in layoutToPrompt, which recomputes all geometry and the window's fixed
 * size from the current message and icon. OK and Enter go through confirm, which emits okClicked
 * before accepting; Cancel goes through reject, which emits cancelClicked. ask chains the setters
 * for one blocking question and reads the text after exec returns.
 */
#include "ui/kit/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace osp::ui {
namespace {

// The dialog's proportions, in twips at 15 twips a pixel.
constexpr int kExtraWidth = 3000 / 15;
constexpr int kExtraHeight = 1500 / 15;
constexpr int kTextBoxNarrower = 1200 / 15;
// Integer division makes this 5 pixels.
constexpr int kTextBoxGap = 80 / 15;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;

} // namespace

InputBox::InputBox(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    icon_ = new QLabel(this);
    icon_->hide();
    prompt_ = new QLabel(this);
    // Plain text, so any markup in the message is shown literally.
    prompt_->setTextFormat(Qt::PlainText);
    prompt_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit_ = new QLineEdit(this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    // Cancel never becomes the default on focus, so Enter keeps pressing OK even when Cancel has
    // the focus.
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &InputBox::confirm);
    connect(cancel_, &QPushButton::clicked, this, &InputBox::reject);
    connect(edit_, &QLineEdit::returnPressed, this, &InputBox::confirm);
    // Sizes the window for the empty message, so it is usable before setPrompt is called.
    layoutToPrompt();
}

QString InputBox::Prompt() const { return prompt_->text(); }

void InputBox::setPrompt(const QString& prompt)
{
    QString shown = prompt;
    // "\r\n" is replaced first; replacing lone '\r' first would turn each such line break into two
    // newlines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    prompt_->setText(shown);
    layoutToPrompt();
}

void InputBox::setIconType(int iconType)
{
    // Stored even for values with no icon, so IconType answers what was set.
    iconType_ = iconType;
    QStyle::StandardPixmap pixmap;
    switch (iconType) {
    case 1: pixmap = QStyle::SP_MessageBoxWarning; break;
    case 2: pixmap = QStyle::SP_MessageBoxCritical; break;
    case 3: pixmap = QStyle::SP_MessageBoxInformation; break;
    default:
        icon_->clear();
        icon_->hide();
        // The icon's presence changes the message's left edge and the window width, so both
        // branches lay out again.
        layoutToPrompt();
        return;
    }
    icon_->setPixmap(style()->standardIcon(pixmap).pixmap(kIconSize, kIconSize));
    icon_->show();
    layoutToPrompt();
}

QString InputBox::text() const { return edit_->text(); }

void InputBox::setText(const QString& text)
{
    edit_->setText(text);
    // The preset is selected, so typing replaces it.
    edit_->selectAll();
}

void InputBox::layoutToPrompt()
{
    // The message is never narrower than twelve 'M' widths, which keeps a short prompt from giving
    // a tiny window.
    const QSize message = prompt_->sizeHint().expandedTo(QSize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12, 0));
    // Example: message 40 high, text box 22, buttons 24: the fixed part gives 140, the stacked
    // controls 12+40+5+22+12+24+12 = 127, so the window is 140 high.
    const int editHeight = edit_->sizeHint().height();
    const int buttonHeight = ok_->sizeHint().height();
    const int buttonWidth = std::max(ok_->sizeHint().width(), cancel_->sizeHint().width());
    // The message's height plus the fixed part, never less than the controls need.
    const int height = std::max(message.height() + kExtraHeight,
                                kMargin + message.height() + kTextBoxGap + editHeight + kMargin + buttonHeight + kMargin);

    // With an icon the message and text box move right of it; the text box stays
    // narrower than the window by the same amount.
    const bool withIcon = !icon_->isHidden();
    // Without an icon the text starts at 40 and the window is the message width plus 200, so a
    // text box of width - 80 leaves 40 on each side; with an icon the text starts at 56 and the
    // window grows by the 16 extra.
    const int textLeft = withIcon ? kMargin + kIconSize + kMargin : kTextBoxNarrower / 2;
    const int width = message.width() + kExtraWidth + (withIcon ? textLeft - kTextBoxNarrower / 2 : 0);
    icon_->setGeometry(kMargin, kMargin, kIconSize, kIconSize);
    prompt_->setGeometry(textLeft, kMargin, message.width(), message.height());
    // The min keeps the text box's right edge no further right than the window's margin.
    edit_->setGeometry(std::min(textLeft, width - kTextBoxNarrower - kMargin), kMargin + message.height() + kTextBoxGap,
                       width - kTextBoxNarrower, editHeight);
    ok_->setGeometry(width - kMargin - buttonWidth, height - kMargin - buttonHeight, buttonWidth, buttonHeight);
    // Cancel sits left of OK with a 6-pixel gap: its right edge is width - 18 - buttonWidth, OK's
    // left edge width - 12 - buttonWidth.
    cancel_->setGeometry(width - 2 * kMargin - 2 * buttonWidth + 6, height - kMargin - buttonHeight, buttonWidth,
                         buttonHeight);
    // The user cannot resize the window, and each relayout replaces the size.
    setFixedSize(width, height);
}

void InputBox::confirm()
{
    // Emitted before accept, so listeners get the text while the dialog is still open and exec has
    // not yet returned.
    Q_EMIT okClicked(edit_->text());
    accept();
}

void InputBox::reject()
{
    // QDialog also routes Escape and closing the window to reject, so cancelClicked comes for
    // those too.
    Q_EMIT cancelClicked();
    QDialog::reject();
}

std::optional<QString> InputBox::ask(QWidget* parent, const QString& title, const QString& prompt, int iconType,
                                     const QString& preset)
{
    // The box lives on the stack until ask returns, so its text can still be read after exec.
    InputBox box(parent);
    box.setTitle(title);
    box.setPrompt(prompt);
    box.setIconType(iconType);
    box.setText(preset);
    // Any result but Accepted, including Escape or closing the window, gives no answer.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.text();
}

} // namespace osp::ui
