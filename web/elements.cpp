#include "elements.h"

#include "brindelor/form/calc_edit.h"
#include "brindelor/form/controls.h"

#include <algorithm>
#include <cstdio>

namespace brindelor::web {

namespace {

std::string px(int value) { return std::to_string(value) + "px"; }

void setAttribute(const val& node, const char* name, const std::string& value)
{
    node.call<void>("setAttribute", std::string(name), value);
}

void setClass(const val& node, const char* name, bool on)
{
    node["classList"].call<void>("toggle", std::string(name), on);
}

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
    const auto scale = [](std::uint8_t v) { return static_cast<std::uint8_t>((v * 100 + 55) / 110); };
    return cssColor({scale(c.red), scale(c.green), scale(c.blue)});
}

// The background a control is drawn with: its own, else the nearest
// declared one around it, else the window's.
std::string backgroundOf(const form::Control& control)
{
    for (const form::Control* c = &control; c; c = c->parent()) {
        if (c->color)
            return cssColor(*c->color);
    }
    return "var(--Window)";
}

// An edit's own background and the top shadow inside its frame.
std::string editCss(const form::Control& control)
{
    if (!control.color)
        return ";background-color:var(--Base);box-shadow:inset 0 1px 0 var(--BaseShade)";
    return ";background-color:" + cssColor(*control.color) + ";box-shadow:inset 0 1px 0 " + darker(*control.color);
}

} // namespace

std::string cssColor(const form::Rgb& color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
    return text;
}

void applyLayout(val node, const form::Control& control)
{
    const form::Rect& r = control.bounds;
    std::string css = "left:" + px(r.left) + ";top:" + px(r.top) + ";height:" + px(r.height);
    // A link is as wide as its caption, whichever font it is drawn in.
    css += control.kind() == form::Control::Kind::LinkLabel ? ";min-width:" : ";width:";
    css += px(r.width);
    css += fontCss(control.effectiveFont());
    if (control.textColor)
        css += ";color:" + cssColor(*control.textColor);
    if (control.color && control.kind() != form::Control::Kind::Edit
        && control.kind() != form::Control::Kind::CalcEdit)
        css += ";background-color:" + cssColor(*control.color);
    switch (control.alignment) {
    case form::Alignment::Left: break;
    case form::Alignment::Center: css += ";text-align:center"; break;
    case form::Alignment::Right: css += ";text-align:right"; break;
    }
    node["style"].set("cssText", css);
    if (!control.visible)
        node.set("hidden", true);
    if (!control.accessibleName.empty())
        setAttribute(node, "aria-label", control.accessibleName);
}

val createGroupBox(const val& parent, const form::GroupBox& box)
{
    const bool options = std::any_of(box.children().begin(), box.children().end(), [](const form::Control* c) {
        return c->kind() == form::Control::Kind::RadioButton;
    });
    val node = Host::create("div", parent, box.Name(), "groupbox");
    setAttribute(node, "role", options ? "radiogroup" : "group");
    setAttribute(node, "aria-labelledby", box.Name() + "_caption");
    Host::create("div", node, {}, "frame");
    val caption = Host::create("span", node, box.Name() + "_caption", "caption");
    caption.set("textContent", box.caption);
    caption["style"].set("backgroundColor", backgroundOf(box));
    return node;
}

// ---- FormWindow ------------------------------------------------------------

FormWindow::FormWindow(form::Form& form)
    : form_(form)
{
    frame_ = Host::create("div", val::global("document")["body"], {}, "window");
    setAttribute(frame_, "role", "group");
    setAttribute(frame_, "aria-labelledby", "caption");
    frame_["style"].set("visibility", std::string("hidden"));
    val caption = Host::create("div", frame_, "caption", "titlebar");
    caption.set("textContent", form.caption);
    client_ = Host::create("div", frame_, form.Name(), "client");
    client_["style"].set("cssText", "width:" + px(form.bounds.width) + ";height:" + px(form.bounds.height)
                                        + fontCss(form.effectiveFont()));
}

FormWindow::~FormWindow() { frame_.call<void>("remove"); }

void FormWindow::show(form::ControlPeer* first)
{
    val::global("document").set("title", form_.caption);
    frame_["style"].set("visibility", std::string("visible"));
    if (first)
        first->takeFocus(form::FocusCause::Program);
    // When the window is ready for the user, for whoever measures it.
    val::global("performance").call<void>("mark", std::string("brindelor-ready"));
}

// ---- Static, Button --------------------------------------------------------

Static::Static(Host&, const form::Control& control, val node)
{
    applyLayout(node, control);
}

Button::Button(Host& host, form::Button& button)
    : host_(host)
    , button_(button)
    , node_(Host::create("button", host.containerOf(button.parent()), button.Name(), "button"))
{
    node_.set("type", std::string("button"));
    node_.set("textContent", button.caption);
    applyLayout(node_, button);
    host.listen(node_, "click", *this);
}

