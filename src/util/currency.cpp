#include "util/currency.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace osp {

double nearestFifteenDigits(double value)
{
    // The shortest-decimal conversions are exact, as printf's "%.15g" and strtod
    // are, and many times faster: the calculation rounds every day's money.
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (written.ec != std::errc())
        return value;
    double parsed = value;
    if (std::from_chars(buffer, written.ptr, parsed).ec == std::errc())
        return parsed;
    // Out of range once rounded (beyond the largest double): strtod's answer.
    *written.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

double roundWith(double value, Rounding rounding)
{
    switch (rounding) {
    case Rounding::HalfEven:
        return std::nearbyint(value); // default FE_TONEAREST is half to even
    case Rounding::HalfAwayFromZero:
        return std::round(value);
    case Rounding::Truncate:
        return std::trunc(value);
    }
    return value;
}

namespace {

// Every power of ten up to 1e22 is an exact double, so the table gives what
// std::pow gives, without its cost on every day's money.
double powerOfTen(int exponent)
{
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent < int(std::size(exact)))
        return exact[exponent];
    return std::pow(10.0, exponent);
}

} // namespace

double roundTo(double value, int decimals, Rounding rounding)
{
    // Go through the shortest decimal text of the value so that 2.675 (stored as
    // 2.67499999...) rounds as the 2.675 a user typed.
    const double scale = powerOfTen(decimals);
    return roundWith(nearestFifteenDigits(nearestFifteenDigits(value) * scale), rounding) / scale;
}

Currency Currency::fromScaled(double ticks)
{
    // 2^63 is exactly representable; anything at or beyond it (or NaN) does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(ticks < kLimit && ticks > -kLimit))
        throw CurrencyOverflow();
    return fromTicks(std::int64_t(ticks));
}

Currency Currency::fromDouble(double value, Rounding rounding)
{
    return fromScaled(roundWith(nearestFifteenDigits(value * double(kScale)), rounding));
}

namespace {

// The plain form, [+-]digits[.digits] with no spaces, read without a pattern
// match: databases hand every amount over this way. None for any other form,
// which the full reading decides; otherwise whether it fits, as that reading would.
template <typename Char>
std::optional<bool> parsePlain(const Char* text, qsizetype size, std::int64_t* ticks)
{
    auto digit = [](Char c) { return c >= Char('0') && c <= Char('9') ? int(c - Char('0')) : -1; };
    qsizetype at = 0;
    const bool negative = size > 0 && text[0] == Char('-');
    if (size > 0 && (text[0] == Char('-') || text[0] == Char('+')))
        ++at;
    std::int64_t units = 0;
    bool overflow = false;
    int digits = 0;
    for (; at < size && digit(text[at]) >= 0; ++at, ++digits)
        overflow = overflow || __builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, digit(text[at]), &units);
    std::int64_t fraction = 0;
    int decimals = 0;
    int firstAfter = -1;     // the fifth decimal
    bool moreAfter = false;  // a non-zero decimal after the fifth
    if (at < size && text[at] == Char('.')) {
        for (++at; at < size && digit(text[at]) >= 0; ++at, ++decimals) {
            const int d = digit(text[at]);
            if (decimals < 4)
                fraction = fraction * 10 + d;
            else if (decimals == 4)
                firstAfter = d;
            else
                moreAfter = moreAfter || d != 0;
        }
    }
    if (at != size || digits + decimals == 0)
        return std::nullopt;
    for (int i = std::min(decimals, 4); i < 4; ++i)
        fraction *= 10;
    std::int64_t result = 0;
    if (overflow || __builtin_mul_overflow(units, Currency::kScale, &result) || __builtin_add_overflow(result, fraction, &result))
        return false;
    // Half to even on the fifth decimal, as a conversion to Currency does.
    if ((firstAfter > 5 || (firstAfter == 5 && (moreAfter || result % 2 != 0))) && __builtin_add_overflow(result, 1, &result))
        return false;
    *ticks = negative ? -result : result;
    return true;
}

} // namespace

