/*
 * A fixed-point decimal kept as a 64-bit raw integer scaled by kScale, that is kPlaces decimal
 * digits. roundedQuotient is the one rounding step behind rounded, multiplication and division. It
 * works in 128 bits and throws DecimalOverflow when the result leaves int64. parse returns nullopt
 * instead of throwing.
 */
#include "Decimal.h"

#include <cmath>

std::int64_t roundedQuotient(__int128 num, __int128 den, Rounding mode)
{
    if (den == 0)
        return 0;
    // Flipping both signs keeps den positive. Truncating division then gives q toward zero, with r
    // carrying num's sign.
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r == 0) {
        if (q > __int128(INT64_MAX) || q < __int128(INT64_MIN))
            throw DecimalOverflow();
        return std::int64_t(q);
    }
    const bool neg = num < 0;
    // away moves q one step further from zero. For num = -7 and den = 2: q = -3 and twice = 2
    // equals den. HalfUp and HalfEven both give -4, while Down gives -3.
    const __int128 twice = (r < 0 ? -r : r) * 2;
    bool away = false;
    switch (mode) {
    case Rounding::Down: away = false; break;
    case Rounding::Up: away = true; break;
    case Rounding::HalfUp: away = twice >= den; break;
    case Rounding::HalfEven: away = twice > den || (twice == den && (q % 2) != 0); break;
    }
    if (away)
        q += neg ? -1 : 1;
    if (q > __int128(INT64_MAX) || q < __int128(INT64_MIN))
        throw DecimalOverflow();
    return std::int64_t(q);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.front() == u'-' || t.front() == u'+') {
        neg = t.front() == u'-';
        t = t.mid(1);
    }
    __int128 intPart = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool seenDot = false, seenDigit = false;
    int roundDigit = -1;  // first digit beyond six places
    for (QChar c : t) {
        if (c == u'.') {
            if (seenDot)
                return std::nullopt;
            seenDot = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        seenDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenDot) {
            intPart = intPart * 10 + d;
            // The integer part is checked as it grows, so intPart * kScale cannot pass INT64_MAX.
            if (intPart > __int128(INT64_MAX / kScale))
                return std::nullopt;
        } else if (fracDigits < kPlaces) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            // Only the first extra digit rounds, half away from zero. "-1.2345675" gives raw
            // 1234568, then negated.
            roundDigit = d;
        }
    }
    // "", "+" and "." are rejected, while "5." and ".5" are accepted.
    if (!seenDigit)
        return std::nullopt;
    for (int i = fracDigits; i < kPlaces; ++i)
        frac *= 10;
    __int128 raw = intPart * kScale + frac;
    if (roundDigit >= 5)
        ++raw;
    if (raw > __int128(INT64_MAX))
        return std::nullopt;
    return fromRaw(std::int64_t(neg ? -raw : raw));
}

Decimal Decimal::fromSql(QStringView text)
{
    return parse(text).value_or(Decimal());
}

Decimal Decimal::fromDouble(double v)
{
    const double raw = std::round(v * double(kScale));
    // The bounds lie inside the int64 range, so llround cannot overflow.
    if (!(raw > -9.2e18 && raw < 9.2e18))  // NaN too
        throw DecimalOverflow();
    return fromRaw(std::llround(raw));
}

QString Decimal::toString() const
{
    // Down to kPlaces leaves the value unchanged. Zeros are then trimmed, so 1.500000 gives "1.5"
    // and 2.000000 gives "2".
    QString s = toString(kPlaces, Rounding::Down);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString Decimal::toString(int places, Rounding mode) const
{
    places = std::clamp(places, 0, kPlaces);
    const Decimal r = rounded(places, mode);
    std::int64_t v = r.raw_;
    const bool neg = v < 0;
    // The magnitude is formed without negating INT64_MIN.
    const std::uint64_t a = neg ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v);
    QString s = QString::number(a / kScale);
    if (places > 0) {
        QString f = QString::number(a % kScale).rightJustified(kPlaces, u'0');
        s += u'.' + f.left(places);
    }
    return neg && a != 0 ? u'-' + s : s;
}

Decimal Decimal::rounded(int places, Rounding mode) const
{
    places = std::clamp(places, 0, kPlaces);
    std::int64_t unit = 1;
    for (int i = places; i < kPlaces; ++i)
        unit *= 10;
    // Two places with six in total give unit 10000. Raw 1234567 then gives 123, so 1230000.
    return fromRaw(roundedQuotient(raw_, unit, mode) * unit);
}

Decimal operator*(Decimal a, Decimal b)
{
    // The raw product carries the scale twice; dividing by kScale restores it.
    return Decimal::fromRaw(roundedQuotient(__int128(a.raw()) * b.raw(), Decimal::kScale, Rounding::HalfUp));
}

Decimal operator/(Decimal a, Decimal b)
{
    // The numerator is scaled up first, so the quotient keeps its places. A zero divisor yields 0
    // through roundedQuotient.
    return Decimal::fromRaw(roundedQuotient(__int128(a.raw()) * Decimal::kScale, b.raw(), Rounding::HalfUp));
}
