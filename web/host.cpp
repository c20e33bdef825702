/*
 * Connects the form library's components to the page and runs every event. As factory, the Host
 * builds each peer and keeps ownership of all but the form window. It writes the window's markup
 * once, and routes each JavaScript event to a Listener by an integer id. That id is a position in
 * listeners_, and brindelorEvent passes it in through the single current Host. The Host also
 * watches keys, presses and clicks before the elements see them. With that it tracks what caused
 * each focus change, closes the drop-down calculator, and runs a queue of modal message boxes. It
 * also reads the language's number separators.
 */
#include "host.h"

#include "calculator.h"
#include "elements.h"

#include "brindelor/form/application.h"
#include "brindelor/form/calc_edit.h"
#include "brindelor/form/controls.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <functional>

namespace brindelor::web {

namespace {

// Set by the constructor and cleared by the destructor; brindelorEvent drops events while it is
// null.
Host* current = nullptr;

val document() { return val::global("document"); }

// A UTF-16 high surrogate is the first half of a character outside the basic plane.
bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Both null and undefined count as absent, since DOM lookups return either.
bool present(const val& v) { return !v.isNull() && !v.isUndefined(); }

// Each named key in kCodes sets key.code; any other key keeps the default code. key.text is set
// only for a one-unit name such as "a", or a surrogate pair such as an emoji, so "Enter" has no
// text.
form::Key keyOf(const val& event)
{
    using Code = form::Key::Code;
    static const std::pair<std::u16string_view, Code> kCodes[] = {
        {u"Escape", Code::Escape},    {u"Enter", Code::Enter},    {u"Tab", Code::Tab},
        {u"ArrowUp", Code::Up},       {u"ArrowDown", Code::Down}, {u"ArrowLeft", Code::Left},
        {u"ArrowRight", Code::Right}, {u"F4", Code::F4},          {u"Backspace", Code::Backspace},
        {u"Delete", Code::Delete},
    };
    form::Key key;
    const val name = event["key"];
    if (name.isString()) {
        const std::u16string text = name.as<std::u16string>();
        for (const auto& [spelled, code] : kCodes) {
            if (text == spelled)
                key.code = code;
        }
        // A key that types shows its character; the others their name.
        if (text.size() == 1 || (text.size() == 2 && isHigh(text[0])))
            key.text = text;
    }
    // The modifier flags come straight from the event's shiftKey, ctrlKey, altKey and metaKey.
    key.shift = event["shiftKey"].as<bool>();
    key.ctrl = event["ctrlKey"].as<bool>();
    key.alt = event["altKey"].as<bool>();
    key.meta = event["metaKey"].as<bool>();
    return key;
}

// The character a key sends to the focused control, which the window's key
// preview sees first; 0 for a key without one.
char16_t characterOf(const form::Key& key)
{
    // Escape, Enter and Backspace give their ASCII control characters 27, 13 and 8. Otherwise only
    // a key.plain() key with text yields a character, its first UTF-16 unit.
    switch (key.code) {
    case form::Key::Code::Escape: return 27;
    case form::Key::Code::Enter: return 13;
    case form::Key::Code::Backspace: return 8;
    default: break;
    }
    if (!key.plain() || key.text.empty())
        return 0;
    return key.text.front();
}

// What takes the focus when clicked: edits, options, the message box's button.
bool takesFocus(const val& target)
{
    // A target without closest, such as a text node, counts as not focusable.
    if (!present(target) || target["closest"].isUndefined())
        return false;
    return present(target.call<val>("closest", std::string("input, button, [tabindex], dialog")));
}

// The ids match the aria-labelledby and aria-describedby that nextBox sets. The caption, text and
// button caption are filled in for each message.
constexpr const char* kBoxMarkup =
    R"(<div class="titlebar" id="errorBox_caption"></div>)"
    R"(<div class="message">)"
    R"(<svg class="icon" viewBox="0 0 32 32" width="32" height="32" aria-hidden="true">)"
    R"(<circle cx="16" cy="16" r="15" fill="#d8302f"/>)"
    R"(<path d="M10.5 10.5l11 11m0-11l-11 11" stroke="#fff" stroke-width="3" stroke-linecap="round"/></svg>)"
    R"(<p id="errorBox_text"></p></div>)"
    R"(<div class="buttons"><button type="button" id="errorBox_button" autofocus></button></div>)";

// A button's caption: "&" marks the character of its access key, underlined
// (Alt and it press the button); "&&" is an "&".
void setButtonCaption(val button, std::string_view caption)
{
    // "&Save" gives <u>S</u>ave with access key "S", and "A&&B" gives "A&amp;B". An "&" at the
    // very end stays as it is.
    std::string html;
    std::string key;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            // After the first access mark, a later "&x" drops its "&" and adds x plainly.
            if (caption[i] != '&' && key.empty()) {
                // The whole character, however many bytes it takes.
                std::size_t end = i + 1;
                // UTF-8 continuation bytes have the form 10xxxxxx. Taking them all keeps a
                // multi-byte character whole inside <u> and in accessKey.
                while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80)
                    ++end;
                key = caption.substr(i, end - i);
                html += "<u>" + escaped(key) + "</u>";
                i = end - 1;
                continue;
            }
        }
        html += escaped(caption.substr(i, 1));
    }
    button.set("innerHTML", html);
    // accessKey is left empty when the caption has no mark.
    button.set("accessKey", key);
}

