/*
 * Turns each form component into HTML for the window's client area and ties the page's events back
 * to its component. Every element registers with the Host when it is built. Controls that take
 * events also get a peer index, written as data-peer, so the Host's delegated events reach their
 * handle(). The Host writes the whole markup in one go. After that, node() finds each element by
 * the control's name and caches it. Entry sits between the browser's editing and the CalcEdit:
 * typing and pastes are checked before they go in, and other insertions are undone afterwards if
 * the form would not keep them.
 */
#include "elements.h"

#include <algorithm>
#include <cstdint>

namespace brindelor::web {

namespace {

std::string px(int value) { return std::to_string(value) + "px"; }

// The name and value go to the DOM's setAttribute unchanged, with no escaping, because they are
// not written into markup.
void setAttribute(const val& node, const char* name, const std::string& value)
{
    node.call<void>("setAttribute", std::string(name), value);
}

// classList.toggle with its force argument adds the class when on is true and removes it when
// false, and does nothing if it is already in that state.
void setClass(const val& node, const char* name, bool on)
{
    node["classList"].call<void>("toggle", std::string(name), on);
}

// Returns declarations that begin with ";", so they can be appended to any style string. Each
// decoration word brings its own leading space: underline plus strike-out gives ";text-decoration:
// underline line-through", and neither gives " none".
std::string fontCss(const form::FontStyle& font)
{
    std::string decoration;
    if (font.underline)
        decoration += " underline";
    if (font.strikeOut)
        decoration += " line-through";
    return std::string(";font-weight:") + (font.bold ? "bold" : "normal") + ";font-style:"
        + (font.italic ? "italic" : "normal") + ";text-decoration:" + (decoration.empty() ? " none" : decoration);
}

// The darker shade a frame's inner shadow takes from the background under it.
std::string darker(const form::Rgb& c)
{
    // Scales each channel by 100/110, rounded to nearest through the added 55, which is half of
    // 110. 255 gives (25500 + 55) / 110 = 232, and 0 stays 0, so the result always fits in a byte.
    const auto scale = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 100 + 55) / 110); };
    return cssColor({scale(c.red), scale(c.green), scale(c.blue)});
}

// The background a control is drawn with: its own, else the nearest
// declared one around it, else the window's.
std::string backgroundOf(const form::Control& control)
{
    // Checks the control itself first, then each parent in turn; the first declared colour wins. A
    // null parent ends the walk, and the page's --Window variable is the fallback.
    for (const form::Control* c = &control; c; c = c->parent()) {
        if (c->color)
            return cssColor(*c->color);
    }
    return "var(--Window)";
}

// An edit's own background and the top shadow inside its frame.
std::string editCss(const form::Control& control)
{
    // Without its own colour, an edit uses the page's --Base and --BaseShade variables. With one,
    // the one-pixel inset shadow uses that colour darkened by darker().
    if (!control.color)
        return ";background-color:var(--Base);box-shadow:inset 0 1px 0 var(--BaseShade)";
    return ";background-color:" + cssColor(*control.color) + ";box-shadow:inset 0 1px 0 " + darker(*control.color);
}

// Place, font and colours of a component.
std::string layoutCss(const form::Control& control)
{
    const form::Rect& r = control.bounds;
    // Bounds are whole pixels, written as px lengths; a LinkLabel's width becomes a minimum, as
    // handled just below.
    std::string css = "left:" + px(r.left) + ";top:" + px(r.top) + ";height:" + px(r.height);
    // A link is as wide as its caption, whichever font it is drawn in.
    css += control.kind() == form::Control::Kind::LinkLabel ? ";min-width:" : ";width:";
    css += px(r.width);
    css += fontCss(control.effectiveFont());
    if (control.textColor)
        css += ";color:" + cssColor(*control.textColor);
    // Edits and calc edits take their background from editCss, which their markup appends after
    // this string, so it is not set here as well.
    const bool edit = control.kind() == form::Control::Kind::Edit || control.kind() == form::Control::Kind::CalcEdit;
    if (control.color && !edit)
        css += ";background-color:" + cssColor(*control.color);
    // Left adds nothing, so the element keeps the alignment the stylesheet gives it.
    switch (control.alignment) {
    case form::Alignment::Left: break;
    case form::Alignment::Center: css += ";text-align:center"; break;
    case form::Alignment::Right: css += ";text-align:right"; break;
    }
    return css;
}

} // namespace

