#include "util/value.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace osp {
namespace {

// The pattern alone decides what counts: an optional sign, digits with an optional point or a
// leading point, an optional exponent, and blanks around. "1,000", "0x10", "inf" and "" don't
// match.
bool parseNumber(const QString& text, double* out)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    *out = text.trimmed().toDouble(&ok);
    return ok;
}

// Whole values below 1e15 print as integers ("3", not "3.0"); others use up to 15 significant
// digits, so 1e20 gives "1e+20".
QString numberText(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

} // namespace

QString valueTypeName(ValueType type)
{
    static const char* const names[] = {"Empty", "Null", "Boolean", "Integer", "Long", "Single",
                                        "Double", "Currency", "Date", "String", "Bytes"};
    return QString::fromLatin1(names[int(type)]);
}

bool Value::isNumber() const
{
    switch (type()) {
    case ValueType::Boolean:
    case ValueType::Integer:
    case ValueType::Long:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Currency:
        return true;
    default:
        return false;
    }
}

// Empty counts as numeric because it reads as 0; Null, dates and date texts don't.
bool Value::isNumeric() const
{
    if (isNumber() || isEmpty())
        return true;
    if (type() == ValueType::String) {
        double d;
        return parseNumber(std::get<QString>(data_), &d);
    }
    return false;
}

bool Value::isDateLike() const
{
    if (type() == ValueType::Date)
        return true;
    if (type() == ValueType::String) {
        OADate d;
        return parseDateText(std::get<QString>(data_), &d);
    }
    return false;
}

// *ok is set true up front, and each readable case returns from the switch. Only an unreadable
// text or Bytes reaches the failure at the end, while Empty and Null read as 0 with *ok true.
double Value::toDouble(bool* ok) const
{
    if (ok)
        *ok = true;
    switch (type()) {
    case ValueType::Empty:
    case ValueType::Null:
        return 0.0;
    case ValueType::Boolean:
        return std::get<bool>(data_) ? -1.0 : 0.0;
    case ValueType::Integer:
        return std::get<qint16>(data_);
    case ValueType::Long:
        return std::get<qint32>(data_);
    case ValueType::Single:
        return std::get<float>(data_);
    case ValueType::Double:
        return std::get<double>(data_);
    case ValueType::Currency:
        return std::get<osp::Currency>(data_).toDouble();
    case ValueType::Date:
        return std::get<OADate>(data_).serial();
    // A text is tried as a number, then as a date (giving its serial), then as True/False in any
    // case: "  12 " gives 12, "true" gives -1 and "abc" fails.
    case ValueType::String: {
        double d = 0.0;
        const QString& s = std::get<QString>(data_);
        if (parseNumber(s, &d))
            return d;
        OADate date;
        if (parseDateText(s, &date))
            return date.serial();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        break;
    }
    case ValueType::Bytes:
        break;
    }
    if (ok)
        *ok = false;
    return 0.0;
}

// std::nearbyint rounds half to even under the default rounding mode, so 2.5 gives 2 and 3.5 gives
// 4. A NaN fails both range tests and gives 0 with *ok false.
qint32 Value::toLong(bool* ok) const
{
    bool good = true;
    // Round before the range check: 2147483647.5 rounds out of range, while
    // -2147483648 is the smallest Long.
    const double rounded = std::nearbyint(toDouble(&good));
    good = good && rounded >= -2147483648.0 && rounded <= 2147483647.0;
    if (ok)
        *ok = good;
    return good ? qint32(rounded) : 0;
}

// Rounds through toLong first, so -32768.5 becomes -32768 and passes, while 32767.5 becomes 32768
// and fails.
qint16 Value::toInteger(bool* ok) const
{
    bool good = true;
    const qint32 n = toLong(&good);
    good = good && n >= -32768 && n <= 32767;
    if (ok)
        *ok = good;
    return good ? qint16(n) : qint16(0);
}

// Any non-zero reading is true, 0.5 included; an unreadable value gives false with *ok false.
bool Value::toBool(bool* ok) const
{
    bool good = true;
    const double d = toDouble(&good);
    if (ok)
        *ok = good;
    return good && d != 0.0;
}

