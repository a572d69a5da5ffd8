/*
 * Gives the generic text an error reads as when no description was set.
 */
#include "host/cls_osp_error.h"

namespace osp {

QString clsOSPError::Description() const
{
    if (description_.isEmpty())
        return QStringLiteral("An error has occurred.");
    return description_;
}

} // namespace osp
