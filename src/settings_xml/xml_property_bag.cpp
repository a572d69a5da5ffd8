/*
 * Turns objects into elements of a DOM document and back. SaveState creates or replaces the
 * object's element under a PropertyBag element, points current_ at it and calls WriteProperties,
 * which calls WriteProperty once per value; RestoreState points current_ at the stored element and
 * lets ReadProperties call ReadProperty. Nested objects become child elements named by their
 * class. Failures are counted in failures_ and the latest is kept in lastError_.
 */
#include "settings_xml/xml_property_bag.h"

#include <QDomCDATASection>
#include <QDomNodeList>
#include <QDomText>
#include <cmath>

namespace osp {
namespace {

const QString kPropertyBag = QStringLiteral("PropertyBag");
const QString kNameAttribute = QStringLiteral("name");
const QString kVarTypeAttribute = QStringLiteral("vartype");
// The data type attribute readers of these files expect on binary values.
const QString kDataTypesNamespace = QStringLiteral("urn:schemas-microsoft-com:datatypes");
const QString kDataTypeQualifiedName = QStringLiteral("dt:dt");
const QString kDataTypeLocalName = QStringLiteral("dt");
const QString kBase64DataType = QStringLiteral("bin.base64");

// Dates are written day first, "25/12/2023", followed by " 14:30:00" when the
// value has a time of day, whatever the machine's locale, so that a settings file
// reads the same on every machine.
QString dateText(OADate date)
{
    const QString day = date.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A whole serial writes the date alone; any fractional part adds the time of day after a
    // space.
    if (date.serial() == std::trunc(date.serial()))
        return day;
    return day + QLatin1Char(' ') + date.toQTime().toString(QStringLiteral("HH:mm:ss"));
}

bool needsCData(const QString& text)
{
    // CDATA is used only for text with angle brackets or a carriage return + line feed pair; all
    // other text takes the plain text-node path in appendText.
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('>')) || text.contains(QLatin1String("\r\n"));
}

bool isXmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Appends text as CDATA sections, a "]]>" inside the text being split across two.
void appendCDataSections(QDomDocument& doc, QDomElement& element, const QString& text)
{
    qsizetype from = 0;
    // Each "]]>" is cut after its "]]", so the ">" opens the next section: "a]]>b" becomes the
    // sections "a]]" and ">b", and neither holds the closing sequence.
    for (qsizetype end = text.indexOf(QLatin1String("]]>")); end >= 0; end = text.indexOf(QLatin1String("]]>"), from)) {
        element.appendChild(doc.createCDATASection(text.mid(from, end + 2 - from)));
        from = end + 2;
    }
    if (from < text.size())
        element.appendChild(doc.createCDATASection(text.mid(from)));
}

// Appends text as CDATA. An XML reader turns a carriage return + line feed into a
// line feed, even inside CDATA, so each carriage return goes between the sections
// in a text node, where it is written as a character reference and read back as
// it was. Readers drop text nodes that hold only white space, so that text node
// also takes the next visible character (the previous one at the end of the
// text). Text of white space alone stays one section.
void appendCData(QDomDocument& doc, QDomElement& element, const QString& text)
{
    const qsizetype n = text.size();
    // inTextNode flags each character that must go in a plain text node rather than CDATA; the
    // second loop writes runs of equal flags.
    QList<bool> inTextNode(n, false);
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != QLatin1Char('\r'))
            continue;
        qsizetype from = i;
        qsizetype to = i + 1;
        // From a carriage return the text node reaches forward over white space to the next
        // visible character: in "x\r\ny" it covers "\r\ny", leaving "x" in CDATA.
        while (to < n && isXmlSpace(text[to]))
            ++to;
        // Nothing visible follows, so the node reaches back to the last visible character instead:
        // "ab\r\n" puts "b\r\n" in the text node and "a" in CDATA.
        if (to == n) {
            to = n - 1;
            while (from > 0 && isXmlSpace(text[from - 1]))
                --from;
            // The whole text is white space, so nothing is flagged and it stays one CDATA section.
            if (from == 0)
                continue;
            --from;
        }
        for (qsizetype k = from; k <= to; ++k)
            inTextNode[k] = true;
    }
    qsizetype runStart = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        if (i < n && inTextNode[i] == inTextNode[runStart])
            continue;
        const QString run = text.mid(runStart, i - runStart);
        if (inTextNode[runStart])
            element.appendChild(doc.createTextNode(run));
        else
            appendCDataSections(doc, element, run);
        runStart = i;
    }
}

