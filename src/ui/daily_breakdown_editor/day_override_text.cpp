/*
 * Both functions trim cost text and read it with Currency::parse; one answers two-decimal text or
 * nothing, the other the amount or zero.
 */
#include "ui/daily_breakdown_editor/day_override_text.h"

namespace osp::ui {

std::optional<QString> normaliseCostText(const QString& typed)
{
    Currency amount;
    if (!Currency::parse(typed.trimmed(), &amount))
        return std::nullopt;
    return amount.toFixed(2);
}

Currency costOfText(const QString& text)
{
    Currency amount;
    return Currency::parse(text.trimmed(), &amount) ? amount : Currency();
}

} // namespace osp::ui