// The message box's own events: its button, Escape, its closing.
class BoxEvents final : public Listener, public Native {
public:
    explicit BoxEvents(std::function<void()> closed) : closed_(std::move(closed)) {}
    // The button's click closes the dialog holding it. The dialog's close event, also raised when
    // Escape closes a modal dialog, calls back closeBox.
    void handle(const std::string& type, val event) override
    {
        if (type == "click")
            event["target"].call<val>("closest", std::string("dialog")).call<void>("close");
        else if (type == "close")
            closed_();
    }

private:
    std::function<void()> closed_;
};

} // namespace

Host::Host()
{
    // Listeners on window and document share this Host. One listen call gets one id, whatever
    // number of event types it names.
    current = this;
    const val window = val::global("window");
    // Keys and clicks are seen before the element they go to.
    listen(window, "keydown mousedown click", *this, true);
    listen(window, "blur focus resize", *this);
    listen(document(), "scroll", *this, true);
}

Host::~Host()
{
    // The peers are destroyed first, while the Host they refer to still exists.
    natives_.clear();
    if (current == this)
        current = nullptr;
}

// ---- Creation ------------------------------------------------------------

template <typename Peer, typename... Args>
Peer* Host::adopt(Args&&... args)
{
    // Each peer is built with this Host as its first argument and owned by natives_; callers get
    // only a raw pointer.
    auto native = std::make_unique<Peer>(*this, std::forward<Args>(args)...);
    Peer* raw = native.get();
    natives_.push_back(std::move(native));
    return raw;
}

form::FormPeer* Host::createForm(form::Form& form)
{
    // The form window is not adopted: the caller owns the returned object. Only its client node is
    // kept here, for markup and for the contains() checks.
    form_ = &form;
    auto* window = new FormWindow(*this, form);
    client_ = window->client();
    return window;
}

form::ControlPeer* Host::createLabel(form::Label& label) { return adopt<Label>(label); }

form::ControlPeer* Host::createLinkLabel(form::LinkLabel& label) { return adopt<LinkLabel>(label); }

form::ControlPeer* Host::createGroupBox(form::GroupBox& box) { return adopt<GroupBox>(box); }

form::ControlPeer* Host::createButton(form::Button& button) { return adopt<Button>(button); }

form::CheckPeer* Host::createRadioButton(form::RadioButton& option) { return adopt<Option>(option); }

form::EditPeer* Host::createEdit(form::Edit& edit) { return adopt<Edit>(edit); }

form::EntryPeer* Host::createCalcEdit(form::CalcEdit& edit) { return adopt<Entry>(edit); }

form::PanelPeer* Host::createCalculator(form::CalcEdit& edit)
{
    // Works only once the edit's peer is an Entry, so createCalcEdit must have run first;
    // otherwise it returns null.
    auto* entry = dynamic_cast<Entry*>(edit.peer());
    return entry ? adopt<Calculator>(*entry) : nullptr;
}

val Host::text(std::string_view utf8)
{
    // The decoder is made once. The typed memory view points straight into the module's memory, so
    // the UTF-8 markup becomes a JavaScript string without a copy through embind's string
    // conversion.
    static const val decoder = val::global("TextDecoder").new_();
    return decoder.call<val>(
        "decode", val(emscripten::typed_memory_view(utf8.size(), reinterpret_cast<const unsigned char*>(utf8.data()))));
}

val Host::create(const char* tag, const val& parent, const std::string& id, const char* className)
{
    // An empty id and a null class name are skipped. An absent parent leaves the node detached.
    val node = document().call<val>("createElement", std::string(tag));
    if (!id.empty())
        node.set("id", id);
    if (className)
        node.set("className", std::string(className));
    if (present(parent))
        parent.call<void>("appendChild", node);
    return node;
}