osp::Currency Value::toCurrency(bool* ok) const
{
    if (ok)
        *ok = true;
    if (type() == ValueType::Currency)
        return std::get<osp::Currency>(data_);
    if (type() == ValueType::String) {
        osp::Currency c;
        if (osp::Currency::parse(std::get<QString>(data_), &c))
            return c;
    }
    bool good = true;
    const double d = toDouble(&good);
    // The range of money; beyond it the conversion to ticks would overflow.
    good = good && std::fabs(d) < 922337203685477.0;
    if (ok)
        *ok = good;
    return good ? osp::Currency::fromDouble(d, Rounding::HalfEven) : osp::Currency();
}

OADate Value::toDate(bool* ok) const
{
    if (ok)
        *ok = true;
    switch (type()) {
    case ValueType::Date:
        return std::get<OADate>(data_);
    case ValueType::String: {
        OADate d;
        if (parseDateText(std::get<QString>(data_), &d))
            return d;
        double n = 0;
        if (parseNumber(std::get<QString>(data_), &n))
            return OADate(n);
        if (ok)
            *ok = false;
        return OADate();
    }
    default: {
        bool good = true;
        const double d = toDouble(&good);
        if (ok)
            *ok = good;
        return OADate(d);
    }
    }
}

QString Value::toString() const
{
    switch (type()) {
    case ValueType::Empty:
    case ValueType::Null:
        return QString();
    case ValueType::Boolean:
        return std::get<bool>(data_) ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Integer:
        return QString::number(std::get<qint16>(data_));
    case ValueType::Long:
        return QString::number(std::get<qint32>(data_));
    case ValueType::Single:
        return QString::number(double(std::get<float>(data_)), 'g', 7);
    case ValueType::Double:
        return numberText(std::get<double>(data_));
    case ValueType::Currency:
        return std::get<osp::Currency>(data_).toString();
    case ValueType::Date: {
        const OADate d = std::get<OADate>(data_);
        // A fractional serial carries a time of day, and day 0 with a time prints the time alone:
        // 0.5 gives "12:00:00". A serial of exactly 0 has no time and prints as a date.
        const bool hasTime = d.serial() != std::trunc(d.serial());
        if (d.day() == 0 && hasTime)
            return d.toQTime().toString(QStringLiteral("HH:mm:ss"));
        const QString date = d.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
        return hasTime ? date + QLatin1Char(' ') + d.toQTime().toString(QStringLiteral("HH:mm:ss")) : date;
    }
    case ValueType::String:
        return std::get<QString>(data_);
    case ValueType::Bytes:
        // Bytes become text as Latin-1, while toBytes turns text into UTF-8.
        return QString::fromLatin1(std::get<QByteArray>(data_));
    }
    return QString();
}

QByteArray Value::toBytes() const
{
    if (type() == ValueType::Bytes)
        return std::get<QByteArray>(data_);
    return toString().toUtf8();
}

// Null comes back unchanged for any target. When a reader sets good to false, the half-built
// result is dropped and *this is returned, so a failed conversion never changes the type.
Value Value::convertedTo(ValueType target, bool* ok) const
{
    bool good = true;
    Value result;
    if (isNull() || target == type()) {
        result = *this;
    } else {
        switch (target) {
        case ValueType::Empty:
            result = Value();
            break;
        case ValueType::Null:
            result = Value::null();
            break;
        case ValueType::Boolean:
            result = Value(toBool(&good));
            break;
        case ValueType::Integer: {
            const qint32 l = toLong(&good);
            // Same range rule as toInteger: 40000 reads as a Long but fails here, so the value
            // comes back unchanged.
            good = good && l >= -32768 && l <= 32767;
            result = Value::integer(qint16(l));
            break;
        }
        case ValueType::Long:
            result = Value(int(toLong(&good)));
            break;
        case ValueType::Single:
            result = Value::single(float(toDouble(&good)));
            break;
        case ValueType::Double:
            result = Value(toDouble(&good));
            break;
        case ValueType::Currency:
            result = Value(toCurrency(&good));
            break;
        case ValueType::Date:
            result = Value(toDate(&good));
            break;
        case ValueType::String:
            result = Value(toString());
            break;
        case ValueType::Bytes:
            result = Value(toBytes());
            break;
        }
    }
    if (ok)
        *ok = good;
    return good ? result : *this;
}

