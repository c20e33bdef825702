/*
 * Draws and drives a pop-up calculator keypad for an entry field, using plain Win32 GDI.
 * CalculatorPanel lays out its display and keys from form's geometry, scaled by the host, then
 * creates a hidden, non-activating, topmost popup with one tooltip per key. popUp shows the popup
 * next to the entry, captures the mouse and subclasses the entry's top-level window. While the
 * panel is open, a key counts when it is pressed and released on the same key, and then goes to
 * calculatorPress. A click outside, loss of capture, or the top-level window deactivating, moving,
 * minimising or entering a menu or size loop calls closeCalculator. close undoes what popUp set
 * up.
 */
#include "calculator.h"

#include "natives.h"
#include "wide.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brindelor::win32 {

namespace {

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF color)
{
    // Uses the stock DC brush, recoloured for each fill, so no brush is created or freed. As with
    // every RECT here, right and bottom are exclusive.
    const RECT r{left, top, right, bottom};
    SetDCBrushColor(dc, color);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A one-pixel frame: top and left in one colour, bottom and right in another.
void frame(HDC dc, RECT r, COLORREF topLeft, COLORREF bottomRight)
{
    // The bottom and right edges are drawn last, so the top-right and bottom-left corner pixels
    // take the bottomRight colour.
    fill(dc, r.left, r.top, r.right, r.top + 1, topLeft);
    fill(dc, r.left, r.top, r.left + 1, r.bottom, topLeft);
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    fill(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

// Whether the font selected has every glyph of text: Tahoma has no arrows.
bool hasGlyphs(HDC dc, const std::wstring& text)
{
    std::vector<WORD> glyphs(text.size());
    // A failed lookup counts as every glyph present, so the caption is drawn as text. With
    // GGI_MARK_NONEXISTING_GLYPHS, a missing glyph comes back as 0xFFFF.
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS)
        == GDI_ERROR)
        return true;
    return std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

// A left arrow in place of a missing one.
void drawLeftArrow(HDC dc, RECT r, COLORREF color, int half)
{
    // With half = 3 the arrow is 11 px wide. The head's columns are 1, 3, 5 and 7 px tall around
    // the middle row, and a 1 px shaft covers columns 4 to 10; the whole arrow is centred in r.
    const int width = 4 * half - 1;
    const int left = (r.left + r.right - width) / 2;
    const int middle = (r.top + r.bottom - 1) / 2;
    for (int i = 0; i <= half; ++i)
        fill(dc, left + i, middle - i, left + i + 1, middle + i + 1, color);
    fill(dc, left + half + 1, middle, left + width, middle + 1, color);
}

} // namespace

RECT drawPushButton(HDC dc, RECT r, const Look& look, bool pressed)
{
    // Below 4 px in either direction there is no room for edges, so the rect is only filled and
    // returned whole as the face.
    if (r.right - r.left < 4 || r.bottom - r.top < 4) {
        fill(dc, r.left, r.top, r.right, r.bottom, look.button);
        return r;
    }
    // Pressed: a single Mid frame and a face fill, and the returned face is shifted 1 px right and
    // down so the caption moves with the press.
    if (pressed) {
        frame(dc, r, look.mid, look.mid);
        InflateRect(&r, -1, -1);
        fill(dc, r.left, r.top, r.right, r.bottom, look.button);
        OffsetRect(&r, 1, 1);
        return r;
    }
    // Raised: light top-left and dark bottom-right outside, with a Mid line inside along the
    // bottom and right. For r = 0,0,20,20, the face fill covers pixels 1 to 17 and the returned
    // face is 1,1,19,19.
    frame(dc, r, look.light, look.dark);
    InflateRect(&r, -1, -1);
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, look.mid);
    fill(dc, r.right - 1, r.top, r.right, r.bottom, look.mid);
    fill(dc, r.left, r.top, r.right - 1, r.bottom - 1, look.button);
    return r;
}

