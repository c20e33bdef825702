#include "style_manager.h"

#include "elements.h"

#include "brindelor/form/text.h"

#include <optional>

namespace brindelor::web {

namespace {

// "--Role:#rrggbb;" for every role whose colour the style gives the active
// window.
std::string colourProperties(const form::StyleResource& style)
{
    std::string css;
    for (const std::string_view role : form::kStyleRoles) {
        if (const std::optional<form::Rgb> color = style.color(role)) {
            css += "--";
            css += role;
            css += ':';
            css += cssColor(*color);
            css += ';';
        }
    }
    return css;
}

} // namespace

PageStyles::PageStyles(Host& host) : host_(host) {}

bool PageStyles::hasPainting(std::string_view base) { return form::equalsIgnoringCase(base, "slate"); }

void PageStyles::applyStyle(const form::StyleResource& style)
{
    // In one go, replacing the style before: the roles it leaves out fall
    // back to the browser's colours the page's CSS gives them.
    val::global("document")["documentElement"]["style"].set("cssText", Host::text(colourProperties(style)));
}

void PageStyles::showStyleError(const std::string& caption, const std::string& text, const std::string& button)
{
    host_.showMessageBox(caption, text, button);
}

} // namespace brindelor::web
