#pragma once

#include <QStringList>

namespace osp::cli {

// Each command takes the words after its name and returns the exit code.
int cmdSchema(const QStringList& words);
int cmdDemo(const QStringList& words);
int cmdRun(const QStringList& words);
int cmdAbsence(const QStringList& words);   // absence add | list | remove
int cmdBreakdown(const QStringList& words);
int cmdYears(const QStringList& words);
int cmdAudit(const QStringList& words);
int cmdAssign(const QStringList& words);
int cmdImportOverrides(const QStringList& words);
int cmdRecalc(const QStringList& words);
int cmdYearEnd(const QStringList& words);
int cmdAccrued(const QStringList& words);

} // namespace osp::cli
