// The slate painting on memory bitmaps: where its lines fall at 1x and 2x,
// which colour each state of an option shows, and the shapes' smooth edges.

#include "look.h"

#include "../dib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace brindelor::win32::look {
namespace {

std::string hex(COLORREF c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Colours far apart, so that every pixel tells which role painted it.
Look testLook()
{
    Look look;
    look.window = RGB(212, 218, 224);
    look.windowText = RGB(30, 41, 53);
    look.base = RGB(0, 0, 0);
    look.text = RGB(30, 41, 53);
    look.button = RGB(60, 60, 60);
    look.light = RGB(0, 200, 0);
    look.mid = RGB(0, 0, 200);
    look.dark = RGB(120, 0, 0);
    look.highlight = RGB(200, 0, 200);
    look.styled = true;
    return look;
}

constexpr COLORREF kBackground = RGB(240, 240, 240);

HFONT tahoma(int height)
{
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
}

// ---- Group frames --------------------------------------------------------

TEST(GroupBoxPaintTest, MidLineWithTheLightOneUnderItAndTheCaptionOnTheTopLine)
{
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const int width = 97 * scale;
        const int height = 145 * scale;
        wintest::Dib bitmap(width, height);
        HFONT font = tahoma(-11 * scale);
        look::paintGroupBox(bitmap.dc(), {0, 0, width, height}, testLook(), {static_cast<double>(scale)}, kBackground,
                            font, RGB(30, 41, 53), L"Box");
        HGDIOBJ old = SelectObject(bitmap.dc(), font);
        TEXTMETRICW text{};
        GetTextMetricsW(bitmap.dc(), &text);
        SelectObject(bitmap.dc(), old);
        DeleteObject(font);

        const Look look = testLook();
        const int line = scale;
        const int middle = height / 2;
        const int top = static_cast<int>(text.tmHeight) / 2;
        for (int i = 0; i < line; ++i) {
            // Left and right edges: Mid outside, Light inside on the left and
            // outside on the right, one line further.
            EXPECT_EQ(hex(bitmap.at(i, middle)), hex(look.mid));
            EXPECT_EQ(hex(bitmap.at(line + i, middle)), hex(look.light));
            EXPECT_EQ(hex(bitmap.at(width - 2 * line + i, middle)), hex(look.mid));
            EXPECT_EQ(hex(bitmap.at(width - line + i, middle)), hex(look.light));
            EXPECT_EQ(hex(bitmap.at(width / 2, height - 2 * line + i)), hex(look.mid));
            EXPECT_EQ(hex(bitmap.at(width / 2, height - line + i)), hex(look.light));
            // The top line: before the caption's 6 px inset, and cut for the
            // caption and 2 px either side of it.
            EXPECT_EQ(hex(bitmap.at(3 * scale, top + i)), hex(look.mid));
            EXPECT_EQ(hex(bitmap.at(7 * scale, top + i)), hex(kBackground));
        }
        EXPECT_EQ(hex(bitmap.at(2 * line, middle)), hex(kBackground));
        // Rounded corners: the outermost corner pixel is not a line pixel.
        EXPECT_NE(hex(bitmap.at(0, height - 1)), hex(look.light));
        EXPECT_NE(hex(bitmap.at(0, top)), hex(look.mid));
    }
}

// A caption that nearly fills its box gives up its inset, then the gap either
// side of it in the line, before it is cut.
TEST(GroupBoxPaintTest, CaptionPlace)
{
    struct Case {
        const char* name;
        int box;
        int text;
        double scale;
        GroupCaption place;
    };
    const Case cases[] = {
        {"room to spare: 6 px in, 2 px gap", 97, 60, 1, {6, 8, 70}},
        {"room to spare at 2x", 194, 120, 2, {12, 16, 140}},
        {"the inset shrinks first", 97, 85, 1, {4, 6, 93}},
        {"then the gap", 97, 95, 1, {0, 2, 97}},
        {"flush left, the line cut whole", 97, 97, 1, {0, 0, 97}},
        {"wider than the box: cut at its right", 97, 120, 1, {0, 0, 97}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GroupCaption place = placeGroupCaption(c.box, c.text, {c.scale});
        EXPECT_EQ(place.gapLeft, c.place.gapLeft);
        EXPECT_EQ(place.text, c.place.text);
        EXPECT_EQ(place.gapRight, c.place.gapRight);
    }
}

// ---- Options -------------------------------------------------------------

TEST(OptionPaintTest, StatesShowInTheIndicator)
{
    const Look look = testLook();
    struct Case {
        const char* name;
        OptionState state;
        COLORREF centre; // the dot, or the circle's fill
        bool highlightRing;
    };
    const Case cases[] = {
        {"unchecked", {}, look.base, false},
        {"checked", {true, false, false, true, false}, look.highlight, false},
        {"hot", {false, true, false, true, false}, look.base, true},
        {"pressed", {false, false, true, true, false}, look.button, false},
        {"checked, hot", {true, true, false, true, false}, look.highlight, true},
    };
    for (const int scale : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", scale " + std::to_string(scale));
            const int width = 57 * scale;
            const int height = 17 * scale;
            wintest::Dib bitmap(width, height);
            HFONT font = tahoma(-11 * scale);
            paintOption(bitmap.dc(), {0, 0, width, height}, look, {static_cast<double>(scale)}, c.state, kBackground,
                        font, look.windowText, L"effacer");
            DeleteObject(font);
            // The 13 px indicator at the left, centred in the height.
            const int size = 13 * scale;
            const int cx = size / 2;
            const int cy = (height - size) / 2 + size / 2;
            EXPECT_EQ(hex(bitmap.at(cx, cy)), hex(c.centre));
            // The circle's leftmost pixel but one on the middle row is mostly
            // ring: only Highlight, of the two ring colours, has blue.
            const COLORREF ring = bitmap.at(scale, cy);
            EXPECT_EQ(GetBValue(ring) > 60, c.highlightRing) << hex(ring);
            // Outside the circle and the caption: the background it stands on.
            EXPECT_EQ(hex(bitmap.at(0, 0)), hex(kBackground));
            EXPECT_EQ(hex(bitmap.at(width - 1, height - 1)), hex(kBackground));
        }
    }
}

