// The native Win32 window as a user meets it: brindelor.exe in the Wine
// desktop, driven by keys and clicks from this process. One program per test.
// Where each control stands, and how it looks, is the layout test's.

#include "driver.h"
#include "host.h"

#include "brindelor/form/application.h"
#include "brindelor/form/frm_CALC.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace brindelor::wintest {
namespace {

using Fields = std::vector<std::wstring>;

const Fields kEmpty(5);
const Fields kHundredWithK = {L"11,5%", L"111,5", L"124,32", L"123", L"1,32"};

// This process's own user locale, from its LANG (the separators would come
// from the prefix's registry, which the last process started rewrote).
std::wstring userLocaleName()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    return name;
}

// The option's indicator: 6 px from its box's left, in the middle of its height.
void clickIndicator(const Brindelor& app, const Control* option) { app.click(option, {6, 8}); }

// Past the caption: 3 px inside the right edge of the option's box.
void clickPastCaption(const Brindelor& app, const Control* option)
{
    RECT r{};
    GetClientRect(app.hwnd(option), &r);
    app.click(option, {r.right - 3, r.bottom / 2});
}

// What the screen shows in a rectangle, pixel by pixel.
std::vector<COLORREF> screenPixels(RECT r)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// A fresh brindelor.exe per test, in the French locale the expected texts
// are written in.
class Window : public testing::Test {
protected:
    void SetUp() override
    {
        if (userLocaleName() != L"fr-FR")
            GTEST_SKIP() << "the user locale is " << testing::PrintToString(userLocaleName())
                         << ", not fr-FR: run with LANG=fr_FR.UTF-8 and the glibc locale generated (locale-gen)";
        start();
    }

    void start()
    {
        program_ = std::make_unique<Brindelor>(startedAs_);
        ASSERT_TRUE(program_->ready()) << program_->failure();
    }

    Brindelor& app() { return *program_; }

    // Types into the entry and waits until it shows the result.
    void typeInEntry(std::wstring_view typed, std::wstring_view shown)
    {
        app().type(typed);
        ASSERT_TRUE(waitUntil([&] { return app().text(f.JvCalcEdit1) == shown; }))
            << "the entry shows " << testing::PrintToString(app().text(f.JvCalcEdit1));
    }

    void waitForFields(const Fields& expected)
    {
        waitUntil([&] { return app().fields() == expected; });
        EXPECT_EQ(app().fields(), expected);
    }

    // Presses a key and waits for the focus to leave where it was; the
    // component that has it then.
    std::string moveFocus(WORD key, unsigned modifiers = None)
    {
        const HWND from = app().focus();
        app().press(key, modifiers);
        waitUntil([&] { return app().focus() != from; });
        return app().focusedName();
    }

    const Tform_CALC& f = reference();
    std::wstring startedAs_; // the file name the program runs under, if not its own
    std::unique_ptr<Brindelor> program_;
};

// ---- Start and the road of a typical event -----------------------------------

TEST_F(Window, StartsEmptyWithTheFocusInTheEntry)
{
    EXPECT_EQ(windowText(app().window()), L"Brindelor");
    EXPECT_EQ(app().fields(), kEmpty);
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"");
    EXPECT_EQ(app().focusedName(), "JvCalcEdit1");
    for (const int group : {1, 2}) {
        for (const char* caption : {"O", "9", "I", "X", "K", "effacer"})
            EXPECT_EQ(app().checked(option(group, caption)), std::string_view(caption) == "effacer")
                << "group " << group << ", " << caption;
    }
    // Nothing of the compute button can be reached, not even a hidden window.
    EXPECT_EQ(app().hwnd(f.Button1), nullptr);
}

TEST_F(Window, TypicalRoad)
{
    typeInEntry(L"100", L"100");
    clickIndicator(app(), f.RadioButton5);
    waitForFields(kHundredWithK);
    EXPECT_TRUE(app().checked(f.RadioButton5));
    EXPECT_FALSE(app().checked(f.RadioButton6));
    EXPECT_TRUE(app().checked(f.RadioButton12));
    EXPECT_EQ(app().focusedName(), "RadioButton5");
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"100");
    EXPECT_EQ(app().beeps(), 0);
}

