#pragma once
// The form's components as elements of the page, one class per kind. Each
// writes its element into the window's markup (place, caption, font and
// colours from its component), which the page takes in one go, and hands
// the element's events to its component.

#include "host.h"

#include "brindelor/form/calc_edit.h"
#include "brindelor/form/controls.h"
#include "brindelor/form/peers.h"

#include <string>
#include <string_view>

namespace brindelor::web {

// "#rrggbb"
std::string cssColor(const form::Rgb& color);
// Text and attribute values as HTML.
std::string escaped(std::string_view text);

// A component's element in the window's markup, found again by its id.
class Element : public Native {
public:
    Element(Host& host, const form::Control& control);

    const form::Control& control() const noexcept { return control_; }
    // The element, with `children` (the markup of the components in it).
    virtual std::string markup(const std::string& children) const = 0;
    // The element on the page (the window's markup is written first).
    val& node() const;

protected:
    // The attributes every element carries: id, class, its events' peer,
    // place, font, colours, visibility, accessible name.
    std::string attributes(const char* className, std::string_view extraStyle = {}) const;

    Host& host_;
    const form::Control& control_;
    int peer_ = -1; // its element's events come to this peer, if any

private:
    mutable val node_ = val::undefined();
};

// The window: a caption bar over the 220 x 359 client area, centred in the
// page; the page's title is its caption.
class FormWindow final : public form::FormPeer {
public:
    FormWindow(Host& host, form::Form& form);
    ~FormWindow() override;

    const val& client() const noexcept { return client_; }
    void show(form::ControlPeer* first) override;

private:
    Host& host_;
    form::Form& form_;
    val frame_ = val::undefined();
    val client_ = val::undefined();
};

// A label: it takes no focus and sends nothing.
class Label final : public form::ControlPeer, public Element {
public:
    Label(Host& host, const form::Label& label);
    bool focused() const override { return false; }
    void takeFocus(form::FocusCause) override {}
    std::string markup(const std::string& children) const override;
};

// A group box: a radio group when it holds options, its etched frame, its
// caption on the background the box is drawn with; its children inside.
class GroupBox final : public form::ControlPeer, public Element {
public:
    GroupBox(Host& host, const form::GroupBox& box);
    bool focused() const override { return false; }
    void takeFocus(form::FocusCause) override {}
    std::string markup(const std::string& children) const override;
};

class LinkLabel final : public form::ControlPeer, public Element, private Listener {
public:
    LinkLabel(Host& host, form::LinkLabel& label);
    bool focused() const override { return false; }
    void takeFocus(form::FocusCause) override {}
    std::string markup(const std::string& children) const override;
    // The page became active or inactive: hot only while active.
    void activeChanged();

private:
    void handle(const std::string& type, val event) override;
    void setHot(bool hot);

    form::LinkLabel& label_;
    bool hot_ = false;
};

class Button final : public form::ControlPeer, public Element, private Listener {
public:
    Button(Host& host, form::Button& button);
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    std::string markup(const std::string& children) const override;

private:
    void handle(const std::string& type, val event) override;

    form::Button& button_;
};

// An option: the whole 57 x 17 box is the element, the indicator and the
// caption inside it; the group box is its radio group.
class Option final : public form::CheckPeer, public Element, private Listener {
public:
    Option(Host& host, form::RadioButton& option);
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    bool checked() const override { return checked_; }
    void setCheck(bool checked) override;
    std::string markup(const std::string& children) const override;

private:
    void handle(const std::string& type, val event) override;
    void show(bool checked);

    form::RadioButton& option_;
    bool checked_ = false;
};

// A result field: an ordinary editable edit.
class Edit final : public form::EditPeer, public Element {
public:
    Edit(Host& host, const form::Edit& edit);
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    std::u16string editText() const override;
    void setEditText(std::u16string_view text) override;
    std::string markup(const std::string& children) const override;
};

// The base-tariff entry: an edit whose every insertion the form checks, a
// drop-down button, and the value it shows right-aligned without the focus.
class Entry final : public form::EntryPeer, public Element, private Listener {
public:
    Entry(Host& host, form::CalcEdit& entry);
    form::CalcEdit& entry() const noexcept { return entry_; }
    const val& input() const { return node(); }

    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    std::u16string editText() const override;
    void setEditText(std::u16string_view text) override;
    Selection selection() const override;
    void replaceTyped(std::size_t position, std::size_t length, std::u16string_view typed, std::size_t caret) override;
    void selectAllText() override;
    void displayChanged() override;
    std::string markup(const std::string& children) const override;

    // A key down while the entry has the focus; true when it was its own.
    bool keyDown(const form::Key& key, val& event);
    // The panel opened or closed.
    void calculatorShown(bool open);

private:
    void handle(const std::string& type, val event) override;
    void beforeInput(val& event);
    void inserted(); // the text changed by the user, the program or the form
    // What the user put in without a check first (a drop, an undo, an input
    // method): taken back if the form would not have kept it.
    void checkAfter();
    const val& box() const;
    const val& part(const char* selector, val& cache) const;

    form::CalcEdit& entry_;
    mutable val box_ = val::undefined();
    mutable val shown_ = val::undefined();
    mutable val button_ = val::undefined();
    bool inserting_ = false;
    bool uncheckedInsert_ = false;
    std::u16string kept_; // the text last kept, and its selection
    Selection keptSelection_;
};

} // namespace brindelor::web
