#pragma once

#include <QString>

namespace osp::ui {

// A plan name in title case: words capitalised, small joining words ("for",
// "the", "of" ...) in lower case unless they start the name or follow a colon
// or semicolon; separators kept as typed. "SICK PAY FOR THE OVER 50S" gives
// "Sick Pay for the Over 50s"; "plan b" gives "Plan B".
QString FormatPlanName(const QString& text);

} // namespace osp::ui
