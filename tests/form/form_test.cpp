// The window's behaviour, free of any toolkit: sequences of what a user
// does, played on the form through a fake platform, and what the fields,
// the rate slots, the entry, the focus, the beeps and the error boxes are
// after each sequence.

#include "fake_platform.h"

#include "brindelor/form/frm_CALC.h"
#include "brindelor/form/modifiers.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brindelor::test {
namespace {

using form::FocusCause;
using form::Key;

// Decimal comma and narrow no-break space as group separator; every Session starts with these, so
// the scripts type "69,12" and expect grouped entries such as "1" + kNnbsp + "234,5".
const Separators kFrench{",", "\u202F"};
// Used to build the expected grouped entry texts, because the group separator of kFrench is this
// single UTF-16 unit and not an ordinary space.
const std::string kNnbsp = "\u202F";
// The only error box text a sequence expects; the overflowing bases in the sequences produce it.
const std::string kInvalid = "Op\u00e9ration en virgule flottante incorrecte.";

// The window on the fake platform, and the user in front of it.
class Session {
public:
    // app_ gets a reference to platform_, which works only because platform_ is declared before
    // app_ and so is built first.
    Session() : app_(platform_, "C:\\Program Files\\Brindelor\\BRINDELOR.EXE")
    {
        // The two rate slots are not Session members, so a fresh Session clears whatever an
        // earlier test left in them before anything is compared.
        taux_modif1 = 0;
        taux_modif2 = 0;
        // The separators are set before the form exists, so the form reads and shows numbers in
        // this locale from its first drawing.
        app_.setNumberSettings(kFrench);
        // The form is built last, once the platform and the number settings are in place.
        form_ = std::make_unique<Tform_CALC>(app_);
    }

    Tform_CALC& form() { return *form_; }
    FakePlatform& platform() { return platform_; }
    form::Application& app() { return app_; }

