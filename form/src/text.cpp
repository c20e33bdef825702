/*
 * Converts between UTF-16 and UTF-8 text, maps positions from one encoding to the other, and folds
 * letter case for a few alphabets. toUtf8 and utf8Offset must agree on how many bytes each unit
 * takes, so that a UTF-16 caret maps to the byte where toUtf8 wrote that character. toUtf16 hands
 * everything beyond ASCII to decodeUtf8, while utf16Position only counts lead bytes.
 * equalsIgnoringCase converts both texts to UTF-16 so that toLower can compare them unit by unit.
 */
#include "brindelor/form/text.h"

#include "brindelor/tariff/utf8.h"

#include <algorithm>

namespace brindelor::form {

namespace {

// High surrogates are D800–DBFF and low ones DC00–DFFF; a high unit followed by a low unit encodes
// one code point above U+FFFF.
bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

std::string toUtf8(std::u16string_view text)
{
    std::string out;
    // Each unit yields at least one byte, so the input size is a lower bound for the output.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (isHigh(text[i]) && i + 1 < text.size() && isLow(text[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F
            // 98 80.
            const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (isHigh(text[i]) || isLow(text[i])) {
            // A high surrogate with no low one after it, or a low one on its own, becomes one '?'
            // byte.
            out += '?';
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    // A UTF-8 text never has fewer bytes than its UTF-16 has units (a four-byte character gives
    // two units), so this bounds the result from above.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        // A malformed byte comes back as U+FFFD with length 1, so it adds one unit and the loop
        // still advances.
        const Utf8Char c = decodeUtf8(text, i);
        if (c.codePoint >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c.codePoint);
        }
        i += c.length;
    }
    return out;
}

std::size_t utf8Offset(std::u16string_view text, std::size_t position)
{
    // As toUtf8() encodes: a surrogate pair in four bytes, two per half; a
    // lone surrogate as one "?".
    std::size_t bytes = 0;
    // A position past the end counts the whole text. Example: u"a€" at position 2 gives 1 + 3 = 4
    // bytes.
    const std::size_t end = std::min(position, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const char16_t c = text[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (isHigh(c))
            bytes += i + 1 < text.size() && isLow(text[i + 1]) ? 2u : 1u;
        else if (isLow(c))
            bytes += i > 0 && isHigh(text[i - 1]) ? 2u : 1u;
        else
            bytes += 3;
    }
    return bytes;
}

char32_t toLower(char32_t c)
{
    // ASCII capitals and Latin-1 0xC0–0xDE drop to their small forms by adding 0x20; 0xD7, the
    // multiplication sign, lies in that range and is left alone.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x130)
        return U'i';
    if (c == 0x178)
        return 0xFF;
    // In these Latin Extended-A ranges, capitals and small letters alternate. The capital is the
    // even code point in the evenUpper ranges and the odd one in the oddUpper ranges, and its
    // small form is the next code point.
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1))
        return c + 1;
    // Greek capitals (skipping the unassigned 0x3A2) and Cyrillic А–Я move down by 0x20. Cyrillic
    // 0x400–0x40F moves by 0x50, so 0x401 becomes 0x451.
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // toLower keeps every unit in the BMP: the texts stay aligned unit by unit.
    const std::u16string x = toUtf16(a);
    const std::u16string y = toUtf16(b);
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](char16_t p, char16_t q) { return toLower(p) == toLower(q); });
}

// Each byte that is not a continuation byte starts one unit, or two units for a four-byte lead.
// Example: "aé😀" (1 + 2 + 4 bytes) at offset 7 gives 4.
std::size_t utf16Position(std::string_view utf8, std::size_t offset)
{
    std::size_t units = 0;
    const std::size_t end = std::min(offset, utf8.size());
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace brindelor::form
