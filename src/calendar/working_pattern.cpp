/*
 * Builds clsWorkingPattern objects from plain values and keeps them in a Collection, looked up by
 * 1-based position or by key.
 */
#include "calendar/working_pattern.h"

namespace osp {

WorkingPatternPtr clsWorkingPatterns::Add(qint32 Ndx, const QString& Plan_Name, qint16 SetToDefault,
                                          qint16 IgnorePubHol, qint16 IgnoreCompHol, qint16 PlanRecursive,
                                          const QString& sKey)
{
    auto p = std::make_shared<clsWorkingPattern>();
    p->setNdx(Ndx);
    p->setPlan_Name(Plan_Name);
    p->setSetToDefault(SetToDefault);
    p->setIgnorePubHol(IgnorePubHol);
    p->setIgnoreCompHol(IgnoreCompHol);
    p->setPlanRecursive(PlanRecursive);
    // When the key is taken the new pattern is not stored and is released with p.
    if (!items_.add(p, sKey))
        return nullptr;
    return p;
}

WorkingPatternPtr clsWorkingPatterns::Item(const Value& vntIndexKey) const
{
    // A string Value is taken as a key; any other value is taken as a position number.
    if (vntIndexKey.type() == ValueType::String)
        return items_.Item(vntIndexKey.toString());
    return items_.Item(int(vntIndexKey.toLong()));
}

bool clsWorkingPatterns::Remove(const QString& key)
{
    const WorkingPatternPtr target = items_.Item(key);
    if (!target)
        return false;
    // The collection removes by position, so the keyed item's 1-based position is found by walking
    // it; false when the key is unknown.
    int position = 1;
    for (const WorkingPatternPtr& p : items_) {
        if (p == target)
            return items_.Remove(position);
        ++position;
    }
    return false;
}

} // namespace osp
