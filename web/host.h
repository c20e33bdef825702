#pragma once
// The page's front end: the form's components as elements of the page, the
// page's events turned into calls to the form. Every rule is the form's; the
// host only carries keys, clicks and focus in, and texts out.

#include "brindelor/form/keys.h"
#include "brindelor/form/platform.h"

#include "brindelor/tariff/separators.h"

#include <emscripten/val.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brindelor::form {
class Application;
}

namespace brindelor::web {

using emscripten::val;

// Something that receives the page's events.
class Listener {
public:
    virtual void handle(const std::string& type, val event) = 0;

protected:
    ~Listener() = default;
};

// A peer the host owns, whatever interface the form sees it through.
class Native {
public:
    virtual ~Native() = default;
};

class Element;
class Entry;

class Host final : public form::Platform, private Listener {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- form::Platform ----
    form::FormPeer* createForm(form::Form& form) override;
    form::ControlPeer* createLabel(form::Label& label) override;
    form::ControlPeer* createLinkLabel(form::LinkLabel& label) override;
    form::ControlPeer* createGroupBox(form::GroupBox& box) override;
    form::ControlPeer* createButton(form::Button& button) override;
    form::CheckPeer* createRadioButton(form::RadioButton& button) override;
    form::EditPeer* createEdit(form::Edit& edit) override;
    form::EntryPeer* createCalcEdit(form::CalcEdit& edit) override;
    form::PanelPeer* createCalculator(form::CalcEdit& edit) override;
    void beep() override;
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void openUrl(const std::string& url) override;

    // A modal box over the page: the error icon, the caption, the text and
    // one button ("&" marks its access key), which Enter and Escape press
    // too. Boxes shown while one is open follow it.
    void showMessageBox(const std::string& caption, const std::string& text, const std::string& button);

    // ---- The page ----
    // The page's address without its folder, as the executable's path is
    // elsewhere: the application title comes from it.
    static std::string pagePath();
    // The separators of the browser's language.
    static Separators readSeparators();
    // Reads them once the window is on the screen (the first reading of a
    // language's number data is the costliest step of the start) or at the
    // first event before that, and again whenever the browser's language
    // changes.
    void followLanguage(form::Application& application);

    // A JavaScript string of UTF-8 text, decoded by the browser in one call
    // (embind's own conversion walks it byte by byte in JavaScript: slow for
    // a text as long as the window's markup).
    static val text(std::string_view utf8);
    // A new element of the page: `tag` in `parent`, with an id and classes.
    static val create(const char* tag, const val& parent, const std::string& id = {}, const char* className = nullptr);
    // The events `types` (names apart by spaces) of `node` to `listener`.
    void listen(const val& node, const char* types, Listener& listener, bool capture = false);
    void dispatch(int id, const std::string& type, val event);

    // ---- The window's elements ----
    // A component's element, written into the window's markup.
    void place(const form::Control& control, Element& element);
    // The events of an element marked with this index come to `listener`.
    int peerIndex(Listener& listener);
    // The window's markup, written into the page in one go (once).
    void writeWindow();
    // A component's element on the page.
    val element(const form::Control& control);

    // ---- Focus ----
    // The program moves the focus: the focus events it causes read `cause`.
    void focus(const val& node, form::FocusCause cause);
    static bool hasFocus(const val& node);
    // Why `node` gains the focus now, and why one loses it to `gaining`.
    form::FocusCause gainCause(const val& node);
    form::FocusCause lossCause(const val& node, const val& gaining);

    // A link is hot only while the page is the active window.
    bool active() const noexcept { return active_; }
    // The click before the one being handled only closed the calculator:
    // this one is a first click, whatever the browser counts.
    bool clickAfterClosing() const noexcept { return clickAfterClosing_; }

private:
    void handle(const std::string& type, val event) override;
    // A peer the host keeps as long as itself.
    template <typename Peer, typename... Args>
    Peer* adopt(Args&&... args);
    std::string markupOf(const form::Control& parent) const;

    void keyDown(val& event);
    void mouseDown(val& event);
    form::Control* focusedControl() const;
    Entry* openCalculatorEntry() const;
    bool boxOpen() const;
    void nextBox();
    void closeBox();

    form::Form* form_ = nullptr;
    form::Application* application_ = nullptr;
    bool numbersRead_ = false;
    std::vector<std::unique_ptr<Native>> natives_;
    std::vector<std::pair<const form::Control*, Element*>> elements_; // a few dozen
    std::vector<Listener*> listeners_;
    val client_ = val::undefined();
    bool written_ = false;

    int programDepth_ = 0;
    form::FocusCause programCause_ = form::FocusCause::Program;
    form::FocusCause lastInput_ = form::FocusCause::Program;
    val transient_ = val::null(); // lost the focus to another window, not to a move
    bool active_ = true;
    bool swallowClick_ = false;
    bool lastClickSwallowed_ = false;
    bool clickAfterClosing_ = false;

    // The message box, the messages waiting for it, and where the focus
    // goes when it closes.
    struct Message {
        std::string caption;
        std::string text;
        std::string button;
    };
    val box_ = val::null();
    std::deque<Message> messages_;
    val restoreFocus_ = val::null();
    form::FocusCause restoreCause_ = form::FocusCause::Transient;
};

} // namespace brindelor::web
