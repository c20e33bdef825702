#pragma once
// The visual styles the program carries among its resources, and the style
// manager that finds one by name and has the front end paint it.
//
// A style resource is a small UTF-8 text:
//   # a comment
//   name: Slate Classico          the name TrySetStyle matches, case ignored
//   base: slate                   the painting a front end draws it with
//   palette.Window: #d4dae0       a colour role for every colour group
//   palette.Disabled.Text: #8b95a0   ... or for one group
//   [stylesheet]                  optional: the rest of the text is a style
//                                 sheet, for the front ends that read one
// Roles a resource leaves out keep the front end's own colours.

#include "brindelor/form/controls.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindelor::form {

// The colour roles and groups a resource may name: Qt's, so that every front
// end reads the same text.
inline constexpr std::array<std::string_view, 20> kStyleRoles = {
    "WindowText",  "Button",        "Light",       "Midlight",        "Dark",
    "Mid",         "Text",          "BrightText",  "ButtonText",      "Base",
    "Window",      "Shadow",        "Highlight",   "HighlightedText", "Link",
    "LinkVisited", "AlternateBase", "ToolTipBase", "ToolTipText",     "PlaceholderText",
};
inline constexpr std::array<std::string_view, 3> kStyleGroups = {"Active", "Inactive", "Disabled"};

struct StyleResource {
    struct Color {
        std::string group; // empty: every group
        std::string role;
        Rgb color;
    };

    std::string name;
    std::string base;
    std::vector<Color> colors;
    std::string styleSheet;
    std::vector<std::string> problems; // what was not understood, with its line number

    // A role's colour in a group: the group's own line wherever it stands,
    // else a line for every group; none when the resource leaves it out.
    std::optional<Rgb> color(std::string_view role, std::string_view group = "Active") const;
};

// Colours are "#rgb" or "#rrggbb". A line not understood is left out and
// named in `problems`; the rest of the text still counts.
StyleResource parseStyleResource(std::string_view text);

// What a front end gives the style manager.
class StylePlatform {
public:
    // The text of every style resource the program carries, in a fixed order.
    virtual std::vector<std::string> styleResources() = 0;
    // Whether this front end can paint the base a resource names.
    virtual bool hasPainting(std::string_view base) = 0;
    // Gives the application the style's look: its painting and colours.
    virtual void applyStyle(const StyleResource& style) = 0;
    // A modal box owned by the active window: the error icon, this caption
    // and text, and one button, which Enter and Escape press too.
    virtual void showStyleError(const std::string& caption, const std::string& text, const std::string& button) = 0;

protected:
    ~StylePlatform() = default;
};

class StyleManager {
public:
    explicit StyleManager(StylePlatform& platform);
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    // Looks for the resource whose stored name equals `name` without regard
    // to case (never its file or resource name) and applies it. Not found,
    // or a painting this front end lacks: with showErrorDialog, the box
    // "Erreur" / "Style '<name>' non trouvé" / "&Fermer"; returns false and
    // leaves the look as it was.
    bool TrySetStyle(std::string_view name, bool showErrorDialog);

    // The names stored in the resources, in their order.
    std::vector<std::string> StyleNames() const;
    // The stored name of the style applied last, empty before the first.
    const std::string& ActiveStyleName() const noexcept { return active_; }

private:
    StylePlatform& platform_;
    std::string active_;
};

} // namespace brindelor::form
