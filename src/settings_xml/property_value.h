#pragma once

#include "util/value.h"

#include <QVariant>
#include <concepts>
#include <cstddef>
#include <type_traits>

namespace osp {

class IXMLPropertyBag;

// What a property bag is asked to write: a plain value, an object that writes its
// own properties, a reference to no object, or anything else (arrays, other kinds
// of object), which the bag refuses.
class PropertyValue {
public:
    enum class Kind { Plain, Object, Nothing, Unsupported };

    // Anything a Value is made from (bool, int, double, text, bytes, dates, money).
    template <typename T>
        requires std::constructible_from<Value, T>
        && (!std::is_pointer_v<std::decay_t<T>> || std::is_same_v<std::decay_t<T>, const char*>)
    PropertyValue(T&& value) : plain_(std::forward<T>(value))
    {
    }
    // A null pointer is a reference to no object.
    PropertyValue(IXMLPropertyBag* object) : kind_(object ? Kind::Object : Kind::Nothing), object_(object) {}
    PropertyValue(std::nullptr_t) : kind_(Kind::Nothing) {}

    static PropertyValue nothing() { return PropertyValue(nullptr); }
    static PropertyValue unsupported()
    {
        PropertyValue v(nullptr);
        v.kind_ = Kind::Unsupported;
        return v;
    }
    // A host's value: an invalid variant is Empty, a null one Null; a QObject that
    // implements IXMLPropertyBag is an object, a null QObject pointer nothing;
    // scalar types become plain values and everything else is unsupported.
    static PropertyValue fromVariant(const QVariant& variant);

    Kind kind() const { return kind_; }
    const Value& plain() const { return plain_; }
    IXMLPropertyBag* object() const { return object_; }

private:
    Kind kind_ = Kind::Plain;
    Value plain_;
    IXMLPropertyBag* object_ = nullptr;
};

} // namespace osp
