/*
 * Sorts a QVariant into the four kinds of PropertyValue, so that XMLPropertyBag::WriteProperty can
 * refuse what it cannot store before writing anything.
 */
#include "settings_xml/property_value.h"

#include "settings_xml/ixml_property_bag.h"

#include <QObject>

namespace osp {

PropertyValue PropertyValue::fromVariant(const QVariant& variant)
{
    if (!variant.isValid())
        return PropertyValue(Value());
    // Object pointers are checked before the type switch, since a pointer to a QObject subclass
    // has its own type id and would otherwise fall to unsupported.
    if (variant.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        QObject* object = variant.value<QObject*>();
        if (!object)
            return nothing();
        if (auto* persistent = dynamic_cast<IXMLPropertyBag*>(object))
            return PropertyValue(persistent);
        // A live object that cannot write its own properties is refused.
        return unsupported();
    }
    switch (variant.typeId()) {
    case QMetaType::Nullptr:
        return PropertyValue(Value::null());
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return PropertyValue(Value::fromVariant(variant));
    default:
        return unsupported();
    }
}

} // namespace osp
