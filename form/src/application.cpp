/*
 * Builds the program's title from its executable path, keeps the number separators and shows error
 * messages in a box titled with that title. A change of separators reaches every form along with
 * the separators it replaces, so a form can reread its text in the old notation. Showing an error
 * swallows whatever the platform throws, so both exception handlers stay noexcept.
 */
#include "brindelor/form/application.h"

#include "brindelor/form/controls.h"
#include "brindelor/form/platform.h"
#include "brindelor/form/text.h"

#include <algorithm>
#include <utility>

namespace brindelor::form {

namespace {

// Every character after the first in lower case.
std::string lowerAfterFirst(std::string_view name)
{
    std::u16string text = toUtf16(name);
    for (std::size_t i = 1; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(toLower(text[i]));
    return toUtf8(text);
}

} // namespace

// The name runs from after the last slash or backslash to its first dot, then only its first
// character keeps its case: "/opt/bin/TARIFS.v2.exe" gives "TARIFS", then "Tarifs".
std::string applicationTitle(std::string_view executablePath)
{
    const std::size_t slash = executablePath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    return lowerAfterFirst(name);
}

// A period goes on unless the last byte is at or below '.', as '.' or '!' is: "Erreur inconnue"
// becomes "Erreur inconnue.", "42" becomes "42.", and an empty message stays empty.
std::string errorBoxText(std::string_view message)
{
    std::string text(message);
    // A multi-byte character ends in a continuation byte, above "." too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

Application::Application(Platform& platform, std::string_view executablePath)
    : platform_(platform)
    , title_(applicationTitle(executablePath))
{
}

void Application::setNumberSettings(Separators separators)
{
    // Unchanged separators touch no form, so no entry gets rewritten.
    if (separators.decimal == separators_.decimal && separators.group == separators_.group)
        return;
    const Separators previous = std::exchange(separators_, std::move(separators));
    // A copy, so a change to the form list made during the notifications cannot disturb the loop.
    const std::vector<Form*> forms = forms_;
    for (Form* form : forms)
        form->numberSettingsChanged(previous);
}

void Application::showMessage(std::string_view message) noexcept
{
    try {
        platform_.showErrorBox(title_, errorBoxText(message));
    } catch (...) {
        // Nothing sensible is left to do when showing the error fails.
    }
}

void Application::HandleException(const std::exception& error) noexcept { showMessage(error.what()); }

void Application::HandleUnknownException() noexcept { showMessage("Erreur inconnue"); }

} // namespace brindelor::form
