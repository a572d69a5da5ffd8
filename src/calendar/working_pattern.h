#pragma once

#include "util/collection.h"
#include "util/value.h"

#include <QString>
#include <memory>

namespace osp {

// One working pattern (a REF_SHIFT_PLANS row) as plain values.
class clsWorkingPattern {
public:
    qint16 PlanRecursive() const { return planRecursive_; }
    void setPlanRecursive(qint16 value) { planRecursive_ = value; }
    qint16 IgnoreCompHol() const { return ignoreCompHol_; }
    void setIgnoreCompHol(qint16 value) { ignoreCompHol_ = value; }
    qint16 IgnorePubHol() const { return ignorePubHol_; }
    void setIgnorePubHol(qint16 value) { ignorePubHol_ = value; }
    qint16 SetToDefault() const { return setToDefault_; }
    void setSetToDefault(qint16 value) { setToDefault_ = value; }
    QString Plan_Name() const { return planName_; }
    void setPlan_Name(const QString& value) { planName_ = value; }
    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }

private:
    qint16 planRecursive_ = 0;
    qint16 ignoreCompHol_ = 0;
    qint16 ignorePubHol_ = 0;
    qint16 setToDefault_ = 0;
    QString planName_;
    qint32 ndx_ = 0;
};

using WorkingPatternPtr = std::shared_ptr<clsWorkingPattern>;

// Working patterns in order, optionally keyed ("Default" for the default one).
class clsWorkingPatterns {
public:
    // Creates the pattern from the values and adds it (under sKey when not
    // empty). None, and nothing added, when the key is already taken.
    WorkingPatternPtr Add(qint32 Ndx, const QString& Plan_Name, qint16 SetToDefault, qint16 IgnorePubHol,
                          qint16 IgnoreCompHol, qint16 PlanRecursive, const QString& sKey = QString());
    // By 1-based position or key; none when there is no such item.
    WorkingPatternPtr Item(int position) const { return items_.Item(position); }
    WorkingPatternPtr Item(const QString& key) const { return items_.Item(key); }
    WorkingPatternPtr Item(const Value& vntIndexKey) const;
    qint32 Count() const { return items_.Count(); }
    bool Remove(int position) { return items_.Remove(position); }
    bool Remove(const QString& key);
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    Collection<clsWorkingPattern> items_;
};

using WorkingPatternsPtr = std::shared_ptr<clsWorkingPatterns>;

} // namespace osp
