#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

enum epbtErrorConstants {
    eeXMLPropertyBagErrorBase = 29450,
    eeInvalidVariantType = 29451,
    eeInvalidXMLFile = 29452,
};

// A value the property bag cannot store: hexadecimal 80047723.
inline constexpr qint32 kInvalidPropertyValueTypeNumber = -2147191005;
inline constexpr const char* kInvalidPropertyValueTypeText = "Invalid PropertyValue type.";

// A failure of the property bag, handed back instead of thrown. Number 0 is no error.
// Descriptions are fixed texts and never carry a property's value.
struct XMLPropertyBagError {
    qint32 Number = 0;
    QString Description;

    bool isError() const { return Number != 0; }
};

} // namespace osp