// Each option's click runs its own handler: its group's rate changes, and the
// fields are computed again (the numbers themselves are the core's). The
// second group's rows run with "K" in the first, so that each shows it writes
// its own group's rate.
TEST_F(Window, EachOptionRunsItsHandler)
{
    struct Row {
        int group;
        const char* caption;
        bool pastCaption; // clicked past its caption, else on its indicator
        const wchar_t* rate;
    };
    const Row rows[] = {
        {1, "O", false, L"0,3%"},  {1, "9", true, L"1,9%"},      {1, "I", false, L"4,6%"},
        {1, "X", true, L"8%"},     {1, "effacer", false, L"0%"}, {1, "K", true, L"11,5%"},
        {2, "O", true, L"11,8%"},  {2, "9", false, L"13,4%"},    {2, "I", true, L"16,1%"},
        {2, "X", false, L"19,5%"}, {2, "K", true, L"23%"},       {2, "effacer", false, L"11,5%"},
    };
    for (const Row& row : rows) {
        const form::RadioButton* clicked = option(row.group, row.caption);
        SCOPED_TRACE(clicked->Name());
        if (row.pastCaption)
            clickPastCaption(app(), clicked);
        else
            clickIndicator(app(), clicked);
        waitForFields({row.rate, L"0", L"0", L"0", L"0"});
        EXPECT_EQ(app().focusedName(), clicked->Name());
        for (const form::RadioButton* other : clicked->group())
            EXPECT_EQ(app().checked(other), other == clicked) << other->Name();
    }
    EXPECT_EQ(app().beeps(), 0);
}

// ---- The keys among the controls ------------------------------------------------

TEST_F(Window, TabStopsOnlyAtTheCheckedOptionOfEachGroup)
{
    // From the entry round to it, and back; the hidden button is no stop.
    typeInEntry(L"100", L"100");
    const std::vector<std::string> forward = {"RadioButton6",   "Edit_taux",         "RadioButton12", "Edit_valeur_13",
                                              "Edit_valeur_14", "Edit_valeur_14_JO", "Edit_delta",    "JvCalcEdit1"};
    for (const std::string& expected : forward)
        ASSERT_EQ(moveFocus(VK_TAB), expected);
    // Reached by a key, the entry selects its text.
    DWORD_PTR selection = 0;
    SendMessageTimeoutW(app().hwnd(f.JvCalcEdit1), EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 3);
    for (auto it = forward.rbegin() + 1; it != forward.rend(); ++it)
        ASSERT_EQ(moveFocus(VK_TAB, Shift), *it);
    ASSERT_EQ(moveFocus(VK_TAB, Shift), "JvCalcEdit1");

    // Another option checked in each group: Tab stops there instead.
    clickIndicator(app(), f.RadioButton5);
    clickPastCaption(app(), f.RadioButton7);
    ASSERT_TRUE(waitUntil([&] { return app().checked(f.RadioButton5) && app().checked(f.RadioButton7); }));
    app().click(f.JvCalcEdit1);
    ASSERT_TRUE(waitUntil([&] { return app().focused(f.JvCalcEdit1); }));
    EXPECT_EQ(moveFocus(VK_TAB), "RadioButton5");
    EXPECT_EQ(moveFocus(VK_TAB), "Edit_taux");
    EXPECT_EQ(moveFocus(VK_TAB), "RadioButton7");
    EXPECT_EQ(moveFocus(VK_TAB, Shift), "Edit_taux");
    EXPECT_EQ(moveFocus(VK_TAB, Shift), "RadioButton5");
    EXPECT_EQ(app().beeps(), 0);
}

// An option reached by a key shows the focus around its caption: its pixels
// change when the focus leaves it, though it stays checked. (Wine keeps no
// state of focus cues: it shows them from the start, where Windows may hide
// them until a key moves the focus.)
TEST_F(Window, AnOptionReachedByTabShowsTheFocus)
{
    ASSERT_EQ(moveFocus(VK_TAB), "RadioButton6");
    const RECT box = app().screenRect(f.RadioButton6);
    std::vector<COLORREF> focused;
    // Drawn once the focus has moved: wait until two looks agree.
    waitUntil([&] {
        focused = screenPixels(box);
        Sleep(50);
        return screenPixels(box) == focused;
    });
    ASSERT_EQ(moveFocus(VK_TAB), "Edit_taux");
    EXPECT_TRUE(waitUntil([&] { return screenPixels(box) != focused; }, 2000)) << "no focus shown on the option";
    EXPECT_TRUE(app().checked(f.RadioButton6));
}

