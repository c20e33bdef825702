// The style resources' text, and the style manager through a fake front end:
// finding a style by its stored name, a painting the front end lacks, the
// "not found" box and its texts.

#include "brindelor/form/style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindelor::form {
namespace {

// ---- The text ----------------------------------------------------------------

TEST(StyleResourceTest, ProblemsAreReportedWithTheirLine)
{
    const std::string head = "name: Test\nbase: slate\n";
    struct Case {
        std::string text;
        std::string problem;
    };
    // Each text holds one fault. A colour is accepted only as "#" with three or six hex digits, so
    // "#fffff", "fff" and named colours fail. "Normal" is not a group, and an empty value is "not
    // a colour". A header whose name is empty counts as no name rather than as a line problem.
    const Case cases[] = {
        {head + "palette.Windw: #ffffff\n", "line 3: palette.Windw: unknown colour role"},
        {head + "palette.Hovered.Window: #ffffff\n", "line 3: palette.Hovered.Window: unknown colour group"},
        {head + "palette.Normal.Window: #ffffff\n", "line 3: palette.Normal.Window: unknown colour group"},
        {head + "palette.Window: slategrey-ish\n", "line 3: palette.Window: not a colour"},
        {head + "palette.Window: slategrey\n", "line 3: palette.Window: not a colour"},
        {head + "palette.Window: #fffff\n", "line 3: palette.Window: not a colour"},
        {head + "palette.Window: #ggg\n", "line 3: palette.Window: not a colour"},
        {head + "palette.Window: fff\n", "line 3: palette.Window: not a colour"},
        {head + "palette.Window:\n", "line 3: palette.Window: not a colour"},
        {head + "palette.A.B.Window: #fff\n", "line 3: palette.A.B.Window: expected palette.[Group.]Role"},
        {head + "palette.: #fff\n", "line 3: palette.: unknown colour role"},
        {head + "colour: #ffffff\n", "line 3: unknown key colour"},
        {head + "palette.Window #ffffff\n", "line 3: expected key: value"},
        {head + ": #ffffff\n", "line 3: expected key: value"},
        {"base: slate\n", "no name"},
        {"name: Test\n", "no base"},
        {"name:\nbase: slate\n", "no name"},
    };
    for (const Case& c : cases) {
        const StyleResource res = parseStyleResource(c.text);
        // The whole problem list is compared with a single entry, so a second reported problem
        // fails the case as surely as a missing one; the text is streamed so the failing case
        // shows.
        EXPECT_EQ(res.problems, std::vector<std::string>{c.problem}) << c.text;
        // The faulty line adds no colour; the cases with no palette line have none to add.
        EXPECT_TRUE(res.colors.empty()) << c.text;
    }
}

TEST(StyleResourceTest, ReadsTheNameBaseColoursAndSheet)
{
    // Carriage returns, the leading bytes before the comment, a tab before a key, a blank line and
    // spaces around a value are all accepted, and "  Order " is trimmed to "Order". Hex digits may
    // be of either case; the three-digit "#3aB" widens each digit to a byte: 0x33, 0xAA, 0xBB.
    const StyleResource res = parseStyleResource("\xEF\xBB\xBF# a comment\r\n"
                                                 "name:  Order \r\n"
                                                 "\tbase: slate\r\n"
                                                 "\r\n"
                                                 "palette.Disabled.Text: #111111\r\n"
                                                 "palette.Text: #222222\r\n"
                                                 "palette.Active.Window: #3aB\r\n"
                                                 "palette.Window: #44A0fF\r\n"
                                                 "[stylesheet]\r\n"
                                                 "\r\n"
                                                 "QLabel { margin: 1px; }\r\n"
                                                 "name: not a key here\r\n");
    EXPECT_TRUE(res.problems.empty()) << res.problems.front();
    EXPECT_EQ(res.name, "Order");
    EXPECT_EQ(res.base, "slate");
    // Four palette lines give four entries: a group's own line and the all-groups line for the
    // same role are stored apart.
    EXPECT_EQ(res.colors.size(), 4u);
    // A group's own line wins wherever it stands; the others take the line
    // for every group.
    EXPECT_EQ(res.color("Text", "Disabled"), (Rgb{0x11, 0x11, 0x11}));
    EXPECT_EQ(res.color("Text", "Active"), (Rgb{0x22, 0x22, 0x22}));
    EXPECT_EQ(res.color("Text", "Inactive"), (Rgb{0x22, 0x22, 0x22}));
    EXPECT_EQ(res.color("Text"), (Rgb{0x22, 0x22, 0x22}));
    // palette.Active.Window comes before palette.Window in the text and still wins for Active;
    // Disabled takes #44A0fF from the all-groups line.
    EXPECT_EQ(res.color("Window", "Active"), (Rgb{0x33, 0xAA, 0xBB}));
    EXPECT_EQ(res.color("Window", "Disabled"), (Rgb{0x44, 0xA0, 0xFF}));
    // A role with no line gives nullopt, not a colour taken from the base.
    EXPECT_EQ(res.color("Base", "Active"), std::nullopt);
    // The rest of the text is the sheet, as it stands.
    EXPECT_EQ(res.styleSheet, "QLabel { margin: 1px; }\r\nname: not a key here");
}

TEST(StyleResourceTest, EveryRoleAndGroupIsRead)
{
    std::string text = "name: All\nbase: slate\n";
    // One line for each role and each group, every pair named with its group.
    for (std::string_view role : kStyleRoles) {
        for (std::string_view group : kStyleGroups)
            text += "palette." + std::string(group) + "." + std::string(role) + ": #010203\n";
    }
    const StyleResource res = parseStyleResource(text);
    EXPECT_TRUE(res.problems.empty()) << res.problems.front();
    // One entry per pair: no two role-group pairs collapse onto one entry.
    EXPECT_EQ(res.colors.size(), kStyleRoles.size() * kStyleGroups.size());
    EXPECT_TRUE(res.styleSheet.empty());
}

// ---- The style manager ------------------------------------------------------

struct Box {
    std::string caption;
    std::string text;
    std::string button;
    friend bool operator==(const Box&, const Box&) = default;
};

// Records each call the manager makes on the front end: the resources listed, the bases asked
// about, the styles applied and the boxes shown.
class FakeStyles final : public StylePlatform {
public:
    // Order matters, since StyleNames follows it. The second resource has no name; the fourth
    // names a base hasPainting refuses.
    std::vector<std::string> resources = {
        "# Files are not named after their style.\n"
        "name: Slate Classico\nbase: slate\npalette.Window: #d4dae0\n",
        "base: slate\npalette.Window: #000000\n", // no name: never found
        "name: Ardoise \u00c9clat\nbase: slate\n",
        "name: Fusion Only\nbase: Fusion\n", // a painting this front end lacks
        "name: \u0413\u0440\u0438\u0444\u0435\u043b\u044c\nbase: slate\n",
    };
    std::vector<StyleResource> applied;
    std::vector<Box> boxes;
    std::vector<std::string> basesAsked;

