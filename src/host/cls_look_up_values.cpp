/*
 * Creates a lookup entry and appends it. The caller gets null when the collection refuses the key.
 */
#include "host/cls_look_up_values.h"

namespace osp {

std::shared_ptr<clsLookUpValue> clsLookUpValues::Add(const QString& Description, const QString& Code,
                                                     const QString& sKey)
{
    auto entry = std::make_shared<clsLookUpValue>();
    entry->setDescription(Description);
    entry->setCode(Code);
    if (!values_.add(entry, sKey))
        return nullptr;
    return entry;
}

} // namespace osp