// In both groups, from the checked "effacer" reached by Tab: Down and Right
// go to the next option, Up and Left to the one before, wrapping at both ends
// of the order "O", "9", "I", "X", "K", "effacer"; each move checks the option
// and computes again. Alt with an arrow does nothing on an option.
TEST_F(Window, ArrowsMoveWithinEachGroupWrappingAroundAndRecompute)
{
    struct Step {
        WORD key;
        unsigned modifiers;
        const char* lands;
        const wchar_t* rate;
    };
    const Step steps[] = {
        {VK_DOWN, None, "O", L"0,3%"},   // past the last, the first
        {VK_UP, None, "effacer", L"0%"}, // before the first, the last
        {VK_UP, None, "K", L"11,5%"},      {VK_LEFT, None, "X", L"8%"},        {VK_RIGHT, None, "K", L"11,5%"},
        {VK_DOWN, Alt, "K", L"11,5%"},     {VK_RIGHT, None, "effacer", L"0%"}, {VK_RIGHT, None, "O", L"0,3%"},
        {VK_LEFT, None, "effacer", L"0%"},
    };
    for (const int group : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "group " << group);
        const form::RadioButton* start = option(group, "effacer");
        // Tab stops at the first group's checked option, the rate, then the second's.
        while (app().focusedName() != start->Name())
            ASSERT_NE(moveFocus(VK_TAB), "JvCalcEdit1") << "Tab never reached " << start->Name();
        const form::RadioButton* other = option(3 - group, "effacer");
        for (const Step& step : steps) {
            const form::RadioButton* lands = option(group, step.lands);
            SCOPED_TRACE(testing::Message()
                         << "key " << step.key << (step.modifiers ? " with Alt" : "") << " to " << lands->Name());
            app().press(step.key, step.modifiers);
            waitUntil([&] { return app().focused(lands) && app().text(f.Edit_taux) == step.rate; });
            EXPECT_EQ(app().focusedName(), lands->Name());
            for (const form::RadioButton* o : lands->group())
                EXPECT_EQ(app().checked(o), o == lands) << o->Name();
            EXPECT_EQ(app().text(f.Edit_taux), step.rate);
            EXPECT_TRUE(app().checked(other)) << "the other group is left alone";
        }
        // Back to the entry for the next group.
        app().press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([&] { return app().focused(f.JvCalcEdit1); }));
    }
    EXPECT_EQ(app().beeps(), 0);
}

// Enter does nothing, wherever the focus is.
TEST_F(Window, EnterChangesNothing)
{
    typeInEntry(L"100", L"100");
    clickIndicator(app(), f.RadioButton5);
    waitForFields(kHundredWithK);
    for (const Control* at : {static_cast<const Control*>(f.JvCalcEdit1), static_cast<const Control*>(f.Edit_delta),
                              static_cast<const Control*>(f.RadioButton5)}) {
        SCOPED_TRACE(at->Name());
        app().click(at);
        ASSERT_TRUE(waitUntil([&] { return app().focused(at); }));
        app().press(VK_RETURN);
        // Escape after it shows that Enter has been handled.
        app().press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([&] { return app().focused(f.JvCalcEdit1) && app().text(f.JvCalcEdit1).empty(); }));
        EXPECT_EQ(app().fields(), kHundredWithK);
        EXPECT_TRUE(app().checked(f.RadioButton5));
        app().type(L"100");
        ASSERT_TRUE(waitUntil([&] { return app().text(f.JvCalcEdit1) == L"100"; }));
    }
    EXPECT_EQ(app().beeps(), 0);
}

// ---- The entry ------------------------------------------------------------------

TEST_F(Window, ARefusedCharacterBeepsOnceAndLeavesTheText)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* shown;
    };
    // "." and "," both type the locale's separator.
    const Case cases[] = {{L"12,345", L"12,34"}, {L"12.345", L"12,34"}, {L"1,2,", L"1,2"}, {L"7 ", L"7"}};
    int beeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        app().press('A', Ctrl);
        app().press(VK_DELETE);
        ASSERT_TRUE(waitUntil([&] { return app().text(f.JvCalcEdit1).empty(); }));
        app().type(c.typed);
        ++beeps;
        waitUntil([&] { return app().beeps() >= beeps; });
        EXPECT_EQ(app().text(f.JvCalcEdit1), c.shown);
        // Backspace after it shows that every key before has been handled.
        std::wstring shorter(c.shown);
        shorter.pop_back();
        app().press(VK_BACK);
        ASSERT_TRUE(waitUntil([&] { return app().text(f.JvCalcEdit1) == shorter; }));
        EXPECT_EQ(app().beeps(), beeps);
    }
}

TEST_F(Window, ARefusedPasteLeavesTheTextFromBeforeIt)
{
    struct Case {
        const char* keys;
        WORD vk;
        unsigned modifiers;
        const wchar_t* pasted;
        const wchar_t* shown; // after "12" then the paste
        int beeps;
    };
    const Case cases[] = {
        {"Ctrl+V", 'V', Ctrl, L"3,4,5", L"12", 1},
        {"Shift+Insert", VK_INSERT, Shift, L"3,4,5", L"12", 1},
        {"Ctrl+V", 'V', Ctrl, L"3-4", L"12", 1},
        {"Ctrl+V", 'V', Ctrl, L"34", L"1234", 0},
        {"Shift+Insert", VK_INSERT, Shift, L"34", L"1234", 0},
        {"Ctrl+V", 'V', Ctrl, L"5 6", L"125 6", 0}, // a space is no digit-group fault
    };
    const Clipboard clipboard;
    int beeps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " of " << testing::PrintToString(std::wstring(c.pasted)));
        app().press('A', Ctrl);
        typeInEntry(L"12", L"12");
        ASSERT_TRUE(clipboard.set(c.pasted));
        app().press(c.vk, c.modifiers);
        beeps += c.beeps;
        waitUntil([&] { return app().beeps() == beeps && app().text(f.JvCalcEdit1) == c.shown; });
        EXPECT_EQ(app().text(f.JvCalcEdit1), c.shown);
        std::wstring shorter(c.shown);
        shorter.pop_back();
        app().press(VK_BACK);
        ASSERT_TRUE(waitUntil([&] { return app().text(f.JvCalcEdit1) == shorter; }));
        EXPECT_EQ(app().beeps(), beeps);
    }
}

