#pragma once

#include <QString>

namespace osp {

// One entry of a lookup list.
class clsLookUpValue {
public:
    QString Code() const { return code_; }
    void setCode(const QString& value) { code_ = value; }

    QString Description() const { return description_; }
    void setDescription(const QString& value) { description_ = value; }

private:
    QString code_;
    QString description_;
};

} // namespace osp
