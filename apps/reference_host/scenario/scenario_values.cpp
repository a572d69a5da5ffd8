/*
 * Converts JSON scenario values into typed database values and explains any refusal. columnValue
 * is the central path: it refuses identity and read-only columns, passes null where allowed, and
 * maps enumerated columns by member name or number. It then converts the rest by column kind,
 * using isoDate, wholeNumber and the date-time and time rules here. Published enumerations are
 * gathered once into a static table keyed by name, so the pointers that enumeration hands out stay
 * valid. Every refusal writes a reason that shows the offending value when why is given.
 */
#include "reference_host/scenario/scenario_values.h"

#include "facade/published_enumerations.h"
#include "util/currency.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace osp::refhost::scenario {
namespace {

// Renders a JSON value for messages: text in quotes, numbers in QString::number form, and arrays
// and objects by kind only. An undefined value, as from a missing key, shows as "nothing".
QString shown(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::String: return QLatin1Char('"') + json.toString() + QLatin1Char('"');
    case QJsonValue::Double: return QString::number(json.toDouble());
    case QJsonValue::Bool: return json.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    default: return QStringLiteral("nothing");
    }
}

const QHash<QString, Enumeration>& enumerations()
{
    // Built once on first use and never changed afterwards, so pointers into it stay valid; when a
    // name repeats, QHash::insert keeps the last one.
    static const QHash<QString, Enumeration> all = [] {
        QHash<QString, Enumeration> byName;
        for (const PublishedEnumeration& published : publishedEnumerations())
            byName.insert(published.name, Enumeration{published.name, published.members});
        return byName;
    }();
    return all;
}

bool isTimeColumn(const ColumnDef& column)
{
    // Only five-character text columns named *_Time or AM_PM_Split carry times.
    return column.kind == ColumnKind::Text && column.length == 5
        && (column.name.endsWith(QLatin1String("_Time")) || column.name == QLatin1String("AM_PM_Split"));
}

bool isTimeText(const QString& text)
{
    // Accepts 00:00 to 23:59 with two-digit hours, plus 24:00 as the end of a day: "07:30" and
    // "24:00" pass, while "7:30" and "24:30" fail.
    static const QRegularExpression pattern(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$|^24:00$"));
    return pattern.match(text).hasMatch();
}

bool dateTimeValue(const QJsonValue& json, Value* out, QString* why)
{
    const QString text = json.toString();
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?$"));
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})([ T](([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?))?$"));
    // A bare time ("HH:MM" or "HH:MM:SS", with no 24:00) keeps only the fractional day of the
    // parse, so "18:00" adds 0.75 to the serial of 1 January 1900.
    if (json.isString() && time.match(text).hasMatch()) {
        OADate parsed;
        if (parseDateText(text, &parsed)) {
            // A time alone stands on 1 January 1900, as the entry screen writes it.
            *out = Value(OADate(DateSerial(1900, 1, 1).serial() + (parsed.serial() - std::floor(parsed.serial()))));
            return true;
        }
    }
    // Otherwise the text must be a date with an optional time after a space or T:
    // "2024-03-01T06:00" becomes that day's serial plus 0.25.
    const QRegularExpressionMatch m = stamp.match(text);
    OADate day;
    if (json.isString() && m.hasMatch() && isoDate(QJsonValue(m.captured(1)), &day, nullptr)) {
        OADate parsed = day;
        // If the time part does not parse, the fraction is taken from the day itself instead.
        if (!m.captured(3).isEmpty() && !parseDateText(m.captured(3), &parsed))
            parsed = day;
        *out = Value(m.captured(3).isEmpty() ? day : OADate(day.serial() + (parsed.serial() - std::floor(parsed.serial()))));
        return true;
    }
    if (why)
        *why = QStringLiteral("bad date-time %1 (expected \"YYYY-MM-DD\", \"YYYY-MM-DD HH:MM\" or \"HH:MM\")").arg(shown(json));
    return false;
}

} // namespace

bool isoDate(const QJsonValue& json, OADate* out, QString* why)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate date = QDate::fromString(json.toString(), Qt::ISODate);
    // Requires text of exactly four, two and two digits; QDate then rejects impossible days such
    // as "2024-02-30", and years before 1900 are refused. A non-text value reads as empty text and
    // fails.
    if (!json.isString() || !shape.match(json.toString()).hasMatch() || !date.isValid() || date.year() < 1900) {
        if (why)
            *why = QStringLiteral("bad date %1 (expected \"YYYY-MM-DD\")").arg(shown(json));
        return false;
    }
    *out = OADate::fromQDate(date);
    return true;
}

