/*
 * Creates the employee's error object on first read, so Error never returns null.
 */
#include "host/cls_employee_external_data.h"

namespace osp {

std::shared_ptr<clsOSPError> clsEmployeeExternalData::Error() const
{
    if (!error_)
        error_ = std::make_shared<clsOSPError>();
    return error_;
}

} // namespace osp
