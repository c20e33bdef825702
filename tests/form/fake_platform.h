/*
 * Gives form::Platform in-memory peers so form tests run without native windows. FakePlatform
 * creates a peer for each control, owns it, and hands back a raw pointer; every peer keeps
 * references to the platform and to its control. Keyboard focus is a single pointer on the
 * platform: takeFocus on any peer goes through moveFocus, which tells a CalcEdit when focus leaves
 * or enters it. FakeEntry and FakeRadio call back into their controls after each change, and beep,
 * showErrorBox and openUrl only append to public counters and lists that tests read afterwards.
 */
#pragma once
// A platform of plain objects for the form: edits that hold their text, options
// that keep their group exclusive, one keyboard focus, and a user who clicks,
// types, pastes and presses keys the way the native controls pass them on.
// Beeps, error boxes and opened addresses are recorded.

#include "brindelor/form/application.h"
#include "brindelor/form/calc_edit.h"
#include "brindelor/form/controls.h"
#include "brindelor/form/platform.h"
#include "brindelor/form/text.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brindelor::test {

class FakePlatform;

class FakeBase {
public:
    // Both references are held, not owned: the control must outlive its peer, and the platform
    // owns every peer made through keep.
    FakeBase(FakePlatform& platform, form::Control& control) : platform_(platform), control_(control) {}
    virtual ~FakeBase() = default;
    form::Control& control() const { return control_; }

protected:
    FakePlatform& platform_;
    form::Control& control_;
};

// Mixes the shared back-references into any peer interface, so focus is implemented once for every
// kind of peer.
template <typename Peer>
class Fake : public FakeBase, public Peer {
public:
    using FakeBase::FakeBase;
    bool focused() const override;
    void takeFocus(form::FocusCause cause) override;
};

using FakeControl = Fake<form::ControlPeer>;

class FakeEdit final : public Fake<form::EditPeer> {
public:
    using Fake::Fake;
    std::u16string text;
    std::u16string editText() const override { return text; }
    // Unlike FakeEntry, setting the text tells the control nothing.
    void setEditText(std::u16string_view t) override { text = t; }
};

class FakeRadio final : public Fake<form::CheckPeer> {
public:
    using Fake::Fake;
    bool on = false;
    bool checked() const override { return on; }
    void setCheck(bool checked) override;
    // What the native control does to its own check.
    void change(bool checked)
    {
        // The state is stored before the control hears of it, so the peer already holds the new
        // check when changed runs.
        on = checked;
        static_cast<form::RadioButton&>(control_).changed(checked);
    }
};

class FakeEntry final : public Fake<form::EntryPeer> {
public:
    using Fake::Fake;
    std::u16string text;
    // Caret and anchor are UTF-16 unit indices into text, and the anchor may lie on either side of
    // the caret.
    std::size_t caret = 0;
    std::size_t anchor = 0;
    int redraws = 0;
    // The units the last typing edit replaced: where, how many.
    std::size_t replacedAt = 0;
    std::size_t replacedLength = 0;

    std::u16string editText() const override { return text; }
    void setEditText(std::u16string_view t) override
    {
        text = t;
        // A programmatic set leaves the caret at the end with nothing selected, and only then
        // notifies the entry.
        caret = anchor = text.size();
        entry().textChanged();
    }
    Selection selection() const override
    {
        // Normalises to a start and a length whichever way round the ends lie: caret 2 and anchor
        // 5 give {2, 3}, as do caret 5 and anchor 2.
        return {std::min(caret, anchor), caret > anchor ? caret - anchor : anchor - caret};
    }
    void replaceTyped(std::size_t position, std::size_t length, std::u16string_view inserted,
                      std::size_t newCaret) override
    {
        // std::u16string::replace throws std::out_of_range if position is past the end of the
        // text.
        text.replace(position, length, inserted);
        replacedAt = position;
        replacedLength = length;
        caret = anchor = newCaret;
        // The notification comes last, so the entry reads the final text and caret.
        entry().textChanged();
    }
    void selectAllText() override
    {
        // The anchor at 0 and the caret at the end select the whole text as {0, text.size()}.
        anchor = 0;
        caret = text.size();
    }
    void displayChanged() override { ++redraws; }
    // The cast holds because createCalcEdit is the only place a FakeEntry is made, and it always
    // passes a CalcEdit.
    form::CalcEdit& entry() const { return static_cast<form::CalcEdit&>(control_); }
};

