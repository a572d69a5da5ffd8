#pragma once

#include "ui/absence_summary/summary_rows.h"

#include <QStringList>
#include <vector>

namespace osp::ui {

// A finished table the outputs write: headers, column kinds, rows of values and
// an optional totals line (empty = none; a Null cell is blank).
struct SummaryTable {
    QStringList headers;
    std::vector<SummaryColumnKind> kinds;
    std::vector<std::vector<Value>> rows;
    std::vector<Value> totals;

    int columnCount() const { return int(headers.size()); }
    int rowCount() const { return int(rows.size()); }
    int column(const QString& header) const { return int(headers.indexOf(header)); }
};

} // namespace osp::ui
