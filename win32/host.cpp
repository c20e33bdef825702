/*
 * Implements the Win32 platform for the form layer: one Host creates the native windows behind
 * each control, maps them both by HWND and by control, scales fonts and layout to the screen,
 * caches fonts and brushes, and runs the message loop. Natives are owned in natives_ and indexed
 * in byControl_, so adopt and forget must keep the two maps in step. Focus handlers ask gainCause
 * and lossCause why the focus moved; the answer comes from the input the loop saw last or from a
 * moveFocus call in progress. The loop gives the form first look at characters and at Tab.
 */
#include "host.h"

#include "user_locale.h"
#include "calculator.h"
#include "look.h"
#include "natives.h"
#include "wide.h"

#include "brindelor/form/application.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace brindelor::win32 {

namespace {

// The host instance() and exists() report: set by the constructor, cleared only by the destructor
// of that same host.
Host* current = nullptr;

} // namespace

// Registers the window classes and works out the font heights before any control is created, so
// every later font() call sees final heights.
Host::Host(HINSTANCE instance) : instance_(instance)
{
    current = this;
    registerClasses();

    // The layout is stored for 96 dpi and a text height of 13: elsewhere the
    // window font follows the resolution, and the layout and the controls'
    // own fonts its text height.
    HDC screen = GetDC(nullptr);
    // At 96 dpi nothing below runs and all heights keep their layout values.
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    if (dpi_ != 96) {
        // At 144 dpi, for example, the window font becomes kFontHeight × 144 / 96, one and a half
        // times its layout height.
        windowFontHeight_ = MulDiv(form::kFontHeight, dpi_, 96);
        ownFontHeight_ = windowFontHeight_;
        // A Tahoma at the window font height is created only to read the text height it really
        // gets on this screen; that height, not the dpi, then drives the controls' own fonts and
        // scaled().
        HFONT probe =
            CreateFontW(windowFontHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
        HGDIOBJ old = SelectObject(screen, probe);
        TEXTMETRICW metrics{};
        GetTextMetricsW(screen, &metrics);
        SelectObject(screen, old);
        DeleteObject(probe);
        textHeight_ = metrics.tmHeight;
        if (textHeight_ != form::kTextHeight)
            ownFontHeight_ = MulDiv(form::kFontHeight, textHeight_, form::kTextHeight);
    }
    ReleaseDC(nullptr, screen);
}

Host::~Host()
{
    // The natives are released first, while the fonts and brushes they were drawn with still
    // exist.
    natives_.clear();
    if (measuring_)
        DeleteDC(measuring_);
    for (auto& [key, font] : fonts_)
        DeleteObject(font);
    for (auto& [color, brush] : brushes_)
        DeleteObject(brush);
    if (current == this)
        current = nullptr;
}

// Precondition: a host exists (see exists()); otherwise this dereferences null.
Host& Host::instance() { return *current; }

bool Host::exists() noexcept { return current != nullptr; }

// One WNDCLASSEXW is reused for every class, so each field set for one class carries over to the
// next until it is reset; all classes share nativeProc.
void Host::registerClasses()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = nativeProc;
    wc.hInstance = instance_;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);

    wc.lpszClassName = kFormClass;
    // Only the form class gets the icon; the fields are cleared right after so the other classes
    // have none.
    wc.hIcon = LoadIconW(instance_, L"IDI_ICON1");
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance_, L"IDI_ICON1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    RegisterClassExW(&wc);
    wc.hIcon = nullptr;
    wc.hIconSm = nullptr;

    wc.lpszClassName = kGroupClass;
    RegisterClassExW(&wc);
    // A double click on a link is no second click.
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kLinkClass;
    RegisterClassExW(&wc);
    // The style is reset here, or the drop-down class would inherit the link's CS_DBLCLKS.
    wc.style = 0;
    wc.lpszClassName = kDropDownClass;
    RegisterClassExW(&wc);
    // The calculator popup alone gets the drop shadow.
    wc.style = CS_DROPSHADOW;
    wc.lpszClassName = kCalculatorClass;
    RegisterClassExW(&wc);
}

