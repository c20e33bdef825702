// The style manager on Windows: the styles it finds among the RCDATA
// resources, the one painting it has, the task dialog it builds for "not
// found", and the look a style gives the host.

#include "host.h"
#include "style_manager.h"
#include "wide.h"

#include "brindelor/form/style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace brindelor::win32 {
namespace {

// What the dialog runner sees of each task dialog the manager asks for, so that a test checks its
// caption, text, icon and buttons without a dialog ever showing.
struct SeenDialog {
    std::wstring caption;
    std::wstring text;
    PCWSTR icon = nullptr;
    std::vector<std::wstring> buttons;
    std::vector<int> buttonIds;
    int defaultButton = 0;
    TASKDIALOG_FLAGS flags = 0;
    TASKDIALOG_COMMON_BUTTON_FLAGS commonButtons = 0;
};

// Writes a colour as "#rrggbb": RGB(1, 2, 3) gives "#010203". The seven characters and the
// terminator fill the eight-byte buffer exactly.
std::string hex(COLORREF c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// The host's look, field by field, as "#rrggbb" texts: readable failures.
std::vector<std::string> fields(const Look& look)
{
    // The roles in a fixed order, so that two looks compare as vectors and a failure names the
    // index that differs; the last entry tells a styled look from the system's.
    return {hex(look.window),
            hex(look.windowText),
            hex(look.base),
            hex(look.text),
            hex(look.button),
            hex(look.buttonText),
            hex(look.light),
            hex(look.mid),
            hex(look.dark),
            hex(look.highlight),
            hex(look.highlightedText),
            hex(look.disabledText),
            look.styled ? "styled" : "system"};
}

class StyleManagerTest : public ::testing::Test {
protected:
    // One host for the whole suite, shared by every test through the static pointer; SetUp resets
    // its look before each test.
    static void SetUpTestSuite() { host_ = new Host(GetModuleHandleW(nullptr)); }
    static void TearDownTestSuite()
    {
        delete host_;
        host_ = nullptr;
    }

    void SetUp() override
    {
        // A blank look first, so that no test starts with the colours a previous one set.
        host_->look = Look{};
        // The runner records each config instead of showing a dialog. A missing title or content
        // becomes an empty text, and each button's text is copied into the record. The runner it
        // replaces is kept for TearDown.
        previous_ = StyleManager::setDialogRunner([this](const TASKDIALOGCONFIG& config) {
            SeenDialog d;
            d.caption = config.pszWindowTitle ? config.pszWindowTitle : L"";
            d.text = config.pszContent ? config.pszContent : L"";
            d.icon = config.pszMainIcon;
            for (UINT i = 0; i < config.cButtons; ++i) {
                d.buttons.emplace_back(config.pButtons[i].pszButtonText);
                d.buttonIds.push_back(config.pButtons[i].nButtonID);
            }
            d.defaultButton = config.nDefaultButton;
            d.flags = config.dwFlags;
            d.commonButtons = config.dwCommonButtons;
            seen_.push_back(d);
        });
    }
    // Puts back the runner that was there before, so that later suites get the real dialog again.
    void TearDown() override { StyleManager::setDialogRunner(previous_); }

    static Host* host_;
    std::vector<SeenDialog> seen_;
    StyleManager::DialogRunner previous_;
};

Host* StyleManagerTest::host_ = nullptr;

class UnknownName : public StyleManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownName, ShowsTheErrorAndKeepsTheLook)
{
    const std::string name = GetParam();
    // A colour no style gives, so that an untouched look can be told from one a failed lookup
    // reset.
    host_->look.window = RGB(1, 2, 3); // a look of its own, to be kept
    const std::vector<std::string> before = fields(host_->look);
    const std::string activeBefore = StyleManager::ActiveStyleName();

    // With true as the second argument, a name that is not found goes through the runner: exactly
    // one dialog must be seen.
    EXPECT_FALSE(StyleManager::TrySetStyle(name, true));

