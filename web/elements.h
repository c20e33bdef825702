#pragma once
// The form's components as elements of the page, one class per kind. Each
// takes its place, caption, font and colours from its component, and hands
// the element's events to it.

#include "host.h"

#include "brindelor/form/calc_edit.h"
#include "brindelor/form/controls.h"

#include <string>

namespace brindelor::web {

// Place, font, colours, visibility and accessible name of a component on its
// element.
void applyLayout(val node, const form::Control& control);
// "#rrggbb"
std::string cssColor(const form::Rgb& color);
// A group box: a radio group when it holds options, its etched frame, its
// caption on the background the box is drawn with. Its children go into it.
val createGroupBox(const val& parent, const form::GroupBox& box);

// The window: a caption bar over the 220 x 359 client area, centred in the
// page; the page's title is its caption.
class FormWindow final : public form::FormPeer {
public:
    explicit FormWindow(form::Form& form);
    ~FormWindow() override;

    const val& client() const noexcept { return client_; }
    void show(form::ControlPeer* first) override;

private:
    form::Form& form_;
    val frame_ = val::undefined();
    val client_ = val::undefined();
};

// Labels and group boxes take no focus and send nothing.
class Static final : public form::ControlPeer, public Native {
public:
    Static(Host& host, const form::Control& control, val node);
    bool focused() const override { return false; }
    void takeFocus(form::FocusCause) override {}
};

class LinkLabel final : public form::ControlPeer, public Native, private Listener {
public:
    LinkLabel(Host& host, form::LinkLabel& label);
    bool focused() const override { return false; }
    void takeFocus(form::FocusCause) override {}
    // The page became active or inactive: hot only while active.
    void activeChanged();

private:
    void handle(const std::string& type, val event) override;
    void setHot(bool hot);

    Host& host_;
    form::LinkLabel& label_;
    val node_;
    bool hot_ = false;
};

class Button final : public form::ControlPeer, public Native, private Listener {
public:
    Button(Host& host, form::Button& button);
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;

private:
    void handle(const std::string& type, val event) override;

    Host& host_;
    form::Button& button_;
    val node_;
};

// An option: the whole 57 x 17 box is the element, the indicator and the
// caption inside it; the group box is its radio group.
class Option final : public form::CheckPeer, public Native, private Listener {
public:
    Option(Host& host, form::RadioButton& option);
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    bool checked() const override { return checked_; }
    void setCheck(bool checked) override;

private:
    void handle(const std::string& type, val event) override;
    void show(bool checked);

    Host& host_;
    form::RadioButton& option_;
    val node_;
    bool checked_ = false;
};

// A result field: an ordinary editable edit.
class Edit final : public form::EditPeer, public Native {
public:
    Edit(Host& host, form::Edit& edit);
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    std::u16string editText() const override;
    void setEditText(std::u16string_view text) override;

private:
    Host& host_;
    val node_;
};

// The base-tariff entry: an edit whose every insertion the form checks, a
// drop-down button, and the value it shows right-aligned without the focus.
class Entry final : public form::EntryPeer, public Native, private Listener {
public:
    Entry(Host& host, form::CalcEdit& entry);
    form::CalcEdit& entry() const noexcept { return entry_; }
    const val& input() const noexcept { return input_; }

    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
    std::u16string editText() const override;
    void setEditText(std::u16string_view text) override;
    Selection selection() const override;
    void replaceTyped(std::size_t position, std::size_t length, std::u16string_view typed,
                      std::size_t caret) override;
    void selectAllText() override;
    void displayChanged() override;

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

    Host& host_;
    form::CalcEdit& entry_;
    val box_ = val::undefined();
    val input_ = val::undefined();
    val button_ = val::undefined();
    val shown_ = val::undefined();
    bool inserting_ = false;
    bool uncheckedInsert_ = false;
    std::u16string kept_; // the text last kept, and its selection
    Selection keptSelection_;
};

} // namespace brindelor::web
