#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QString>
#include <vector>

namespace osp {

class Session;

// What became of one absence the roll handled, or of the roll itself.
struct RollOutcome {
    enum class Kind {
        NotEnabled,       // no usable "RollOEAbsenceDate" setting: nothing rolled
        InProgress,       // being rolled (what a throw leaves behind)
        Rolled,           // saved; `remark` says how ("" when simply rolled to today)
        FailedValidation, // left as it was; `reason` is the check's refusal
        Failed            // the roll stops here; `reason` is why
    };
    Kind kind = Kind::InProgress;
    // The absence as it was, and as it is now (a new one when the plan year split it).
    Value Absence_Id, Start_Date, End_Date, New_Absence_Id, New_Start_Date, New_End_Date, Plan_Type;
    QString remark; // Rolled: the note the absence was given ("" when simply rolled)
    QString reason; // FailedValidation, Failed: why
};

// Brings open absences (Completed_Absence 0) from the "RollOEAbsenceDate"
// setting on up to today: each one's end moves to today, or, when that would
// overlap a later absence of its type, it is closed the day before that one;
// under a plan whose year splits absences it is closed on the last day of its
// plan year and a new open absence starts on the first day of the next. Every
// absence handled is worked out again and gets one outcome, added before its
// work starts (InProgress), so a throw leaves it last and nothing of it
// written. The run stops at the first absence that fails.
void RollOpenEndedAbsences(Session& session, std::vector<RollOutcome>& outcomes);

// Copies the current absence into a new row of the same record set (the new
// row becomes current): every field but the key and the database-kept totals,
// with the new dates. False, and nothing copied, without both dates.
bool CopyAbsenceRow(Recordset& absences, OADate newStart, OADate newEnd);

} // namespace osp
