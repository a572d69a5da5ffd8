#pragma once

namespace osp {

// What the host's user may see; owned by OSPModule, changed by the host.
class clsOSPPermissions {
public:
    bool CanViewAbsenceReason() const { return canViewAbsenceReason_; }
    void setCanViewAbsenceReason(bool value) { canViewAbsenceReason_ = value; }

    bool CanViewAbsenceCost() const { return canViewAbsenceCost_; }
    void setCanViewAbsenceCost(bool value) { canViewAbsenceCost_ = value; }

private:
    bool canViewAbsenceReason_ = true;
    bool canViewAbsenceCost_ = true;
};

} // namespace osp
