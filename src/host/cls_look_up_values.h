#pragma once

#include "host/cls_look_up_value.h"
#include "util/collection.h"

#include <QString>
#include <memory>

namespace osp {

// A lookup list: the component names the list, the host adds its entries.
class clsLookUpValues {
public:
    explicit clsLookUpValues(const QString& lookUpTable = QString()) : lookUpTable_(lookUpTable) {}

    // "LKP_REASON_FOR_ABSENCE", "LKP_SICK_REASON" or "LKP_CERTIFICATION".
    QString LookUpTable() const { return lookUpTable_; }
    // Carried for the host; the component never sets it.
    QString ControlName() const { return QString(); }

    bool Column0Visible() const { return column0Visible_; }
    void setColumn0Visible(bool value) { column0Visible_ = value; }
    bool Column1Visible() const { return column1Visible_; }
    void setColumn1Visible(bool value) { column1Visible_ = value; }

    // Description comes first. None (and nothing added) when the key is taken.
    std::shared_ptr<clsLookUpValue> Add(const QString& Description, const QString& Code,
                                        const QString& sKey = QString());

    std::shared_ptr<clsLookUpValue> Item(int position) const { return values_.Item(position); }
    std::shared_ptr<clsLookUpValue> Item(const QString& key) const { return values_.Item(key); }
    qint32 Count() const { return values_.Count(); }

    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    QString lookUpTable_;
    bool column0Visible_ = true;
    bool column1Visible_ = true;
    Collection<clsLookUpValue> values_;
};

} // namespace osp
