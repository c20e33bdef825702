/*
 * Converts a Currency, which is an integer count of ten-thousandths, to and from decimal text with
 * a decimal separator chosen by the caller. fixedPointText writes the integer part and up to four
 * fraction digits, with trailing zeros dropped. parseFixedPoint accepts surrounding spaces, a
 * sign, digits, an optional separator followed by digits, and an optional exponent. It rounds the
 * exact decimal digits to a whole count, ties to even, and throws ConversionError on bad syntax or
 * on a result outside the int64 range.
 */
#include "brindelor/tariff/currency.h"

#include "brindelor/tariff/errors.h"

#include <cstdint>
#include <limits>

namespace brindelor {

namespace {

// 2^63 is the largest magnitude a negative count may have; a positive count must stay below it.
constexpr std::uint64_t kCountMaxMagnitude = 9223372036854775808ull; // |INT64_MIN|

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view::size_type skipDigits(std::string_view s, std::string_view::size_type i)
{
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

} // namespace

std::string fixedPointText(Currency c, std::string_view decimalSeparator)
{
    const bool negative = c.count < 0;
    // Unsigned magnitude, so that INT64_MIN has one too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(c.count) : static_cast<std::uint64_t>(c.count);
    std::string text;
    if (negative)
        text += '-';
    // Example: count -12345 gives "-1" and then fraction 2345. Count 500 gives "0" and digits
    // "0500", which are trimmed to "05", so the text is "0.05" with "." as separator.
    text += std::to_string(magnitude / 10000);
    unsigned frac = static_cast<unsigned>(magnitude % 10000);
    if (frac != 0) {
        char digits[4];
        for (int i = 3; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        int len = 4;
        // frac is nonzero, so at least one digit is nonzero and trimming stops before len reaches
        // 0.
        while (digits[len - 1] == '0')
            --len;
        text += decimalSeparator;
        text.append(digits, static_cast<std::size_t>(len));
    }
    return text;
}

Currency parseFixedPoint(std::string_view text, std::string_view decimalSeparator)
{
    // The lambda returns Currency only so that "return fail();" type-checks; it always throws.
    const auto fail = [&]() -> Currency { throw ConversionError(text); };
    std::string_view::size_type i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const auto intBegin = i;
    i = skipDigits(text, i);
    const std::string_view intDigits = text.substr(intBegin, i - intBegin);
    // Text with no integer digits, such as ".5" or a lone "-", is rejected.
    if (intDigits.empty())
        return fail();
    std::string_view fracDigits;
    // With an empty separator no fraction is ever read, so any separator-like character that
    // follows is left over and fails the end check.
    if (!decimalSeparator.empty() && text.substr(i, decimalSeparator.size()) == decimalSeparator) {
        i += decimalSeparator.size();
        const auto fracBegin = i;
        i = skipDigits(text, i);
        fracDigits = text.substr(fracBegin, i - fracBegin);
        if (fracDigits.empty())
            return fail();
    }
    // The exponent saturates: anything beyond a few dozen only decides
    // between zero and out of range.
    std::int64_t exp10 = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        const auto expBegin = i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (exp10 < 1000000)
                exp10 = exp10 * 10 + (text[i] - '0');
        }
        if (i == expBegin)
            return fail();
        if (expNegative)
            exp10 = -exp10;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i != text.size())
        return fail();

    // count = digits * 10^scale, rounded half to even, done on the exact
    // decimal digits so that no binary rounding creeps in.
    std::string digits;
    digits.reserve(intDigits.size() + fracDigits.size());
    digits.append(intDigits);
    digits.append(fracDigits);
    // All zeros give 0 whatever the sign and exponent, so "-0" and "0e99999999" both succeed.
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        return Currency{0};
    const std::string_view significant = std::string_view(digits).substr(firstNonZero);
    // scale is the power of ten that turns the digit string into counts: plus four for
    // ten-thousandths, minus the number of fraction digits, plus the exponent.
    const std::int64_t scale = exp10 + 4 - static_cast<std::int64_t>(fracDigits.size());

    // Number of significant digits that land in the integer count.
    const std::int64_t kept = static_cast<std::int64_t>(significant.size()) + scale;
    // Such a count would be at least 10^19, which is already beyond any int64 magnitude.
    if (kept > 19)
        return fail();

    std::uint64_t count = 0;
    bool roundUp = false;
    if (kept > 0) {
        const auto nKept = static_cast<std::size_t>(kept);
        for (std::size_t k = 0; k < nKept; ++k) {
            // Positions past the written digits are zeros that a positive scale supplies. Example:
            // "12.345e1" has digits 12345 and scale 2, so kept is 7 and count is 1234500.
            const unsigned digit = k < significant.size() ? static_cast<unsigned>(significant[k] - '0') : 0u;
            // 19 digits can exceed 2^64 - 1 only from 18446744073709551616 up.
            if (count > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                return fail();
            count = count * 10 + digit;
        }
        if (nKept < significant.size()) {
            const char first = significant[nKept];
            const bool restNonZero = significant.find_first_not_of('0', nKept + 1) != std::string_view::npos;
            // Ties go to even: "0.00015" keeps 1 and rounds up to 2 because 1 is odd, while
            // "0.00025" keeps 2 and stays at 2.
            roundUp = first > '5' || (first == '5' && (restNonZero || (count & 1u) != 0));
        }
    } else if (kept == 0) {
        // Below one count: only the leading digit and what follows decide.
        const char first = significant[0];
        const bool restNonZero = significant.find_first_not_of('0', 1) != std::string_view::npos;
        // count is 0 here, which is even, so an exact half rounds down: "0.00005" gives 0. When
        // kept is negative the value is below half a count and stays 0.
        roundUp = first > '5' || (first == '5' && restNonZero);
    }
    if (roundUp) {
        if (count == std::numeric_limits<std::uint64_t>::max())
            return fail();
        ++count;
    }
    // Only a negative number may reach 2^63, which becomes INT64_MIN.
    if (count > kCountMaxMagnitude || (!negative && count == kCountMaxMagnitude))
        return fail();
    // Negating in unsigned arithmetic keeps 2^63 representable up to the cast.
    const std::int64_t signedCount = negative ? static_cast<std::int64_t>(0 - count) : static_cast<std::int64_t>(count);
    return Currency{signedCount};
}

} // namespace brindelor