void Host::place(const form::Control& control, Element& element) { elements_.emplace_back(&control, &element); }

// Indices are positions in listeners_, which listen() also fills, so the ids of both kinds never
// collide. The first call on a new Host returns 0.
int Host::peerIndex(Listener& listener)
{
    listeners_.push_back(&listener);
    return static_cast<int>(listeners_.size() - 1);
}

// Recursive: each element gets its children's markup already written. A child with no placed
// element is skipped along with its whole subtree. Each lookup is a linear search of elements_.
std::string Host::markupOf(const form::Control& parent) const
{
    std::string html;
    for (const form::Control* child : parent.children()) {
        const auto it =
            std::find_if(elements_.begin(), elements_.end(), [child](const auto& e) { return e.first == child; });
        if (it != elements_.end())
            html += it->second->markup(markupOf(*child));
    }
    return html;
}

void Host::writeWindow()
{
    // Runs once, and not before createForm has set form_.
    if (written_ || !form_)
        return;
    written_ = true;
    // One innerHTML assignment builds every control at once; the Element objects find their nodes
    // afterwards by id.
    client_.set("innerHTML", text(markupOf(*form_)));
    // The elements' events, each to the peer its element names.
    val::module_property("delegate")(
        client_, std::string("click mousedown mouseover mouseout focusin focusout beforeinput input compositionend"));
}

val Host::element(const form::Control& control)
{
    writeWindow();
    // Looks the element up by the control's unescaped name, the same name its markup escaped into
    // the id.
    return document().call<val>("getElementById", control.Name());
}

void Host::listen(const val& node, const char* types, Listener& listener, bool capture)
{
    const int id = static_cast<int>(listeners_.size());
    listeners_.push_back(&listener);
    // The JavaScript side is given the id, which it passes back through brindelorEvent; capture
    // registers for the capture phase.
    val::module_property("listen")(node, std::string(types), id, capture);
}

void Host::dispatch(int id, const std::string& type, val event)
{
    // The language's numbers: read once the first frame is drawn, or first
    // thing for any event that comes sooner (a key typed at once).
    if (application_ && !numbersRead_) {
        numbersRead_ = true;
        application_->setNumberSettings(readSeparators());
    }
    // Ids not in listeners_ are ignored.
    if (id >= 0 && static_cast<std::size_t>(id) < listeners_.size())
        listeners_[static_cast<std::size_t>(id)]->handle(type, std::move(event));
}

// ---- Services --------------------------------------------------------------

void Host::beep() { val::module_property("beep")(); }

void Host::openUrl(const std::string& url) { val::module_property("openUrl")(url); }

void Host::showErrorBox(const std::string& caption, const std::string& text) { showMessageBox(caption, text, "OK"); }

void Host::showMessageBox(const std::string& caption, const std::string& text, const std::string& button)
{
    // Messages wait in a queue; only the first starts the box, and closeBox shows the rest one
    // after another.
    messages_.push_back({caption, text, button});
    if (messages_.size() == 1)
        nextBox();
}

// The box counts as open only once created and showing.
bool Host::boxOpen() const { return present(box_) && box_["open"].as<bool>(); }

void Host::nextBox()
{
    // The dialog and its listeners are built on first use and reused for every later message.
    if (box_.isNull()) {
        box_ = create("dialog", document()["body"], "errorBox", "messagebox");
        box_.call<void>("setAttribute", std::string("role"), std::string("alertdialog"));
        box_.call<void>("setAttribute", std::string("aria-labelledby"), std::string("errorBox_caption"));
        box_.call<void>("setAttribute", std::string("aria-describedby"), std::string("errorBox_text"));
        box_.set("innerHTML", std::string(kBoxMarkup));
        // The BoxEvents object is kept in natives_ with the peers and lives as long as the Host.
        auto events = std::make_unique<BoxEvents>([this] { closeBox(); });
        listen(box_.call<val>("querySelector", std::string("button")), "click", *events);
        listen(box_, "close", *events);
        natives_.push_back(std::move(events));
    }
    const Message& message = messages_.front();
    box_.call<val>("querySelector", std::string(".titlebar")).set("textContent", message.caption);
    box_.call<val>("querySelector", std::string("p")).set("textContent", message.text);
    setButtonCaption(box_.call<val>("querySelector", std::string("button")), message.button);
    // The focus to restore is recorded only when the box opens. A message shown while it is
    // already open just replaces the content, and focus() may update the target meanwhile.
    if (!boxOpen()) {
        restoreFocus_ = document()["activeElement"];
        restoreCause_ = form::FocusCause::Transient;
        box_.call<void>("showModal");
    }
}