void appendText(QDomDocument& doc, QDomElement& element, const QString& text)
{
    if (needsCData(text))
        appendCData(doc, element, text);
    else if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
}

bool isBase64Element(const QDomElement& element)
{
    return element.attributeNS(kDataTypesNamespace, kDataTypeLocalName) == kBase64DataType
        || element.attribute(kDataTypeQualifiedName) == kBase64DataType;
}

bool nameMatches(const QDomElement& element, const QString& name)
{
    return name.isEmpty() || element.attribute(kNameAttribute) == name;
}

} // namespace

XMLPropertyBag::XMLPropertyBag(const QDomDocument& document, const QDomElement& current)
    : doc_(document), current_(current)
{
}

void XMLPropertyBag::SaveState(IXMLPropertyBag* RootObject, const QString& sName)
{
    if (!RootObject)
        return;
    QDomElement bag = propertyBagElement();
    if (bag.isNull()) {
        bag = doc_.createElement(kPropertyBag);
        // A document with some other root is not a property bag: the bag takes its place.
        const QDomElement otherRoot = doc_.documentElement();
        if (otherRoot.isNull())
            doc_.appendChild(bag);
        else
            doc_.replaceChild(bag, otherRoot);
    }

    const QString typeName = RootObject->className();
    QDomElement element = doc_.createElement(typeName);
    if (!sName.isEmpty())
        element.setAttribute(kNameAttribute, sName);
    // An earlier element of this class and name is replaced where it stands, keeping its place
    // among its siblings; otherwise the new one goes at the end of the bag.
    QDomElement existing = findObjectElement(typeName, sName);
    if (existing.isNull())
        bag.appendChild(element);
    else
        existing.parentNode().replaceChild(element, existing);

    current_ = element;
    // lastError_ is cleared for each save but failures_ is not, since writeNestedObject only
    // compares counts. The root goes into writing_ first so that a property referring back to it
    // is refused.
    lastError_ = {};
    writing_ = {RootObject};
    RootObject->WriteProperties(*this);
    writing_.clear();
}

void XMLPropertyBag::RestoreState(IXMLPropertyBag* RootObject, const QString& sName)
{
    if (!RootObject)
        return;
    const QDomElement element = findObjectElement(RootObject->className(), sName);
    if (element.isNull())
        return;
    // current_ stays on this element afterwards, so later ReadProperty calls read from it until
    // the next RestoreState or SaveState.
    current_ = element;
    RootObject->ReadProperties(*this);
}

bool XMLPropertyBag::WriteProperty(const QString& PropertyName, const PropertyValue& value)
{
    if (current_.isNull())
        // The run-time error of using an object that is not there: no object is being written.
        return fail(91, QStringLiteral("Object variable or With block variable not set"));
    if (value.kind() == PropertyValue::Kind::Unsupported)
        return fail(kInvalidPropertyValueTypeNumber, QString::fromLatin1(kInvalidPropertyValueTypeText));

    if (value.kind() == PropertyValue::Kind::Object) {
        IXMLPropertyBag* object = value.object();
        // Refused with the unsupported-value error; an object met twice but not inside itself is
        // still written each time, because writing_ holds only the chain of enclosing objects.
        if (writing_.contains(object))
            return fail(kInvalidPropertyValueTypeNumber, QString::fromLatin1(kInvalidPropertyValueTypeText));
        // An object's element is named after its class, with the property name in the name
        // attribute: the form readNestedObject searches for.
        QDomElement element = doc_.createElement(object->className());
        element.setAttribute(kNameAttribute, PropertyName);
        current_.appendChild(element);
        return writeNestedObject(element, object);
    }

    QDomElement element = doc_.createElement(PropertyName);
    // Nothing, Empty and Null differ only in the vartype attribute and have no text; ReadProperty
    // returns all three as empty text.
    if (value.kind() == PropertyValue::Kind::Nothing) {
        element.setAttribute(kVarTypeAttribute, QStringLiteral("nothing"));
    } else {
        const Value& plain = value.plain();
        switch (plain.type()) {
        case ValueType::Empty:
            element.setAttribute(kVarTypeAttribute, QStringLiteral("empty"));
            break;
        case ValueType::Null:
            element.setAttribute(kVarTypeAttribute, QStringLiteral("null"));
            break;
        case ValueType::Bytes: {
            element.setAttributeNS(kDataTypesNamespace, kDataTypeQualifiedName, kBase64DataType);
            const QByteArray encoded = plain.toBytes().toBase64();
            if (!encoded.isEmpty())
                element.appendChild(doc_.createTextNode(QString::fromLatin1(encoded)));
            break;
        }
        case ValueType::Date:
            element.appendChild(doc_.createTextNode(dateText(plain.toDate())));
            break;
        case ValueType::String:
            appendText(doc_, element, plain.toString());
            break;
        default: // numbers, money and Booleans ("True" / "False")
            element.appendChild(doc_.createTextNode(plain.toString()));
            break;
        }
    }
    current_.appendChild(element);
    return true;
}