bool Button::focused() const { return Host::hasFocus(node_); }

void Button::takeFocus(form::FocusCause cause) { host_.focus(node_, cause); }

void Button::handle(const std::string&, val) { button_.clicked(); }

// ---- LinkLabel ---------------------------------------------------------------

LinkLabel::LinkLabel(Host& host, form::LinkLabel& label)
    : host_(host)
    , label_(label)
    , node_(Host::create("div", host.containerOf(label.parent()), label.Name(), "link"))
{
    setAttribute(node_, "role", "link");
    node_.set("textContent", label.caption);
    applyLayout(node_, label);
    if (label.shadow) {
        node_["style"].set("textShadow", px(form::LinkLabel::kShadowOffset) + " "
                                             + px(form::LinkLabel::kShadowOffset) + " 0 var(--Light)");
    }
    for (const char* type : {"click", "mouseenter", "mouseleave"})
        host.listen(node_, type, *this);
}

void LinkLabel::handle(const std::string& type, val event)
{
    if (type == "mouseenter") {
        setHot(host_.active());
    } else if (type == "mouseleave") {
        setHot(false);
    } else if (type == "click") {
        // The second press of a double click is no click.
        if (event["button"].as<int>() == 0 && event["detail"].as<int>() % 2 != 0)
            label_.clicked();
    }
}

void LinkLabel::activeChanged() { setHot(host_.active() && node_.call<bool>("matches", std::string(":hover"))); }

void LinkLabel::setHot(bool hot)
{
    if (hot == hot_)
        return;
    hot_ = hot;
    // Hot: the window's own font and text colour; else the declared ones.
    const form::FontStyle font = hot ? label_.owner().effectiveFont() : label_.effectiveFont();
    val style = node_["style"];
    style.set("fontWeight", std::string(font.bold ? "bold" : "normal"));
    style.set("fontStyle", std::string(font.italic ? "italic" : "normal"));
    std::string decoration = font.underline ? "underline" : "";
    if (font.strikeOut)
        decoration += decoration.empty() ? "line-through" : " line-through";
    style.set("textDecoration", decoration.empty() ? std::string("none") : decoration);
    if (hot)
        style.set("color", std::string("var(--WindowText)"));
    else
        style.set("color", label_.textColor ? cssColor(*label_.textColor) : std::string("var(--WindowText)"));
    setClass(node_, "hot", hot);
}

// ---- Option --------------------------------------------------------------------

Option::Option(Host& host, form::RadioButton& option)
    : host_(host)
    , option_(option)
    , node_(Host::create("div", host.containerOf(option.parent()), option.Name(), "option"))
{
    setAttribute(node_, "role", "radio");
    Host::create("span", node_, {}, "mark");
    Host::create("span", node_, {}, "text").set("textContent", option.caption);
    applyLayout(node_, option);
    show(false);
    host.listen(node_, "click", *this);
}

bool Option::focused() const { return Host::hasFocus(node_); }

void Option::takeFocus(form::FocusCause cause) { host_.focus(node_, cause); }

void Option::show(bool checked)
{
    checked_ = checked;
    setAttribute(node_, "aria-checked", checked ? "true" : "false");
    // The checked option is its group's stop for the browser's own Tab too.
    node_.set("tabIndex", checked ? 0 : -1);
}