void Host::closeBox()
{
    if (!messages_.empty())
        messages_.pop_front();
    if (!messages_.empty()) {
        nextBox();
        return;
    }
    // Back where the focus was, not a move of the user's; or where the
    // program moved it while the box was open.
    const val previous = std::exchange(restoreFocus_, val::null());
    // Focus returns only to an element inside the window's client area; anything else, such as the
    // page body, is left alone.
    if (present(previous) && present(client_) && client_.call<bool>("contains", previous))
        focus(previous, restoreCause_);
}

std::string Host::pagePath()
{
    // The address's path is percent-encoded UTF-8.
    const std::string path = val::global("location")["pathname"].as<std::string>();
    std::string decoded;
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        // A "%" with two hex digits becomes one byte, so "/a%20b" gives "/a b". A "%" not followed
        // by two hex digits is kept as it is.
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) >= 0 && hex(path[i + 2]) >= 0) {
            decoded += static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2]));
            i += 2;
        } else {
            decoded += path[i];
        }
    }
    return decoded;
}

Separators Host::readSeparators()
{
    Separators separators;
    bool group = false;
    const val parts = val::module_property("numberParts")();
    const int count = parts["length"].as<int>();
    // Only the first group part counts; the decimal separator is taken from the last decimal part
    // seen.
    for (int i = 0; i < count; ++i) {
        const std::string type = parts[i]["type"].as<std::string>();
        if (type == "decimal")
            separators.decimal = parts[i]["value"].as<std::string>();
        else if (type == "group" && !group) {
            separators.group = parts[i]["value"].as<std::string>();
            group = true;
        }
    }
    // A language that groups no digits still needs a group separator that
    // is not its decimal one.
    if (separators.group == separators.decimal)
        separators.group = separators.decimal == "," ? "\u00A0" : ",";
    return separators;
}

void Host::followLanguage(form::Application& application)
{
    application_ = &application;
    // languagechange re-reads the separators in handle().
    listen(val::global("window"), "languagechange", *this);
    // An event of its own, which dispatch() takes as the time to read them.
    val::module_property("afterFirstFrame")(peerIndex(*this), std::string("firstframe"));
}

// ---- Focus ---------------------------------------------------------------

void Host::focus(const val& node, form::FocusCause cause)
{
    // Nothing behind the open box takes the focus: it goes there once the
    // box closes, as after a box that waits on the desktop.
    if (boxOpen()) {
        restoreFocus_ = node;
        restoreCause_ = cause;
        return;
    }
    // Saved and restored, so a focus() called from inside a focus event handler does not lose the
    // outer cause. programDepth_ is above zero during the synchronous focus and blur events of
    // node.focus().
    const form::FocusCause previous = programCause_;
    programCause_ = cause;
    ++programDepth_;
    node.call<void>("focus");
    --programDepth_;
    programCause_ = previous;
}

bool Host::hasFocus(const val& node) { return document()["activeElement"].strictlyEquals(node); }

form::FocusCause Host::gainCause(const val& node)
{
    // The remembered element is consumed by every call, so it excuses only the next gain.
    const val transient = std::exchange(transient_, val::null());
    if (programDepth_ > 0)
        return programCause_;
    // Back after another window or the error box: not a move of the user's.
    if (transient.strictlyEquals(node))
        return form::FocusCause::Transient;
    // Otherwise the focus came from the user's last key or press, as keyDown and mouseDown
    // recorded it.
    return lastInput_;
}

form::FocusCause Host::lossCause(const val& node, const val& gaining)
{
    // A null relatedTarget, or one outside the client area, means the focus left the window. The
    // node is then remembered so that its return reads as Transient.
    const bool ours = present(gaining) && present(client_) && client_.call<bool>("contains", gaining);
    if (!ours) {
        transient_ = node;
        return form::FocusCause::Transient;
    }
    return programDepth_ > 0 ? programCause_ : lastInput_;
}

form::Control* Host::focusedControl() const
{
    if (!form_)
        return nullptr;
    // The first control reporting Focused() wins; null when none does or no form exists.
    for (form::Control* control : form_->controls()) {
        if (control->Focused())
            return control;
    }
    return nullptr;
}

