/*
 * Whole-day date arithmetic for the repeat wizard: the end date for an occurrence count, and each
 * target date paired with the source date it copies.
 */
#include "ui/working_patterns/repeat_pattern.h"

namespace osp::ui {

std::optional<OADate> repeatEndAfter(OADate start, OADate from, OADate to, const QString& occurrences,
                                     QString* refusal)
{
    bool ok = false;
    const int n = occurrences.trimmed().toInt(&ok);
    // Input is refused when it is not an integer after trimming, or is zero, negative or above
    // 100000.
    if (!ok || n <= 0 || n > 100000) {
        if (refusal)
            *refusal = QStringLiteral("Please enter a valid number greater than zero for occurrence.");
        return std::nullopt;
    }
    // Example: start day 100 with From 10 and To 16 gives a block of 7, so three occurrences end
    // at 100 + 21 - 1 = 120.
    const long block = to.day() - from.day() + 1;
    return OADate(double(start.day() + long(n) * block - 1));
}

std::vector<std::pair<OADate, OADate>> repeatTargets(const RepeatRange& range)
{
    std::vector<std::pair<OADate, OADate>> out;
    const long span = range.endDate.day() - range.startDate.day();
    const long block = range.toDate.day() - range.fromDate.day() + 1;
    // An end before the start, or a To before From, yields no targets.
    if (span < 0 || block <= 0)
        return out;
    for (long i = 0; i <= span; ++i)
        out.emplace_back(OADate(double(range.startDate.day() + i)), OADate(double(range.fromDate.day() + i % block)));
    return out;
}

} // namespace osp::ui
