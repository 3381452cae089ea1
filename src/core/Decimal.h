#pragma once
// Exact decimal for money, prices, quantities and weights: a 64-bit integer
// scaled by 10^6. It travels to and from DECIMAL columns as text so nothing
// is lost on the way; floating point never touches an amount.

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A result outside the type's range (about ±9,2 trillion units). Thrown
// instead of wrapping around: a wrapped total is a plausible wrong number.
class DecimalOverflow : public std::overflow_error {
public:
    DecimalOverflow() : std::overflow_error("Decimal fora do intervalo") {}
};

enum class Rounding {
    HalfUp,    // half away from zero: what the printed documents and prices use
    HalfEven,  // banker's rounding
    Down,      // towards zero (truncate)
    Up,        // away from zero
};

class Decimal {
public:
    static constexpr int kPlaces = 6;
    static constexpr std::int64_t kScale = 1'000'000;

    constexpr Decimal() = default;
    constexpr Decimal(int units) : raw_(std::int64_t(units) * kScale) {}
    constexpr Decimal(long units) : raw_(escalar(units)) {}
    constexpr Decimal(long long units) : raw_(escalar(units)) {}

    static constexpr Decimal fromRaw(std::int64_t raw) { Decimal d; d.raw_ = raw; return d; }
    // Plain SQL/C form: optional sign, digits, optional "." and fraction
    // ("-12.5", "3", ".75"). Extra fraction digits are rounded half up.
    static std::optional<Decimal> parse(QStringView text);
    // Like parse, but an invalid or empty text gives zero; for values read
    // back from DECIMAL columns, which are always well formed.
    static Decimal fromSql(QStringView text);
    // The closest decimal to a double, for values produced by Qt widgets only.
    static Decimal fromDouble(double v);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(kScale); }
    // Whole units, rounded towards zero.
    std::int64_t toInt() const { return raw_ / kScale; }

    // "1234.5", "-0.25", "0": the shortest exact form, dot as decimal point.
    QString toString() const;
    // Fixed number of places, dot as decimal point ("12.50").
    QString toString(int places, Rounding mode = Rounding::HalfUp) const;

    Decimal rounded(int places, Rounding mode = Rounding::HalfUp) const;
    Decimal abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }
    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    // Sums, differences, products and quotients throw DecimalOverflow when
    // the result does not fit.
    friend constexpr Decimal operator+(Decimal a, Decimal b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a.raw_, b.raw_, &r))
            throw DecimalOverflow();
        return fromRaw(r);
    }
    friend constexpr Decimal operator-(Decimal a, Decimal b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a.raw_, b.raw_, &r))
            throw DecimalOverflow();
        return fromRaw(r);
    }
    friend constexpr Decimal operator-(Decimal a) { return Decimal() - a; }
    // Products and quotients keep six places, rounded half up.
    friend Decimal operator*(Decimal a, Decimal b);
    // Division by zero gives zero: callers check the divisor where it matters.
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal& operator+=(Decimal o) { return *this = *this + o; }
    Decimal& operator-=(Decimal o) { return *this = *this - o; }
    Decimal& operator*=(Decimal o) { return *this = *this * o; }
    Decimal& operator/=(Decimal o) { return *this = *this / o; }

    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;
    friend constexpr bool operator==(Decimal a, Decimal b) = default;

private:
    static constexpr std::int64_t escalar(long long units)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(std::int64_t(units), kScale, &r))
            throw DecimalOverflow();
        return r;
    }
    std::int64_t raw_ = 0;
};

// Whole-number divisions of __int128 with a rounding mode; shared by the
// arithmetic above and by rounding to places. Throws DecimalOverflow when
// the quotient does not fit in 64 bits.
std::int64_t roundedQuotient(__int128 num, __int128 den, Rounding mode);
