// The one UTF-8 decoder: what each well-formed and each bad sequence becomes.

#include "brindelor/tariff/entry_rules.h"
#include "brindelor/tariff/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindelor {
namespace {

// The characters of s as the decoder takes them, U+FFFD for each bad byte.
std::u32string decodeAll(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = decodeUtf8(s, i);
        if (c.length == 0) {
            ADD_FAILURE() << "no progress at " << i;
            break;
        }
        out += c.codePoint;
        i += c.length;
    }
    return out;
}

TEST(Utf8, DecodesStrictlyOneReplacementPerBadByte)
{
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        std::u32string chars;
        bool valid;
    } cases[] = {
        {"ASCII", "1,5", U"1,5", true},
        {"two, three and four bytes", "\xC2\xA0\xE2\x80\xAF\xF0\x9F\x98\x80", U"\u00A0\u202F\U0001F600", true},
        {"the limits", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         U"\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", true},
        {"U+FFFD itself", "\xEF\xBF\xBD", U"\uFFFD", true},
        {"NUL is a character", std::string("1\0" "2", 3), std::u32string(U"1\0" "2", 3), true},
        {"stray continuation", "a\x80z", U"a\uFFFDz", false},
        {"bytes that start nothing", "\xFF\xFE\xF8", U"\uFFFD\uFFFD\uFFFD", false},
        {"truncated at the end", "1\xE2\x80", U"1\uFFFD\uFFFD", false},
        {"cut by an ASCII byte", "\xE2\x80" "5", U"\uFFFD\uFFFD" "5", false},
        {"overlong space", "\xC0\xA0", U"\uFFFD\uFFFD", false},
        {"overlong NUL", "\xC0\x80", U"\uFFFD\uFFFD", false},
        {"overlong no-break space", "\xE0\x82\xA0", U"\uFFFD\uFFFD\uFFFD", false},
        {"overlong in four bytes", "\xF0\x82\x82\xAC", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"F5 and up", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(decodeAll(c.bytes), c.chars) << c.name;
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
    }
    EXPECT_TRUE(isValidUtf8(""));
}

TEST(Utf8, TheEntryTakesABadByteForNoCharacter)
{
    const Separators french{",", "\u202F"};
    // (Unformatted: a hex escape runs on until the next literal starts.)
    // clang-format off
    // An overlong space is no space: after it nothing can be typed, and
    // reading drops its bytes like any other character.
    EXPECT_TRUE(entryType("1 ", 2, 0, "2", french).accepted);
    EXPECT_FALSE(entryType("1\xC0\xA0", 3, 0, "2", french).accepted);
    EXPECT_EQ(entryRead("1\xC0\xA0" "2", french), Extended::fromInt64(12));
    // Nor is a truncated group separator a group.
    EXPECT_FALSE(entryType("1\xE2\x80", 3, 0, "2", french).accepted);
    EXPECT_TRUE(entryPasteKept("1\xE2\x80" "2", french));
    // clang-format on
}

} // namespace
} // namespace brindelor