    // A linear search by name over every control of the form; an unknown name records a non-fatal
    // failure and yields null, which click ignores and ComponentAsDeclared stops on.
    form::Control* control(const std::string& name)
    {
        for (form::Control* c : form_->controls()) {
            if (c->Name() == name)
                return c;
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }

    // The entry's peer must be a FakeEntry; the tests read and write its text, caret, anchor and
    // counters directly.
    FakeEntry& entry() { return *dynamic_cast<FakeEntry*>(form_->JvCalcEdit1->peer()); }
    std::string entryText() { return form::toUtf8(entry().text); }
    // Reports "(none)" when nothing has the focus, so a lost focus shows up as a plain mismatch
    // instead of a crash.
    std::string focusName() { return platform_.focus ? platform_.focus->control().Name() : std::string("(none)"); }
    // The order is rate, then the three result fields, then the difference, matching
    // Sequence::fields.
    std::array<std::string, 5> fields()
    {
        return {form_->Edit_taux->Text(), form_->Edit_valeur_13->Text(), form_->Edit_valeur_14->Text(),
                form_->Edit_valeur_14_JO->Text(), form_->Edit_delta->Text()};
    }

    // One step of a script:
    //   "type:TEXT"   each character as a key        "paste:TEXT"  into the entry
    //   "key:NAME"    Escape, Enter, Tab, Backtab, Up, Down, Left, Right, Delete,
    //                 Backspace, F4, with "Alt+" or "Shift+" before
    //   "click:NAME"  a control (an option takes the focus first)
    //   "dropdown"    the entry's button              "locale:D|G"  new separators
    void play(const std::string& step)
    {
        // A step without a colon, such as "dropdown", gives npos: substr(0, npos) keeps the whole
        // step as the verb and the argument stays empty.
        const auto colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        const std::string arg = colon == std::string::npos ? std::string() : step.substr(colon + 1);
        if (verb == "type") {
            // Each UTF-16 unit becomes a key carrying only text and no code, as a character key
            // would; "type:12,3" presses four keys.
            for (const char16_t c : form::toUtf16(arg)) {
                Key key;
                key.text = std::u16string(1, c);
                press(key);
            }
        } else if (verb == "key") {
            press(namedKey(arg));
        } else if (verb == "paste") {
            paste(form::toUtf16(arg));
        } else if (verb == "click") {
            click(control(arg));
        } else if (verb == "dropdown") {
            form_->JvCalcEdit1->dropDownClicked();
        } else if (verb == "locale") {
            // "locale:.|," splits into decimal "." and group ",", the reverse of kFrench.
            const auto bar = arg.find('|');
            app_.setNumberSettings({arg.substr(0, bar), arg.substr(bar + 1)});
        } else {
            ADD_FAILURE() << "unknown step " << step;
        }
    }

    // A key as the native controls pass it on: the window's preview first,
    // then the open calculator, then the focused control.
    void press(const Key& key)
    {
        // KeyPreview is on, so the window sees the first text unit before any control; if it takes
        // the key, no control sees it.
        if (!key.text.empty() && form_->previewKey(key.text[0]))
            return;
        form::CalcEdit& entryControl = *form_->JvCalcEdit1;
        // The entry counts as focused only when the platform's focus is the entry's own peer.
        const bool inEntry = platform_.focus == &entry();
        // With the calculator open, keys go to it first; a key it does not handle falls through to
        // the Tab handling below, which is how Tab closes it and moves on.
        if (inEntry && entryControl.calculatorOpen()) {
            if (entryControl.calculatorKey(key) == form::CalcEdit::KeyResult::Handled)
                return;
        } else if (inEntry && entryControl.keyDown(key)) {
            return;
        }
        // Tab and Backtab move the focus only after the entry has had its chance, so the entry may
        // keep a key for itself.
        if (form_->tabKey(key))
            return;
        if (inEntry) {
            // Only printable units are typed: Escape and Enter carry text below 0x20, so when the
            // entry does not take them they change nothing, which "Enter does nothing" checks.
            if (!key.text.empty() && key.text[0] >= 0x20)
                entryControl.type(key.text);
            return;
        }
        // Outside the entry only a radio button reacts, through its arrow keys; keys on a focused
        // result field change nothing here.
        if (platform_.focus && platform_.focus->control().kind() == form::Control::Kind::RadioButton)
            static_cast<form::RadioButton&>(platform_.focus->control()).arrowKey(key);
    }

private:
    // Any run of "Alt+" and "Shift+" prefixes is stripped, so "Alt+Down" sets alt and the code
    // Down; a name missing from the table leaves the default code.
    static Key namedKey(std::string name)
    {
        Key key;
        for (;;) {
            if (name.rfind("Alt+", 0) == 0) {
                key.alt = true;
                name.erase(0, 4);
            } else if (name.rfind("Shift+", 0) == 0) {
                key.shift = true;
                name.erase(0, 6);
            } else {
                break;
            }
        }
        using Code = Key::Code;
        const std::pair<const char*, Code> codes[] = {
            {"Escape", Code::Escape}, {"Enter", Code::Enter},         {"Tab", Code::Tab},   {"Backtab", Code::Backtab},
            {"Up", Code::Up},         {"Down", Code::Down},           {"Left", Code::Left}, {"Right", Code::Right},
            {"Delete", Code::Delete}, {"Backspace", Code::Backspace}, {"F4", Code::F4},
        };
        for (const auto& [n, code] : codes) {
            if (name == n)
                key.code = code;
        }
        // Escape and Enter also get their control characters as text, so the window's preview sees
        // them as it would a native key.
        if (key.code == Code::Escape)
            key.text = u"\x1b";
        if (key.code == Code::Enter)
            key.text = u"\r";
        return key;
    }

    // A null control has already been reported by control(), so it is skipped.
    void click(form::Control* c)
    {
        if (!c)
            return;
        switch (c->kind()) {
        case form::Control::Kind::RadioButton: {
            // The press takes the focus; the release checks.
            c->SetFocus(FocusCause::Mouse);
            auto* peer = dynamic_cast<FakeRadio*>(c->peer());
            if (!peer->on)
                peer->setCheck(true);
            break;
        }
        // A link reacts to the click alone and takes no focus.
        case form::Control::Kind::LinkLabel: static_cast<form::LinkLabel*>(c)->clicked(); break;
        case form::Control::Kind::CalcEdit:
        // Mouse focus on the entry selects nothing, unlike Backtab, which
        // EntryFocusRewritesAndSelects tells apart.
        case form::Control::Kind::Edit: c->SetFocus(FocusCause::Mouse); break;
        // Buttons, labels and group boxes ignore clicks here; the hidden button is clicked through
        // its own method.
        default: break;
        }
    }

    // Builds the text the paste would leave by replacing the selection, and asks the entry to keep
    // or refuse it; "1,2" with the caret at its end plus ",5" gives "1,2,5", which is refused,
    // beeped and left as "1,2".
    void paste(const std::u16string& pasted)
    {
        FakeEntry& e = entry();
        const form::EntryPeer::Selection sel = e.selection();
        std::u16string resulting = e.text;
        resulting.replace(sel.start, sel.length, pasted);
        if (!form_->JvCalcEdit1->pasteKept(resulting)) {
            form_->JvCalcEdit1->pasteRefused();
            return;
        }
        // Once accepted, the text is replaced, the caret and the anchor both land after the pasted
        // units, and only then is the entry told the text changed.
        e.text = resulting;
        e.caret = e.anchor = sel.start + pasted.size();
        form_->JvCalcEdit1->textChanged();
    }

    FakePlatform platform_;
    form::Application app_;
    std::unique_ptr<Tform_CALC> form_;
};

// What one script must leave: the five fields, both rate slots, the entry text, the focused
// control's name, the beep count and the box texts in order; beeps and boxes default to none.
struct Sequence {
    const char* name;
    std::vector<std::string> steps;
    std::array<std::string, 5> fields;
    float slot1;
    float slot2;
    std::string entry;
    std::string focus;
    int beeps = 0;
    std::vector<std::string> boxes = {};
};

// Gives gtest the sequence's name in failure messages instead of a dump of its bytes.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// Five empty strings: no computation wrote any field.
const std::array<std::string, 5> kEmpty{};

// clang-format off
const Sequence kSequences[] = {
    {"typical road: 100 then K", {"type:100", "click:RadioButton5"},
     {"11,5%", "111,5", "124,32", "123", "1,32"}, 11.5f, 0, "100", "RadioButton5"},
    {"K in both groups", {"type:69,12", "click:RadioButton5", "click:RadioButton11"},
     {"23%", "85,02", "104,57", "100,92", "3,65"}, 11.5f, 11.5f, "69,12", "RadioButton11"},
    {"the checked effacer runs nothing", {"type:100", "click:RadioButton6"},
     kEmpty, 0, 0, "100", "RadioButton6"},
    {"back to effacer: the second rate alone", {"type:25", "click:RadioButton1", "click:RadioButton8",
                                                 "click:RadioButton6"},
     {"1,9%", "25,48", "25,96", "25,95", "0,01"}, 0, 1.9f, "25", "RadioButton6"},
    {"a new base counts at the next change only", {"type:100", "click:RadioButton5", "click:JvCalcEdit1",
                                                    "type:0", "click:RadioButton5"},
     {"11,5%", "111,5", "124,32", "123", "1,32"}, 11.5f, 0, "1" + kNnbsp + "000", "RadioButton5"},
    {"Escape in the entry: empty, fields kept", {"type:100", "click:RadioButton5", "click:JvCalcEdit1",
                                                  "key:Escape"},
     {"11,5%", "111,5", "124,32", "123", "1,32"}, 11.5f, 0, "", "JvCalcEdit1"},
    {"Escape on an option, then a change", {"type:100", "click:RadioButton5", "key:Escape", "click:RadioButton4"},
     {"8%", "0", "0", "0", "0"}, 8.0f, 0, "", "RadioButton4"},
    {"arrows wrap and recompute", {"type:100", "click:RadioButton5", "key:Down", "key:Down"},
     {"0,3%", "100,3", "100,6", "100,6", "0"}, 0.3f, 0, "100", "RadioButton1"},
    {"Up wraps backwards", {"type:10", "click:RadioButton7", "key:Up", "key:Left"},
     {"11,5%", "11,15", "12,43", "12,3", "0,13"}, 0, 11.5f, "10", "RadioButton11"},
    {"second group: Down from effacer wraps to O", {"type:100", "key:Tab", "key:Tab", "key:Tab", "key:Down"},
     {"0,3%", "100,3", "100,6", "100,6", "0"}, 0, 0.3f, "100", "RadioButton7"},
    {"first group: Up from O wraps to effacer", {"type:100", "click:RadioButton1", "key:Up", "key:Right"},
     {"0,3%", "100,3", "100,6", "100,6", "0"}, 0.3f, 0, "100", "RadioButton1"},
    {"Tab from the second group's checked option", {"click:RadioButton9", "key:Backtab", "key:Backtab", "key:Tab",
                                                    "key:Tab", "key:Tab"},
     {"4,6%", "0", "0", "0", "0"}, 0, 4.6f, "", "Edit_valeur_13"},
    {"Alt+Down on an option does nothing", {"type:100", "click:RadioButton5", "key:Alt+Down"},
     {"11,5%", "111,5", "124,32", "123", "1,32"}, 11.5f, 0, "100", "RadioButton5"},
    {"third decimal refused with a beep", {"type:12,345"}, kEmpty, 0, 0, "12,34", "JvCalcEdit1", 1},
    {"letters refused, point types the comma", {"type:1a2.5"}, kEmpty, 0, 0, "12,5", "JvCalcEdit1", 1},
    {"Enter does nothing", {"type:1", "key:Enter", "type:2"}, kEmpty, 0, 0, "12", "JvCalcEdit1"},
    {"grouped on leaving", {"type:1234,5", "key:Tab"}, kEmpty, 0, 0, "1" + kNnbsp + "234,5", "RadioButton6"},
    {"a typed group separator refused with a beep", {"type:1" + kNnbsp + "234"}, kEmpty, 0, 0, "1234",
     "JvCalcEdit1", 1},
    {"the grouped text stays editable", {"type:1234,5", "key:Tab", "click:JvCalcEdit1", "type:6"}, kEmpty, 0, 0,
     "1" + kNnbsp + "234,56", "JvCalcEdit1"},
    {"Tab order", {"key:Tab", "key:Tab", "key:Tab", "key:Tab", "key:Tab", "key:Tab"},
     kEmpty, 0, 0, "", "Edit_valeur_14_JO"},
    {"Tab wraps back to the entry", {"type:5", "key:Tab", "key:Tab", "key:Tab", "key:Tab", "key:Tab", "key:Tab",
                                     "key:Tab", "key:Tab"},
     kEmpty, 0, 0, "5", "JvCalcEdit1"},
    {"Shift+Tab from the entry", {"key:Backtab"}, kEmpty, 0, 0, "", "Edit_delta"},
    {"refused paste undone", {"type:1,2", "paste:,5"}, kEmpty, 0, 0, "1,2", "JvCalcEdit1", 1},
    {"paste without a digit stays, reads 0", {"paste:abc", "click:RadioButton1"},
     {"0,3%", "0", "0", "0", "0"}, 0.3f, 0, "", "RadioButton1"},
    {"typing after a pasted 1 000", {"paste:1 000", "type:5"}, kEmpty, 0, 0, "1 0005", "JvCalcEdit1"},
    {"calculator accepts without computing", {"type:100", "click:RadioButton5", "click:JvCalcEdit1",
                                               "key:Alt+Down", "type:*2="},
     {"11,5%", "111,5", "124,32", "123", "1,32"}, 11.5f, 0, "200", "JvCalcEdit1"},
    {"calculator: % accepts", {"key:Alt+Down", "type:200+10%"}, kEmpty, 0, 0, "220", "JvCalcEdit1"},
    {"calculator: Escape discards, the value stays 0", {"type:100", "key:Alt+Down", "type:5", "key:Escape"},
     kEmpty, 0, 0, "", "JvCalcEdit1"},
    {"calculator: Tab closes and moves on", {"type:7", "key:Alt+Down", "type:1", "key:Tab"},
     kEmpty, 0, 0, "7", "RadioButton6"},
    {"calculator: the button opens and closes", {"type:3", "dropdown", "type:9", "dropdown", "type:4"},
     kEmpty, 0, 0, "34", "JvCalcEdit1"},
    {"error box, and the loop goes on", {"type:900000000000000", "click:RadioButton5", "key:Escape",
                                          "click:RadioButton4"},
     {"8%", "0", "0", "0", "0"}, 8.0f, 0, "", "RadioButton4", 0, {kInvalid}},
    {"a failure leaves the earlier fields written", {"type:800000000000000", "click:RadioButton5"},
     {"11,5%", "892000000000000", "", "", ""}, 11.5f, 0, "800" + kNnbsp + "000" + kNnbsp + "000" + kNnbsp + "000"
     + kNnbsp + "000", "RadioButton5", 0, {kInvalid}},
    {"a locale change keeps the number in the entry", {"type:1234,5", "key:Tab", "locale:.|,", "click:RadioButton5"},
     {"11.5%", "1376.47", "1534.76", "1518.44", "16.32"}, 11.5f, 0, "1,234.5", "RadioButton5"},
    {"a locale change while typing", {"type:12,3", "locale:.|,", "type:4"}, kEmpty, 0, 0, "12.34", "JvCalcEdit1"},
    {"a locale change leaves a text without digits", {"paste:abc", "locale:.|,"}, kEmpty, 0, 0, "abc", "JvCalcEdit1"},
    {"a link click changes nothing", {"type:100", "click:RadioButton5", "click:JvLabel1", "click:JvLabel2"},
     {"11,5%", "111,5", "124,32", "123", "1,32"}, 11.5f, 0, "100", "RadioButton5"},
};
// clang-format on

class FormSequence : public testing::TestWithParam<Sequence> {};

// Each sequence runs in a fresh Session, so nothing carries over from the previous one apart from
// what the constructor resets.
TEST_P(FormSequence, LeavesTheWindowAsExpected)
{
    const Sequence& s = GetParam();
    Session session;
    for (const std::string& step : s.steps)
        session.play(step);
    EXPECT_EQ(session.fields(), s.fields);
    // The slots are compared exactly as floats, so an expected 11.5f must equal the value the form
    // stores, not one close to it.
    EXPECT_EQ(taux_modif1, s.slot1);
    EXPECT_EQ(taux_modif2, s.slot2);
    EXPECT_EQ(session.entryText(), s.entry);
    EXPECT_EQ(session.focusName(), s.focus);
    EXPECT_EQ(session.platform().beeps, s.beeps);
    std::vector<std::string> boxes;
    // Every box must carry the application title as its caption, whatever its text.
    for (const Box& box : session.platform().boxes) {
        boxes.push_back(box.text);
        EXPECT_EQ(box.caption, "Brindelor");
    }
    EXPECT_EQ(boxes, s.boxes);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "typical road: 100 then K" runs as typical_road__100_then_K; the cast keeps isalnum defined for
// any byte.
INSTANTIATE_TEST_SUITE_P(Form, FormSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(Form, StartsAsTheLayoutSays)
{
    Session session;
    Tform_CALC& f = session.form();
    // The form's global pointer must point at the form just built.
    EXPECT_EQ(form_CALC, &f);
    EXPECT_EQ(session.focusName(), "JvCalcEdit1");
    // In both groups the effacer option starts checked and every other option starts off.
    EXPECT_TRUE(f.RadioButton6->Checked());
    EXPECT_TRUE(f.RadioButton12->Checked());
    for (form::RadioButton* other : {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5,
                                     f.RadioButton7, f.RadioButton8, f.RadioButton9, f.RadioButton10, f.RadioButton11})
        EXPECT_FALSE(other->Checked()) << other->Name();
    EXPECT_EQ(session.fields(), kEmpty);
    EXPECT_EQ(taux_modif1, 0.0f);
    EXPECT_EQ(taux_modif2, 0.0f);
    // The computing button exists but is hidden; HiddenButtonStillComputes shows it still works.
    EXPECT_FALSE(f.Button1->visible);
    EXPECT_EQ(f.JvCalcEdit1->panel(), nullptr); // built on first use only
    EXPECT_EQ(session.app().Title(), "Brindelor");

    // The options of each group, in the arrow keys' order, with the rates.
    const std::vector<form::RadioButton*> group = f.RadioButton3->group();
    // Asked through RadioButton3, the group still lists all six options in the arrow keys' order,
    // O, 9, I, X, K, effacer, and their captions must match kModifiers index by index.
    ASSERT_EQ(group.size(), 6u);
    for (std::size_t i = 0; i < group.size(); ++i)
        EXPECT_EQ(group[i]->caption, form::kModifiers[i].caption);
    // effacer comes last in the arrow order although its bounds put it at the top of the group
    // box.
    EXPECT_EQ(group.back(), f.RadioButton6);
}

// The layout, once for every front end: each component in creation order,
// with its parent, place, caption, tab order, the font styles it is drawn
// with, its colours (none: the system's window text, the parent's
// background), visibility, alignment and what a screen reader calls it.
struct Component {
    const char* name;
    form::Control::Kind kind;
    const char* parent;
    form::Rect bounds;
    const char* caption;
    // -1 for the labels and links in the table, which are not tab stops; otherwise the position
    // among the siblings of the same parent.
    int tabOrder;
    // Compared with effectiveFont, the style actually drawn, whether declared on the control or
    // taken from its parent.
    form::FontStyle font;
    std::optional<form::Rgb> textColor;
    std::optional<form::Rgb> color;
    bool visible;
    form::Alignment alignment;
    // Empty for every control in the table except the entry and the five edits, which take the
    // caption of the label beside them.
    const char* accessibleName;
};

// Failure messages name the component instead of dumping the struct.
void PrintTo(const Component& c, std::ostream* os) { *os << c.name; }

using Kind = form::Control::Kind;
constexpr form::FontStyle kRegular{};
constexpr form::FontStyle kBold{true, false, false, false};
constexpr form::FontStyle kItalic{false, true, false, false};
constexpr form::FontStyle kStruckOut{false, false, false, true};
constexpr form::FontStyle kLink{true, false, true, false};
constexpr form::Rgb kBlue{0, 0, 255};
constexpr form::Rgb kYellow{255, 255, 0};
constexpr form::Rgb kSilver{192, 192, 192};
constexpr form::Rgb kRed{255, 0, 0};
constexpr form::Rgb kTauxBackground{255, 128, 128}; // the colour value 8421631
constexpr form::Rgb kResultsBackground{240, 240, 240};
constexpr auto kLeft = form::Alignment::Left;
constexpr auto kCentre = form::Alignment::Center;
constexpr std::nullopt_t kNone = std::nullopt;
// Top-level components name the form itself as their parent.
constexpr const char* kWindow = "form_CALC";
constexpr const char* kGroup1 = "GroupBox1";
constexpr const char* kGroup2 = "GroupBox2";
constexpr const char* kResults = "GroupBox3";

// clang-format off
const Component kLayout[] = {
    {"Label3", Kind::Label, kWindow, {25, 190, 67, 13}, "Augmentation", -1, kRegular, kNone, kNone, true, kLeft, ""},
    {"JvLabel2", Kind::LinkLabel, kWindow, {11, 15, 75, 13}, "Tarif de base", -1, kLink, kBlue, kNone, true, kLeft, ""},
    {"JvCalcEdit1", Kind::CalcEdit, kWindow, {114, 10, 94, 21}, "", 0,
     kRegular, kNone, kNone, true, kLeft, "Tarif de base"},
    {"GroupBox1", Kind::GroupBox, kWindow, {8, 35, 97, 145}, "1er Modificateur", 1,
     kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton1", Kind::RadioButton, kGroup1, {16, 35, 57, 17}, "O", 0, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton2", Kind::RadioButton, kGroup1, {16, 54, 57, 17}, "9", 1, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton3", Kind::RadioButton, kGroup1, {16, 73, 57, 17}, "I", 2, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton4", Kind::RadioButton, kGroup1, {16, 92, 57, 17}, "X", 3, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton5", Kind::RadioButton, kGroup1, {16, 112, 57, 17}, "K", 4, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton6", Kind::RadioButton, kGroup1, {16, 16, 57, 17}, "effacer", 5,
     kRegular, kNone, kNone, true, kLeft, ""},
    {"Button1", Kind::Button, kWindow, {214, 171, 85, 52}, "Calculer", 2, kRegular, kNone, kNone, false, kLeft, ""},
    {"Edit_taux", Kind::Edit, kWindow, {114, 186, 75, 21}, "", 3,
     kRegular, kYellow, kTauxBackground, true, kCentre, "Augmentation"},
    {"GroupBox2", Kind::GroupBox, kWindow, {111, 35, 97, 145}, "2\u00e8me Modificateur", 4,
     kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton7", Kind::RadioButton, kGroup2, {16, 35, 57, 17}, "O", 0, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton8", Kind::RadioButton, kGroup2, {16, 54, 57, 17}, "9", 1, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton9", Kind::RadioButton, kGroup2, {16, 73, 57, 17}, "I", 2, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton10", Kind::RadioButton, kGroup2, {16, 92, 57, 17}, "X", 3, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton11", Kind::RadioButton, kGroup2, {16, 112, 57, 17}, "K", 4, kRegular, kNone, kNone, true, kLeft, ""},
    {"RadioButton12", Kind::RadioButton, kGroup2, {16, 16, 57, 17}, "effacer", 5,
     kRegular, kNone, kNone, true, kLeft, ""},
    {"GroupBox3", Kind::GroupBox, kWindow, {7, 213, 206, 140}, "Nouveaux Tarifs", 5,
     kBold, kNone, kResultsBackground, true, kLeft, ""},
    {"Label5", Kind::Label, kResults, {188, 20, 7, 13}, "\u20ac", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"Label2", Kind::Label, kResults, {24, 24, 68, 13}, "01/07/2013", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"Label4", Kind::Label, kResults, {24, 51, 68, 13}, "01/03/2014", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"Label6", Kind::Label, kResults, {188, 51, 7, 13}, "\u20ac", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"Label8", Kind::Label, kResults, {24, 104, 58, 13}, "Diff\u00e9rence", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"JvLabel1", Kind::LinkLabel, kResults, {25, 77, 49, 15}, "JO 2012", -1, kLink, kBlue, kNone, true, kLeft, ""},
    {"Label7", Kind::Label, kResults, {188, 80, 7, 13}, "\u20ac", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"Label9", Kind::Label, kResults, {190, 105, 7, 13}, "\u20ac", -1, kBold, kNone, kNone, true, kLeft, ""},
    {"Edit_valeur_13", Kind::Edit, kResults, {107, 20, 75, 21}, "", 0,
     kBold, kNone, kNone, true, kCentre, "01/07/2013"},
    {"Edit_valeur_14", Kind::Edit, kResults, {107, 48, 75, 21}, "", 1,
     kStruckOut, kSilver, kNone, true, kCentre, "01/03/2014"},
    {"Edit_valeur_14_JO", Kind::Edit, kResults, {107, 75, 75, 21}, "", 2,
     kBold, kNone, kNone, true, kCentre, "JO 2012"},
    {"Edit_delta", Kind::Edit, kResults, {107, 102, 75, 21}, "", 3,
     kItalic, kRed, kNone, true, kCentre, "Diff\u00e9rence"},
};
// clang-format on

class FormLayout : public testing::TestWithParam<Component> {};

// Each component is checked in a fresh Session; the parent is asserted non-null before its name is
// read.
TEST_P(FormLayout, ComponentAsDeclared)
{
    const Component& want = GetParam();
    Session session;
    form::Control* c = session.control(want.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind(), want.kind);
    ASSERT_NE(c->parent(), nullptr);
    EXPECT_EQ(c->parent()->Name(), want.parent);
    EXPECT_EQ(c->bounds, want.bounds);
    EXPECT_EQ(c->caption, want.caption);
    EXPECT_EQ(c->tabOrder, want.tabOrder);
    // This only says how the text looks; whether the font is declared on the control itself is
    // checked in LayoutOfTheWindow.
    EXPECT_EQ(c->effectiveFont(), want.font);
    EXPECT_EQ(c->textColor, want.textColor);
    EXPECT_EQ(c->color, want.color);
    EXPECT_EQ(c->visible, want.visible);
    EXPECT_EQ(c->alignment, want.alignment);
    EXPECT_EQ(c->accessibleName, want.accessibleName);
}

// Component names already hold only letters, digits and underscores, so they serve as test names
// unchanged.
INSTANTIATE_TEST_SUITE_P(Form, FormLayout, testing::ValuesIn(kLayout),
                         [](const testing::TestParamInfo<Component>& param) { return std::string(param.param.name); });

TEST(Form, LayoutOfTheWindow)
{
    Session session;
    Tform_CALC& f = session.form();
    EXPECT_EQ(f.Name(), "form_CALC");
    EXPECT_EQ(f.caption, "Brindelor");
    EXPECT_EQ(f.bounds, (form::Rect{0, 0, 220, 359})); // the client area
    EXPECT_EQ(f.effectiveFont(), kRegular);
    EXPECT_FALSE(f.color.has_value()); // the system's button face
    // This is why Session::press offers every key to previewKey before any control.
    EXPECT_TRUE(f.KeyPreview);

    // Every component, in creation order, and nothing else.
    std::vector<std::string> names;
    // The controls must equal kLayout name for name and in order, so kLayout also fixes the
    // creation order; an extra or a missing control fails here.
    for (const form::Control* c : f.controls())
        names.push_back(c->Name());
    std::vector<std::string> declared;
    for (const Component& c : kLayout)
        declared.push_back(c.name);
    EXPECT_EQ(names, declared);

    // Label2, Label4 and Label8 take the bold of their group box; every
    // other control of it declares its own font.
    for (const form::Control* c : f.GroupBox3->children())
        EXPECT_EQ(c->font.has_value(), c != f.Label2 && c != f.Label4 && c != f.Label8) << c->Name();

    // The links' addresses; only "JO 2012" has the shadow.
    EXPECT_EQ(f.JvLabel2->url, "https://www.ameli.fr/accueil-de-la-ccam/trouver-un-acte/index.php");
    EXPECT_EQ(f.JvLabel1->url, "https://www.legifrance.gouv.fr/affichTexte.do?cidTexte=JORFTEXT000027478395");
    // The shadow flag differs between the two links.
    EXPECT_FALSE(f.JvLabel2->shadow);
    EXPECT_TRUE(f.JvLabel1->shadow);
}

// The rate slot is set by hand, without any option click, so only the button's own handler
// computes: 20,13 at 11,5% gives 22,44495, shown as "22,44", and the difference 25,03 − 24,76
// gives "0,27".
TEST(Form, HiddenButtonStillComputes)
{
    Session session;
    session.play("type:20,13");
    taux_modif2 = 11.5f;
    session.form().Button1->clicked(); // as its native button would
    EXPECT_EQ(session.fields(), (std::array<std::string, 5>{"11,5%", "22,44", "25,03", "24,76", "0,27"}));
}

TEST(Form, LinksOpenTheirAddressQuietly)
{
    Session session;
    // Every open fails, yet both addresses are still recorded and no box appears, so a failed open
    // stays silent.
    session.platform().failOpening = true;
    session.play("click:JvLabel2");
    session.play("click:JvLabel1");
    ASSERT_EQ(session.platform().opened.size(), 2u);
    EXPECT_NE(session.platform().opened[0].find("/accueil-de-la-ccam/trouver-un-acte/index.php"), std::string::npos);
    EXPECT_NE(session.platform().opened[1].find("/affichTexte.do?cidTexte=JORFTEXT000027478395"), std::string::npos);
    EXPECT_TRUE(session.platform().boxes.empty());
}

TEST(Form, LocaleChangeRedrawsTheEntry)
{
    Session session;
    // After Tab the entry shows "1 234" grouped with kNnbsp; the locale change must redraw it and
    // regroup it with the new ",".
    session.play("type:1234");
    session.play("key:Tab");
    form::CalcEdit& entry = *session.form().JvCalcEdit1;
    EXPECT_EQ(form::toUtf8(entry.unfocusedText()), "1" + kNnbsp + "234");
    const int redraws = session.entry().redraws;
    session.play("locale:.|,");
    EXPECT_GT(session.entry().redraws, redraws);
    EXPECT_EQ(form::toUtf8(entry.unfocusedText()), "1,234");
    // With "." as decimal separator, K gives 1234 × 1,115 = 1375.91.
    session.play("click:RadioButton5");
    EXPECT_EQ(session.fields()[1], "1375.91");
    session.play("click:JvCalcEdit1");
    EXPECT_EQ(session.entryText(), "1,234");
}

// Leaving the entry rewrites "0012,50" as "12,5", dropping the leading zeros and the trailing
// zero.
TEST(Form, EntryFocusRewritesAndSelects)
{
    Session session;
    session.play("type:0012,50");
    session.play("key:Tab");
    EXPECT_EQ(session.entryText(), "12,5");
    // Back by the keyboard: all selected, so typing replaces it.
    session.play("key:Backtab");
    // Coming back by Backtab selects all four units of "12,5", so the next typed key replaces
    // them.
    EXPECT_EQ(session.entry().selection().length, 4u);
    session.play("type:7");
    EXPECT_EQ(session.entryText(), "7");
    // By the mouse: nothing selected.
    session.play("key:Tab");
    session.play("click:JvCalcEdit1");
    EXPECT_EQ(session.entry().selection().length, 0u);
    // A text beyond the extended range stays as typed, shown as it is.
    session.play("paste:1" + std::string(5000, '0'));
    session.play("key:Tab");
    EXPECT_EQ(session.entryText().size(), 5002u);
    EXPECT_EQ(session.form().JvCalcEdit1->unfocusedText().size(), 5002u);
}

// One key typed into a given text at a given selection: the rules work on
// UTF-8 offsets, the edit gets back the smallest UTF-16 change (so its undo
// and caret behave as for any typing) and the caret after the character.
struct Typing {
    const char* name;
    std::u16string before;
    // anchor takes start and caret takes start + length, so the selection always runs forward.
    std::size_t start; // the selection, in UTF-16 units
    std::size_t length;
    std::u16string typed;
    std::u16string after;
    std::size_t caret;
    // The range the FakeEntry reports as replaced, in UTF-16 units.
    std::size_t replacedAt; // the units replaced; ignored when refused
    std::size_t replacedLength;
    int beeps = 0;
};

TEST(Form, TypingReplacesTheLeastAndPutsTheCaretAfter)
{
    // clang-format off
    const Typing cases[] = {
        {"between groups", u"1 234,5", 2, 0, u"9", u"1 9234,5", 3, 2, 0},
        {"at the end, past a group", u"1 234,5", 7, 0, u"6", u"1 234,56", 8, 7, 0},
        {"a third decimal, past a group", u"1 234,56", 8, 0, u"7", u"1 234,56", 8, 0, 0, 1},
        {"a second separator", u"1 234,56", 2, 0, u",", u"1 234,56", 2, 0, 0, 1},
        {"the point types the comma", u"12", 2, 0, u".", u"12,", 3, 2, 0},
        {"over a selection", u"123", 1, 1, u"9", u"193", 2, 1, 1},
        {"over the same digit", u"123", 1, 1, u"2", u"123", 2, 3, 0},
        {"a sign first", u"5", 0, 0, u"-", u"-5", 1, 0, 0},
        {"over a lone surrogate", u"\xD800" u"5", 0, 1, u"7", u"75", 1, 0, 1},
        {"after spaces a paste left", u"1 000", 5, 0, u"5", u"1 0005", 6, 5, 0},
    };
    // clang-format on
    for (const Typing& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        FakeEntry& entry = session.entry();
        // The text is written straight into the peer and then announced, so the form works on the
        // same text before the key arrives.
        entry.text = c.before;
        session.form().JvCalcEdit1->textChanged();
        entry.anchor = c.start;
        entry.caret = c.start + c.length;
        // 99 marks the replaced range as unwritten; a refused key must leave it there, while an
        // accepted key overwrites it: "over a selection" turns "123" with "2" selected into "193",
        // replacing 1 unit at 1 with the caret at 2.
        entry.replacedAt = entry.replacedLength = 99;
        session.form().JvCalcEdit1->type(c.typed);
        // Both sides are compared as UTF-8, so a failure prints readable text.
        EXPECT_EQ(form::toUtf8(entry.text), form::toUtf8(c.after));
        EXPECT_EQ(entry.caret, c.caret);
        EXPECT_EQ(session.platform().beeps, c.beeps);
        if (c.beeps == 0) {
            EXPECT_EQ(entry.replacedAt, c.replacedAt);
            EXPECT_EQ(entry.replacedLength, c.replacedLength);
        } else {
            EXPECT_EQ(entry.replacedAt, 99u) << "a refused key edits nothing";
        }
    }
}

} // namespace
} // namespace brindelor::test
