// The extended arithmetic, in integers. Every operation unpacks, handles its
// zeros, computes the exact result (or enough of it plus a sticky bit) and
// hands it to roundPack, the only place that rounds.

#include "brindelor/tariff/extended.h"

#include "brindelor/tariff/errors.h"
#include "extended_internal.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

namespace brindelor {

using detail::kTopBit;
using detail::Unpacked;

// exp is biased, and a normal result needs the top bit of sig set. When exp <= 0, the value is
// shifted right by 1 - exp so that it sits at the scale of biased exponent 1, which is the scale
// subnormals share. It is then rounded and stored with exponent field 0, or 1 when a round-up
// carried into the top bit. For example, exp = -2 shifts by 3 bits, and the shifted-out bits land
// in extra for roundsUp.
Extended detail::roundPack(bool sign, std::int32_t exp, std::uint64_t sig, std::uint64_t extra)
{
    if (exp <= 0) {
        // Gradual underflow: denormalise, then round once. A round-up can
        // carry into the integer bit, which is then the smallest normal.
        shiftRightJam64Extra(sig, extra, static_cast<std::uint64_t>(1 - static_cast<std::int64_t>(exp)));
        if (roundsUp(sig, extra))
            ++sig;
        const Extended z = Extended::fromParts(sign, static_cast<std::uint16_t>((sig & kTopBit) != 0 ? 1 : 0), sig);
        assert(z.isCanonical());
        return z;
    }
    assert((sig & kTopBit) != 0);
    if (roundsUp(sig, extra)) {
        ++sig;
        // sig wraps to 0 only when it was all ones. The true value is then 2^64, which is kTopBit
        // one exponent higher.
        if (sig == 0) {
            sig = kTopBit;
            ++exp;
        }
    }
    // Checked after rounding, because the carry above can push a value at the largest exponent
    // past it.
    if (exp > Extended::kMaxBiasedExp)
        throw FloatOverflowError();
    const Extended z = Extended::fromParts(sign, static_cast<std::uint16_t>(exp), sig);
    assert(z.isCanonical());
    return z;
}

namespace {

// Exponent and significand are both 0, so only the sign distinguishes +0 from -0.
Extended zero(bool sign) noexcept { return Extended::fromParts(sign, 0, 0); }

// |a| + |b|, both nonzero.
Extended addMags(bool signZ, Unpacked a, Unpacked b)
{
    // a is made the operand with the larger exponent. b's significand is then aligned to it, and
    // the bits shifted out are kept in extra.
    if (a.exp < b.exp)
        std::swap(a, b);
    std::uint64_t sigB = b.sig;
    std::uint64_t extra = 0;
    detail::shiftRightJam64Extra(sigB, extra, static_cast<std::uint64_t>(a.exp - b.exp));
    std::uint64_t sigZ = a.sig + sigB;
    std::int32_t expZ = a.exp;
    // The unsigned sum wrapped, so the true sum is 2^64 + sigZ. Shifting right one bit restores
    // the carry as the top bit. The bit leaving sigZ becomes the top of extra, and extra's lowest
    // bit stays or-ed in as sticky.
    if (sigZ < a.sig) { // carry out of the top: one more bit to the right
        extra = (sigZ << 63) | (extra >> 1) | (extra & 1u);
        sigZ = (sigZ >> 1) | kTopBit;
        ++expZ;
    }
    return detail::roundPack(signZ, expZ, sigZ, extra);
}

// |a| - |b| with a's sign, both nonzero.
Extended subMags(bool signZ, Unpacked a, Unpacked b)
{
    // Both significands have their top bit set, so comparing exponent and then significand
    // compares magnitudes. Swapping the operands negates the result, hence the sign flip.
    if (a.exp < b.exp || (a.exp == b.exp && a.sig < b.sig)) {
        std::swap(a, b);
        signZ = !signZ;
    }
    if (a.exp == b.exp && a.sig == b.sig)
        return zero(false); // x + (-x) is +0 when rounding to nearest
    std::uint64_t sigB = b.sig;
    std::uint64_t extraB = 0;
    detail::shiftRightJam64Extra(sigB, extraB, static_cast<std::uint64_t>(a.exp - b.exp));
    // (a.sig:0) - (sigB:extraB), 128 bits
    std::uint64_t extraZ = 0 - extraB;
    std::uint64_t sigZ = a.sig - sigB - (extraB != 0 ? 1u : 0u);
    std::int32_t expZ = a.exp;
    // The high word cancels fully only when the operands are close. The low word then moves up by
    // 64 bits; it cannot also be 0, because equal operands returned above.
    if (sigZ == 0) {
        sigZ = extraZ;
        extraZ = 0;
        expZ -= 64;
    }
    const int shift = std::countl_zero(sigZ);
    // Renormalising pulls the top bits of extraZ into sigZ. It is skipped at shift 0, where extraZ
    // >> 64 would be undefined.
    if (shift != 0) {
        sigZ = (sigZ << shift) | (extraZ >> (64 - shift));
        extraZ <<= shift;
        expZ -= shift;
    }
    return detail::roundPack(signZ, expZ, sigZ, extraZ);
}

// Subtraction is addition with b's sign flipped. A zero operand returns the other operand
// unchanged, or negated when subtracting. For example, (-0) - (+0) flips ub.sign to true, so both
// signs are negative and the result is -0.
Extended add(Extended a, Extended b, bool negateB)
{
    Unpacked ua = detail::unpack(a);
    Unpacked ub = detail::unpack(b);
    ub.sign = ub.sign != negateB;
    if (ua.sig == 0 || ub.sig == 0) {
        if (ua.sig == 0 && ub.sig == 0)
            return zero(ua.sign && ub.sign); // -0 only for (-0) + (-0)
        if (ua.sig == 0)
            return negateB ? -b : b;
        return a;
    }
    if (ua.sign == ub.sign)
        return addMags(ua.sign, ua, ub);
    return subMags(ua.sign, ua, ub);
}

} // namespace

// 0u - v gives the magnitude even for INT64_MIN: 0 - 2^63 mod 2^64 is 2^63.
Extended Extended::fromInt64(std::int64_t v) noexcept
{
    const bool sign = v < 0;
    return detail::packInteger(sign, sign ? 0u - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
}

// Unpacks the single-precision fields. An all-ones exponent field (infinity or NaN) throws. A
// normal value is (frac | 2^23) * 2^(expF - 127 - 23). For example, 1.0f has expF 127 and frac 0,
// giving 2^23 * 2^-23 = 1.
Extended Extended::fromFloat(float v)
{
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const bool sign = (bits >> 31) != 0;
    const std::uint32_t expF = (bits >> 23) & 0xFFu;
    const std::uint64_t frac = bits & 0x7FFFFFu;
    if (expF == 0xFFu)
        throw FloatInvalidError();
    if (expF == 0) // zero or subnormal: frac * 2^-149
        return detail::packInteger(sign, frac, -149);
    return detail::packInteger(sign, frac | 0x800000u, static_cast<int>(expF) - 150);
}

float Extended::toFloat() const
{
    const Unpacked a = detail::unpack(*this);
    const std::uint32_t signBit = a.sign ? 0x80000000u : 0u;
    if (a.sig == 0)
        return std::bit_cast<float>(signBit);
    std::int32_t e = a.exp - kBias; // value = sig * 2^(e - 63)
    // Keep 24 bits, fewer below the float normal range.
    std::uint64_t m = a.sig;
    std::uint64_t extra = 0;
    const std::int32_t denorm = e < -126 ? -126 - e : 0;
    // 64 - 24 = 40 bits are dropped to leave a 24-bit significand, plus denorm more bits below
    // 2^-126 so that m fits the subnormal field.
    detail::shiftRightJam64Extra(m, extra, static_cast<std::uint64_t>(40 + denorm));
    if (detail::roundsUp(m, extra))
        ++m;
    if (denorm != 0) // m <= 2^23; 2^23 reads back as the smallest normal
        return std::bit_cast<float>(signBit | static_cast<std::uint32_t>(m));
    // A round-up reached 2^24, so the significand is renormalised to 2^23 one exponent higher.
    if (m == 0x1000000u) {
        m = 0x800000u;
        ++e;
    }
    if (e > 127)
        throw FloatOverflowError();
    return std::bit_cast<float>(signBit | (static_cast<std::uint32_t>(e + 127) << 23)
                                | (static_cast<std::uint32_t>(m) & 0x7FFFFFu));
}

// Values of at least 2^64 are rejected before nearestInteger, which requires |a| < 2^64. Ties
// round to even.
std::int64_t Extended::roundToInt64() const
{
    const Unpacked a = detail::unpack(*this);
    if (a.sig != 0 && a.exp - kBias > 63)
        throw FloatInvalidError(); // at least 2^64
    const std::uint64_t n = detail::nearestInteger(a);
    // Magnitudes from 2^63 up only fit as INT64_MIN, and only when negative.
    if (n > static_cast<std::uint64_t>(INT64_MAX)) { // of 2^63 and up, only -2^63 fits
        if (a.sign && n == kTopBit)
            return INT64_MIN;
        throw FloatInvalidError();
    }
    const auto v = static_cast<std::int64_t>(n);
    return a.sign ? -v : v;
}

// With e >= 63, sig * 2^(e - 63) has no fraction bits left, so the value is returned as is.
Extended Extended::roundToIntegral() const noexcept
{
    const Unpacked a = detail::unpack(*this);
    if (a.sig == 0 || a.exp - kBias >= 63)
        return *this; // already integral
    return detail::packInteger(a.sign, detail::nearestInteger(a));
}

Extended operator+(Extended a, Extended b) { return add(a, b, false); }

Extended operator-(Extended a, Extended b) { return add(a, b, true); }

Extended operator*(Extended a, Extended b)
{
    const Unpacked ua = detail::unpack(a);
    const Unpacked ub = detail::unpack(b);
    const bool signZ = ua.sign != ub.sign;
    if (ua.sig == 0 || ub.sig == 0)
        return zero(signZ);
    // The product of two top-bit-set significands lies in [2^126, 2^128). The +1 assumes bit 127
    // is set; otherwise the product is shifted left once and the exponent decremented. For
    // example, 1 * 1 gives p = 2^126 and ends at exponent kBias.
    std::int32_t expZ = ua.exp + ub.exp - Extended::kBias + 1;
    detail::U128 p = detail::mul64To128(ua.sig, ub.sig);
    if ((p.hi & kTopBit) == 0) { // product below 2^127
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --expZ;
    }
    return detail::roundPack(signZ, expZ, p.hi, p.lo);
}

Extended operator/(Extended a, Extended b)
{
    const Unpacked ua = detail::unpack(a);
    const Unpacked ub = detail::unpack(b);
    const bool signZ = ua.sign != ub.sign;
    // 0/0 throws the invalid error; any other value over zero throws the zero-divide error.
    if (ub.sig == 0) {
        if (ua.sig == 0)
            throw FloatInvalidError();
        throw FloatZeroDivideError();
    }
    if (ua.sig == 0)
        return zero(signZ);
    // 64 quotient bits with the top one set; the remainder then tells below,
    // at or above half, which is all roundPack needs (even when denormalising).
    std::int32_t expZ = ua.exp - ub.exp + Extended::kBias;
    std::uint64_t rem = 0;
    std::uint64_t q = 0;
    // When ua.sig < ub.sig the ratio lies in (1/2, 1), so the dividend is ua.sig * 2^64 and the
    // exponent drops by one. Otherwise the ratio lies in [1, 2) and the dividend is ua.sig * 2^63.
    // Both keep hi < ub.sig and give a quotient with the top bit set.
    if (ua.sig < ub.sig) {
        q = detail::div128By64(ua.sig, 0, ub.sig, rem);
        --expZ;
    } else {
        q = detail::div128By64(ua.sig >> 1, ua.sig << 63, ub.sig, rem);
    }
    std::uint64_t extra = 0;
    // The remainder is compared with the divisor minus the remainder. extra then encodes above
    // half, exactly half or below half but nonzero, which is all roundsUp needs.
    if (rem != 0) {
        const std::uint64_t rest = ub.sig - rem;
        extra = rem > rest ? 0xC000000000000000u : rem == rest ? kTopBit : 0x4000000000000000u;
    }
    return detail::roundPack(signZ, expZ, q, extra);
}

std::weak_ordering operator<=>(Extended a, Extended b) noexcept
{
    const Unpacked ua = detail::unpack(a);
    const Unpacked ub = detail::unpack(b);
    // Zeros compare equal whatever their signs.
    if (ua.sig == 0 && ub.sig == 0)
        return std::weak_ordering::equivalent;
    if (ua.sig == 0)
        return ub.sign ? std::weak_ordering::greater : std::weak_ordering::less;
    if (ub.sig == 0 || ua.sign != ub.sign)
        return ua.sign ? std::weak_ordering::less : std::weak_ordering::greater;
    // Both operands are normalised and share a sign, so exponent order, then significand order,
    // gives magnitude order. A negative sign reverses it.
    std::weak_ordering mag = ua.exp != ub.exp ? ua.exp <=> ub.exp : ua.sig <=> ub.sig;
    return ua.sign ? 0 <=> mag : mag;
}

// Built on <=>, so +0 == -0.
bool operator==(Extended a, Extended b) noexcept { return (a <=> b) == 0; }

} // namespace brindelor
