#pragma once

#include "util/oadate.h"
#include "util/result.h"

#include <optional>

namespace osp {

class ClsServerExe;

// What the entry screen's fixed-year accrued panel asks of the database, worked
// out here so that every backend answers alike (SQLite has no stored functions).
// Pay bands: 0 full pay, 1 reduced pay 1, 2 reduced pay 2, 3 no pay.

// The entitlement of the band accrued by the accruedTo date in the plan year of
// the plan assignment `planNdx` that contains that date: the year's entitlement
// (its yearly row) pro rata by days from the year start, or from statusDate when
// later, over 365.25 days, kept to two decimals and rounded by the plan's
// leaver rule, as the accrued report does. None when the assignment or a plan
// year at the date is missing, or for the no-pay band; the database's reason
// when the rows cannot be read.
Result<std::optional<double>> GetAccruedEntitlement(ClsServerExe& server, OADate statusDate, OADate accruedTo, qint32 planNdx,
                                                    qint32 payBand);

// The amount of the band taken from the start of that plan year up to the
// accruedTo date: the band's share of each daily row of the assignment's type.
// None when the assignment or a plan year at the date is missing; 0 when
// nothing was taken; the database's reason when the rows cannot be read.
Result<std::optional<double>> GetAccruedTaken(ClsServerExe& server, OADate accruedTo, qint32 planNdx, qint32 payBand);

} // namespace osp
