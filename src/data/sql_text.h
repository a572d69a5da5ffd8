#pragma once

#include <QString>

namespace osp {

struct SingleTableSource {
    QString table;  // "" when the statement is not a plain SELECT from one table
};

// The table a SELECT reads from when it reads from exactly one (no join, no
// second table, no grouping), so that its rows can be written back.
SingleTableSource singleTableSource(const QString& sql);

} // namespace osp