// Each channel becomes two lowercase hex digits, high nibble first: {255, 0, 16} gives "#ff0010".
std::string cssColor(const form::Rgb& color)
{
    // Not through printf, which would bring its floating-point formatting
    // into the page.
    constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {color.red, color.green, color.blue}) {
        text += kHex[channel >> 4];
        text += kHex[channel & 15];
    }
    return text;
}

// Only &, <, > and " are replaced, and every other byte, including multi-byte UTF-8, passes
// through. For example, Tom & "Jerry" becomes Tom &amp; &quot;Jerry&quot;. All attribute values
// here are written in double quotes.
std::string escaped(std::string_view text)
{
    std::string html;
    // The result is at least as long as the input, so reserving that much saves the first
    // reallocations.
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        default: html += c; break;
        }
    }
    return html;
}

// ---- Element ---------------------------------------------------------------

Element::Element(Host& host, const form::Control& control) : host_(host), control_(control)
{
    // Registers this element for its control, so that Host::markupOf can find it while writing the
    // window. Derived constructors set peer_ only after this, but before any markup is asked for.
    host.place(control, *this);
}

val& Element::node() const
{
    // Looked up on first use and cached in the mutable node_. Host::element writes the window
    // markup first if that has not happened yet, so a call made before show() still finds the
    // element.
    if (node_.isUndefined())
        node_ = host_.element(control_);
    return node_;
}

std::string Element::attributes(const char* className, std::string_view extraStyle) const
{
    std::string html = " id=\"" + escaped(control_.Name()) + "\" class=\"" + className + "\"";
    // Only elements that registered as listeners have peer_ >= 0. Label, GroupBox and Edit carry
    // no data-peer, so delegated events from them go nowhere.
    if (peer_ >= 0)
        html += " data-peer=\"" + std::to_string(peer_) + "\"";
    if (!control_.visible)
        html += " hidden";
    if (!control_.accessibleName.empty())
        html += " aria-label=\"" + escaped(control_.accessibleName) + "\"";
    // extraStyle comes after the layout CSS, so its declarations override any of the same name.
    // Both parts are escaped because they sit inside a double-quoted attribute.
    html += " style=\"" + escaped(layoutCss(control_)) + escaped(extraStyle) + "\"";
    return html;
}

// ---- FormWindow ------------------------------------------------------------

FormWindow::FormWindow(Host& host, form::Form& form) : host_(host), form_(form)
{
    // The frame goes straight into the document body with class "window" and no id; its caption's
    // id "caption" is what aria-labelledby names.
    frame_ = Host::create("div", val::global("document")["body"], {}, "window");
    setAttribute(frame_, "role", "group");
    setAttribute(frame_, "aria-labelledby", "caption");
    // Kept hidden until show(), so the empty client area is never seen before the controls' markup
    // is in it.
    frame_["style"].set("visibility", std::string("hidden"));
    val caption = Host::create("div", frame_, "caption", "titlebar");
    caption.set("textContent", form.caption);
    // The client area gets the form's name as its id, and its size and font from the form.
    // Host::writeWindow later fills it with the controls' markup.
    client_ = Host::create("div", frame_, form.Name(), "client");
    client_["style"].set("cssText",
                         "width:" + px(form.bounds.width) + ";height:" + px(form.bounds.height)
                             + fontCss(form.effectiveFont()));
}

// Takes the whole frame, caption and client area out of the page.
FormWindow::~FormWindow() { frame_.call<void>("remove"); }

void FormWindow::show(form::ControlPeer* first)
{
    // Writes the markup first, so the window appears complete when it becomes visible and the
    // first control's node exists to be focused. writeWindow does nothing after its first run.
    host_.writeWindow();
    val::global("document").set("title", form_.caption);
    frame_["style"].set("visibility", std::string("visible"));
    if (first)
        first->takeFocus(form::FocusCause::Program);
    // When the window is ready for the user, for whoever measures it.
    val::global("performance").call<void>("mark", std::string("brindelor-ready"));
}

// ---- Label, GroupBox, Button -------------------------------------------------

Label::Label(Host& host, const form::Label& label) : Element(host, label) {}

std::string Label::markup(const std::string&) const
{
    return "<div" + attributes("label") + ">" + escaped(control_.caption) + "</div>";
}