    // Returns a copy of the current list on each call, so a test that edits resources later is
    // seen by the manager's next call.
    std::vector<std::string> styleResources() override { return resources; }
    bool hasPainting(std::string_view base) override
    {
        basesAsked.emplace_back(base);
        // Only "slate" is painted; any other base, "Fusion" included, is refused.
        return base == "slate";
    }
    void applyStyle(const StyleResource& style) override { applied.push_back(style); }
    void showStyleError(const std::string& caption, const std::string& text, const std::string& button) override
    {
        boxes.push_back({caption, text, button});
    }
};

class StyleManagerTest : public ::testing::Test {
protected:
    FakeStyles styles;
    // styles is declared first, so it is constructed before manager is built from it.
    StyleManager manager{styles};
};

TEST_F(StyleManagerTest, KnownNameInAnyCaseApplies)
{
    struct Case {
        const char* name;
        const char* stored;
    };
    const Case cases[] = {
        {"Slate Classico", "Slate Classico"},
        {"slate classico", "Slate Classico"},
        {"SLATE CLASSICO", "Slate Classico"},
        {"sLATE cLASSICO", "Slate Classico"},
        {"ARDOISE \u00c9CLAT", "Ardoise \u00c9clat"},
        {"ardoise \u00e9clat", "Ardoise \u00c9clat"},
        {"\u0433\u0440\u0438\u0444\u0435\u043b\u044c", "\u0413\u0440\u0438\u0444\u0435\u043b\u044c"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a size of one counts only this call.
        styles.applied.clear();
        EXPECT_TRUE(manager.TrySetStyle(c.name, true)) << c.name;
        EXPECT_TRUE(styles.boxes.empty()) << c.name;
        ASSERT_EQ(styles.applied.size(), 1u) << c.name;
        // The applied resource carries the stored spelling whatever case was asked, and the
        // non-ASCII rows show the case folding is not limited to ASCII.
        EXPECT_EQ(styles.applied[0].name, c.stored);
        EXPECT_EQ(manager.ActiveStyleName(), c.stored);
    }
    // The whole resource reaches the front end.
    EXPECT_TRUE(manager.TrySetStyle("slate classico", false));
    EXPECT_EQ(styles.applied.back().base, "slate");
    EXPECT_EQ(styles.applied.back().color("Window"), (Rgb{0xd4, 0xda, 0xe0}));
}

class UnknownStyle : public StyleManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnknownStyle, ShowsTheBoxAndKeepsTheLook)
{
    const std::string name = GetParam();
    EXPECT_EQ(manager.ActiveStyleName(), "");
    // A style is set first so the failing call can be seen to leave it active; applied is cleared
    // so any later entry would come from the failure.
    ASSERT_TRUE(manager.TrySetStyle("Slate Classico", true));
    styles.applied.clear();

