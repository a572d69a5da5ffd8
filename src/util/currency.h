#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace osp {

// An amount of money beyond what Currency holds (about 922 trillion): the
// operation that met it fails instead of carrying a wrapped-round figure.
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow() : std::overflow_error("an amount of money is too large to be held") {}
};

enum class Rounding {
    HalfEven,          // banker's rounding, what a conversion to Currency does
    HalfAwayFromZero,  // commercial rounding
    Truncate,
};

// Money: a 64-bit count of ten-thousandths. Never held as a double in storage;
// every conversion from a double names its rounding.
class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromTicks(std::int64_t ticks) { Currency c; c.ticks_ = ticks; return c; }
    static constexpr Currency fromUnits(std::int64_t units)
    {
        std::int64_t ticks = 0;
        const bool overflowed = __builtin_mul_overflow(units, kScale, &ticks);
        return fromTicks(checked(overflowed, ticks));
    }
    // Throws CurrencyOverflow for a value out of range (or not a number).
    static Currency fromDouble(double value, Rounding rounding = Rounding::HalfEven);
    // "12.34", "-0.5", "1234" (invariant decimal point). Returns false on anything
    // else, an amount out of range included.
    static bool parse(const QString& text, Currency* out);
    // The same, for text in single bytes (a database's own text of a number).
    static bool parse(QLatin1String text, Currency* out);

    constexpr std::int64_t ticks() const { return ticks_; }
    double toDouble() const { return double(ticks_) / double(kScale); }
    // Shortest exact decimal text: "12.5", "-3", "0.0001".
    QString toString() const;
    // Fixed decimals, rounded half away from zero: toFixed(2) of 1.005 is "1.01".
    QString toFixed(int decimals) const;
    Currency rounded(int decimals, Rounding rounding = Rounding::HalfAwayFromZero) const;

    // Arithmetic throws CurrencyOverflow rather than wrap round.
    Currency operator-() const { return fromTicks(0) - *this; }
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    friend Currency operator+(Currency a, Currency b)
    {
        std::int64_t sum = 0;
        const bool overflowed = __builtin_add_overflow(a.ticks_, b.ticks_, &sum);
        return fromTicks(checked(overflowed, sum));
    }
    friend Currency operator-(Currency a, Currency b)
    {
        std::int64_t difference = 0;
        const bool overflowed = __builtin_sub_overflow(a.ticks_, b.ticks_, &difference);
        return fromTicks(checked(overflowed, difference));
    }
    // Scaling by a factor rounds the exact product to a tick.
    Currency multiplied(double factor, Rounding rounding = Rounding::HalfEven) const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.ticks_ <=> b.ticks_; }

private:
    static constexpr std::int64_t checked(bool overflowed, std::int64_t value)
    {
        if (overflowed)
            throw CurrencyOverflow();
        return value;
    }
    // Ticks from a double already scaled, refused when beyond the 64-bit range.
    static Currency fromScaled(double ticks);

    std::int64_t ticks_ = 0;
};

// The double nearest to the value written with 15 significant digits (what
// printf's "%.15g" and strtod give): 2.67499999999999982 becomes 2.675.
double nearestFifteenDigits(double value);
// Rounds a double to a whole number by the given rule.
double roundWith(double value, Rounding rounding);
// Rounds a double to n decimals by the given rule (decimal-aware, so 2.675 to 2 is 2.68 half-up).
double roundTo(double value, int decimals, Rounding rounding);

} // namespace osp
