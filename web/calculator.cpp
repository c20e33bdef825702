/*
 * Builds the entry's calculator panel in the page through Emscripten's val: one hidden div holding
 * a display and one div per entry of form::kCalculatorKeys, each sized by an inline CSS box from
 * the form's layout. popUp places the panel against the entry's rectangle within the viewport,
 * fills the display and shows the panel; close hides it. Both report the change to the entry.
 * Clicks are caught once on the panel and mapped back to the form's key through each key's
 * data-key index, so the form does all the calculating.
 */
#include "calculator.h"

#include "elements.h"

#include "brindelor/form/calc_edit.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace brindelor::web {

namespace {

// The form's layout at one CSS pixel per pixel, within a one-pixel border.
constexpr int kBorder = 1;

std::string px(int value) { return std::to_string(value) + "px"; }

// Builds inline CSS, e.g. box(3, 4, 20, 10) gives "left:3px;top:4px;width:20px;height:10px".
std::string box(int left, int top, int width, int height)
{
    return "left:" + px(left) + ";top:" + px(top) + ";width:" + px(width) + ";height:" + px(height);
}

std::string box(form::Rect r) { return box(r.left, r.top, r.width, r.height); }

int rounded(const val& number) { return static_cast<int>(std::lround(number.as<double>())); }

} // namespace

Calculator::Calculator(Host& host, Entry& entry) : entry_(entry)
{
    std::string html = "<div id=\"calculatorDisplay\" class=\"display\" aria-live=\"polite\" style=\""
        + box(form::calculatorDisplayRect()) + "\"></div>";
    // Each key's position in kCalculatorKeys goes into data-key so that handle can map a click
    // back to it; every text passes through escaped before entering the markup.
    for (std::size_t i = 0; i < std::size(form::kCalculatorKeys); ++i) {
        const form::CalculatorKeyInfo& info = form::kCalculatorKeys[i];
        html += "<div id=\"" + escaped(info.id) + "\" class=\"key\" role=\"button\" data-key=\"" + std::to_string(i)
            + "\" title=\"" + escaped(info.tip) + "\" aria-label=\"" + escaped(info.accessibleName) + "\" style=\""
            + box(form::calculatorKeyRect(info)) + "\">" + escaped(info.caption) + "</div>";
    }
    panel_ = Host::create("div", val::global("document")["body"], "calculator", "calculator");
    panel_.call<void>("setAttribute", std::string("role"), std::string("group"));
    panel_.call<void>("setAttribute", std::string("aria-label"), std::string("Calculatrice"));
    panel_.set("hidden", true);
    panel_.set("innerHTML", html);
    display_ = panel_.call<val>("querySelector", std::string(".display"));
    // This is the element with id keyPoint, whose caption refresh sets from the entry's decimal
    // caption.
    point_ = panel_.call<val>("querySelector", std::string("#keyPoint"));
    // A single listener on the panel receives the clicks of all keys as they bubble up.
    host.listen(panel_, "click", *this);
}

bool Calculator::contains(const val& node) const { return panel_.call<bool>("contains", node); }

void Calculator::popUp()
{
    const val document = val::global("document");
    const val entry = entry_.input().call<val>("getBoundingClientRect");
    const val area = document["documentElement"];
    const form::Rect client = form::calculatorClientRect();
    // The placement is asked for the panel's outer size, which is the client area plus a border on
    // each side: a client 200 wide gives 202. The limits are the document element's client area,
    // starting at 0,0.
    const form::Rect place = form::calculatorPlacement(
        {rounded(entry["left"]), rounded(entry["top"]), rounded(entry["width"]), rounded(entry["height"])},
        client.width + 2 * kBorder, client.height + 2 * kBorder,
        {0, 0, area["clientWidth"].as<int>(), area["clientHeight"].as<int>()});
    panel_["style"].set("cssText", box(place.left, place.top, place.width, place.height));
    open_ = true;
    // The display is filled before the panel is unhidden, so it never shows a stale value.
    refresh();
    panel_.set("hidden", false);
    entry_.calculatorShown(true);
}

void Calculator::close()
{
    // Closing a closed panel does nothing, so the entry hears of each close only once.
    if (!open_)
        return;
    open_ = false;
    panel_.set("hidden", true);
    entry_.calculatorShown(false);
}

void Calculator::refresh()
{
    display_.set("textContent", entry_.entry().calculatorDisplay());
    if (!point_.isUndefined())
        point_.set("textContent", entry_.entry().decimalCaption());
}

void Calculator::handle(const std::string& type, val event)
{
    if (type != "click" || !open_)
        return;
    // closest walks up from the clicked node, so a click on a key's caption still finds the key; a
    // click on the display or a gap finds none.
    const val key = event["target"].call<val>("closest", std::string("[data-key]"));
    if (key.isNull())
        return;
    const std::string text = key.call<std::string>("getAttribute", std::string("data-key"));
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The attribute must parse whole as an index into the table, e.g. "7" picks
    // kCalculatorKeys[7]; trailing text or an out-of-range value is dropped.
    if (error == std::errc() && end == text.data() + text.size() && index < std::size(form::kCalculatorKeys))
        entry_.entry().calculatorPress(form::kCalculatorKeys[index].key);
}

} // namespace brindelor::web