bool Currency::parse(QLatin1String raw, Currency* out)
{
    std::int64_t ticks = 0;
    const std::optional<bool> plain = parsePlain(raw.data(), raw.size(), &ticks);
    if (!plain)
        return parse(QString(raw), out);
    if (*plain)
        *out = fromTicks(ticks);
    return *plain;
}

bool Currency::parse(const QString& raw, Currency* out)
{
    std::int64_t plainTicks = 0;
    if (const std::optional<bool> plain = parsePlain(raw.utf16(), raw.size(), &plainTicks)) {
        if (*plain)
            *out = fromTicks(plainTicks);
        return *plain;
    }
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const auto match = pattern.match(raw);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return false;
    const bool negative = match.captured(1) == QLatin1String("-");
    bool whole = true;
    std::int64_t units = match.captured(2).isEmpty() ? 0 : match.captured(2).toLongLong(&whole);
    QString fraction = match.captured(3);
    std::int64_t ticks = 0;
    // Round the fifth and later decimals half to even, as a conversion to Currency does.
    const QString kept = (fraction + QStringLiteral("0000")).left(4);
    if (!whole || __builtin_mul_overflow(units, kScale, &ticks) || __builtin_add_overflow(ticks, kept.toLongLong(), &ticks))
        return false; // too many digits to hold
    if (fraction.size() > 4) {
        const QString rest = fraction.mid(4);
        const int first = rest.at(0).digitValue();
        const bool moreAfter = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if ((first > 5 || (first == 5 && (moreAfter || (ticks % 2) != 0))) && __builtin_add_overflow(ticks, 1, &ticks))
            return false;
    }
    *out = fromTicks(negative ? -ticks : ticks);
    return true;
}

QString Currency::toString() const
{
    const std::int64_t magnitude = std::llabs(ticks_);
    QString text = QString::number(magnitude / kScale);
    std::int64_t fraction = magnitude % kScale;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return ticks_ < 0 ? QLatin1Char('-') + text : text;
}

Currency Currency::rounded(int decimals, Rounding rounding) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const std::int64_t whole = ticks_ / step;
    const std::int64_t rest = ticks_ % step;
    std::int64_t result = whole;
    const std::int64_t twice = std::llabs(rest) * 2;
    const int sign = ticks_ < 0 ? -1 : 1;
    switch (rounding) {
    case Rounding::Truncate:
        break;
    case Rounding::HalfAwayFromZero:
        if (twice >= step)
            result += sign;
        break;
    case Rounding::HalfEven:
        if (twice > step || (twice == step && (whole % 2) != 0))
            result += sign;
        break;
    }
    return fromTicks(result * step);
}

QString Currency::toFixed(int decimals) const
{
    const Currency r = rounded(decimals, Rounding::HalfAwayFromZero);
    const std::int64_t magnitude = std::llabs(r.ticks_);
    QString text = QString::number(magnitude / kScale);
    if (decimals > 0) {
        const QString digits = QStringLiteral("%1").arg(magnitude % kScale, 4, 10, QLatin1Char('0'));
        text += QLatin1Char('.') + digits.left(decimals) + QString(qMax(0, decimals - 4), QLatin1Char('0'));
    }
    return r.ticks_ < 0 ? QLatin1Char('-') + text : text;
}

Currency Currency::multiplied(double factor, Rounding rounding) const
{
    const long double exact = (long double)ticks_ * (long double)factor;
    // The 15-digit decimal moves the product by less than |product| * 1e-13; away
    // from a whole or half tick by more than that, it rounds as the product does,
    // and the text (many times the cost of the rest) is not needed.
    if (std::fabs(exact) < 1e15L) {
        const long double whole = std::floor(exact);
        const long double part = exact - whole;
        if (part == 0)
            return fromScaled(double(exact));
        const long double margin = std::fabs(exact) * 1e-13L + 1e-12L;
        if (part > margin && part < 1 - margin && std::fabs(part - 0.5L) > margin) {
            if (rounding == Rounding::Truncate)
                return fromScaled(double(exact < 0 ? whole + 1 : whole));
            return fromScaled(double(part < 0.5L ? whole : whole + 1));
        }
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", exact);
    return fromScaled(roundWith(std::strtod(buffer, nullptr), rounding));
}

} // namespace osp
