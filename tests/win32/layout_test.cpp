// The Win32 window follows the form's components: made in this process as
// brindelor.exe makes it (the style applied, this screen's resolution), each
// component's native window is checked against the component itself: its
// parent, place, font, colours, visibility and caption, and that every
// caption shows whole where it is drawn. The layout's own values are the
// form's tests'; ctest runs this at 96 and at 120 dpi.

#include "dib.h"
#include "driver.h"
#include "host.h"
#include "style_manager.h"
#include "wide.h"

#include "brindelor/form/application.h"
#include "brindelor/form/frm_CALC.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace brindelor::wintest {
namespace {

using Kind = form::Control::Kind;

std::string hex(COLORREF c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// What a window's client area shows.
std::unique_ptr<Dib> capture(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    auto image = std::make_unique<Dib>(r.right, r.bottom);
    HDC dc = GetDC(hwnd);
    BitBlt(image->dc(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    return image;
}

// Where a window's children cover it, in its client coordinates.
std::vector<RECT> childAreas(HWND hwnd)
{
    std::vector<RECT> areas;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        areas.push_back(r);
    }
    return areas;
}

// The pixels a text covers in a colour when drawn whole in a font: the same
// glyphs a control draws, wherever it puts them.
int inkOf(const std::wstring& text, HFONT font, COLORREF color, COLORREF background)
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    Dib image(2 * size.cx + 4 * size.cy, 3 * size.cy);
    RECT all{0, 0, image.width(), image.height()};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(image.dc(), &all, brush);
    DeleteObject(brush);
    old = SelectObject(image.dc(), font);
    SetBkMode(image.dc(), TRANSPARENT);
    SetTextColor(image.dc(), color);
    TextOutW(image.dc(), 2 * size.cy, size.cy, text.c_str(), static_cast<int>(text.size()));
    SelectObject(image.dc(), old);
    return image.count(color);
}

LOGFONTW logFontOf(HWND hwnd)
{
    LOGFONTW font{};
    if (auto* handle = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)))
        GetObjectW(handle, sizeof(font), &font);
    return font;
}

// Every message this thread has, until none comes for a while: the window
// painted, its controls too.
void settle()
{
    for (int quiet = 0; quiet < 5;) {
        MSG msg;
        bool any = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            any = true;
        }
        quiet = any ? 0 : quiet + 1;
        Sleep(20);
    }
}

class Layout : public testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        // The pointer off the window: no link is under it.
        SetCursorPos(0, 0);
        host_ = std::make_unique<win32::Host>(GetModuleHandleW(nullptr));
        application_ = std::make_unique<form::Application>(*host_, "brindelor.exe");
        application_->setNumberSettings(win32::Host::localeSeparators());
        ASSERT_TRUE(win32::StyleManager::TrySetStyle("Slate Classico", false));
        window_ = std::make_unique<Tform_CALC>(*application_);
        settle();
    }

    void TearDown() override
    {
        window_.reset();
        application_.reset();
        host_.reset();
    }

    // What the component's native shows in its text colour (its children's
    // areas left out), and what the caption takes whole in the native's font.
    struct Ink {
        int shown = 0;
        int whole = 0;
    };
    Ink ink(HWND hwnd, const std::wstring& text, HFONT font, COLORREF color, COLORREF background)
    {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return {capture(hwnd)->count(color, childAreas(hwnd)), inkOf(text, font, color, background)};
    }

    // The colours the style and the layout give a component.
    COLORREF textColor(const form::Control& c) const
    {
        if (c.textColor)
            return win32::colorOf(*c.textColor);
        const bool edit = c.kind() == Kind::Edit || c.kind() == Kind::CalcEdit;
        return edit ? host_->look.text : host_->look.windowText;
    }
    COLORREF background(const form::Control& c) const
    {
        if (c.kind() == Kind::Edit || c.kind() == Kind::CalcEdit)
            return c.color ? win32::colorOf(*c.color) : host_->look.base;
        if (c.kind() == Kind::GroupBox && c.color)
            return win32::colorOf(*c.color);
        // Any other stands on its container's own colour, or the window's.
        for (const form::Control* at = c.parent(); at; at = at->parent()) {
            if (at->color)
                return win32::colorOf(*at->color);
        }
        return host_->look.window;
    }

    std::unique_ptr<win32::Host> host_;
    std::unique_ptr<form::Application> application_;
    std::unique_ptr<Tform_CALC> window_;
};