// ---- Creation ----------------------------------------------------------

form::FormPeer* Host::createForm(form::Form& form)
{
    // The form's window is not adopted into natives_; the first form created becomes the main
    // window that isOurs and run rely on.
    auto* window = new FormWindow(*this, form);
    if (!window_)
        window_ = window;
    return window;
}

form::ControlPeer* Host::createLabel(form::Label& label)
{
    auto native = std::make_unique<Label>(*this, label);
    Label* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::ControlPeer* Host::createLinkLabel(form::LinkLabel& label)
{
    auto native = std::make_unique<LinkLabel>(*this, label);
    LinkLabel* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::ControlPeer* Host::createGroupBox(form::GroupBox& box)
{
    auto native = std::make_unique<GroupBox>(*this, box);
    GroupBox* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::ControlPeer* Host::createButton(form::Button& button)
{
    // An invisible button gets a windowless peer kept in hidden_; it is not entered in byControl_,
    // so find() returns null for that button.
    if (!button.visible) {
        hidden_.push_back(std::make_unique<Windowless>());
        return hidden_.back().get();
    }
    auto native = std::make_unique<Button>(*this, button);
    Button* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::CheckPeer* Host::createRadioButton(form::RadioButton& option)
{
    auto native = std::make_unique<RadioButton>(*this, option);
    RadioButton* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::EditPeer* Host::createEdit(form::Edit& edit)
{
    auto native = std::make_unique<Edit>(*this, edit);
    Edit* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::EntryPeer* Host::createCalcEdit(form::CalcEdit& edit)
{
    auto native = std::make_unique<Entry>(*this, edit);
    Entry* raw = native.get();
    adopt(std::move(native));
    return raw;
}

form::PanelPeer* Host::createCalculator(form::CalcEdit& edit)
{
    // Works only after createCalcEdit made the entry for this same edit; otherwise null is
    // returned.
    auto* entry = dynamic_cast<Entry*>(find(&edit));
    return entry ? &entry->calculator() : nullptr;
}

void Host::adopt(std::unique_ptr<Native> native)
{
    byControl_[&native->control()] = native.get();
    // The HWND is read before the move, since native is empty afterwards.
    const HWND hwnd = native->hwnd();
    natives_[hwnd] = std::move(native);
}

void Host::forget(HWND hwnd)
{
    const auto it = natives_.find(hwnd);
    if (it == natives_.end())
        return;
    // The control index is erased while the native still exists, because control() is read from
    // it.
    byControl_.erase(&it->second->control());
    natives_.erase(it);
}

Native* Host::find(HWND hwnd) const
{
    const auto it = natives_.find(hwnd);
    return it == natives_.end() ? nullptr : it->second.get();
}

Native* Host::find(const form::Control* control) const
{
    const auto it = byControl_.find(control);
    return it == byControl_.end() ? nullptr : it->second;
}

HWND Host::hwndOf(const form::Control* control) const
{
    if (!control)
        return nullptr;
    // Forms are never in byControl_; their window is reached through the form's peer instead.
    if (control->kind() == form::Control::Kind::Form) {
        auto* window = dynamic_cast<FormWindow*>(static_cast<const form::Form*>(control)->peer());
        return window ? window->hwnd() : nullptr;
    }
    const Native* native = find(control);
    return native ? native->hwnd() : nullptr;
}

// True when hwnd or any parent up the chain is the main window or a calculator popup; the popup is
// checked by class name because, having no parent, its chain never reaches the main window.
bool Host::isOurs(HWND hwnd) const
{
    for (HWND h = hwnd; h; h = GetAncestor(h, GA_PARENT)) {
        if (window_ && h == window_->hwnd())
            return true;
        wchar_t name[32] = {};
        GetClassNameW(h, name, 32);
        if (wcscmp(name, kCalculatorClass) == 0)
            return true;
    }
    return false;
}

// ---- Scaling, fonts, colours -------------------------------------------

RECT Host::scaled(form::Rect r) const
{
    return {scaled(r.left), scaled(r.top), scaled(r.left + r.width), scaled(r.top + r.height)};
}

HFONT Host::font(form::FontStyle style, bool own)
{
    // Five style bits make the cache key, so at most 32 fonts are ever made; bold and underline at
    // the own height, for example, is 1 | 4 | 16 = 21.
    const unsigned key = (style.bold ? 1u : 0u) | (style.italic ? 2u : 0u) | (style.underline ? 4u : 0u)
        | (style.strikeOut ? 8u : 0u) | (own ? 16u : 0u);
    auto& font = fonts_[key];
    if (!font) {
        font = CreateFontW(own ? ownFontHeight_ : windowFontHeight_, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL,
                           style.italic, style.underline, style.strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    }
    return font;
}

HFONT Host::fontOf(const form::Control& control)
{
    // The window's own font is the window font; any other is scaled with the layout.
    const form::Control* owner = &control;
    while (owner && !owner->font)
        owner = owner->parent();
    const bool own = owner && owner->kind() != form::Control::Kind::Form;
    return font(control.effectiveFont(), own);
}

SIZE Host::textExtent(HFONT font, std::wstring_view text)
{
    // The measuring DC is made on first use and kept until the host goes; the previous font is
    // selected back after each measure.
    if (!measuring_)
        measuring_ = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measuring_, font);
    SIZE size{};
    GetTextExtentPoint32W(measuring_, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(measuring_, old);
    return size;
}

SIZE Host::inkExtent(HFONT font, std::wstring_view text)
{
    if (!measuring_)
        measuring_ = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measuring_, font);
    const SIZE size = look::inkExtent(measuring_, text);
    SelectObject(measuring_, old);
    return size;
}

HBRUSH Host::brush(COLORREF color)
{
    // Each colour gets one brush, made on first request and deleted with the host, so a brush
    // handed back to Windows stays valid.
    auto& brush = brushes_[color];
    if (!brush)
        brush = CreateSolidBrush(color);
    return brush;
}

COLORREF Host::backgroundOf(const form::Control& control) const
{
    // The search starts at the parent: a control's own colour does not count as its background.
    for (const form::Control* c = control.parent(); c; c = c->parent()) {
        if (c->color)
            return colorOf(*c->color);
    }
    return look.window;
}

LRESULT Host::controlColor(UINT message, HDC dc, HWND child)
{
    const Native* native = find(child);
    // The entry's own children (none draw text) and foreign windows.
    if (!native)
        return reinterpret_cast<LRESULT>(brush(look.window));
    const form::Control& c = native->control();
    // Edits take their own colour or the base colour as background; every other control takes the
    // colour of the container it stands on.
    const bool edit = message == WM_CTLCOLOREDIT || c.kind() == form::Control::Kind::Edit
        || c.kind() == form::Control::Kind::CalcEdit;
    const COLORREF background = edit ? (c.color ? colorOf(*c.color) : look.base) : backgroundOf(c);
    const COLORREF text = c.textColor ? colorOf(*c.textColor) : (edit ? look.text : look.windowText);
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    // The returned brush comes from the cache, so Windows can keep using it after this message.
    return reinterpret_cast<LRESULT>(brush(background));
}

bool Host::childMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_COMMAND:
        // Only a WM_COMMAND carrying a child window in lParam is routed; menus and accelerators
        // send none. HIWORD(wParam) is the notification code.
        if (lParam) {
            if (Native* native = find(reinterpret_cast<HWND>(lParam))) {
                native->command(HIWORD(wParam));
                result = 0;
                return true;
            }
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        result = controlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        return true;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        Native* native = header ? find(header->hwndFrom) : nullptr;
        // WM_NOTIFY counts as handled only when the sending native says it handled it.
        return native && native->notify(*header, result);
    }
    default: return false;
    }
}

// ---- Focus -------------------------------------------------------------

void Host::moveFocus(HWND to, form::FocusCause cause)
{
    // Moved by a key: the focus shows from now on, as the window's keys
    // make it show (the focus rectangle of an option).
    if (cause == form::FocusCause::Keyboard && to)
        SendMessageW(GetAncestor(to, GA_ROOT), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // SetFocus sends the focus messages before it returns, and their handlers read programFocus_
    // through gainCause; the old values are restored afterwards so a moveFocus nested inside those
    // handlers leaves the outer call's cause intact.
    const bool wasProgram = programFocus_;
    const form::FocusCause wasCause = programCause_;
    programFocus_ = true;
    programCause_ = cause;
    SetFocus(to);
    programFocus_ = wasProgram;
    programCause_ = wasCause;
}

form::FocusCause Host::gainCause() const
{
    // A moveFocus in progress wins, then activation, then the last key or mouse input the loop
    // saw.
    if (programFocus_)
        return programCause_;
    if (activating)
        return form::FocusCause::Transient;
    return lastInput_;
}

form::FocusCause Host::lossCause(HWND gaining) const
{
    // Another window (a message box, another program) takes it for a while.
    if (!gaining || !isOurs(gaining))
        return form::FocusCause::Transient;
    return gainCause();
}

// ---- Services ----------------------------------------------------------

void Host::beep()
{
    // Tests count the beeps in a file instead of hearing them.
    if (const char* log = std::getenv("BRINDELOR_BEEP_LOG"); log && *log) {
        if (FILE* f = std::fopen(log, "ab")) {
            std::fputs("beep\n", f);
            std::fclose(f);
        }
        return;
    }
    MessageBeep(MB_OK);
}

void Host::showErrorBox(const std::string& caption, const std::string& text)
{
    MessageBoxW(GetActiveWindow(), wide(text).c_str(), wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

void Host::openUrl(const std::string& url)
{
    // Tests record the address instead of starting a browser.
    if (const char* log = std::getenv("BRINDELOR_OPEN_LOG"); log && *log) {
        if (FILE* f = std::fopen(log, "ab")) {
            std::fprintf(f, "%s\n", url.c_str());
            std::fclose(f);
        }
        return;
    }
    // shell32 on the first click only: start-up does without it.
    using Execute = decltype(&ShellExecuteW);
    static const auto execute = [] {
        HMODULE shell = LoadLibraryW(L"shell32.dll");
        return shell ? reinterpret_cast<Execute>(reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteW")))
                     : nullptr;
    }();
    if (execute)
        execute(nullptr, L"open", wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Read from the Windows user locale on every call; the host keeps no copy.
Separators Host::localeSeparators() { return userLocaleSeparators(); }

bool Host::tabKey(form::Form& form, const MSG& msg)
{
    // A control that wants Tab for itself (the entry while its calculator is
    // open) gets it.
    const LRESULT wanted = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (wanted & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))
        return false;
    return form.tabKey(keyOf(msg.wParam, false));
}

// ---- The loop ----------------------------------------------------------

int Host::run(FormWindow& main)
{
    MSG msg;
    BOOL got;
    // GetMessageW returns 0 on WM_QUIT and -1 on failure; both end the loop.
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1)
            break;
        // The input kind is recorded before dispatch, so focus changes this very message causes
        // are attributed to it.
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: lastInput_ = form::FocusCause::Keyboard; break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN: lastInput_ = form::FocusCause::Mouse; break;
        default: break;
        }
        // The preview and Tab handling apply only while the main window exists and the message is
        // for one of our windows; anything else goes straight to the normal path.
        if (IsWindow(main.hwnd()) && isOurs(msg.hwnd)) {
            // Key preview: the form sees each character before the control,
            // Escape and Enter included.
            if (msg.message == WM_CHAR) {
                if (main.form().previewKey(static_cast<char16_t>(msg.wParam)))
                    continue;
                // A character the form did not take is dispatched as it is; WM_CHAR needs no
                // TranslateMessage.
                DispatchMessageW(&msg);
                continue;
            }
            // Tab goes where the form says, before it could type a character.
            // The arrows are each option's (RadioButton::message); no dialog
            // manager takes any key.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && tabKey(main.form(), msg))
                continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace brindelor::win32
