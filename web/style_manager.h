#pragma once
// The form's styles on the page: the styles are the program's style files,
// built in; the one painting is "slate" (the page's CSS, drawn from colour
// properties); a style's colours become those properties (--Window, --Mid,
// ...) on the document, over the browser's own colours.

#include "host.h"

#include "brindelor/form/style.h"

#include <string>
#include <string_view>
#include <vector>

namespace brindelor::web {

class PageStyles final : public form::StylePlatform {
public:
    explicit PageStyles(Host& host);

    // Generated from the style files (embed_styles.cmake).
    std::vector<std::string> styleResources() override;
    bool hasPainting(std::string_view base) override;
    void applyStyle(const form::StyleResource& style) override;
    void showStyleError(const std::string& caption, const std::string& text, const std::string& button) override;

private:
    Host& host_;
};

} // namespace brindelor::web