TEST(OptionPaintTest, CaptionInTheTextColourAfterTheIndicator)
{
    const Look look = testLook();
    const COLORREF textColor = RGB(255, 0, 0);
    wintest::Dib bitmap(57, 17);
    HFONT font = tahoma(-11);
    paintOption(bitmap.dc(), {0, 0, 57, 17}, look, {1.0}, {}, kBackground, font, textColor, L"effacer");
    DeleteObject(font);
    int red = 0;
    int firstColumn = 57;
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 57; ++x) {
            const COLORREF p = bitmap.at(x, y);
            if (x >= 13 && p != kBackground)
                firstColumn = std::min(firstColumn, x);
            if (GetRValue(p) > 200 && GetGValue(p) < 200 && GetGValue(p) == GetBValue(p))
                ++red;
        }
    }
    EXPECT_GT(red, 10);
    // The caption keeps its distance from the indicator.
    EXPECT_GE(firstColumn, 13 + 6);
}

// ---- The shapes ------------------------------------------------------------

TEST(CanvasTest, StrokesOnPixelCentresAreCrispAndCornersRound)
{
    for (const int line : {1, 2}) {
        SCOPED_TRACE("line " + std::to_string(line));
        const COLORREF red = RGB(255, 0, 0);
        const COLORREF white = RGB(255, 255, 255);
        Canvas canvas(40, 20, white);
        const double half = line / 2.0;
        canvas.strokeRoundedRect({half, half, 40 - half, 20 - half}, 2.5 * line, line, red);
        for (int i = 0; i < line; ++i) {
            EXPECT_EQ(hex(canvas.pixel(20, i)), hex(red));
            EXPECT_EQ(hex(canvas.pixel(20, 19 - i)), hex(red));
            EXPECT_EQ(hex(canvas.pixel(i, 10)), hex(red));
            EXPECT_EQ(hex(canvas.pixel(39 - i, 10)), hex(red));
        }
        EXPECT_EQ(hex(canvas.pixel(20, line)), hex(white));
        EXPECT_EQ(hex(canvas.pixel(line, 10)), hex(white));
        // The corner pixel stays out of the curve; the next one along the
        // diagonal is a blend.
        EXPECT_EQ(hex(canvas.pixel(0, 0)), hex(white));
        const COLORREF inner = canvas.pixel(1, 1);
        EXPECT_NE(hex(inner), hex(white));
        EXPECT_NE(hex(inner), hex(red));
    }
}

TEST(CanvasTest, CircleEdgesBlendWithWhatIsUnder)
{
    Canvas canvas(13, 13, RGB(0, 0, 0));
    canvas.fillCircle(6.5, 6.5, 5.5, RGB(255, 255, 255));
    EXPECT_EQ(hex(canvas.pixel(6, 6)), "#ffffff");
    EXPECT_EQ(hex(canvas.pixel(0, 0)), "#000000");
    // On the rim: partly covered, a grey.
    const BYTE rim = GetRValue(canvas.pixel(1, 3));
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, 255);
    // Symmetric: the same coverage in each quadrant.
    EXPECT_EQ(canvas.pixel(1, 3), canvas.pixel(11, 9));
    EXPECT_EQ(canvas.pixel(1, 3), canvas.pixel(3, 1));
}

TEST(ColourTest, DarkerAsQtDarkensIt)
{
    // Qt's QColor::darker(110) of these, as the Linux program draws them.
    struct Case {
        COLORREF from;
        const char* expected;
    };
    const Case cases[] = {
        {RGB(255, 255, 255), "#e8e8e8"},
        {RGB(255, 128, 128), "#e87474"},
        {RGB(0x1e, 0x29, 0x35), "#1b2530"},
        {RGB(0, 0, 0), "#000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(darker(c.from, 110)), c.expected) << hex(c.from);
}

} // namespace
} // namespace brindelor::win32::look
