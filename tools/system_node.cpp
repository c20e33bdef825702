#include "system.h"

#include <emscripten/val.h>

#include <cctype>
#include <string_view>

namespace brindelor::tools {

namespace {

using emscripten::val;

// A POSIX locale name ("fr_FR.UTF-8@euro") as a BCP 47 tag ("fr-FR"); empty
// for "C", "POSIX" and anything that is no language.
std::string languageTag(std::string_view name)
{
    name = name.substr(0, name.find_first_of(".@"));
    const std::string_view language = name.substr(0, name.find('_'));
    if (language.size() < 2 || language.size() > 3)
        return {};
    std::string tag;
    for (const char c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return {};
        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (const std::size_t underscore = name.find('_'); underscore != std::string_view::npos) {
        const std::string_view region = name.substr(underscore + 1);
        bool letters = region.size() == 2, digits = region.size() == 3;
        for (const char c : region) {
            letters = letters && std::isalpha(static_cast<unsigned char>(c));
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        }
        if (letters || digits) {
            tag += '-';
            for (const char c : region)
                tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return tag;
}

} // namespace

std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }

void useBinaryStreams() {}

// The locale the environment names, as glibc and Qt take it (LC_ALL, then
// LC_NUMERIC, then LANG), with Node's ICU data for its separators; the C
// locale's "." and "," when none is named or ICU does not know it.
Separators localeSeparators()
{
    const val env = val::global("process")["env"];
    std::string name;
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const val value = env[variable];
        if (value.isString() && !(name = value.as<std::string>()).empty())
            break;
    }
    Separators separators;
    const std::string tag = languageTag(name);
    if (tag.empty())
        return separators;
    const val numberFormat = val::global("Intl")["NumberFormat"];
    const val known = numberFormat.call<val>("supportedLocalesOf", tag);
    if (known["length"].as<int>() == 0)
        return separators;
    const val parts = numberFormat.new_(tag).call<val>("formatToParts", 1234567.5);
    const int count = parts["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const std::string type = parts[i]["type"].as<std::string>();
        if (type == "decimal")
            separators.decimal = parts[i]["value"].as<std::string>();
        else if (type == "group")
            separators.group = parts[i]["value"].as<std::string>();
    }
    return separators;
}

} // namespace brindelor::tools