TEST_F(Window, LeavingTheEntryGroupsItsDigits)
{
    typeInEntry(L"1234,5", L"1234,5");
    ASSERT_EQ(moveFocus(VK_TAB), "RadioButton6");
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"1\u00a0234,5");
    // The value read back from that text is still 1234.5: Up wraps from
    // "effacer" to "K".
    app().press(VK_UP);
    waitUntil([&] { return app().text(f.Edit_valeur_13) == L"1376,47"; });
    EXPECT_EQ(app().text(f.Edit_taux), L"11,5%");
    EXPECT_EQ(app().text(f.Edit_valeur_13), L"1376,47");
}

TEST_F(Window, EscapeEmptiesTheEntryAndFocusesIt)
{
    // In the entry: emptied, the focus stays.
    typeInEntry(L"100", L"100");
    app().press(VK_ESCAPE);
    waitUntil([&] { return app().text(f.JvCalcEdit1).empty(); });
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"");
    EXPECT_EQ(app().focusedName(), "JvCalcEdit1");
    EXPECT_EQ(app().fields(), kEmpty);

    // On an option and in a result field: the entry emptied and focused,
    // nothing recomputed.
    typeInEntry(L"100", L"100");
    clickIndicator(app(), f.RadioButton5);
    waitForFields(kHundredWithK);
    for (const Control* from :
         {static_cast<const Control*>(f.RadioButton5), static_cast<const Control*>(f.Edit_delta)}) {
        SCOPED_TRACE(testing::Message() << "from " << from->Name());
        if (from == f.Edit_delta) {
            app().click(f.JvCalcEdit1);
            typeInEntry(L"5", L"5");
            app().click(f.Edit_delta);
            ASSERT_TRUE(waitUntil([&] { return app().focused(f.Edit_delta); }));
        }
        app().press(VK_ESCAPE);
        waitUntil([&] { return app().focused(f.JvCalcEdit1); });
        EXPECT_EQ(app().focusedName(), "JvCalcEdit1");
        EXPECT_EQ(app().text(f.JvCalcEdit1), L"");
        EXPECT_EQ(app().fields(), kHundredWithK);
        EXPECT_TRUE(app().checked(f.RadioButton5));
    }
    EXPECT_EQ(app().beeps(), 0) << "Escape is discarded without a beep";
}

// ---- The drop-down calculator -------------------------------------------------

class Calculator : public Window {
protected:
    HWND panel() const { return program_->calculatorPanel(); }

    // Alt+Down: the panel below the entry, their right edges aligned.
    void open()
    {
        app().press(VK_DOWN, Alt);
        ASSERT_TRUE(waitUntil([&] { return panel() != nullptr; })) << "Alt+Down opened no calculator";
        RECT panelRect{};
        GetWindowRect(panel(), &panelRect);
        const RECT entry = app().screenRect(f.JvCalcEdit1);
        EXPECT_GE(panelRect.top, entry.bottom);
        EXPECT_EQ(panelRect.right, entry.right);
        EXPECT_EQ(app().focusedName(), "JvCalcEdit1");
    }
};

TEST_F(Calculator, AltDownOpensItAndEqualsPutsTheResultInTheEntry)
{
    ASSERT_NO_FATAL_FAILURE(open());
    app().type(L"5*2=");
    waitUntil([&] { return panel() == nullptr && app().text(f.JvCalcEdit1) == L"10"; });
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"10");
    EXPECT_EQ(app().fields(), kEmpty) << "accepting a result computes nothing";
}

TEST_F(Calculator, EscapeClosesItAndEmptiesTheEntry)
{
    typeInEntry(L"100", L"100");
    ASSERT_NO_FATAL_FAILURE(open());
    app().type(L"5*2");
    app().press(VK_ESCAPE);
    waitUntil([&] { return panel() == nullptr && app().text(f.JvCalcEdit1).empty(); });
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"");
    EXPECT_EQ(app().focusedName(), "JvCalcEdit1");
}

