#pragma once

#include <QString>
#include <cstdint>

namespace osp {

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
    static constexpr Currency fromUnits(std::int64_t units) { return fromTicks(units * kScale); }
    static Currency fromDouble(double value, Rounding rounding = Rounding::HalfEven);
    // "12.34", "-0.5", "1234" (invariant decimal point). Returns false on anything else.
    static bool parse(const QString& text, Currency* out);

    constexpr std::int64_t ticks() const { return ticks_; }
    double toDouble() const { return double(ticks_) / double(kScale); }
    // Shortest exact decimal text: "12.5", "-3", "0.0001".
    QString toString() const;
    // Fixed decimals, rounded half away from zero: toFixed(2) of 1.005 is "1.01".
    QString toFixed(int decimals) const;
    Currency rounded(int decimals, Rounding rounding = Rounding::HalfAwayFromZero) const;

    Currency operator-() const { return fromTicks(-ticks_); }
    Currency& operator+=(Currency other) { ticks_ += other.ticks_; return *this; }
    Currency& operator-=(Currency other) { ticks_ -= other.ticks_; return *this; }
    friend Currency operator+(Currency a, Currency b) { return fromTicks(a.ticks_ + b.ticks_); }
    friend Currency operator-(Currency a, Currency b) { return fromTicks(a.ticks_ - b.ticks_); }
    // Scaling by a factor rounds the exact product to a tick.
    Currency multiplied(double factor, Rounding rounding = Rounding::HalfEven) const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.ticks_ == b.ticks_; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
};

// Rounds a double to a whole number by the given rule.
double roundWith(double value, Rounding rounding);
// Rounds a double to n decimals by the given rule (decimal-aware, so 2.675 to 2 is 2.68 half-up).
double roundTo(double value, int decimals, Rounding rounding);

} // namespace osp
