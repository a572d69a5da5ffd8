#pragma once

#include "util/currency.h"
#include "util/oadate.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <variant>

namespace osp {

enum class ValueType : quint8 { Empty, Null, Boolean, Integer, Long, Single, Double, Currency, Date, String, Bytes };

// The variant value that fields, properties and settings carry. Coercions follow
// Automation rules: True is -1, Empty reads as 0 or "", Null is kept apart.
class Value {
public:
    Value() = default; // Empty
    Value(bool b) : data_(b) {}
    Value(int v) : data_(qint32(v)) {}
    Value(double v) : data_(v) {}
    Value(osp::Currency v) : data_(v) {}
    Value(OADate v) : data_(v) {}
    Value(const QString& v) : data_(v) {}
    Value(const char* v) : data_(QString::fromUtf8(v)) {}
    Value(const QByteArray& v) : data_(v) {}

    static Value null() { Value v; v.data_ = NullTag{}; return v; }
    static Value integer(qint16 v) { Value r; r.data_ = v; return r; }
    static Value single(float v) { Value r; r.data_ = v; return r; }
    static Value date(double serial) { return Value(OADate(serial)); }
    static Value date(const QDate& d) { return Value(OADate::fromQDate(d)); }

    ValueType type() const { return ValueType(data_.index()); }
    bool isEmpty() const { return type() == ValueType::Empty; }
    bool isNull() const { return type() == ValueType::Null; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isNumber() const;
    // Whether the text (or value) reads as a number, as IsNumeric does.
    bool isNumeric() const;
    bool isDateLike() const;

    // Null and Empty read as 0, "", False, date 0 unless a default is given.
    double toDouble(bool* ok = nullptr) const;
    // Rounds half to even, as a conversion to a whole number does.
    qint32 toLong(bool* ok = nullptr) const;
    // Rounds half to even; outside -32768..32767 gives 0 with *ok false.
    qint16 toInteger(bool* ok = nullptr) const;
    bool toBool(bool* ok = nullptr) const;
    osp::Currency toCurrency(bool* ok = nullptr) const;
    OADate toDate(bool* ok = nullptr) const;
    QString toString() const;
    QByteArray toBytes() const;

    // Null-to-default helpers used where a column "reads as" something when Null.
    double doubleOr(double fallback) const { return isEmptyOrNull() ? fallback : toDouble(); }
    QString stringOr(const QString& fallback) const { return isEmptyOrNull() ? fallback : toString(); }
    OADate dateOr(OADate fallback) const { return isEmptyOrNull() ? fallback : toDate(); }
    // A flag column: set when non-zero; Null reads as not set.
    bool flag() const { return !isEmptyOrNull() && toDouble() != 0.0; }

    // Converts to the given type; Null stays Null. Returns Empty... never: on failure *ok is false and
    // the value is returned unchanged.
    Value convertedTo(ValueType target, bool* ok = nullptr) const;

    QVariant toVariant() const;
    static Value fromVariant(const QVariant& v);

    // Ordering for sort, filter and find: Null and Empty first; numbers, dates and
    // money by magnitude; texts without regard to case.
    static int compare(const Value& a, const Value& b, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // Strict equality: same type family and same value; texts compared exactly.
    friend bool operator==(const Value& a, const Value& b);

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, qint16, qint32, float, double, osp::Currency, OADate,
                                 QString, QByteArray>;
    Storage data_;
};

QString valueTypeName(ValueType type);

} // namespace osp