void drawDownArrow(HDC dc, RECT r, COLORREF color, int half)
{
    // With half = 3 there are 4 rows, 7, 5, 3 and 1 px wide, each one pixel in from both sides of
    // the row above. left puts the tip's column on r's centre.
    const int rows = half + 1;
    const int left = (r.left + r.right - 1) / 2 - half;
    const int top = (r.top + r.bottom - rows) / 2;
    for (int row = 0; row < rows; ++row)
        fill(dc, left + row, top + row, left + 2 * half + 1 - row, top + row + 1, color);
}

CalculatorPanel::CalculatorPanel(Host& host, Entry& entry) : host_(host), entry_(entry)
{
    // The root window owns the popup, and popUp later watches its messages.
    owner_ = GetAncestor(entry.hwnd(), GA_ROOT);
    // layOut runs first because CreateWindowExW needs size_. The window has no WS_VISIBLE, so it
    // stays hidden until popUp.
    layOut();
    // A tool window: no taskbar button, no activation, over the main window.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kCalculatorClass, L"Calculatrice",
                            WS_POPUP | WS_BORDER, 0, 0, size_.cx, size_.cy, owner_, nullptr, host.module(),
                            static_cast<WindowTarget*>(this));

    // The keys' tips; shown although the panel is never the active window.
    tips_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, hwnd_, nullptr, host.module(), nullptr);
    // Without a tooltip window the panel still works, only without tips.
    if (tips_) {
        for (int i = 0; i < kKeys; ++i) {
            std::wstring tip = wide(form::kCalculatorKeys[i].tip);
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            // TTF_SUBCLASS lets the tooltip see hwnd_'s own mouse messages. Each tool is one key's
            // rect, identified by its index in kCalculatorKeys.
            tool.uFlags = TTF_SUBCLASS;
            tool.hwnd = hwnd_;
            tool.uId = static_cast<UINT_PTR>(i);
            tool.rect = keys_[static_cast<std::size_t>(i)];
            tool.lpszText = tip.data();
            SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

CalculatorPanel::~CalculatorPanel()
{
    // close runs first, so the owner's subclass that points at this object and the mouse capture
    // are both gone before the window is destroyed.
    close();
    // The main window may have taken it along already.
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

form::CalcEdit& CalculatorPanel::calc() const { return entry_.entry(); }

void CalculatorPanel::layOut()
{
    // keys_ follows the order of form::kCalculatorKeys, so an index serves both for hit tests and
    // for the key table.
    display_ = host_.scaled(form::calculatorDisplayRect());
    for (int i = 0; i < kKeys; ++i)
        keys_[static_cast<std::size_t>(i)] = host_.scaled(form::calculatorKeyRect(form::kCalculatorKeys[i]));
    RECT outer = host_.scaled(form::calculatorClientRect());
    // These are the same styles CreateWindowExW uses, so after the border is added the client area
    // matches form's client rect exactly.
    AdjustWindowRectEx(&outer, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST);
    size_ = {outer.right - outer.left, outer.bottom - outer.top};
}

int CalculatorPanel::keyAt(POINT p) const
{
    // Returns the first key containing p, or -1 between keys or outside. PtInRect excludes the
    // right and bottom edges, so keys that touch do not both match.
    for (int i = 0; i < kKeys; ++i) {
        if (PtInRect(&keys_[static_cast<std::size_t>(i)], p))
            return i;
    }
    return -1;
}

void CalculatorPanel::popUp()
{
    if (!hwnd_)
        return;
    RECT entry{};
    GetWindowRect(entry_.hwnd(), &entry);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The nearest monitor is used so that an entry lying partly off screen still gets a work area.
    GetMonitorInfoW(MonitorFromWindow(entry_.hwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // form picks the position from the entry's screen rect, the panel's outer size and the work
    // area.
    const form::Rect place =
        form::calculatorPlacement({entry.left, entry.top, entry.right - entry.left, entry.bottom - entry.top}, size_.cx,
                                  size_.cy, {work.left, work.top, work.right - work.left, work.bottom - work.top});

    // Reset so that the release of the click that opened the panel, which now arrives here through
    // the capture, presses nothing.
    pressed_ = -1;
    open_ = true;
    // A snapshot of the owner's position: ownerProc closes the panel once the owner's top-left
    // corner moves away from it.
    GetWindowRect(owner_, &ownerRect_);
    // SWP_NOACTIVATE leaves activation with the main window; if the main window lost it, ownerProc
    // would close the panel.
    SetWindowPos(hwnd_, HWND_TOPMOST, place.left, place.top, place.width, place.height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd_, nullptr, FALSE);
    // Every click comes here: one outside closes the panel and goes no
    // further (the drop-down button would open it again).
    SetCapture(hwnd_);
    // The panel pointer is passed as the subclass data, and ownerProc reads it back from there.
    SetWindowSubclass(owner_, ownerProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
    entry_.calculatorShown(true);
}

void CalculatorPanel::close()
{
    if (!open_)
        return;
    // open_ is cleared first. ReleaseCapture sends WM_CAPTURECHANGED to the panel, and windowProc
    // only calls closeCalculator from it while open_ is set.
    open_ = false;
    pressed_ = -1;
    RemoveWindowSubclass(owner_, ownerProc, reinterpret_cast<UINT_PTR>(this));
    if (tips_)
        SendMessageW(tips_, TTM_POP, 0, 0);
    if (hwnd_ && GetCapture() == hwnd_)
        ReleaseCapture();
    if (hwnd_)
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // The entry is only told if its window still exists.
    if (IsWindow(entry_.hwnd()))
        entry_.calculatorShown(false);
}

void CalculatorPanel::refresh()
{
    if (hwnd_)
        InvalidateRect(hwnd_, nullptr, FALSE);
}

void CalculatorPanel::paint(HDC target)
{
    RECT client;
    GetClientRect(hwnd_, &client);
    // Drawn off screen, then copied: no flicker as the display changes.
    HDC dc = CreateCompatibleDC(target);
    // The bitmap is made compatible with target, not with the new memory DC, so it has the
    // screen's colour format.
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const Look& look = host_.look;
    fill(dc, 0, 0, client.right, client.bottom, look.window);

    // The entry's own font is used if it has one, otherwise the host's font for calc's effective
    // font. The font is borrowed: it is selected out again at the end but not deleted.
    auto font = reinterpret_cast<HFONT>(SendMessageW(entry_.hwnd(), WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? font : host_.font(calc().effectiveFont()));
    SetBkMode(dc, TRANSPARENT);

    // The display: sunken, the number right-aligned; a number too long
    // shows its end.
    frame(dc, display_, look.mid, look.light);
    // Mid top-left and light bottom-right are the raised button's edges reversed, which gives the
    // sunken look.
    RECT inside = display_;
    InflateRect(&inside, -1, -1);
    fill(dc, inside.left, inside.top, inside.right, inside.bottom, look.base);
    // Keeps the number scaled(3) px away from each side of the display.
    InflateRect(&inside, -host_.scaled(3), 0);
    const std::wstring shown = wide(calc().calculatorDisplay());
    SetTextColor(dc, look.text);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &inside,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    SetTextColor(dc, look.buttonText);
    for (int i = 0; i < kKeys; ++i) {
        const form::CalculatorKeyInfo& info = form::kCalculatorKeys[i];
        // A key is drawn pressed only while it is the pressed key and the pointer is still over
        // it, so dragging off makes it pop back up.
        RECT face = drawPushButton(dc, keys_[static_cast<std::size_t>(i)], look, i == pressed_ && pressedIn_);
        // The Point key takes its caption from calc().decimalCaption() rather than from the key
        // table.
        const std::wstring caption =
            wide(info.key == form::CalculatorKey::Point ? std::string_view(calc().decimalCaption()) : info.caption);
        // Backspace is drawn as an arrow when the selected font lacks its caption's glyphs.
        if (info.key == form::CalculatorKey::Backspace && !hasGlyphs(dc, caption))
            drawLeftArrow(dc, face, look.buttonText, host_.scaled(3));
        else
            DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &face,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    // The old objects are selected back first, because GDI will not delete a bitmap that is still
    // selected into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void CalculatorPanel::buttonDown(POINT p)
{
    POINT screen = p;
    ClientToScreen(hwnd_, &screen);
    RECT window;
    GetWindowRect(hwnd_, &window);
    // Under capture every click arrives here in client coordinates. It is compared in screen
    // coordinates against the window rect, which includes the border.
    if (!PtInRect(&window, screen)) {
        calc().closeCalculator();
        return;
    }
    pressed_ = keyAt(p);
    // A press on the display or between keys leaves pressed_ at -1, so its release does nothing.
    pressedIn_ = pressed_ >= 0;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void CalculatorPanel::buttonUp(POINT p)
{
    if (pressed_ < 0)
        return; // the press that opened the panel, or one outside
    const int key = pressed_;
    // The key fires only if the release lands inside the same key the press began on.
    const bool inside = PtInRect(&keys_[static_cast<std::size_t>(key)], p) != FALSE;
    // The pressed look is cleared and a repaint requested before calculatorPress runs.
    pressed_ = -1;
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (inside)
        calc().calculatorPress(form::kCalculatorKeys[key].key);
}

LRESULT CalculatorPanel::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    // Without this, a click on a key would activate the panel and deactivate the main window,
    // which ownerProc treats as a reason to close.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // paint covers the whole client area from its off-screen bitmap, so erasing first would only
    // add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // A left click that arrives while the panel is closed is ignored.
        if (open_)
            buttonDown(p);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: {
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        RECT window;
        GetWindowRect(hwnd, &window);
        // Other buttons close the panel only when clicked outside it; inside they are simply
        // swallowed.
        if (open_ && !PtInRect(&window, screen))
            calc().closeCalculator();
        return 0;
    }
    case WM_MOUSEMOVE:
        if (pressed_ >= 0) {
            // Under capture, moves outside the window also arrive. A repaint happens only when the
            // pointer crosses the pressed key's edge.
            const bool inside = PtInRect(&keys_[static_cast<std::size_t>(pressed_)], p) != FALSE;
            if (inside != pressedIn_) {
                pressedIn_ = inside;
                InvalidateRect(hwnd, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (open_)
            buttonUp(p);
        return 0;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: return 0; // nothing below sees the release of a closing click either
    // lParam is the window gaining capture. The ReleaseCapture in close also lands here, but by
    // then open_ is false.
    case WM_CAPTURECHANGED:
        // Someone else took the mouse (a menu, another program): close.
        if (open_ && reinterpret_cast<HWND>(lParam) != hwnd)
            calc().closeCalculator();
        return 0;
    case WM_NCDESTROY:
        open_ = false;
        // The window is going away, so its handle and the tooltip's are cleared and later calls
        // skip them. The tooltip, owned by the panel, is destroyed along with it.
        hwnd_ = nullptr;
        tips_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

LRESULT CALLBACK CalculatorPanel::ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data)
{
    auto* panel = reinterpret_cast<CalculatorPanel*>(data);
    // The owner handles the message first, and the panel closes only afterwards.
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    bool closing = false;
    switch (message) {
    case WM_ACTIVATE: closing = LOWORD(wParam) == WA_INACTIVE; break;
    case WM_ACTIVATEAPP: closing = wParam == FALSE; break;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
    case WM_CANCELMODE: closing = true; break;
    case WM_SIZE: closing = wParam == SIZE_MINIMIZED; break;
    case WM_WINDOWPOSCHANGED: {
        RECT now;
        GetWindowRect(hwnd, &now);
        // Only a change of the top-left corner, or the owner being hidden, counts here: a resize
        // that keeps the top-left corner in place does not close the panel through this case.
        closing = now.left != panel->ownerRect_.left || now.top != panel->ownerRect_.top || !IsWindowVisible(hwnd);
        break;
    }
    default: break;
    }
    // Messages that arrive while the panel is not open change nothing.
    if (closing && panel->open_)
        panel->calc().closeCalculator();
    return result;
}

} // namespace brindelor::win32