// Integer and Long both become int, Single widens to double, and Currency becomes a double, so
// fromVariant returns them as Long, Double and Double.
QVariant Value::toVariant() const
{
    switch (type()) {
    // Empty gives an invalid QVariant, which fromVariant reads as Null, so Empty doesn't come back
    // as Empty.
    case ValueType::Empty:
        return QVariant();
    case ValueType::Null:
        return QVariant(QMetaType(QMetaType::UnknownType));
    case ValueType::Boolean:
        return QVariant(std::get<bool>(data_));
    case ValueType::Integer:
        return QVariant(int(std::get<qint16>(data_)));
    case ValueType::Long:
        return QVariant(int(std::get<qint32>(data_)));
    case ValueType::Single:
        return QVariant(double(std::get<float>(data_)));
    case ValueType::Double:
        return QVariant(std::get<double>(data_));
    case ValueType::Currency:
        return QVariant(std::get<osp::Currency>(data_).toDouble());
    case ValueType::Date: {
        const OADate d = std::get<OADate>(data_);
        // A whole serial goes out as a QDate; any fraction makes it a QDateTime.
        if (d.serial() == std::trunc(d.serial()))
            return QVariant(d.toQDate());
        return QVariant(d.toQDateTime());
    }
    case ValueType::String:
        return QVariant(std::get<QString>(data_));
    case ValueType::Bytes:
        return QVariant(std::get<QByteArray>(data_));
    }
    return QVariant();
}

Value Value::fromVariant(const QVariant& v)
{
    if (!v.isValid())
        return Value::null();
    if (v.isNull())
        return Value::null();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    // Short, UShort and Int all become a Long; fromVariant never produces an Integer.
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return Value(v.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    // Wider or unsigned integers stay Long while they fit in qint32 and otherwise become a Double:
    // 3000000000 gives a Double.
    case QMetaType::ULongLong: {
        const qint64 n = v.toLongLong();
        if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
            return Value(int(n));
        return Value(double(n));
    }
    case QMetaType::Float:
        return Value::single(v.toFloat());
    case QMetaType::Double:
        return Value(v.toDouble());
    case QMetaType::QDate:
        return Value(OADate::fromQDate(v.toDate()));
    case QMetaType::QDateTime:
        return Value(OADate::fromQDateTime(v.toDateTime()));
    case QMetaType::QTime:
        // A time alone becomes a fraction of a day: 12:00 gives serial 0.5.
        return Value(OADate(v.toTime().msecsSinceStartOfDay() / 86400000.0));
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    default:
        return Value(v.toString());
    }
}

// Null and Empty tie with each other and sort before everything else. Two texts compare as texts
// under cs, so "10" sorts before "9", but "10" sorts after the number 9 because the text reads as
// a number.
int Value::compare(const Value& a, const Value& b, Qt::CaseSensitivity cs)
{
    const bool aNull = a.isEmptyOrNull();
    const bool bNull = b.isEmptyOrNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    const bool aText = a.type() == ValueType::String;
    const bool bText = b.type() == ValueType::String;
    if (aText && bText)
        return QString::compare(std::get<QString>(a.data_), std::get<QString>(b.data_), cs) < 0
            ? -1
            : (QString::compare(std::get<QString>(a.data_), std::get<QString>(b.data_), cs) > 0 ? 1 : 0);
    if (a.type() == ValueType::Currency && b.type() == ValueType::Currency) {
        const auto x = std::get<osp::Currency>(a.data_);
        const auto y = std::get<osp::Currency>(b.data_);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Mixed text and number/date: compare as numbers when the text reads as one.
    bool okA = true, okB = true;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return x < y ? -1 : (x > y ? 1 : 0);
    // When either side doesn't read as a number, such as a word or Bytes, both sides compare by
    // their toString() texts: "abc" against 5 compares "abc" with "5".
    const int c = QString::compare(a.toString(), b.toString(), cs);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Unlike compare, Empty and Null are not equal to each other, texts must match case exactly, and a
// text never equals a number even when it reads as one.
bool operator==(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    const bool aText = a.type() == ValueType::String;
    const bool bText = b.type() == ValueType::String;
    if (aText != bText)
        return false;
    if (aText)
        return std::get<QString>(a.data_) == std::get<QString>(b.data_);
    if (a.type() == ValueType::Bytes || b.type() == ValueType::Bytes)
        return a.type() == b.type() && std::get<QByteArray>(a.data_) == std::get<QByteArray>(b.data_);
    if (a.type() == ValueType::Currency && b.type() == ValueType::Currency)
        return std::get<osp::Currency>(a.data_) == std::get<osp::Currency>(b.data_);
    // What remains are numbers, dates, Booleans and a Currency paired with a non-Currency, all
    // compared by their double readings: True equals the Long -1, and Integer 1 equals Double 1.0.
    return a.toDouble() == b.toDouble();
}

} // namespace osp