GroupBox::GroupBox(Host& host, const form::GroupBox& box) : Element(host, box) {}

std::string GroupBox::markup(const std::string& children) const
{
    // The group becomes a radiogroup as soon as any direct child is a radio button; grandchildren
    // are not checked.
    const bool options =
        std::any_of(control_.children().begin(), control_.children().end(),
                    [](const form::Control* c) { return c->kind() == form::Control::Kind::RadioButton; });
    // For example, a box named box1 gets the caption id box1_caption, which the group's
    // aria-labelledby points to.
    const std::string caption = escaped(control_.Name()) + "_caption";
    // The caption span is filled with the background backgroundOf finds for the box. The
    // children's markup follows the title inside the same div.
    return "<div" + attributes("groupbox") + " role=\"" + (options ? "radiogroup" : "group") + "\" aria-labelledby=\""
        + caption + "\"><div class=\"frame\"></div><div class=\"title\"><span id=\"" + caption
        + "\" class=\"caption\" style=\"background-color:" + backgroundOf(control_) + "\">" + escaped(control_.caption)
        + "</span></div>" + children + "</div>";
}

Button::Button(Host& host, form::Button& button) : Element(host, button), button_(button)
{
    // Registers as a listener; the returned index becomes this element's data-peer, so the
    // delegated events of its button reach handle().
    peer_ = host.peerIndex(*this);
}

std::string Button::markup(const std::string&) const
{
    return "<button type=\"button\"" + attributes("button") + ">" + escaped(control_.caption) + "</button>";
}

bool Button::focused() const { return Host::hasFocus(node()); }

void Button::takeFocus(form::FocusCause cause) { host_.focus(node(), cause); }

// Only click reaches the component; the other delegated types are ignored.
void Button::handle(const std::string& type, val)
{
    if (type == "click")
        button_.clicked();
}

// ---- LinkLabel ---------------------------------------------------------------

LinkLabel::LinkLabel(Host& host, form::LinkLabel& label) : Element(host, label), label_(label)
{
    peer_ = host.peerIndex(*this);
}

std::string LinkLabel::markup(const std::string&) const
{
    std::string shadow;
    if (label_.shadow) {
        // The shadow is offset by kShadowOffset both right and down, with no blur, in the page's
        // --Light colour.
        shadow = ";text-shadow:" + px(form::LinkLabel::kShadowOffset) + " " + px(form::LinkLabel::kShadowOffset)
            + " 0 var(--Light)";
    }
    return "<div" + attributes("link", shadow) + " role=\"link\">" + escaped(control_.caption) + "</div>";
}

void LinkLabel::handle(const std::string& type, val event)
{
    // Pointing at the link makes it hot only while the page is active; activeChanged() catches up
    // when activation changes.
    if (type == "mouseover") {
        setHot(host_.active());
    } else if (type == "mouseout") {
        setHot(false);
    } else if (type == "click") {
        // The second press of a double click is no click, unless the first
        // only closed the calculator (as on Windows).
        const bool second = event["detail"].as<int>() % 2 == 0 && !host_.clickAfterClosing();
        // Button 0 is the primary button; other buttons never click the link.
        if (event["button"].as<int>() == 0 && !second)
            label_.clicked();
    }
}

// On activation the link becomes hot only if the pointer is already over it (:hover); on
// deactivation it is never hot.
void LinkLabel::activeChanged() { setHot(host_.active() && node().call<bool>("matches", std::string(":hover"))); }

void LinkLabel::setHot(bool hot)
{
    // Returns early when nothing changes, so repeated mouseover or activation events do not
    // rewrite the style.
    if (hot == hot_)
        return;
    hot_ = hot;
    // Hot: the window's own font and text colour; else the declared ones.
    const form::FontStyle font = hot ? label_.owner().effectiveFont() : label_.effectiveFont();
    val style = node()["style"];
    style.set("fontWeight", std::string(font.bold ? "bold" : "normal"));
    style.set("fontStyle", std::string(font.italic ? "italic" : "normal"));
    // Built like fontCss but without leading spaces: underline plus strike-out gives "underline
    // line-through", and neither gives "none".
    std::string decoration = font.underline ? "underline" : "";
    if (font.strikeOut)
        decoration += decoration.empty() ? "line-through" : " line-through";
    style.set("textDecoration", decoration.empty() ? std::string("none") : decoration);
    // The colour is --WindowText while hot, or when the label declares no text colour; otherwise
    // it is that colour.
    style.set("color", hot || !label_.textColor ? std::string("var(--WindowText)") : cssColor(*label_.textColor));
}