Entry* Host::openCalculatorEntry() const
{
    if (!form_)
        return nullptr;
    for (form::Control* control : form_->controls()) {
        // Returns the first calc edit with its calculator open, provided its peer is an Entry.
        if (control->kind() == form::Control::Kind::CalcEdit && static_cast<form::CalcEdit*>(control)->calculatorOpen())
            return dynamic_cast<Entry*>(control->peer());
    }
    return nullptr;
}

// ---- The page's events -----------------------------------------------------

void Host::handle(const std::string& type, val event)
{
    if (type == "keydown") {
        keyDown(event);
    } else if (type == "mousedown") {
        mouseDown(event);
    } else if (type == "click") {
        // The click of a press that closed the calculator goes no further.
        const bool swallow = std::exchange(swallowClick_, false);
        // clickAfterClosing_ is set to whether the previous click was swallowed. This runs in the
        // capture phase, before LinkLabel::handle reads it for the same click.
        clickAfterClosing_ = std::exchange(lastClickSwallowed_, swallow);
        if (swallow) {
            event.call<void>("preventDefault");
            event.call<void>("stopPropagation");
        }
    } else if (type == "blur" || type == "focus") {
        // Every LinkLabel among the peers is updated, since a link is hot only while the window is
        // active.
        active_ = type == "focus";
        for (const auto& native : natives_) {
            if (auto* link = dynamic_cast<LinkLabel*>(native.get()))
                link->activeChanged();
        }
    } else if (type == "resize" || type == "scroll") {
        // The panel stays against the entry or goes.
        if (Entry* entry = openCalculatorEntry())
            entry->entry().closeCalculator();
    } else if (type == "languagechange" && application_) {
        application_->setNumberSettings(readSeparators());
    }
}

void Host::keyDown(val& event)
{
    // Recorded before the early returns, so that any focus change a key causes reads as Keyboard.
    lastInput_ = form::FocusCause::Keyboard;
    if (!form_ || boxOpen())
        return; // the box's own keys
    if (event["isComposing"].as<bool>())
        return; // an input method's, until it gives its text
    const form::Key key = keyOf(event);
    form::Control* focused = focusedControl();
    // Key preview: the window sees each character before the control that
    // has the focus, which gets it afterwards all the same.
    if (const char16_t c = characterOf(key); c && form_->previewKey(c)) {
        event.call<void>("preventDefault");
        return;
    }
    // A focused calc edit's Entry handles the key first, then a focused radio button's arrow keys.
    // Tab handling comes last, and the browser's default runs only if nothing took the key.
    if (focused && focused->kind() == form::Control::Kind::CalcEdit) {
        if (auto* entry = dynamic_cast<Entry*>(focused->peer()); entry && entry->keyDown(key, event))
            return;
    } else if (focused && focused->kind() == form::Control::Kind::RadioButton) {
        if (static_cast<form::RadioButton*>(focused)->arrowKey(key)) {
            event.call<void>("preventDefault");
            return;
        }
    }
    if (form_->tabKey(key))
        event.call<void>("preventDefault");
}

void Host::mouseDown(val& event)
{
    lastInput_ = form::FocusCause::Mouse;
    // Cleared on every press, so only a press that closes the calculator swallows its click.
    swallowClick_ = false;
    const val target = event["target"];
    // A press outside the open calculator closes it and goes no further
    // (on the drop-down button it would open it again).
    if (Entry* entry = openCalculatorEntry()) {
        auto* panel = dynamic_cast<Calculator*>(entry->entry().panel());
        // A press inside the open panel is left to the panel; anything outside, the drop-down
        // button included, only closes it.
        if (!panel || !panel->contains(target)) {
            entry->entry().closeCalculator();
            event.call<void>("preventDefault");
            event.call<void>("stopPropagation");
            swallowClick_ = true;
            return;
        }
    }
    // Labels, frames, the calculator and the page around the window leave
    // the focus where it is.
    if (!takesFocus(target))
        event.call<void>("preventDefault");
}

} // namespace brindelor::web

namespace {

void brindelorEvent(int id, std::string type, emscripten::val event)
{
    // The JavaScript side calls this for every event with the id it was given by listen() or
    // peerIndex().
    if (brindelor::web::current)
        brindelor::web::current->dispatch(id, type, std::move(event));
}

} // namespace

// Exports brindelorEvent to the module, so the page's JavaScript can call it.
EMSCRIPTEN_BINDINGS(brindelor_web) { emscripten::function("brindelorEvent", &brindelorEvent); }