TEST_F(Calculator, AClickElsewhereClosesItWithoutTheResult)
{
    typeInEntry(L"100", L"100");
    ASSERT_NO_FATAL_FAILURE(open());
    app().type(L"5*2");
    app().click(f.Label3);
    ASSERT_TRUE(waitUntil([&] { return panel() == nullptr; }));
    EXPECT_EQ(app().text(f.JvCalcEdit1), L"100");
}

// The panel opened by the entry's button or by Alt+Down, a computation typed,
// then closed by a key or by the button: the entry's text after, and where
// the focus is. Accepting or discarding never computes the fields.
TEST_F(Calculator, OpensByTheButtonOrAltDownAndClosesByItsKeys)
{
    enum class Closing { ByTyping, ByKey, ByButton };
    struct Case {
        const char* name;
        bool byButton; // else Alt+Down
        const wchar_t* typed;
        Closing closing;
        WORD key; // for Closing::ByKey
        const wchar_t* entry;
        const Control* focus;
    };
    const Case cases[] = {
        {"button, Enter accepts", true, L"7*3", Closing::ByKey, VK_RETURN, L"21", f.JvCalcEdit1},
        {"Alt+Down, % accepts", false, L"200+10%", Closing::ByTyping, 0, L"220", f.JvCalcEdit1},
        {"the button again discards", true, L"7*3", Closing::ByButton, 0, L"5", f.JvCalcEdit1},
        {"Tab discards and moves on", false, L"7*3", Closing::ByKey, VK_TAB, L"5", f.RadioButton6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases)
            start(); // a fresh program for each
        typeInEntry(L"5", L"5");
        // The button fills the right end of the entry's client area.
        RECT entry{};
        GetClientRect(app().hwnd(f.JvCalcEdit1), &entry);
        const POINT button{entry.right - 6, entry.bottom / 2};
        if (c.byButton) {
            app().click(f.JvCalcEdit1, button);
            ASSERT_TRUE(waitUntil([&] { return panel() != nullptr; })) << "the button opened no calculator";
        } else {
            ASSERT_NO_FATAL_FAILURE(open());
        }
        app().type(c.typed);
        if (c.closing == Closing::ByButton)
            app().click(f.JvCalcEdit1, button);
        else if (c.closing == Closing::ByKey)
            app().press(c.key);
        waitUntil([&] { return panel() == nullptr && app().text(f.JvCalcEdit1) == c.entry; });
        EXPECT_EQ(panel(), nullptr);
        EXPECT_EQ(app().text(f.JvCalcEdit1), c.entry);
        waitUntil([&] { return app().focused(c.focus); });
        EXPECT_EQ(app().focusedName(), c.focus->Name());
        EXPECT_EQ(app().fields(), kEmpty);
    }
}

// ---- The error box ------------------------------------------------------------

// Started as BRINDELOR.EXE, whose title is "Brindelor": the file name cut at
// its first ".", every character after the first in lower case.
class ErrorBox : public Window {
protected:
    ErrorBox() { startedAs_ = L"BRINDELOR.EXE"; }
};

// A computation that fails shows the box; the fields written before the
// failing step stay; the option stays checked and the loop goes on.
TEST_F(ErrorBox, ShowsTheMessageAndTheLoopGoesOn)
{
    struct Row {
        const char* name;
        const wchar_t* base;
        Fields fields;
    };
    const Row rows[] = {
        {"before the first field", L"900000000000000", kEmpty},
        {"after two fields", L"800000000000000", {L"11,5%", L"892000000000000", L"", L"", L""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (&row != rows) {
            ASSERT_NO_FATAL_FAILURE(start());
        }
        typeInEntry(row.base, row.base);
        clickIndicator(app(), f.RadioButton5);
        HWND box = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            const std::vector<HWND> boxes = app().topLevels(L"#32770");
            box = boxes.empty() ? nullptr : boxes.front();
            return box != nullptr;
        })) << "no message box";
        EXPECT_EQ(windowText(box), L"Brindelor");
        EXPECT_EQ(GetWindow(box, GW_OWNER), app().window()) << "owned by the active window";
        std::vector<std::wstring> texts, buttons;
        int icons = 0;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child))
                continue;
            std::wstring text = windowText(child);
            if (_wcsicmp(className(child).c_str(), L"Button") == 0)
                buttons.push_back(text);
            else if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                ++icons;
            else if (!text.empty())
                texts.push_back(text);
        }
        EXPECT_EQ(texts, std::vector<std::wstring>{L"Op\u00e9ration en virgule flottante incorrecte."});
        EXPECT_EQ(buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(icons, 1) << "the error icon";
        EXPECT_EQ(app().fields(), row.fields);

        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == box; }));
        app().press(VK_RETURN);
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); })) << "Enter did not close the box";
        EXPECT_TRUE(app().checked(f.RadioButton5)) << "the option stays checked";

        // The window answers again.
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == app().window(); }));
        app().press(VK_ESCAPE);
        ASSERT_TRUE(waitUntil([&] { return app().focused(f.JvCalcEdit1) && app().text(f.JvCalcEdit1).empty(); }));
        clickIndicator(app(), f.RadioButton4);
        waitForFields({L"8%", L"0", L"0", L"0", L"0"});
    }
}

