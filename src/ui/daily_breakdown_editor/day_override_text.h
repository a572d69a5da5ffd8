#pragma once

#include "util/currency.h"

#include <QString>
#include <optional>

namespace osp::ui {

// The cost box's text once the user leaves it: the amount with two decimals, or
// nothing when the text is not an amount. Read with a "." decimal point whatever
// the desktop's locale, so "12.50" never becomes 1250.
std::optional<QString> normaliseCostText(const QString& typed);

// The amount of a cost text the box accepted ("" is no amount: 0).
Currency costOfText(const QString& text);

} // namespace osp::ui
