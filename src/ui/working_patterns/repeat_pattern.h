#pragma once

#include "util/oadate.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace osp::ui {

// The block of days the date-range wizard asks for: the days From..To are
// repeated over Start..End.
struct RepeatRange {
    OADate startDate;
    OADate endDate;
    OADate fromDate;
    OADate toDate;
};

// The end of the repetition for "End after: N occurrences": Start + N x (days
// From..To) - 1. None (and the reason in *refusal) when N is not a whole number
// above zero.
std::optional<OADate> repeatEndAfter(OADate start, OADate from, OADate to, const QString& occurrences,
                                     QString* refusal);

// Each target date of Start..End with the source date it copies: the sources
// run From..To and start again at From.
std::vector<std::pair<OADate, OADate>> repeatTargets(const RepeatRange& range);

} // namespace osp::ui