// ---- The links ----------------------------------------------------------------

TEST_F(Window, ALinkClickOpensItsAddressOnceAndChangesNoField)
{
    typeInEntry(L"100", L"100");
    clickIndicator(app(), f.RadioButton5);
    waitForFields(kHundredWithK);

    struct Link {
        const Control* label;
        const char* address; // the part the layout fixes
    };
    const Link links[] = {{f.JvLabel1, "/affichTexte.do?cidTexte=JORFTEXT000027478395"},
                          {f.JvLabel2, "/accueil-de-la-ccam/trouver-un-acte/index.php"}};
    // The focus stays on the option: each arrow key after a click checks the
    // next option once every click before it has been handled.
    const form::RadioButton* focusedOption = f.RadioButton5;
    const auto handledSoFar = [&] {
        const std::vector<form::RadioButton*> group = focusedOption->group();
        const auto at = std::find(group.begin(), group.end(), focusedOption);
        focusedOption = at + 1 == group.end() ? group.front() : *(at + 1);
        app().press(VK_DOWN);
        return waitUntil([&] { return app().checked(focusedOption); });
    };
    std::size_t count = 0;
    for (const Link& link : links) {
        SCOPED_TRACE(link.label->Name());
        // A double click opens it once.
        app().click(link.label, {4, 6}, 2);
        ASSERT_TRUE(handledSoFar());
        std::vector<std::string> opened = app().opened();
        ASSERT_EQ(opened.size(), count + 1);
        EXPECT_NE(opened.back().find(link.address), std::string::npos) << opened.back();
        EXPECT_EQ(opened.back().rfind("http", 0), 0u) << opened.back();

        const Fields before = app().fields();
        app().click(link.label, {4, 6});
        waitUntil([&] { return app().opened().size() == count + 2; });
        opened = app().opened();
        ASSERT_EQ(opened.size(), count + 2);
        EXPECT_EQ(opened.back(), opened[count]);
        EXPECT_EQ(app().fields(), before);
        EXPECT_EQ(app().text(f.JvCalcEdit1), L"100");
        EXPECT_EQ(app().focusedName(), focusedOption->Name());
        count += 2;
    }
}

// ---- Screen readers --------------------------------------------------------------

// MinGW's import library gives IID_IAccessible as a thunk: spell it out.
const IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// What the system's accessibility tells of one window, from its client object.
struct Accessible {
    HWND hwnd = nullptr;
    std::wstring name;
    long role = 0;
    long state = 0;
    RECT location{}; // on the screen
};

Accessible describe(HWND hwnd)
{
    Accessible a;
    a.hwnd = hwnd;
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                          reinterpret_cast<void**>(&client))))
        return a;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (client->get_accName(self, &name) == S_OK && name)
        a.name = name;
    SysFreeString(name);
    VARIANT value{};
    if (client->get_accRole(self, &value) == S_OK && value.vt == VT_I4)
        a.role = value.lVal;
    if (client->get_accState(self, &value) == S_OK && value.vt == VT_I4)
        a.state = value.lVal;
    LONG left = 0, top = 0, width = 0, height = 0;
    if (client->accLocation(&left, &top, &width, &height, self) == S_OK)
        a.location = {left, top, left + width, top + height};
    client->Release();
    return a;
}

// Every window a screen reader walks to under `window`, depth first: the
// children its client object gives.
void walkAccessible(HWND window, std::vector<Accessible>& out)
{
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIAccessible,
                                          reinterpret_cast<void**>(&client))))
        return;
    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count) + 1);
    LONG got = 0;
    AccessibleChildren(client, 0, count, children.data(), &got);
    for (LONG i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            HWND hwnd = nullptr;
            IAccessible* object = nullptr;
            if (SUCCEEDED(child.pdispVal->QueryInterface(kIAccessible, reinterpret_cast<void**>(&object)))) {
                WindowFromAccessibleObject(object, &hwnd);
                object->Release();
            }
            if (hwnd && hwnd != window) {
                out.push_back(describe(hwnd));
                walkAccessible(hwnd, out);
            }
        }
        VariantClear(&child);
    }
    client->Release();
}

