#pragma once

#include "util/value.h"

#include <QString>

namespace osp {

class Session;

// Sets (force) or adds to the manual adjustment and the brought-forward amount
// of the employee's plan year of the type at the date, then works out his plan
// years and absences again, all in one transaction. A forced 0 means "no
// change", as does an added 0; force wins over add. "" on success, otherwise
// the failure text.
QString AdjustYearlyBreakdown(Session& session, qint32 Master_Id, const Value& Effective_Date, const QString& Plan_Type,
                              double ForceThisManualAdjust, double AddThisToManualAdjust,
                              double ForceThisBroughtForward, double AddThisToBroughtForward);

} // namespace osp
