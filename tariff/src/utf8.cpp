/*
 * Decodes UTF-8 one character at a time and checks whole strings. decodeUtf8 gets the sequence
 * length from the lead byte and checks each continuation byte. It then rejects overlong forms,
 * values above U+10FFFF and surrogates, and reports any failure as a one-byte replacement so that
 * a caller can step past it. isValidUtf8 walks the string with it and steps over ASCII bytes
 * directly.
 */
#include "brindelor/tariff/utf8.h"

namespace brindelor {

// i must be below s.size(), since s[i] is read unchecked.
Utf8Char decodeUtf8(std::string_view s, std::size_t i) noexcept
{
    constexpr Utf8Char kBad{kReplacementCharacter, 1, false};
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return {b0, 1, true};
    std::size_t length;
    char32_t cp;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07u;
    } else {
        return kBad;
    }
    // s.size() - i counts the bytes left, so a sequence cut short at the end of the string is bad.
    if (s.size() - i < length)
        return kBad;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return kBad;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // The least code point each length may carry: below it the form is overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kBad;
    return {cp, length, true};
}

bool isValidUtf8(std::string_view s) noexcept
{
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = decodeUtf8(s, i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

} // namespace brindelor
