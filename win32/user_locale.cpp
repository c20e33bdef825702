/*
 * Reads the user's default decimal and thousands separators from Windows locale settings, using
 * "." and "," when a lookup returns nothing.
 */
#include "user_locale.h"

#include "brindelor/form/text.h"

#include <windows.h>

namespace brindelor::win32 {

namespace {

std::string localeInfo(LCTYPE type, const char* fallback)
{
    wchar_t buffer[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 16);
    // The returned length counts the terminating null, so 0 means failure and 1 means an empty
    // string.
    if (length <= 1)
        return fallback;
    return form::toUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(length - 1)));
}

} // namespace

Separators userLocaleSeparators() { return {localeInfo(LOCALE_SDECIMAL, "."), localeInfo(LOCALE_STHOUSAND, ",")}; }

} // namespace brindelor::win32