bool wholeNumber(const QJsonValue& json, qint64 min, qint64 max, qint64* out, QString* why)
{
    const double d = json.toDouble();
    if (!json.isDouble() || d != std::floor(d) || d < double(min) || d > double(max)) {
        if (why)
            *why = QStringLiteral("expected a whole number from %1 to %2, not %3").arg(min).arg(max).arg(shown(json));
        return false;
    }
    *out = qint64(d);
    return true;
}

std::optional<qint32> Enumeration::valueOf(const QString& member) const
{
    // When names repeat, the first member wins.
    for (const auto& m : members)
        if (m.first == member)
            return m.second;
    return std::nullopt;
}

QString Enumeration::nameOf(qint32 value) const
{
    for (const auto& m : members)
        if (m.second == value)
            return m.first;
    // An empty name means no member has that value, and enumerationValue treats it that way.
    return QString();
}

const Enumeration* enumeration(const QString& name)
{
    const auto& all = enumerations();
    const auto it = all.constFind(name);
    // Null for an unknown name; otherwise a pointer into the static table.
    return it == all.constEnd() ? nullptr : &it.value();
}

const Enumeration* columnEnumeration(const QString& table, const QString& column)
{
    static const QHash<QString, QString> byColumn{
        {QStringLiteral("Year_Type_Flag"), QStringLiteral("eOSPYear_Type_Flag")},
        {QStringLiteral("Fixed_Year_By_Service_Date"), QStringLiteral("eOSPFixed_Year_By_Service_Date")},
        {QStringLiteral("Fixed_Year_Overlap_Behaviour"), QStringLiteral("eOSPFixed_Year_Overlap_Behaviour")},
        {QStringLiteral("Service_Calc_Type"), QStringLiteral("eOSPService_Calc_Type")},
        {QStringLiteral("ServiceDateType"), QStringLiteral("eOSPServiceDateUsed")},
        {QStringLiteral("Entitlement_Units"), QStringLiteral("eOSPEntitlement_Units")},
        {QStringLiteral("Pro_Rata_Rounding_Type"), QStringLiteral("eOSPRoundingType")},
        {QStringLiteral("Pro_Rata_Rounding_Type_Leaver"), QStringLiteral("eOSPLeaverRoundingType")},
        {QStringLiteral("Leaver_Rounding"), QStringLiteral("eCalcRoundingType")},
        {QStringLiteral("WOS_Rounding"), QStringLiteral("eCalcRoundingType")},
        {QStringLiteral("PWW_Rounding"), QStringLiteral("eCalcRoundingType")},
    };
    // Enumerated columns exist only in these two tables; the same column name in another table is
    // converted by its plain kind. The three rounding columns share one enumeration.
    if (table != QLatin1String("REF_OSP_PLAN_TEMPLATES") && table != QLatin1String("DB_OSP_ABSENCE"))
        return nullptr;
    const auto it = byColumn.constFind(column);
    return it == byColumn.constEnd() ? nullptr : enumeration(it.value());
}

bool enumerationValue(const Enumeration& e, const QJsonValue& json, qint32* out, QString* why)
{
    // A text must be a member name and a number must be a whole member value: for a member "X"
    // worth 2, "X" and 2 pass, while "2" and 2.5 fail.
    if (json.isString()) {
        if (const std::optional<qint32> v = e.valueOf(json.toString())) {
            *out = *v;
            return true;
        }
    } else if (json.isDouble() && json.toDouble() == std::floor(json.toDouble())
               && !e.nameOf(qint32(json.toDouble())).isEmpty()) {
        *out = qint32(json.toDouble());
        return true;
    }
    if (why)
        *why = QStringLiteral("unknown value %1 of %2").arg(shown(json), e.name);
    return false;
}