void Option::setCheck(bool checked)
{
    if (checked == checked_)
        return;
    if (checked) {
        for (form::RadioButton* other : option_.group()) {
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

void Option::handle(const std::string&, val)
{
    // A click anywhere in the box checks the option; on the checked one it
    // changes nothing.
    if (!checked_)
        setCheck(true);
}

// ---- Edit ------------------------------------------------------------------------

Edit::Edit(Host& host, form::Edit& edit)
    : host_(host)
    , node_(Host::create("input", host.containerOf(edit.parent()), edit.Name(), "edit"))
{
    node_.set("type", std::string("text"));
    node_.set("spellcheck", false);
    setAttribute(node_, "autocomplete", "off");
    applyLayout(node_, edit);
    node_["style"].set("cssText", node_["style"]["cssText"].as<std::string>() + editCss(edit));
}

bool Edit::focused() const { return Host::hasFocus(node_); }

void Edit::takeFocus(form::FocusCause cause)
{
    host_.focus(node_, cause);
    // As an edit reached by Tab anywhere: its text selected.
    if (cause == form::FocusCause::Keyboard)
        node_.call<void>("select");
}

std::u16string Edit::editText() const { return node_["value"].as<std::u16string>(); }

void Edit::setEditText(std::u16string_view text) { node_.set("value", std::u16string(text)); }

// ---- Entry -----------------------------------------------------------------------

Entry::Entry(Host& host, form::CalcEdit& entry)
    : host_(host)
    , entry_(entry)
{
    box_ = Host::create("div", host.containerOf(entry.parent()), {}, "calcedit");
    applyLayout(box_, entry);
    box_.call<void>("removeAttribute", std::string("aria-label"));
    input_ = Host::create("input", box_, entry.Name(), "edit");
    input_.set("type", std::string("text"));
    input_.set("spellcheck", false);
    setAttribute(input_, "autocomplete", "off");
    // On-screen keyboards offer their number pad.
    setAttribute(input_, "inputmode", "decimal");
    if (!entry.accessibleName.empty())
        setAttribute(input_, "aria-label", entry.accessibleName);
    setAttribute(input_, "aria-haspopup", "dialog");
    input_["style"].set("cssText", std::string("left:0;top:0;width:100%;height:100%") + editCss(entry));

    shown_ = Host::create("div", box_, {}, "shown");
    setAttribute(shown_, "aria-hidden", "true");
    Host::create("span", shown_);

    button_ = Host::create("div", box_, entry.Name() + "_dropDown", "dropdown");
    setAttribute(button_, "role", "button");
    setAttribute(button_, "aria-label", std::string(form::kDropDownName));
    setAttribute(button_, "aria-expanded", "false");
    button_.set("title", std::string(form::kDropDownTip));

    for (const char* type : {"focus", "blur", "beforeinput", "input", "compositionend"})
        host.listen(input_, type, *this);
    host.listen(button_, "mousedown", *this);
    displayChanged();
}

bool Entry::focused() const { return Host::hasFocus(input_); }

void Entry::takeFocus(form::FocusCause cause) { host_.focus(input_, cause); }

std::u16string Entry::editText() const { return input_["value"].as<std::u16string>(); }

void Entry::setEditText(std::u16string_view text)
{
    const std::u16string value(text);
    input_.set("value", value);
    input_.call<void>("setSelectionRange", value.size(), value.size());
    inserted();
}

form::EntryPeer::Selection Entry::selection() const
{
    const auto start = input_["selectionStart"].as<std::size_t>();
    const auto end = input_["selectionEnd"].as<std::size_t>();
    return {start, end > start ? end - start : 0};
}

void Entry::replaceTyped(std::size_t position, std::size_t length, std::u16string_view typed,
                         std::size_t caret)
{
    // Through the editing command while focused, so that undo takes it as
    // any typing; else straight into the value.
    inserting_ = true;
    bool done = false;
    if (focused()) {
        input_.call<void>("setSelectionRange", position, position + length);
        done = val::global("document").call<bool>("execCommand", std::string("insertText"), false,
                                                  std::u16string(typed));
    }
    if (!done)
        input_.call<void>("setRangeText", std::u16string(typed), position, position + length);
    input_.call<void>("setSelectionRange", caret, caret);
    inserting_ = false;
    inserted();
}

void Entry::selectAllText() { input_.call<void>("select"); }

void Entry::displayChanged()
{
    shown_["firstChild"].set("textContent", std::u16string(entry_.unfocusedTail()));
}

void Entry::calculatorShown(bool open)
{
    setClass(button_, "open", open);
    setAttribute(button_, "aria-expanded", open ? "true" : "false");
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
    if (!entry_.keyDown(key))
        return false;
    event.call<void>("preventDefault");
    return true;
}

void Entry::inserted()
{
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
    if (now == kept_ || entry_.pasteKept(now))
        return;
    input_.set("value", kept_);
    input_.call<void>("setSelectionRange", keptSelection_.start, keptSelection_.start + keptSelection_.length);
    entry_.pasteRefused();
}

void Entry::beforeInput(val& event)
{
    if (inserting_)
        return;
    const std::string type = event["inputType"].as<std::string>();
    if (type == "insertText") {
        // Typed, one character after the other through the typing rule.
        const val data = event["data"];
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
            std::erase_if(pasted, [](char16_t c) { return c == u'\r' || c == u'\n'; });
            const Selection sel = selection();
            std::u16string resulting = editText();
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
    if (type == "focus") {
        setClass(box_, "focused", true);
        entry_.focusEntered(host_.gainCause(input_));
    } else if (type == "blur") {
        entry_.focusLeft(host_.lossCause(input_, event["relatedTarget"]));
        setClass(box_, "focused", false);
        displayChanged();
    } else if (type == "beforeinput") {
        beforeInput(event);
    } else if (type == "input") {
        if (inserting_)
            return; // replaceTyped() follows it up
        if (uncheckedInsert_ && !event["isComposing"].as<bool>())
            checkAfter();
        inserted();
    } else if (type == "compositionend") {
        uncheckedInsert_ = true;
        checkAfter();
        inserted();
    } else if (type == "mousedown") {
        if (event["button"].as<int>() == 0)
            entry_.dropDownClicked();
    }
}

} // namespace brindelor::web
