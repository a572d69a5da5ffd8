#pragma once

#include <QString>

namespace osp {

class XMLPropertyBag;

// An object that an XMLPropertyBag can save and restore: it writes and reads its
// own properties, and names the element that holds them.
class IXMLPropertyBag {
public:
    virtual ~IXMLPropertyBag() = default;

    virtual void WriteProperties(XMLPropertyBag& PropertyBag) = 0;
    virtual void ReadProperties(XMLPropertyBag& PropertyBag) = 0;
    // The element name of the object in a bag: its class name, e.g. "clsOSPInitialise".
    virtual QString className() const = 0;
};

} // namespace osp