bool columnValue(const TableDef& table, const ColumnDef& column, const QJsonValue& json, Value* out, QString* why)
{
    auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    // The order matters. Identity and database-kept columns are refused first, and null is settled
    // before the enumeration lookup so that nullable enumerated columns accept null. Enumerations
    // come before the kind switch so that they accept member names.
    if (column.kind == ColumnKind::Identity)
        return refuse(QStringLiteral("%1 is assigned by the database").arg(column.name));
    if (column.isReadOnly())
        return refuse(QStringLiteral("%1 is kept by the database").arg(column.name));
    if (json.isNull()) {
        if (column.notNull)
            return refuse(QStringLiteral("%1 may not be null").arg(column.name));
        *out = Value::null();
        return true;
    }
    if (const Enumeration* e = columnEnumeration(table.name, column.name)) {
        qint32 v = 0;
        if (!enumerationValue(*e, json, &v, why))
            return false;
        *out = Value(int(v));
        return true;
    }
    qint64 whole = 0;
    switch (column.kind) {
    case ColumnKind::Integer:
        // Integer takes the full 32-bit range and SmallInt the 16-bit range, both inclusive.
        if (!wholeNumber(json, -2147483647LL - 1, 2147483647LL, &whole, why))
            return false;
        *out = Value(int(whole));
        return true;
    case ColumnKind::SmallInt:
        if (!wholeNumber(json, -32768, 32767, &whole, why))
            return false;
        *out = Value::integer(qint16(whole));
        return true;
    case ColumnKind::Flag:
        // A flag accepts true or false as 1 or 0, or any whole 16-bit number. The message from
        // wholeNumber is replaced by one that names all three forms.
        if (json.isBool()) {
            *out = Value::integer(json.toBool() ? 1 : 0);
            return true;
        }
        if (!wholeNumber(json, -32768, 32767, &whole, why))
            return refuse(QStringLiteral("expected true, false or a whole number, not %1").arg(shown(json)));
        *out = Value::integer(qint16(whole));
        return true;
    case ColumnKind::Double:
    case ColumnKind::Single:
        if (!json.isDouble())
            return refuse(QStringLiteral("expected a number, not %1").arg(shown(json)));
        *out = Value(json.toDouble());
        return true;
    case ColumnKind::Currency:
        // Currency accepts magnitudes up to 1e14, negatives included; the validator's money check
        // holds its own fields to the range 0 up to 1e12.
        if (!json.isDouble() || std::fabs(json.toDouble()) > 1e14)
            return refuse(QStringLiteral("expected an amount of money, not %1").arg(shown(json)));
        *out = Value(Currency::fromDouble(json.toDouble()));
        return true;
    case ColumnKind::Date: {
        OADate date;
        if (!isoDate(json, &date, why))
            return false;
        *out = Value(date);
        return true;
    }
    case ColumnKind::DateTime:
        return dateTimeValue(json, out, why);
    case ColumnKind::Text: {
        if (!json.isString())
            return refuse(QStringLiteral("expected a text, not %1").arg(shown(json)));
        const QString text = json.toString();
        // A length of 0 or less means no limit, and the length is counted in UTF-16 code units.
        if (column.length > 0 && text.size() > column.length)
            return refuse(QStringLiteral("longer than %1 characters").arg(column.length));
        // An empty text is allowed in a time column; any other text must be a valid time.
        if (isTimeColumn(column) && !text.isEmpty() && !isTimeText(text))
            return refuse(QStringLiteral("bad time %1 (expected \"HH:MM\")").arg(shown(json)));
        // Calculation_Type on plan templates is limited to these two phrases, compared exactly.
        if (table.name == QLatin1String("REF_OSP_PLAN_TEMPLATES") && column.name == QLatin1String("Calculation_Type")
            && text != QLatin1String("End of fixed period") && text != QLatin1String("Start of fixed period"))
            return refuse(QStringLiteral("unknown value %1 of Calculation_Type (\"End of fixed period\" or "
                                         "\"Start of fixed period\")")
                              .arg(shown(json)));
        *out = Value(text);
        return true;
    }
    case ColumnKind::Identity:
    case ColumnKind::Unknown:
        break;
    }
    // Identity never reaches this line because it was refused at the start, so in practice this
    // covers the Unknown kind.
    return refuse(QStringLiteral("%1 cannot be written").arg(column.name));
}

int weekdayNumber(const QString& name)
{
    static const QStringList names{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                   QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                   QStringLiteral("Sat")};
    // indexOf gives -1 for an unknown or differently cased name, which becomes 0; otherwise Sun is
    // 1 and so on through Sat as 7.
    return int(names.indexOf(name)) + 1;
}

} // namespace osp::refhost::scenario
