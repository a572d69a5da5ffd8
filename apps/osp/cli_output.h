#pragma once

#include "data/recordset.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace osp::cli {

QTextStream& out();
// One line on standard error; returns the exit code for a failure.
int fail(const QString& message);
// The record set's rows as an aligned table of the named columns (all when empty).
void printRows(Recordset& rs, const QStringList& columns = {});

} // namespace osp::cli