// A screen reader names the entry and each result by the label before it,
// finds nothing of the hidden compute button, and finds each option where a
// click takes it: its whole box.
TEST_F(Window, ScreenReadersSeeTheControlsAsTheUserDoes)
{
    const HRESULT com = CoInitialize(nullptr);
    const struct {
        const Control* control;
        const wchar_t* name;
    } named[] = {
        {f.JvCalcEdit1, L"Tarif de base"}, {f.Edit_taux, L"Augmentation"},    {f.Edit_valeur_13, L"01/07/2013"},
        {f.Edit_valeur_14, L"01/03/2014"}, {f.Edit_valeur_14_JO, L"JO 2012"}, {f.Edit_delta, L"Diff\u00e9rence"},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.control->Name());
        const Accessible a = describe(app().hwnd(c.control));
        EXPECT_EQ(a.name, c.name);
        // The rest is the system's own edit.
        EXPECT_EQ(a.role, ROLE_SYSTEM_TEXT);
    }

    std::vector<Accessible> all;
    walkAccessible(app().window(), all);
    ASSERT_FALSE(all.empty());
    const ScreenScale scaled;
    int options = 0;
    for (const Accessible& a : all) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(a.name) << ", id " << GetDlgCtrlID(a.hwnd));
        EXPECT_NE(a.name, L"Calculer");
        EXPECT_NE(a.role, ROLE_SYSTEM_PUSHBUTTON);
        // Nothing the user cannot see can take the focus.
        EXPECT_FALSE((a.state & STATE_SYSTEM_FOCUSABLE) && (a.state & STATE_SYSTEM_INVISIBLE));
        for (const int group : {1, 2}) {
            for (const Control* o : option(group, "O")->group()) {
                if (app().hwnd(o) != a.hwnd)
                    continue;
                ++options;
                POINT origin{0, 0};
                ClientToScreen(app().hwnd(o->parent()), &origin);
                RECT box = scaled(o->bounds);
                OffsetRect(&box, origin.x, origin.y);
                EXPECT_TRUE(EqualRect(&a.location, &box))
                    << "at " << a.location.left << "," << a.location.top << " " << a.location.right - a.location.left
                    << " x " << a.location.bottom - a.location.top << ", its box " << box.right - box.left << " x "
                    << box.bottom - box.top;
            }
        }
    }
    EXPECT_EQ(options, 12);
    if (SUCCEEDED(com))
        CoUninitialize();
}

// ---- The end --------------------------------------------------------------------

// A point of the caption's close box, found by asking the window; x < 0 if none.
POINT closeBoxOf(HWND window)
{
    RECT frame{};
    GetWindowRect(window, &frame);
    for (LONG y = frame.top; y < frame.top + 30; ++y) {
        for (LONG x = frame.right - 1; x > frame.right - 40; --x) {
            DWORD_PTR hit = 0;
            SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit);
            if (hit == HTCLOSE)
                return {x - 2, y + 2};
        }
    }
    return {-1, -1};
}

TEST_F(Window, ClosingEndsTheProcessWithExitCodeZero)
{
    // By the close box.
    const POINT closeBox = closeBoxOf(app().window());
    ASSERT_GE(closeBox.x, 0) << "no close box on the caption";
    Brindelor::clickAt(closeBox);
    EXPECT_EQ(app().waitForExit(), 0u);

    // By Alt+F4, on a second program.
    ASSERT_NO_FATAL_FAILURE(start());
    app().press(VK_F4, Alt);
    EXPECT_EQ(app().waitForExit(), 0u);
}

// ---- The locale ---------------------------------------------------------------

// The program runs with this process's LANG: ctest starts this test once per
// locale.
TEST(Locale, ResultsTakeTheDecimalSeparatorOfLang)
{
    const char* lang = std::getenv("LANG");
    const std::string name = lang ? lang : "";
    struct Case {
        const char* lang;
        const wchar_t* separator;
    };
    const Case cases[] = {{"fr_FR.UTF-8", L","}, {"C", L"."}, {"en_US.UTF-8", L"."}};
    const Case* found = nullptr;
    for (const Case& c : cases) {
        if (name == c.lang)
            found = &c;
    }
    if (!found)
        GTEST_SKIP() << "LANG=" << name << " is none of the locales this test knows";
    if (name == "fr_FR.UTF-8" && userLocaleName() != L"fr-FR")
        GTEST_SKIP() << "the glibc locale fr_FR.UTF-8 is not generated here (locale-gen)";

    const Tform_CALC& f = reference();
    Brindelor app;
    ASSERT_TRUE(app.ready()) << app.failure();
    app.type(L"100");
    ASSERT_TRUE(waitUntil([&] { return app.text(f.JvCalcEdit1) == L"100"; }));
    clickIndicator(app, f.RadioButton5);
    Fields expected = kHundredWithK;
    for (std::wstring& field : expected) {
        if (const auto comma = field.find(L','); comma != std::wstring::npos)
            field.replace(comma, 1, found->separator);
    }
    waitUntil([&] { return app.fields() == expected; });
    EXPECT_EQ(app.fields(), expected);
}