bool XMLPropertyBag::writeNestedObject(QDomElement& element, IXMLPropertyBag* object)
{
    // failures_ only grows, so any failure inside this object, at any depth, makes the counts
    // differ and the result false.
    const int failuresBefore = failures_;
    const QDomElement parent = current_;
    current_ = element;
    writing_.append(object);
    object->WriteProperties(*this);
    writing_.removeLast();
    // current_ is put back so that the enclosing object's later properties go into its own
    // element.
    current_ = parent;
    return failures_ == failuresBefore;
}

Value XMLPropertyBag::ReadProperty(const QString& PropertyName, const Value& DefaultValue)
{
    if (current_.isNull())
        return DefaultValue;
    // Only the first child element with this name counts; its text joins all its CDATA sections
    // and text nodes, so a value written in several pieces reads back whole.
    const QDomElement element = current_.firstChildElement(PropertyName);
    if (element.isNull())
        return DefaultValue;
    if (isBase64Element(element))
        return Value(QByteArray::fromBase64(element.text().toLatin1()));
    return Value(element.text());
}

Value XMLPropertyBag::readNestedObject(const QString& PropertyName, IXMLPropertyBag* object)
{
    if (current_.isNull() || !object)
        return Value();
    const QString typeName = object->className();
    for (QDomElement element = current_.firstChildElement(typeName); !element.isNull();
         element = element.nextSiblingElement(typeName)) {
        if (element.attribute(kNameAttribute) == PropertyName) {
            // A separate bag for the nested element leaves this bag's current_ on the enclosing
            // object, so reading can go on after it.
            XMLPropertyBag nested(doc_, element);
            object->ReadProperties(nested);
            break;
        }
    }
    return Value();
}

void XMLPropertyBag::DeleteObject(const QString& sTypeName, const QString& sName)
{
    QDomElement bag = propertyBagElement();
    if (bag.isNull())
        return;
    for (QDomElement element = bag.firstChildElement(sTypeName); !element.isNull();
         element = element.nextSiblingElement(sTypeName)) {
        if (nameMatches(element, sName)) {
            bag.removeChild(element);
            return;
        }
    }
}

QString XMLPropertyBag::Contents() const
{
    if (doc_.isNull())
        return QString();
    return doc_.toString(-1);
}

void XMLPropertyBag::setContents(const QString& text)
{
    QDomDocument parsed;
    if (!parsed.setContent(text, true))
        parsed = QDomDocument();
    setDocument(parsed);
}

void XMLPropertyBag::setDocument(const QDomDocument& document)
{
    doc_ = document;
    // current_ points into the old document, so it is dropped; a WriteProperty before the next
    // SaveState then fails.
    current_ = QDomElement();
}

bool XMLPropertyBag::fail(qint32 number, const QString& description)
{
    lastError_ = {number, description};
    ++failures_;
    return false;
}

QDomElement XMLPropertyBag::propertyBagElement() const
{
    // elementsByTagName searches the whole tree, so a PropertyBag below the root also counts; when
    // there is none the result is a null element.
    return doc_.elementsByTagName(kPropertyBag).item(0).toElement();
}

QDomElement XMLPropertyBag::findObjectElement(const QString& typeName, const QString& name) const
{
    // Every PropertyBag element is searched in document order, and the first match in any of them
    // wins.
    const QDomNodeList bags = doc_.elementsByTagName(kPropertyBag);
    for (int i = 0; i < bags.count(); ++i) {
        const QDomElement bag = bags.item(i).toElement();
        for (QDomElement element = bag.firstChildElement(typeName); !element.isNull();
             element = element.nextSiblingElement(typeName)) {
            if (nameMatches(element, name))
                return element;
        }
    }
    return QDomElement();
}

} // namespace osp
