/*
 * A two-page date wizard built on a QStackedWidget. Page 0 takes the From..To block, and page 1
 * takes a Start date plus either an End date or an occurrence count. The left and right buttons
 * change caption with the page through showStep (Cancel or Back, Next or Finish), and next and
 * back move between the pages. finish works out the end date, stores the answer in range_, emits
 * okClicked and closes as accepted. Cancelling from page 0 or closing the window goes through
 * reject, which emits cancelClicked.
 */
#include "ui/working_patterns/repeat_pattern_dialog.h"

#include "ui/kit/date_field.h"
#include "ui/kit/today_source.h"
#include "util/prompt_service.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace osp::ui {
namespace {
// Headings that showStep swaps in for each page.
const QString kStep1 = QStringLiteral("Step 1 - Please specify the date range that you want repeated.");
const QString kStep2 = QStringLiteral("Step 2 - Please specify Start and End dates for the repetition.");

// Every date field starts at today, so a preset of zero leaves it there.
DateField* dateBox(const char* name, QWidget* parent)
{
    auto* box = new DateField(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDate(kitToday());
    return box;
}

// Moves a date by whole days, working on its day number.
OADate shifted(OADate date, long days) { return OADate(double(date.day() + days)); }
} // namespace

FrmRepeatPattern::FrmRepeatPattern(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRepeatPattern"));
    setWindowTitle(QStringLiteral("Date Range"));
    // Removes the help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    heading_ = new QLabel(kStep1, this);
    heading_->setObjectName(QStringLiteral("lblStep"));
    heading_->setWordWrap(true);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);

    // Index 0 is step 1 and index 1 is step 2; showStep and step rely on the order of the
    // addWidget calls below.
    steps_ = new QStackedWidget(this);
    auto* one = new QWidget(steps_);
    from_ = dateBox("dtFrom", one);
    to_ = dateBox("dtTo", one);
    auto* g1 = new QGridLayout(one);
    g1->addWidget(new QLabel(QStringLiteral("From"), one), 0, 0);
    g1->addWidget(from_, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("To"), one), 1, 0);
    g1->addWidget(to_, 1, 1);
    g1->setRowStretch(2, 1);
    auto* two = new QWidget(steps_);
    start_ = dateBox("dtStart", two);
    end_ = dateBox("dtEnd", two);
    endDate_ = new QRadioButton(QStringLiteral("End Date"), two);
    endDate_->setObjectName(QStringLiteral("optEndDate"));
    endDate_->setChecked(true);
    endAfter_ = new QRadioButton(QStringLiteral("End after:"), two);
    endAfter_->setObjectName(QStringLiteral("optEndAfter"));
    occurrences_ = new QLineEdit(two);
    occurrences_->setObjectName(QStringLiteral("txtOccurrences"));
    occurrences_->setMaxLength(5);
    occurrences_->setFixedWidth(60);
    auto* g2 = new QGridLayout(two);
    g2->addWidget(new QLabel(QStringLiteral("Start Date"), two), 0, 0);
    g2->addWidget(start_, 0, 1, 1, 2);
    g2->addWidget(endDate_, 1, 0);
    g2->addWidget(end_, 1, 1, 1, 2);
    g2->addWidget(endAfter_, 2, 0);
    g2->addWidget(occurrences_, 2, 1);
    g2->addWidget(new QLabel(QStringLiteral("occurrences."), two), 2, 2);
    g2->setColumnStretch(3, 1);
    g2->setRowStretch(3, 1);
    steps_->addWidget(one);
    steps_->addWidget(two);

    // The object names cmdBack and cmdNext stay fixed while the captions change with the page.
    left_ = new QPushButton(QStringLiteral("Cancel"), this);
    left_->setObjectName(QStringLiteral("cmdBack"));
    right_ = new QPushButton(QStringLiteral("Next >"), this);
    right_->setObjectName(QStringLiteral("cmdNext"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(left_);
    buttons->addWidget(right_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(steps_, 1);
    layout->addLayout(buttons);
    setFixedSize(440, 240);

    connect(left_, &QPushButton::clicked, this, &FrmRepeatPattern::back);
    connect(right_, &QPushButton::clicked, this, &FrmRepeatPattern::next);
}

// range_ is set from the arguments at once, so range() reports the preset even before finish. Zero
// dates leave their fields at today, and the wizard always restarts on the first page.
void FrmRepeatPattern::preset(OADate fromDate, OADate toDate, OADate startDate, OADate endDate)
{
    range_ = {startDate, endDate, fromDate, toDate};
    if (!fromDate.isZero())
        from_->setDate(fromDate);
    if (!toDate.isZero())
        to_->setDate(toDate);
    if (!startDate.isZero())
        start_->setDate(startDate);
    if (!endDate.isZero())
        end_->setDate(endDate);
    showStep(0);
}

void FrmRepeatPattern::ShowMe(int showStyle, OADate fromDate, OADate toDate, OADate startDate, OADate endDate)
{
    preset(fromDate, toDate, startDate, endDate);
    // Only showStyle 1 blocks in exec; any other value shows the dialog modelessly and returns.
    if (showStyle == 1)
        exec();
    else
        show();
}

// Reports the page as 1 or 2.
int FrmRepeatPattern::step() const { return steps_->currentIndex() + 1; }

void FrmRepeatPattern::showStep(int index)
{
    steps_->setCurrentIndex(index);
    heading_->setText(index == 0 ? kStep1 : kStep2);
    left_->setText(index == 0 ? QStringLiteral("Cancel") : QStringLiteral("< Back"));
    right_->setText(index == 0 ? QStringLiteral("Next >") : QStringLiteral("Finish"));
}

void FrmRepeatPattern::next()
{
    if (steps_->currentIndex() == 1) {
        finish();
        return;
    }
    // Typed text is committed before the fields are read, and the wizard stays on the first page
    // while either field has no date.
    from_->commitText();
    to_->commitText();
    if (!to_->hasDate() || !from_->hasDate())
        return;
    // Proposes a repetition that starts the day after To and ends 14 days later. Example: To at
    // day 45000 gives Start 45001 and End 45015.
    start_->setDate(shifted(to_->date(), 1));
    end_->setDate(shifted(to_->date(), 15));
    showStep(1);
}

void FrmRepeatPattern::back()
{
    // On the first page the left button acts as Cancel.
    if (steps_->currentIndex() == 0) {
        reject();
        return;
    }
    showStep(0);
}

void FrmRepeatPattern::finish()
{
    // From and To were already committed in next, so only the second page's fields are committed
    // here.
    start_->commitText();
    end_->commitText();
    const OADate from = from_->date();
    const OADate to = to_->date();
    const OADate start = start_->date();
    OADate end = end_->date();
    // With End after chosen, the occurrence count replaces the End field. A refused count shows
    // its reason and leaves the wizard open on the second page.
    if (endAfter_->isChecked()) {
        QString refusal;
        const auto after = repeatEndAfter(start, from, to, occurrences_->text(), &refusal);
        if (!after) {
            promptService().MsgBox(refusal, vbOKOnly + vbInformation, QStringLiteral("VeltraxC"));
            return;
        }
        end = *after;
    }
    // range_ is updated before the signal, so a slot that calls range() sees the answer.
    range_ = {start, end, from, to};
    Q_EMIT okClicked(start, end, from, to);
    accept();
}

// Cancel, Escape and closing the window all come through here, since QDialog routes each of them
// to reject.
void FrmRepeatPattern::reject()
{
    Q_EMIT cancelClicked();
    QDialog::reject();
}

} // namespace osp::ui
