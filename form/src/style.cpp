/*
 * Reads line-based style resources and applies one of them by name. parseStyleResource turns a
 * resource's text into a StyleResource holding a name, a base, palette colours and an optional
 * trailing style sheet, recording each bad line as a problem instead of stopping. StyleManager
 * asks the StylePlatform for all resource texts on every call and reparses them. TrySetStyle
 * applies the first one whose name matches case-insensitively and whose base the platform can
 * paint.
 */
#include "brindelor/form/style.h"

#include "brindelor/form/text.h"

#include <algorithm>
#include <utility>

namespace brindelor::form {

namespace {

constexpr std::string_view kErrorCaption = "Erreur";
constexpr std::string_view kCloseButton = "&Fermer";

template <std::size_t N>
bool known(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A string made only of blanks trims to empty.
std::string_view trimmed(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rgb" or "#rrggbb".
std::optional<Rgb> parseColor(std::string_view text)
{
    // Only a size of 4 or 7 is accepted, and any non-hex digit rejects the colour. In the short
    // form each digit is multiplied by 17, so "#a50" gives 170, 85 and 0, the same as "#aa5500".
    if ((text.size() != 4 && text.size() != 7) || text[0] != '#')
        return std::nullopt;
    const std::size_t digits = text.size() == 4 ? 1 : 2;
    std::uint8_t channel[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        int value = 0;
        for (std::size_t d = 0; d < digits; ++d) {
            const int h = hexDigit(text[1 + i * digits + d]);
            if (h < 0)
                return std::nullopt;
            value = value * 16 + h;
        }
        channel[i] = static_cast<std::uint8_t>(digits == 1 ? value * 17 : value);
    }
    return Rgb{channel[0], channel[1], channel[2]};
}

std::string lineProblem(int line, std::string_view what)
{
    return "line " + std::to_string(line) + ": " + std::string(what);
}

void parsePaletteLine(StyleResource& res, std::string_view key, std::string_view value, int line)
{
    const auto problem = [&](std::string_view what) {
        res.problems.push_back(lineProblem(line, std::string(key) + ": " + std::string(what)));
    };
    std::vector<std::string_view> parts;
    // Splits at every dot. "palette.Role" names a role for every group, "palette.Group.Role" names
    // a role for one group, and any other number of parts is a problem.
    for (std::size_t start = 0;;) {
        const std::size_t dot = key.find('.', start);
        parts.push_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 3)
        return problem("expected palette.[Group.]Role");
    StyleResource::Color c;
    if (parts.size() == 3) {
        if (!known(kStyleGroups, parts[1]))
            return problem("unknown colour group");
        c.group = std::string(parts[1]);
    }
    // Each failure records one problem and drops only this entry; later lines are still read.
    if (!known(kStyleRoles, parts.back()))
        return problem("unknown colour role");
    c.role = std::string(parts.back());
    const std::optional<Rgb> color = parseColor(value);
    if (!color)
        return problem("not a colour");
    c.color = *color;
    res.colors.push_back(std::move(c));
}

} // namespace

// An entry for the exact group wins at once. Otherwise the last group-less entry for the role
// applies, and with neither the result is empty.
std::optional<Rgb> StyleResource::color(std::string_view role, std::string_view group) const
{
    std::optional<Rgb> everyGroup;
    for (const Color& c : colors) {
        if (c.role != role)
            continue;
        if (c.group == group)
            return c.color;
        if (c.group.empty())
            everyGroup = c.color;
    }
    return everyGroup;
}

StyleResource parseStyleResource(std::string_view text)
{
    StyleResource res;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int number = 0;
    // Using <= means a last line without a newline is still read. Numbering starts at 1 and counts
    // comment and blank lines too.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        // Everything after this header, trimmed, becomes the style sheet, and no more keys are
        // read.
        if (line == "[stylesheet]") {
            if (start < text.size())
                res.styleSheet = std::string(trimmed(text.substr(start)));
            break;
        }
        const std::size_t colon = line.find(':');
        // A colon at position 0 would leave an empty key.
        if (colon == std::string_view::npos || colon == 0) {
            res.problems.push_back(lineProblem(number, "expected key: value"));
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, colon));
        const std::string_view value = trimmed(line.substr(colon + 1));
        // A repeated name or base replaces the earlier value.
        if (key == "name")
            res.name = std::string(value);
        else if (key == "base")
            res.base = std::string(value);
        else if (key.substr(0, 8) == "palette.")
            parsePaletteLine(res, key, value, number);
        else
            res.problems.push_back(lineProblem(number, "unknown key " + std::string(key)));
    }
    // A missing name or base is recorded as a problem without a line number.
    if (res.name.empty())
        res.problems.emplace_back("no name");
    if (res.base.empty())
        res.problems.emplace_back("no base");
    return res;
}

StyleManager::StyleManager(StylePlatform& platform) : platform_(platform) {}

bool StyleManager::TrySetStyle(std::string_view name, bool showErrorDialog)
{
    std::optional<StyleResource> found;
    for (const std::string& text : platform_.styleResources()) {
        StyleResource res = parseStyleResource(text);
        // Nameless resources never match, and the first match ends the search.
        if (!res.name.empty() && equalsIgnoringCase(res.name, name)) {
            found = std::move(res);
            break;
        }
    }
    // A resource whose painting this front end lacks counts as not found.
    if (!found || !platform_.hasPainting(found->base)) {
        if (showErrorDialog) {
            const std::string text = "Style '" + std::string(name) + "' non trouv\u00e9";
            platform_.showStyleError(std::string(kErrorCaption), text, std::string(kCloseButton));
        }
        return false;
    }
    platform_.applyStyle(*found);
    // The active name keeps the resource's own spelling, not the spelling that was asked for.
    active_ = found->name;
    return true;
}

std::vector<std::string> StyleManager::StyleNames() const
{
    std::vector<std::string> names;
    // Each call reparses every resource. Names come in resource order, duplicates included,
    // whether or not the style could be applied.
    for (const std::string& text : platform_.styleResources()) {
        StyleResource res = parseStyleResource(text);
        if (!res.name.empty())
            names.push_back(std::move(res.name));
    }
    return names;
}

} // namespace brindelor::form
