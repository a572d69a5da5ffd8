#pragma once

namespace osp {

// Options a host may pass when opening the absence entry screen; it has no
// members and is accepted without being used.
class clsAbsenceEntryOptions {};

} // namespace osp
