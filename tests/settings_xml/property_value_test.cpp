/*
 * Checks how PropertyValue::fromVariant sorts Qt variants into what the XML property bag can
 * store: plain values with their ValueType, nested persistent objects, a null object (Nothing), or
 * Unsupported for anything else.
 */
#include "settings_xml/property_value.h"

#include "settings_xml/ixml_property_bag.h"

#include <QDate>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace osp {
namespace {

// Implements IXMLPropertyBag with empty bodies, because only whether a QObject carries the
// interface matters to fromVariant.
class PersistentObject : public QObject, public IXMLPropertyBag {
public:
    void WriteProperties(XMLPropertyBag&) override {}
    void ReadProperties(XMLPropertyBag&) override {}
    QString className() const override { return QStringLiteral("clsPersistent"); }
};

TEST(PropertyValue, HostVariantsMapToTheKindsTheBagKnows)
{
    QObject plain;
    PersistentObject persistent;
    // A null QObject pointer maps to Nothing, while a variant holding nullptr maps to a plain Null
    // value.
    QObject* noObject = nullptr;
    using Kind = PropertyValue::Kind;
    struct Case {
        const char* label;
        QVariant variant;
        Kind kind;
        ValueType type;
    };
    // Lists, maps and QObjects without the interface are all Unsupported; only the Plain kind
    // reports a ValueType other than Empty.
    const Case cases[] = {
        {"invalid is empty", QVariant(), Kind::Plain, ValueType::Empty},
        {"null pointer is null", QVariant::fromValue(nullptr), Kind::Plain, ValueType::Null},
        {"bool", QVariant(true), Kind::Plain, ValueType::Boolean},
        {"int", QVariant(5), Kind::Plain, ValueType::Long},
        {"double", QVariant(1.5), Kind::Plain, ValueType::Double},
        {"text", QVariant(QStringLiteral("x")), Kind::Plain, ValueType::String},
        {"bytes", QVariant(QByteArray("x")), Kind::Plain, ValueType::Bytes},
        {"date", QVariant(QDate(2020, 1, 2)), Kind::Plain, ValueType::Date},
        {"list", QVariant(QVariantList{1}), Kind::Unsupported, ValueType::Empty},
        {"map", QVariant(QVariantMap{}), Kind::Unsupported, ValueType::Empty},
        {"other object", QVariant::fromValue(&plain), Kind::Unsupported, ValueType::Empty},
        {"no object", QVariant::fromValue(noObject), Kind::Nothing, ValueType::Empty},
        {"persistent object", QVariant::fromValue(static_cast<QObject*>(&persistent)), Kind::Object, ValueType::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PropertyValue value = PropertyValue::fromVariant(c.variant);
        EXPECT_EQ(value.kind(), c.kind);
        EXPECT_EQ(value.plain().type(), c.type);
    }
    // For a persistent object, object() returns the IXMLPropertyBag side of the same instance.
    EXPECT_EQ(PropertyValue::fromVariant(QVariant::fromValue(static_cast<QObject*>(&persistent))).object(),
              static_cast<IXMLPropertyBag*>(&persistent));
}

} // namespace
} // namespace osp