// ---- Option --------------------------------------------------------------------

Option::Option(Host& host, form::RadioButton& option) : Element(host, option), option_(option)
{
    peer_ = host.peerIndex(*this);
}

std::string Option::markup(const std::string&) const
{
    // Every option starts unchecked and out of the Tab order; show() sets the real state once the
    // component reports it.
    return "<div" + attributes("option")
        + " role=\"radio\" aria-checked=\"false\" tabindex=\"-1\">"
          "<span class=\"mark\"></span><span class=\"text\">"
        + escaped(control_.caption) + "</span></div>";
}

bool Option::focused() const { return Host::hasFocus(node()); }

void Option::takeFocus(form::FocusCause cause) { host_.focus(node(), cause); }

void Option::show(bool checked)
{
    // Changes only checked_ and the page, and does not notify the component; setCheck() does that.
    checked_ = checked;
    setAttribute(node(), "aria-checked", checked ? "true" : "false");
    // The checked option is its group's stop for the browser's own Tab too.
    node().set("tabIndex", checked ? 0 : -1);
}

// Checking first unchecks every other checked Option in the group. Each of those is redrawn and
// its component told changed(false) before this one is shown and reports changed(true). Unchecking
// touches only this option. Asking for the current state returns at once.
void Option::setCheck(bool checked)
{
    if (checked == checked_)
        return;
    if (checked) {
        for (form::RadioButton* other : option_.group()) {
            // Group members whose peer is not an Option are skipped.
            auto* peer = dynamic_cast<Option*>(other->peer());
            if (peer && peer != this && peer->checked_) {
                peer->show(false);
                other->changed(false);
            }
        }
    }
    show(checked);
    option_.changed(checked);
}

void Option::handle(const std::string& type, val)
{
    // A click anywhere in the box checks the option; on the checked one it
    // changes nothing.
    if (type == "click" && !checked_)
        setCheck(true);
}

// ---- Edit ------------------------------------------------------------------------

Edit::Edit(Host& host, const form::Edit& edit) : Element(host, edit) {}

std::string Edit::markup(const std::string&) const
{
    // editCss is passed as the extra style, so the edit's background and inset shadow come after
    // the layout declarations.
    return "<input type=\"text\" spellcheck=\"false\" autocomplete=\"off\"" + attributes("edit", editCss(control_))
        + ">";
}

bool Edit::focused() const { return Host::hasFocus(node()); }

void Edit::takeFocus(form::FocusCause cause)
{
    host_.focus(node(), cause);
    // As an edit reached by Tab anywhere: its text selected.
    if (cause == form::FocusCause::Keyboard)
        node().call<void>("select");
}

// The DOM value is read as UTF-16, matching the form's std::u16string text.
std::u16string Edit::editText() const { return node()["value"].as<std::u16string>(); }

void Edit::setEditText(std::u16string_view text) { node().set("value", std::u16string(text)); }

// ---- Entry -----------------------------------------------------------------------

Entry::Entry(Host& host, form::CalcEdit& entry) : Element(host, entry), entry_(entry) { peer_ = host.peerIndex(*this); }

std::string Entry::markup(const std::string&) const
{
    // The outer box carries the layout and has no id. The control's id and the data-peer go on the
    // input, so node() returns the input. The drop-down carries the same data-peer and gets the id
    // with "_dropDown" added. The span inside .shown starts as "0" until displayChanged() fills
    // it.
    const std::string peer = std::to_string(peer_);
    const std::string name = escaped(control_.Name());
    // The box holds the place; the edit fills it, the drop-down button and
    // the value shown without the focus lie over it.
    return "<div class=\"calcedit\" style=\"" + escaped(layoutCss(control_))
        + "\">"
          "<input type=\"text\" id=\""
        + name + "\" class=\"edit\" data-peer=\"" + peer
        + "\" spellcheck=\"false\" autocomplete=\"off\" inputmode=\"decimal\" aria-haspopup=\"dialog\" aria-label=\""
        + escaped(control_.accessibleName) + "\" style=\"left:0;top:0;width:100%;height:100%"
        + escaped(editCss(control_))
        + "\"><div class=\"shown\" aria-hidden=\"true\"><span>0</span></div>"
          "<div id=\""
        + name + "_dropDown\" class=\"dropdown\" data-peer=\"" + peer + "\" role=\"button\" aria-label=\""
        + escaped(form::kDropDownName) + "\" title=\"" + escaped(form::kDropDownTip)
        + "\" aria-expanded=\"false\"></div></div>";
}

