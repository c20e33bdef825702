#pragma once
// UTF-8 read strictly: the one decoder behind the entry's rules, the bridge
// to the native controls' UTF-16 and the companion's check of its input.

#include <cstddef>
#include <string_view>

namespace brindelor {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf8Char {
    char32_t codePoint; // kReplacementCharacter for a bad byte
    std::size_t length; // bytes taken, at least 1
    bool valid;
};

// The character that starts at s[i] (i < s.size()). A byte that does not
// start a well-formed sequence is one bad byte: U+FFFD, length 1, and the
// next character starts at the byte after it. Stray continuation bytes,
// truncated sequences, overlong forms ("\xC0\xA0" is no space), surrogates
// and values past U+10FFFF are all bad, so "\xED\xA0\x80" is three bad bytes.
Utf8Char decodeUtf8(std::string_view s, std::size_t i) noexcept;

// Whether every byte of s belongs to a well-formed character.
bool isValidUtf8(std::string_view s) noexcept;

} // namespace brindelor
