// The entry's rules on any bytes: no crash, and the formatted text is a fixed
// point of read-then-format. The UTF-8 decoder against the table of
// well-formed byte sequences.
#include "brindelor/tariff/entry_rules.h"
#include "brindelor/tariff/errors.h"
#include "brindelor/tariff/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace brindelor;

namespace {

const Separators kSeps[] = {
    {",", "\xE2\x80\xAF"}, {".", ","}, {",", "."}, {",", "\xC2\xA0"}, {"\xD9\xAB", "\xD9\xAC"}, {",", " "},
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// The length of the well-formed sequence at s[i], 0 if none, from the
// Unicode standard's table of well-formed UTF-8 byte sequences.
std::size_t wellFormedLength(std::string_view s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0x100u; };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = at(0);
    if (b0 <= 0x7F)
        return 1;
    if (in(b0, 0xC2, 0xDF))
        return in(at(1), 0x80, 0xBF) ? 2 : 0;
    if (in(b0, 0xE0, 0xEF)) {
        const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
        return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
    }
    if (in(b0, 0xF0, 0xF4)) {
        const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
        return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

void checkDecoder(std::string_view s)
{
    bool allValid = true;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = decodeUtf8(s, i);
        const std::size_t expected = wellFormedLength(s, i);
        check(c.valid == (expected != 0));
        check(c.length == (c.valid ? expected : 1));
        check(c.valid || c.codePoint == kReplacementCharacter);
        allValid = allValid && c.valid;
        i += c.length;
    }
    check(isValidUtf8(s) == allValid);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const Separators& seps = kSeps[data[0] % std::size(kSeps)];
    const std::size_t pos = data[1];
    const std::size_t len = data[2] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    try {
        const std::string formatted = entryFormat(entryRead(text, seps), seps);
        check(entryPasteKept(formatted, seps));
        const Extended again = entryRead(formatted, seps);
        check(entryFormat(again, seps) == formatted);
        check(!entryDisplayText(again, seps).empty());
    } catch (const FloatOverflowError&) {
        // A text beyond the extended range: the computation reports it.
    }

    entryPasteKept(text, seps);
    checkDecoder(text);

    // Type the last byte (or a separator) into the rest at some position.
    const std::string_view current = text.substr(0, text.size() - 1);
    const std::string_view typed = text.substr(text.size() - 1);
    const TypingResult r = entryType(current, pos % (current.size() + 1), len, typed, seps);
    if (r.accepted) {
        // What typing lets in is always something the paste rule keeps, and
        // reads without overflow (it has at most a few digits more).
        check(entryPasteKept(r.text, seps));
        check(r.cursor <= r.text.size());
    }
    // A group separator typed by hand never goes in ("." and "," type the
    // decimal separator).
    if (!seps.group.empty() && seps.group != "." && seps.group != ",")
        check(!entryType(current, pos % (current.size() + 1), len, seps.group, seps).accepted);
    return 0;
}