const val& Entry::box() const
{
    // Cached after the first lookup; it is the input's parent, the calcedit box.
    if (box_.isUndefined())
        box_ = node()["parentElement"];
    return box_;
}

const val& Entry::part(const char* selector, val& cache) const
{
    // Looked up once in the box and cached in the member passed in. A null result is cached too,
    // since only undefined triggers the query.
    if (cache.isUndefined())
        cache = box().call<val>("querySelector", std::string(selector));
    return cache;
}

bool Entry::focused() const { return Host::hasFocus(node()); }

void Entry::takeFocus(form::FocusCause cause) { host_.focus(node(), cause); }

std::u16string Entry::editText() const { return node()["value"].as<std::u16string>(); }

void Entry::setEditText(std::u16string_view text)
{
    const std::u16string value(text);
    node().set("value", value);
    // Puts the caret at the end of the new text; for example, "12.50" leaves the caret at 5.
    node().call<void>("setSelectionRange", value.size(), value.size());
    // Tells the component and records the text as the new kept baseline, exactly as a user
    // insertion would.
    inserted();
}

form::EntryPeer::Selection Entry::selection() const
{
    const auto start = node()["selectionStart"].as<std::size_t>();
    const auto end = node()["selectionEnd"].as<std::size_t>();
    // The result is a start and a length: start 2 and end 5 give {2, 3}. An end not past the start
    // gives length 0.
    return {start, end > start ? end - start : 0};
}

void Entry::replaceTyped(std::size_t position, std::size_t length, std::u16string_view typed, std::size_t caret)
{
    // Through the editing command while focused, so that undo takes it as
    // any typing; else straight into the value.
    inserting_ = true;
    // inserting_ makes beforeInput and the input handler ignore the events this insertion raises.
    // execCommand returns false when it did nothing, for example when unfocused, and setRangeText
    // then makes the same replacement directly.
    bool done = false;
    if (focused()) {
        node().call<void>("setSelectionRange", position, position + length);
        done =
            val::global("document").call<bool>("execCommand", std::string("insertText"), false, std::u16string(typed));
    }
    if (!done)
        node().call<void>("setRangeText", std::u16string(typed), position, position + length);
    // For example, on "1234" with position 1, length 2, typed "9" and caret 2, the text becomes
    // "194" with the caret after the 9.
    node().call<void>("setSelectionRange", caret, caret);
    inserting_ = false;
    inserted();
}

void Entry::selectAllText() { node().call<void>("select"); }

void Entry::displayChanged()
{
    // The span inside .shown shows entry_.unfocusedTail().
    part(".shown", shown_)["firstChild"].set("textContent", std::u16string(entry_.unfocusedTail()));
}

void Entry::calculatorShown(bool open)
{
    // The open class and aria-expanded follow the panel's state on the drop-down button.
    setClass(part(".dropdown", button_), "open", open);
    setAttribute(part(".dropdown", button_), "aria-expanded", open ? "true" : "false");
}

bool Entry::keyDown(const form::Key& key, val& event)
{
    if (entry_.calculatorOpen()) {
        // Every key is the calculator's; Tab closes it and moves on.
        if (entry_.calculatorKey(key) == form::CalcEdit::KeyResult::PassOn)
            return false;
        event.call<void>("preventDefault");
        return true;
    }
    // With the calculator closed, entry_.keyDown decides. On false the browser's default runs and
    // Host::keyDown goes on to tab handling.
    if (!entry_.keyDown(key))
        return false;
    event.call<void>("preventDefault");
    return true;
}

void Entry::inserted()
{
    // The component hears of the change first. Then the text and selection are saved as the
    // baseline checkAfter() returns to. The unfocused display is refreshed only while the entry
    // lacks focus, because focusout refreshes it otherwise.
    entry_.textChanged();
    kept_ = editText();
    keptSelection_ = selection();
    if (!focused())
        displayChanged();
}

