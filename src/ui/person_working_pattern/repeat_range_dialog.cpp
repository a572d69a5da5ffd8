#include "ui/person_working_pattern/person_work_days_window.h"

#include "ui/kit/date_field.h"
#include "util/prompt_service.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace osp::ui {

// "Date Range": step 1 asks for the block to repeat, step 2 for where to repeat
// it (to an end date or for a number of occurrences).
std::optional<RepeatRange> chooseRepeatRange(QWidget* parent, OADate today)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FrmRepeatPattern"));
    dialog.setWindowTitle(QStringLiteral("Date Range"));
    auto* pages = new QStackedWidget(&dialog);

    auto* step1 = new QWidget(pages);
    auto* from = new DateField(step1);
    from->setObjectName(QStringLiteral("dtFrom"));
    from->setDate(today);
    auto* to = new DateField(step1);
    to->setObjectName(QStringLiteral("dtTo"));
    to->setDate(today);
    auto* grid1 = new QGridLayout(step1);
    auto* title1 = new QLabel(QStringLiteral("Step 1 - Please specify the date range that you want repeated."), step1);
    title1->setWordWrap(true);
    grid1->addWidget(title1, 0, 0, 1, 2);
    grid1->addWidget(new QLabel(QStringLiteral("From :"), step1), 1, 0);
    grid1->addWidget(from, 1, 1);
    grid1->addWidget(new QLabel(QStringLiteral("To :"), step1), 2, 0);
    grid1->addWidget(to, 2, 1);
    pages->addWidget(step1);

    auto* step2 = new QWidget(pages);
    auto* start = new DateField(step2);
    start->setObjectName(QStringLiteral("dtStart"));
    auto* byEnd = new QRadioButton(QStringLiteral("End Date"), step2);
    byEnd->setChecked(true);
    auto* end = new DateField(step2);
    end->setObjectName(QStringLiteral("dtEnd"));
    auto* byCount = new QRadioButton(QStringLiteral("End after:"), step2);
    auto* count = new QLineEdit(step2);
    count->setObjectName(QStringLiteral("txtOccurrences"));
    count->setMaximumWidth(60);
    auto* grid2 = new QGridLayout(step2);
    auto* title2 = new QLabel(QStringLiteral("Step 2 - Please specify Start and End dates for the repetition."), step2);
    title2->setWordWrap(true);
    grid2->addWidget(title2, 0, 0, 1, 3);
    grid2->addWidget(new QLabel(QStringLiteral("Start Date :"), step2), 1, 0);
    grid2->addWidget(start, 1, 1, 1, 2);
    grid2->addWidget(byEnd, 2, 0);
    grid2->addWidget(end, 2, 1, 1, 2);
    grid2->addWidget(byCount, 3, 0);
    grid2->addWidget(count, 3, 1);
    grid2->addWidget(new QLabel(QStringLiteral("occurrences."), step2), 3, 2);
    pages->addWidget(step2);

    auto* back = new QPushButton(QStringLiteral("Cancel"), &dialog);
    back->setObjectName(QStringLiteral("cmdBack"));
    auto* next = new QPushButton(QStringLiteral("Next >"), &dialog);
    next->setObjectName(QStringLiteral("cmdNext"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(next);
    auto* root = new QVBoxLayout(&dialog);
    root->addWidget(pages);
    root->addLayout(buttons);

    std::optional<RepeatRange> answer;
    QObject::connect(back, &QPushButton::clicked, &dialog, [&] {
        if (pages->currentIndex() == 0) {
            dialog.reject();
            return;
        }
        pages->setCurrentIndex(0);
        back->setText(QStringLiteral("Cancel"));
        next->setText(QStringLiteral("Next >"));
    });
    QObject::connect(next, &QPushButton::clicked, &dialog, [&] {
        from->commitText();
        to->commitText();
        if (pages->currentIndex() == 0) {
            start->setDate(to->date().addDays(1));
            end->setDate(to->date().addDays(15));
            pages->setCurrentIndex(1);
            back->setText(QStringLiteral("< Back"));
            next->setText(QStringLiteral("Finish"));
            return;
        }
        start->commitText();
        end->commitText();
        RepeatRange range{start->date().dateOnly(), end->date().dateOnly(), from->date().dateOnly(), to->date().dateOnly()};
        if (byCount->isChecked()) {
            bool numeric = false;
            const long n = count->text().trimmed().toLong(&numeric);
            if (!numeric || n <= 0) {
                promptService().MsgBox(QStringLiteral("Please enter a valid number greater than zero for occurrence."),
                                       vbInformation, QStringLiteral("VeltraxC"));
                return;
            }
            const long block = range.toDate.day() - range.fromDate.day() + 1;
            range.endDate = range.startDate.addDays(n * block - 1);
        }
        answer = range;
        dialog.accept();
    });
    dialog.exec();
    return answer;
}

} // namespace osp::ui
