#pragma once

#include <QString>

namespace osp {

struct SingleTableSource {
    QString table;  // "" when the statement is not a plain SELECT from one table
};

// The table a SELECT reads from when it reads from exactly one (no join, no
// second table, no grouping), so that its rows can be written back.
SingleTableSource singleTableSource(const QString& sql);

// Whether the text is one SELECT, INSERT, UPDATE or DELETE: a ';' only at its
// end (one inside a quoted text counts too, so such a text is never taken for one).
bool isSingleDataStatement(const QString& sql);

} // namespace osp
