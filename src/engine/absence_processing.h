#pragma once

#include "data/recordset.h"
#include "engine/day_row_builder.h"

#include "util/result.h"

#include <QString>

namespace osp {

class ProgressSink;
class PlanCache;
class Session;

// The arguments of ProcessAbsenceRecord, with their defaults.
struct ProcessAbsenceArgs {
    bool ClearBreakdown = false;   // accepted and passed on; no effect
    bool bSilent = false;          // set once the first absence is processed
    bool SkipRecords = true;       // later absences are always brought up to date; kept for callers
    eOSPHalfDaySetting HalfDayStart = System;
    eOSPHalfDaySetting HalfDayEnd = System;
    OADate AbsenceStartDate;
    OADate AbsenceEndDate;
    QString AbsenceType;
    bool RebuildHalfDays = false;
    bool Reserved1 = false;
    bool Reserved2 = false;
    ProgressSink* ProgressBar = nullptr;
    // For bulk runs: templates shared across employees (none: one per call).
    PlanCache* sharedPlans = nullptr;
    // Recalculate every absence of the employee, not only those the change reaches.
    bool everyAbsence = false;
    // An assignment whose plan years are all rebuilt too (after a plan assignment).
    qint32 rebuildAssignment = 0;
    // Every assignment of the employee has all its plan years rebuilt.
    bool rebuildEveryAssignment = false;
    // Every daily row of the employee is dropped first (hand-set overrides too).
    bool dropBreakdown = false;
};

// Saves the pending changes of an employee's absence record set (its current
// row is the absence saved) and recalculates every absence they reach, with
// their daily rows, plan years and audit rows, all in one transaction. The
// record set is brought up to date afterwards (keys, calculated values).
// Fails with what failed; then nothing was written. Throws what the calculation
// throws (money out of range, a refused host answer), having written nothing: the
// facade catches (guarded::ProcessAbsenceRecord for the screens).
Status ProcessAbsenceRecord(Session& session, const RecordsetPtr& rst, ProcessAbsenceArgs& args);

// The code of a save's failure that happened in one of its steps (checking the
// dates, reading, calculating), which the host hears after the operation's name.
inline constexpr qint32 kAbsenceSaveStepFailed = 1;

// The public operations: fail with their failure message. A throw passes on,
// as from ProcessAbsenceRecord; OSPModule makes the host's text of both.
Status CreateNewAbsenceRecord(Session& session, const RecordsetPtr& rstFrmOSPAbsence, ProcessAbsenceArgs args);
Status UpdateAbsenceRecord(Session& session, const RecordsetPtr& rstFrmOSPAbsence, ProcessAbsenceArgs args);

// Recalculates all of one employee's absences from scratch (bulk runs, checks).
// With dropBreakdown every daily row is built afresh, hand-set ones included.
// Throws what the calculation throws, having written nothing.
Status RecalculateEmployee(Session& session, qint32 masterId, PlanCache* sharedPlans = nullptr, bool rebuildHalfDays = false,
                           qint32 rebuildAssignment = 0, bool rebuildEveryAssignment = false,
                           bool dropBreakdown = false);

} // namespace osp