class FakePanel final : public form::PanelPeer {
public:
    bool open = false;
    int refreshes = 0;
    bool isOpen() const override { return open; }
    // Opening also counts as a refresh, so refreshes counts pop-ups and explicit refreshes
    // together.
    void popUp() override
    {
        open = true;
        ++refreshes;
    }
    void close() override { open = false; }
    void refresh() override { ++refreshes; }
};

class FakeWindow final : public form::FormPeer {
public:
    bool shown = false;
    void show(form::ControlPeer* first) override
    {
        shown = true;
        // Giving focus to the first control with FocusCause::Program goes through moveFocus, so a
        // CalcEdit there hears focusEntered.
        if (first)
            first->takeFocus(form::FocusCause::Program);
    }
};

struct Box {
    std::string caption;
    std::string text;
};

class FakePlatform final : public form::Platform {
public:
    form::FormPeer* createForm(form::Form&) override { return new FakeWindow; }
    form::ControlPeer* createLabel(form::Label& c) override { return keep<FakeControl>(c); }
    form::ControlPeer* createLinkLabel(form::LinkLabel& c) override { return keep<FakeControl>(c); }
    form::ControlPeer* createGroupBox(form::GroupBox& c) override { return keep<FakeControl>(c); }
    form::ControlPeer* createButton(form::Button& c) override { return keep<FakeControl>(c); }
    form::CheckPeer* createRadioButton(form::RadioButton& c) override { return keep<FakeRadio>(c); }
    form::EditPeer* createEdit(form::Edit& c) override { return keep<FakeEdit>(c); }
    form::EntryPeer* createCalcEdit(form::CalcEdit& c) override { return keep<FakeEntry>(c); }
    form::PanelPeer* createCalculator(form::CalcEdit&) override
    {
        // The panel is owned by panels_; the pointer stays valid when the vector grows because
        // only the unique_ptr moves.
        panels_.push_back(std::make_unique<FakePanel>());
        return panels_.back().get();
    }

    void beep() override { ++beeps; }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        boxes.push_back({caption, text});
    }
    void openUrl(const std::string& url) override
    {
        // The address is recorded before the throw, so a failed open still shows up in opened.
        opened.push_back(url);
        if (failOpening)
            throw std::runtime_error("no browser");
    }

    // The one keyboard focus; the entry hears of its comings and goings.
    FakeBase* focus = nullptr;
    void moveFocus(FakeBase* to, form::FocusCause cause)
    {
        // Moving focus to where it already is notifies nobody.
        if (to == focus)
            return;
        FakeBase* from = focus;
        // Focus is updated before either notification, so both handlers already see the new owner
        // through focused().
        focus = to;
        // Only a CalcEdit hears of focus changes; other kinds of control just lose or gain the
        // pointer.
        if (from && from->control().kind() == form::Control::Kind::CalcEdit)
            static_cast<form::CalcEdit&>(from->control()).focusLeft(cause);
        if (to && to->control().kind() == form::Control::Kind::CalcEdit)
            static_cast<form::CalcEdit&>(to->control()).focusEntered(cause);
    }

    int beeps = 0;
    std::vector<Box> boxes;
    std::vector<std::string> opened;
    bool failOpening = false;

private:
    template <typename P, typename C>
    P* keep(C& control)
    {
        // The peer is stored as a unique_ptr and a raw pointer is returned; it stays valid for the
        // platform's lifetime.
        auto peer = std::make_unique<P>(*this, control);
        P* raw = peer.get();
        peers_.push_back(std::move(peer));
        return raw;
    }

    std::vector<std::unique_ptr<FakeBase>> peers_;
    std::vector<std::unique_ptr<FakePanel>> panels_;
};

template <typename Peer>
bool Fake<Peer>::focused() const
{
    // focused() compares the peer's own FakeBase address with the platform's single focus pointer,
    // so at most one peer reports true.
    return platform_.focus == this;
}

template <typename Peer>
void Fake<Peer>::takeFocus(form::FocusCause cause)
{
    platform_.moveFocus(this, cause);
}

inline void FakeRadio::setCheck(bool checked)
{
    // Checking one option unchecks the others of its group box.
    if (checked) {
        for (form::RadioButton* other : static_cast<form::RadioButton&>(control_).group()) {
            // dynamic_cast skips group members whose peer is not a FakeRadio, including a null
            // peer.
            auto* peer = dynamic_cast<FakeRadio*>(other->peer());
            // Only options that are on are unchecked, so each one hears changed(false) at most
            // once.
            if (peer && peer != this && peer->on)
                peer->change(false);
        }
    }
    // The other options report their unchecking before this one reports its own check.
    change(checked);
}

} // namespace brindelor::test