// The system announces a change of the regional settings: the window reads
// the separators again. In this process, with the window made here: Wine
// shows a process the locale values another one sets only at its start.
TEST(Locale, AnIntlSettingChangeIsReadAgain)
{
    if (userLocaleName() != L"fr-FR")
        GTEST_SKIP() << "the user locale is " << testing::PrintToString(userLocaleName()) << ", not fr-FR";
    struct Restore {
        std::wstring decimal = value(LOCALE_SDECIMAL);
        std::wstring group = value(LOCALE_STHOUSAND);
        static std::wstring value(LCTYPE type)
        {
            wchar_t buffer[16] = {};
            GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 16);
            return buffer;
        }
        ~Restore()
        {
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal.c_str());
            SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, group.c_str());
        }
    } restore;

    win32::Host host(GetModuleHandleW(nullptr));
    form::Application application(host, "brindelor.exe");
    application.setNumberSettings(win32::Host::localeSeparators());
    Tform_CALC window(application);
    window.JvCalcEdit1->setValue(Extended::fromDecimal(false, "12345", -1));
    EXPECT_EQ(window.JvCalcEdit1->unfocusedText(), u"1\u00a0234,5");

    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"."));
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, L","));
    const HWND hwnd = host.hwndOf(&window);
    ASSERT_NE(hwnd, nullptr);
    SendMessageW(hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(application.numberSettings().decimal, ".");
    EXPECT_EQ(application.numberSettings().group, ",");
    EXPECT_EQ(window.JvCalcEdit1->unfocusedText(), u"1,234.5");

    // Any other setting leaves them.
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",");
    SendMessageW(hwnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"WindowMetrics"));
    EXPECT_EQ(application.numberSettings().decimal, ".");
}

// ---- The screenshot's window ------------------------------------------------------

// For screenshot_test.sh: the typical road, the pointer off the links, then
// what the script checks on the screen, in BRINDELOR_SHOT_DIR: "checks", a
// line for each colour the layout declares, where the component's control
// shows it (in client coordinates); then "client", the client area's place on
// the screen, its size and the layout's. The window stays until the script
// has written BRINDELOR_SHOT_DIR/taken.
TEST_F(Window, ScreenshotWindow)
{
    const char* dir = std::getenv("BRINDELOR_SHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "only for screenshot_test.sh, which sets BRINDELOR_SHOT_DIR";
    typeInEntry(L"100", L"100");
    clickIndicator(app(), f.RadioButton5);
    waitForFields(kHundredWithK);
    RECT frame{};
    GetWindowRect(app().window(), &frame);
    Brindelor::moveTo({frame.left + 150, frame.top + 6}); // on the caption
    POINT origin{0, 0};
    ClientToScreen(app().window(), &origin);
    RECT client{};
    GetClientRect(app().window(), &client);

    const std::wstring base = windowsPath(dir);
    const auto write = [&](const wchar_t* name, const std::string& text) {
        const std::wstring part = base + L"\\" + name + L".part";
        FILE* file = _wfopen(part.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
        ASSERT_TRUE(MoveFileW(part.c_str(), (base + L"\\" + name).c_str()));
    };
    // KIND NAME LEFT TOP W H R G B TOL MIN [RUN], as the script's expect() takes them.
    std::string checks;
    const auto check = [&](const char* kind, const std::string& name, RECT r, form::Rgb color, const char* rest) {
        char line[200];
        std::snprintf(line, sizeof line, "%s %s %ld %ld %ld %ld %d %d %d %s\n", kind, name.c_str(), r.left, r.top,
                      r.right - r.left, r.bottom - r.top, color.red, color.green, color.blue, rest);
        checks += line;
    };
    for (const Control* c : f.controls()) {
        const HWND hwnd = app().hwnd(c);
        if (c == &f || !hwnd || (!c->color && !c->textColor))
            continue;
        RECT r{};
        GetClientRect(hwnd, &r);
        MapWindowPoints(hwnd, app().window(), reinterpret_cast<POINT*>(&r), 2);
        if (c->color)
            check("fill", c->Name() + ":background", r, *c->color, "4 40%");
        // A struck-out text has a line through all its characters.
        if (c->textColor)
            check("text", c->Name() + ":text", r, *c->textColor, c->effectiveFont().strikeOut ? "24 15 20" : "24 15");
    }
    write(L"checks", checks);
    write(L"client",
          std::to_string(origin.x) + " " + std::to_string(origin.y) + " " + std::to_string(client.right) + " "
              + std::to_string(client.bottom) + " " + std::to_string(f.bounds.width) + " "
              + std::to_string(f.bounds.height) + "\n");
    const std::wstring taken = base + L"\\taken";
    EXPECT_TRUE(waitUntil([&] { return GetFileAttributesW(taken.c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000))
        << "the screenshot was never taken";
}

} // namespace
} // namespace brindelor::wintest