    EXPECT_FALSE(manager.TrySetStyle(name, true));

    // One box, its text holding the name as asked.
    EXPECT_EQ(styles.boxes, (std::vector<Box>{{"Erreur", "Style '" + name + "' non trouv\u00e9", "&Fermer"}}));
    EXPECT_TRUE(styles.applied.empty());
    EXPECT_EQ(manager.ActiveStyleName(), "Slate Classico");

    // Without the box: the same answer, silently.
    styles.boxes.clear();
    EXPECT_FALSE(manager.TrySetStyle(name, false));
    EXPECT_TRUE(styles.boxes.empty());
    EXPECT_TRUE(styles.applied.empty());
}

// Each name must miss: extra, missing or partial spacing, the base name alone, and "Fusion Only",
// which is found but whose base has no painting.
INSTANTIATE_TEST_SUITE_P(Names, UnknownStyle,
                         ::testing::Values("Nope", "Slate", "Slate Classico ", " Slate Classico", "SlateClassico",
                                           "", // the nameless resource is not found by an empty name
                                           "Fusion Only", "fusion only",
                                           "Ardoise Eclat")); // an accent is not a case

TEST_F(StyleManagerTest, PaintingIsAskedForTheFoundResourceOnly)
{
    EXPECT_FALSE(manager.TrySetStyle("Nope", false));
    EXPECT_TRUE(styles.basesAsked.empty());
    // Asked in capitals, the found resource's base is asked once, in its stored case; the
    // unmatched name above asked nothing.
    EXPECT_FALSE(manager.TrySetStyle("FUSION ONLY", false));
    EXPECT_EQ(styles.basesAsked, std::vector<std::string>{"Fusion"});
}

TEST_F(StyleManagerTest, StyleNamesAreTheStoredNamesInOrder)
{
    // The nameless resource is left out; the one with a missing painting is still listed.
    EXPECT_EQ(manager.StyleNames(),
              (std::vector<std::string>{"Slate Classico", "Ardoise \u00c9clat", "Fusion Only",
                                        "\u0413\u0440\u0438\u0444\u0435\u043b\u044c"}));
    // With no resources the list is empty and every name fails.
    styles.resources.clear();
    EXPECT_TRUE(manager.StyleNames().empty());
    EXPECT_FALSE(manager.TrySetStyle("Slate Classico", false));
}

} // namespace
} // namespace brindelor::form
