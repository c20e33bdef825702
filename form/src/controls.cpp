/*
 * Builds a form's control tree and binds it to the platform. Each control registers with its
 * parent at construction. Form::createWindow asks the Platform for one peer per control in
 * controls_ and then applies the initial option states; destroyWindow detaches every peer.
 * Accessors such as Text, Checked and Focused read the peer when one exists and otherwise fall
 * back to stored defaults or empty results. tabSequence flattens visible controls by tabOrder,
 * nextTabStop lets one option per radio group stop, and option arrow keys cycle within their
 * group.
 */
#include "brindelor/form/controls.h"

#include "brindelor/form/application.h"
#include "brindelor/form/calc_edit.h"
#include "brindelor/form/platform.h"
#include "brindelor/form/text.h"

#include <algorithm>

namespace brindelor::form {

// ---- Control -----------------------------------------------------------

Control::Control(Form* owner, Kind kind, std::string name, Control* parent)
    : owner_(owner)
    , kind_(kind)
    , name_(std::move(name))
    , parent_(parent)
{
    // Children are kept in creation order, which the stable sorts below use to break tabOrder
    // ties.
    if (parent_)
        parent_->children_.push_back(this);
}

Control::~Control() = default;

Application& Control::application() const { return owner_->application(); }

FontStyle Control::effectiveFont() const
{
    // The nearest font set on the control or on an ancestor wins; with none set, the default
    // FontStyle is used.
    for (const Control* c = this; c; c = c->parent_) {
        if (c->font)
            return *c->font;
    }
    return {};
}

// Without a peer, a control is never focused and SetFocus does nothing.
bool Control::Focused() const { return peer_ && peer_->focused(); }

void Control::SetFocus(FocusCause cause)
{
    if (peer_)
        peer_->takeFocus(cause);
}

Label::Label(Form& owner, std::string name, Control* parent) : Control(&owner, Kind::Label, std::move(name), parent) {}

ControlPeer* Label::createPeer(Platform& platform) { return platform.createLabel(*this); }

GroupBox::GroupBox(Form& owner, std::string name, Control* parent)
    : Control(&owner, Kind::GroupBox, std::move(name), parent)
{
}

ControlPeer* GroupBox::createPeer(Platform& platform) { return platform.createGroupBox(*this); }

// ---- Button ------------------------------------------------------------

Button::Button(Form& owner, std::string name, Control* parent) : Control(&owner, Kind::Button, std::move(name), parent)
{
}

ControlPeer* Button::createPeer(Platform& platform) { return platform.createButton(*this); }

void Button::Click()
{
    if (OnClick)
        OnClick(this);
}

void Button::clicked()
{
    // A user click goes through Application::run. Click itself calls OnClick directly, so code can
    // click a button programmatically.
    application().run([this] { Click(); });
}

// ---- Edit --------------------------------------------------------------

Edit::Edit(Form& owner, std::string name, Control* parent) : Control(&owner, Kind::Edit, std::move(name), parent) {}

ControlPeer* Edit::createPeer(Platform& platform) { return platform.createEdit(*this); }

EditPeer* Edit::edit() const { return static_cast<EditPeer*>(peer_); }

// Peer text is UTF-16. Without a peer, Text is empty and setText is ignored.
std::string Edit::Text() const { return edit() ? toUtf8(edit()->editText()) : std::string(); }

void Edit::setText(std::string_view utf8)
{
    if (edit())
        edit()->setEditText(toUtf16(utf8));
}

// ---- RadioButton -------------------------------------------------------

RadioButton::RadioButton(Form& owner, std::string name, Control* parent)
    : Control(&owner, Kind::RadioButton, std::move(name), parent)
{
}

ControlPeer* RadioButton::createPeer(Platform& platform) { return platform.createRadioButton(*this); }

CheckPeer* RadioButton::check() const { return static_cast<CheckPeer*>(peer_); }

// Before createWindow there is no peer, so the layout's initiallyChecked is reported.
bool RadioButton::Checked() const { return check() ? check()->checked() : initiallyChecked; }

void RadioButton::setChecked(bool checked)
{
    // The peer is only touched when its state differs; without a peer this does nothing.
    if (check() && check()->checked() != checked)
        check()->setCheck(checked);
}

// The group is every RadioButton sharing this option's parent, ordered by tabOrder; an option with
// no parent has an empty group.
std::vector<RadioButton*> RadioButton::group() const
{
    std::vector<RadioButton*> options;
    if (!parent())
        return options;
    for (Control* c : parent()->children()) {
        if (c->kind() == Kind::RadioButton)
            options.push_back(static_cast<RadioButton*>(c));
    }
    std::stable_sort(options.begin(), options.end(),
                     [](const RadioButton* a, const RadioButton* b) { return a->tabOrder < b->tabOrder; });
    return options;
}

// An option is a tab stop only if it is the checked one in its group, or the first by tabOrder
// when none is checked, so Tab enters a group at one option.
bool RadioButton::isTabStop() const
{
    const std::vector<RadioButton*> options = group();
    const auto checked =
        std::find_if(options.begin(), options.end(), [](const RadioButton* o) { return o->Checked(); });
    if (checked != options.end())
        return *checked == this;
    return !options.empty() && options.front() == this;
}

void RadioButton::changed(bool checked)
{
    // Only the change to checked runs OnClick; an option becoming unchecked stays silent.
    if (checked && OnClick)
        application().run([this] { OnClick(this); });
}

bool RadioButton::arrowKey(const Key& key)
{
    int step = 0;
    switch (key.code) {
    case Key::Code::Down:
    case Key::Code::Right: step = +1; break;
    case Key::Code::Up:
    case Key::Code::Left: step = -1; break;
    default: return false;
    }
    // Alt+Down belongs to the entry's calculator; on an option it does nothing.
    if (key.alt)
        return true;
    application().run([&] {
        const std::vector<RadioButton*> options = group();
        const auto it = std::find(options.begin(), options.end(), this);
        if (it == options.end())
            return;
        const auto count = static_cast<std::ptrdiff_t>(options.size());
        // Wraps around: from the last of six options, Down gives (5 + 1 + 6) % 6 = 0; from the
        // first, Up gives (0 - 1 + 6) % 6 = 5. The target gets the focus first and then becomes
        // checked.
        const std::ptrdiff_t index = ((it - options.begin()) + step + count) % count;
        RadioButton* target = options[static_cast<std::size_t>(index)];
        target->SetFocus(FocusCause::Keyboard);
        if (!target->Checked())
            target->setChecked(true);
    });
    return true;
}

// ---- LinkLabel ---------------------------------------------------------

LinkLabel::LinkLabel(Form& owner, std::string name, Control* parent)
    : Control(&owner, Kind::LinkLabel, std::move(name), parent)
{
}

ControlPeer* LinkLabel::createPeer(Platform& platform) { return platform.createLinkLabel(*this); }

void LinkLabel::Click()
{
    try {
        application().platform().openUrl(url);
    } catch (...) {
        // A link that fails to open stays quiet.
    }
}

// Unlike Button, the link opens without going through Application::run.
void LinkLabel::clicked() { Click(); }

// ---- Form --------------------------------------------------------------

Form::Form(Application& application, std::string name)
    : Control(this, Kind::Form, std::move(name), nullptr)
    , application_(application)
{
    // Registers with the application, and the destructor unregisters, so forms_ follows the forms
    // that exist.
    application_.forms_.push_back(this);
}

Form::~Form()
{
    destroyWindow();
    auto& forms = application_.forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

// A form has no peer of its own; its window comes from createWindow.
ControlPeer* Form::createPeer(Platform&) { return nullptr; }

void Form::createWindow()
{
    Platform& platform = application_.platform();
    window_.reset(platform.createForm(*this));
    // Every control in controls_ gets its peer before any initial option state is applied.
    for (Control* c : controls_)
        c->peer_ = c->createPeer(platform);
    // The layout's states, before any handler is attached.
    for (Control* c : controls_) {
        if (c->kind() == Kind::RadioButton) {
            auto* option = static_cast<RadioButton*>(c);
            if (option->initiallyChecked)
                option->setChecked(true);
        }
    }
}

void Form::Show()
{
    if (!window_)
        return;
    const std::vector<Control*> sequence = tabSequence();
    // Initial focus goes to the first control of the tab sequence, or to none when the sequence is
    // empty.
    window_->show(sequence.empty() ? nullptr : sequence.front()->peer());
}

void Form::destroyWindow() noexcept
{
    // Peers are cleared before the window is released, so afterwards every accessor takes its
    // no-peer path.
    for (Control* c : controls_)
        c->peer_ = nullptr;
    window_.reset();
}

std::vector<Control*> Form::tabSequence() const
{
    std::vector<Control*> sequence;
    // A recursive lambda that receives itself as self. A control with a negative tabOrder, or one
    // not visible, is skipped with its whole subtree. A control with children is not a stop
    // itself; its children are inserted at its position instead.
    const auto walk = [&sequence](const Control& parent, const auto& self) -> void {
        std::vector<Control*> children;
        for (Control* c : parent.children()) {
            if (c->tabOrder >= 0 && c->visible)
                children.push_back(c);
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
        for (Control* c : children) {
            if (c->children().empty())
                sequence.push_back(c);
            else
                self(*c, self);
        }
    };
    walk(*this, walk);
    return sequence;
}

Control* Form::nextTabStop(const Control* from, bool backward) const
{
    const std::vector<Control*> sequence = tabSequence();
    const auto count = static_cast<std::ptrdiff_t>(sequence.size());
    if (count == 0)
        return nullptr;
    const auto found = std::find(sequence.begin(), sequence.end(), from);
    // Outside the sequence, start just before the first (after the last).
    std::ptrdiff_t at = found != sequence.end() ? found - sequence.begin() : (backward ? 0 : count - 1);
    const std::ptrdiff_t step = backward ? -1 : +1;
    // At most count steps, so when no control qualifies the search ends with null instead of
    // looping.
    for (std::ptrdiff_t k = 0; k < count; ++k) {
        at = (at + step + count) % count;
        Control* c = sequence[static_cast<std::size_t>(at)];
        if (c->kind() != Kind::RadioButton || static_cast<const RadioButton*>(c)->isTabStop())
            return c;
    }
    return nullptr;
}

bool Form::tabKey(const Key& key)
{
    if ((key.code != Key::Code::Tab && key.code != Key::Code::Backtab) || !key.plain())
        return false;
    // Every key that passes the filter is consumed, even when no next stop exists.
    const bool backward = key.code == Key::Code::Backtab || key.shift;
    const Control* focused = nullptr;
    // If several controls report focus, the last one in controls_ order is taken. With none,
    // navigation starts from outside the sequence.
    for (const Control* c : controls_) {
        if (c->Focused())
            focused = c;
    }
    if (Control* next = nextTabStop(focused, backward))
        next->SetFocus(FocusCause::Keyboard);
    return true;
}

bool Form::previewKey(char16_t key)
{
    if (!KeyPreview || !OnKeyPress)
        return false;
    // The handler gets a copy it may change. Setting it to 0 marks the key consumed, and only then
    // does previewKey return true.
    char16_t k = key;
    application_.run([&] { OnKeyPress(this, k); });
    return k == 0;
}

void Form::numberSettingsChanged(const Separators& previous)
{
    // Only CalcEdit controls are notified, each with the previous separators.
    for (Control* c : controls_) {
        if (c->kind() == Kind::CalcEdit)
            static_cast<CalcEdit*>(c)->numberSettingsChanged(previous);
    }
}

} // namespace brindelor::form