void Entry::checkAfter()
{
    uncheckedInsert_ = false;
    const std::u16string now = editText();
    // An insertion is kept when the text did not change, or when pasteKept accepts it. Otherwise
    // the kept text and its selection come back, and the component hears pasteRefused().
    if (now == kept_ || entry_.pasteKept(now))
        return;
    // Restored directly and not through inserted(), so kept_ stays what it was.
    node().set("value", kept_);
    node().call<void>("setSelectionRange", keptSelection_.start, keptSelection_.start + keptSelection_.length);
    entry_.pasteRefused();
}

void Entry::beforeInput(val& event)
{
    // Events raised by replaceTyped's own execCommand are skipped, since that text has already
    // been checked.
    if (inserting_)
        return;
    const std::string type = event["inputType"].as<std::string>();
    if (type == "insertText") {
        // Typed, one character after the other through the typing rule.
        const val data = event["data"];
        // The browser inserts nothing; entry_.type decides character by character. A null data
        // types nothing.
        event.call<void>("preventDefault");
        if (data.isString())
            entry_.type(data.as<std::u16string>());
        return;
    }
    if (type == "insertLineBreak" || type == "insertParagraph") {
        event.call<void>("preventDefault"); // Enter does nothing
        return;
    }
    if (type == "insertFromPaste" || type == "insertFromPasteAsQuotation" || type == "insertFromYank") {
        // data is checked first; where it is not a string, the text/plain part of dataTransfer is
        // tried.
        val data = event["data"];
        if (!data.isString()) {
            const val transfer = event["dataTransfer"];
            if (!transfer.isNull() && !transfer.isUndefined())
                data = transfer.call<val>("getData", std::string("text/plain"));
        }
        if (data.isString()) {
            // Checked before it goes in: a refused paste leaves the text as
            // it was. A one-line edit drops the line breaks.
            event.call<void>("preventDefault");
            std::u16string pasted = data.as<std::u16string>();
            // For example, "12\r\n34" becomes "1234".
            std::erase_if(pasted, [](char16_t c) { return c == u'\r' || c == u'\n'; });
            const Selection sel = selection();
            std::u16string resulting = editText();
            // Predicts the text the paste would make: on "100" with start 1 and length 1, pasting
            // "5" gives "150". If accepted, replaceTyped puts it in with the caret at 2.
            resulting.replace(sel.start, sel.length, pasted);
            if (!entry_.pasteKept(resulting)) {
                entry_.pasteRefused();
                return;
            }
            replaceTyped(sel.start, sel.length, pasted, sel.start + pasted.size());
            return;
        }
    }
    // A drop, an undo or redo, an input method: the result is known only
    // once it is in.
    if (type.rfind("insert", 0) == 0 || type.rfind("history", 0) == 0)
        uncheckedInsert_ = true;
}

void Entry::handle(const std::string& type, val event)
{
    // Events whose target is the drop-down button go only to dropDownClicked, on a primary-button
    // press; every other event is taken as the input's.
    const bool onButton = event["target"].strictlyEquals(part(".dropdown", button_));
    if (onButton) {
        if (type == "mousedown" && event["button"].as<int>() == 0)
            entry_.dropDownClicked();
    } else if (type == "focusin") {
        setClass(box(), "focused", true);
        // The focused class marks the whole box. Host::gainCause reports whether keyboard, mouse,
        // program or a return after leaving the window brought the focus.
        entry_.focusEntered(host_.gainCause(node()));
    } else if (type == "focusout") {
        // relatedTarget is the element that gains the focus; lossCause uses it to tell a move
        // within the window from leaving it.
        entry_.focusLeft(host_.lossCause(node(), event["relatedTarget"]));
        setClass(box(), "focused", false);
        displayChanged();
    } else if (type == "beforeinput") {
        beforeInput(event);
    } else if (type == "input") {
        if (inserting_)
            return; // replaceTyped() follows it up
        // While an input method is composing, the check waits for compositionend. inserted() runs
        // afterwards either way, so a restored text becomes the baseline again.
        if (uncheckedInsert_ && !event["isComposing"].as<bool>())
            checkAfter();
        inserted();
    } else if (type == "compositionend") {
        // A composition's result always counts as unchecked, even if no beforeinput marked it.
        uncheckedInsert_ = true;
        checkAfter();
        inserted();
    }
}

} // namespace brindelor::web
