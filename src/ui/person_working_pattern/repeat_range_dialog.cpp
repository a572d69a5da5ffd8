#include "ui/person_working_pattern/person_work_days_window.h"

#include "ui/working_patterns/repeat_pattern_dialog.h"

namespace osp::ui {

// The pattern screens' own "Date Range" wizard, run modally from today.
std::optional<RepeatRange> chooseRepeatRange(QWidget* parent, OADate today)
{
    FrmRepeatPattern wizard(parent);
    std::optional<RepeatRange> answer;
    QObject::connect(&wizard, &FrmRepeatPattern::okClicked,
                     [&answer](OADate start, OADate end, OADate from, OADate to) { answer = RepeatRange{start, end, from, to}; });
    wizard.ShowMe(1, today, today, today, today);
    return answer;
}

} // namespace osp::ui