TEST_F(Layout, EveryControlFollowsItsComponent)
{
    const ScreenScale scaled;
    const win32::Look& look = host_->look;
    // Samples in the fields, for their text to show.
    for (form::Control* c : window_->controls()) {
        if (c->kind() == Kind::Edit)
            static_cast<form::Edit*>(c)->setText("124,32");
    }
    window_->JvCalcEdit1->setValue(Extended::fromDecimal(false, "12432", -2));
    // No focus anywhere: the entry draws its value, no option its focus.
    SetFocus(nullptr);
    settle();

    for (const form::Control* c : window_->controls()) {
        SCOPED_TRACE(testing::Message() << c->Name() << " at " << scaled.dpi << " dpi");
        const HWND hwnd = host_->hwndOf(c);
        if (!c->visible) {
            // Nothing at all that Tab, a click or a screen reader could reach.
            EXPECT_EQ(hwnd, nullptr) << "a hidden component has a window";
            continue;
        }
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(IsWindowVisible(hwnd));

        // Where it stands: under its parent's native, at its place scaled;
        // a label may grow to its caption, a link sizes itself to it.
        if (c->kind() == Kind::Form) {
            RECT client{};
            GetClientRect(hwnd, &client);
            EXPECT_EQ(client.right, scaled(c->bounds.width));
            EXPECT_EQ(client.bottom, scaled(c->bounds.height));
        } else {
            EXPECT_EQ(GetParent(hwnd), host_->hwndOf(c->parent()));
            RECT r{};
            GetWindowRect(hwnd, &r);
            MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
            const RECT expected = scaled(c->bounds);
            EXPECT_EQ(r.left, expected.left);
            EXPECT_EQ(r.top, expected.top);
            if (c->kind() == Kind::Label) {
                EXPECT_GE(r.right, expected.right);
                EXPECT_GE(r.bottom, expected.bottom);
            } else if (c->kind() != Kind::LinkLabel) {
                EXPECT_EQ(r.right, expected.right);
                EXPECT_EQ(r.bottom, expected.bottom);
            }
        }

        // Its font: the window's face with the component's styles, at the
        // window font's height where it comes from the window, else at the
        // layout's scaled.
        const LOGFONTW font = logFontOf(hwnd);
        const form::FontStyle style = c->effectiveFont();
        bool fromWindow = true;
        for (const form::Control* at = c; at && at->kind() != Kind::Form; at = at->parent())
            fromWindow = fromWindow && !at->font;
        EXPECT_EQ(std::wstring(font.lfFaceName), fontName());
        EXPECT_EQ(font.lfHeight, fromWindow ? scaled.windowFontHeight : scaled.ownFontHeight);
        EXPECT_EQ(font.lfWeight, style.bold ? FW_BOLD : FW_NORMAL);
        EXPECT_EQ(font.lfItalic != 0, style.italic);
        EXPECT_EQ(font.lfUnderline != 0, style.underline);
        EXPECT_EQ(font.lfStrikeOut != 0, style.strikeOut);

        // Its caption and, for a field, its alignment.
        const bool field = c->kind() == Kind::Edit || c->kind() == Kind::CalcEdit;
        if (field) {
            const LONG align = GetWindowLongW(hwnd, GWL_STYLE) & (ES_CENTER | ES_RIGHT);
            EXPECT_EQ(align,
                      c->alignment == form::Alignment::Center      ? ES_CENTER
                          : c->alignment == form::Alignment::Right ? ES_RIGHT
                                                                   : ES_LEFT);
        } else {
            EXPECT_EQ(windowText(hwnd), win32::wide(c->caption));
        }
        if (c->kind() == Kind::Form)
            continue; // its caption is the frame's

        // Its colours, as drawn: the background most of it shows, and the
        // text in the text colour; a caption whole, where the control draws
        // it. (A field's text, italic say, may be smoothed: its colour shows.)
        const std::unique_ptr<Dib> shown = capture(hwnd);
        EXPECT_EQ(hex(shown->mostFrequent()), hex(background(*c)));
        const std::wstring text = field ? win32::wide(std::string("124,32")) : win32::wide(c->caption);
        const auto handle = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        const Ink drawn = ink(hwnd, text, handle, textColor(*c), background(*c));
        EXPECT_GT(drawn.shown, 0) << "no text in " << hex(textColor(*c));
        if (!field) {
            EXPECT_GT(drawn.whole, 0);
            EXPECT_GE(drawn.shown, drawn.whole) << "the caption is cut";
        }

        // A link also under the mouse, in its hot-tracking font.
        if (c->kind() == Kind::LinkLabel) {
            RECT r{};
            GetClientRect(hwnd, &r);
            POINT centre{r.right / 2, r.bottom / 2};
            SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
            HFONT hot = CreateFontW(scaled.ownFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, fontName().c_str());
            const Ink hovered = ink(hwnd, text, hot, look.windowText, background(*c));
            DeleteObject(hot);
            SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
            EXPECT_GT(hovered.whole, 0);
            EXPECT_GE(hovered.shown, hovered.whole) << "cut under the mouse";
        }
    }
}

} // namespace
} // namespace brindelor::wintest