    ASSERT_EQ(seen_.size(), 1u);
    const SeenDialog& d = seen_.front();
    EXPECT_EQ(d.caption, L"Erreur");
    EXPECT_EQ(d.text, L"Style '" + wide(name) + L"' non trouv\u00e9");
    EXPECT_EQ(d.icon, TD_ERROR_ICON);
    EXPECT_EQ(d.buttons, std::vector<std::wstring>{L"&Fermer"});
    EXPECT_EQ(d.commonButtons, 0);
    // Escape presses the one button, Enter too.
    EXPECT_EQ(d.buttonIds, std::vector<int>{IDCANCEL});
    EXPECT_EQ(d.defaultButton, IDCANCEL);
    EXPECT_TRUE(d.flags & TDF_ALLOW_DIALOG_CANCELLATION);

    EXPECT_EQ(fields(host_->look), before);
    EXPECT_EQ(StyleManager::ActiveStyleName(), activeBefore);
}

// Each name runs as its own case. All three must fail the same way: the same dialog, with the look
// and the active name kept.
INSTANTIATE_TEST_SUITE_P(Names, UnknownName,
                         ::testing::Values("Nope",
                                           "SLATE_CLASSICO", // the resource's own name
                                           "Fusion Only"));  // stored, but painted by Qt alone

class KnownName : public StyleManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KnownName, InAnyCaseGivesThePalette)
{
    // Both spellings must find the style, with no dialog, and the active name comes back in the
    // style's own spelling.
    EXPECT_TRUE(StyleManager::TrySetStyle(GetParam(), true));
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(StyleManager::ActiveStyleName(), "Slate Classico");
    // The resource's roles, the disabled text from its Disabled group.
    const std::vector<std::string> expected = {"#d4dae0", "#1e2935", "#ffffff", "#1e2935", "#d4dae0",
                                               "#1e2935", "#f6f8fa", "#a3adb8", "#6f7c8a", "#55708f",
                                               "#ffffff", "#8b95a0", "styled"};
    EXPECT_EQ(fields(host_->look), expected);
}

INSTANTIATE_TEST_SUITE_P(Names, KnownName, ::testing::Values("Slate Classico", "sLATE cLASSICO"));

TEST_F(StyleManagerTest, BaseInCapitalsAndRolesLeftOut)
{
    EXPECT_TRUE(StyleManager::TrySetStyle("ARDOISE \u00c9CLAT", false));
    EXPECT_EQ(StyleManager::ActiveStyleName(), "Ardoise \u00c9clat");
    EXPECT_EQ(hex(host_->look.window), "#112233");
    EXPECT_EQ(hex(host_->look.text), "#010203");
    EXPECT_EQ(hex(host_->look.disabledText), "#a0b0c0");
    // Roles it leaves out keep the system's colours.
    EXPECT_EQ(host_->look.base, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(host_->look.highlight, GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(StyleManagerTest, ShippedStyleIsCarriedOnceAndParsesCleanly)
{
    const std::vector<std::string> names = StyleManager::StyleNames();
    // A count of exactly one: the shipped style is neither missing nor listed twice.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Slate Classico"), 1);

    HMODULE module = GetModuleHandleW(nullptr);
    // The resource is read here directly and parsed apart from the manager, so that a parse
    // problem shows even where the manager would pass over it.
    HRSRC info = FindResourceW(module, L"SLATE_CLASSICO", RT_RCDATA);
    ASSERT_NE(info, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, info)));
    ASSERT_NE(bytes, nullptr);
    const form::StyleResource res = form::parseStyleResource(std::string_view(bytes, SizeofResource(module, info)));
    // The message after EXPECT_TRUE is built only when the check fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(res.problems.empty()) << res.problems.front();
    EXPECT_EQ(res.base, "slate");
}

} // namespace
} // namespace brindelor::win32
