#pragma once

#include "settings_xml/ixml_property_bag.h"
#include "settings_xml/property_bag_error.h"
#include "settings_xml/property_value.h"
#include "util/value.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <concepts>

namespace osp {

// Saves objects that implement IXMLPropertyBag as elements of a "PropertyBag"
// XML document, one child element per property, and reads them back. Nothing is
// thrown: a value that cannot be written comes back as a failed WriteProperty and
// in LastError.
class XMLPropertyBag {
public:
    XMLPropertyBag() = default;

    // Writes the object under the document's PropertyBag element, replacing an
    // earlier element of the same class (and the same name, when one is given).
    void SaveState(IXMLPropertyBag* RootObject, const QString& sName = QString());
    // Lets the object read its properties from its element; leaves the object alone
    // when the bag holds none.
    void RestoreState(IXMLPropertyBag* RootObject, const QString& sName = QString());

    // Appends a property element to the object being written. False, with nothing
    // written and LastError set, for a value the bag cannot store.
    bool WriteProperty(const QString& PropertyName, const PropertyValue& value);
    // The text of the property element (its bytes for base64 data), or DefaultValue
    // when the element is missing.
    Value ReadProperty(const QString& PropertyName, const Value& DefaultValue = Value());
    // Fills the object from the nested element written for it under this property
    // name; the result is always Empty.
    template <std::derived_from<IXMLPropertyBag> T>
    Value ReadProperty(const QString& PropertyName, T* DefaultValue)
    {
        return readNestedObject(PropertyName, DefaultValue);
    }

    void DeleteObject(const QString& sTypeName, const QString& sName = QString());

    // The whole document as unindented XML text ("" for no document).
    QString Contents() const;
    // Text that is not well-formed XML leaves an empty document.
    void setContents(const QString& text);

    QDomDocument Document() const { return doc_; }
    void setDocument(const QDomDocument& document);

    // The most recent failure since SaveState started (Number 0 for none).
    XMLPropertyBagError LastError() const { return lastError_; }

private:
    XMLPropertyBag(const QDomDocument& document, const QDomElement& current);

    Value readNestedObject(const QString& PropertyName, IXMLPropertyBag* object);
    bool writeNestedObject(QDomElement& element, IXMLPropertyBag* object);
    bool fail(qint32 number, const QString& description);
    QDomElement propertyBagElement() const;
    QDomElement findObjectElement(const QString& typeName, const QString& name) const;

    QDomDocument doc_;
    QDomElement current_;
    XMLPropertyBagError lastError_;
    int failures_ = 0;
    // Objects being written right now, so that an object reachable from itself is
    // refused rather than written without end.
    QList<const IXMLPropertyBag*> writing_;
};

} // namespace osp
