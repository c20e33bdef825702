#pragma once
// Drives the real brindelor.exe from another process of the same Wine
// desktop, as a user would: keys and clicks through SendInput, which Wine
// queues like a keyboard's and a mouse's. The state is read back through what
// crosses processes: WM_GETTEXT, BM_GETCHECK, window rectangles and
// GetGUIThreadInfo's focus. The beeps and the opened addresses come from the
// program's two test seams, a log file each.
//
// The controls are named by the form's own components: those of a window
// built here with no native control at all (reference()). Each native
// control's id is 100 + its component's place in form.controls().

#include "brindelor/form/frm_CALC.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brindelor::wintest {

using form::Control;

// The program's window as the form lays it out, without native controls:
// every option unchecked but "effacer", every field empty, nothing focused.
const Tform_CALC& reference();

// The option of a group (1 or 2) by caption: "O", "9", "I", "X", "K", "effacer".
const form::RadioButton* option(int group, std::string_view caption);

// The face of every font of the window.
std::wstring fontName();

// The layout's scaling at this screen's resolution, measured here as the
// program should measure it: the window font (its height stored for 96 dpi)
// follows the resolution, the layout and the controls' own fonts its text
// height against the layout's.
struct ScreenScale {
    int dpi = 96;
    int textHeight = form::kTextHeight;
    int windowFontHeight = form::kFontHeight;
    int ownFontHeight = form::kFontHeight;

    ScreenScale();
    int operator()(int layoutPixels) const { return MulDiv(layoutPixels, textHeight, form::kTextHeight); }
    // A layout rectangle in device pixels: its edges scaled, as the program
    // places controls.
    RECT operator()(form::Rect r) const;
};

// Modifier keys held around a key.
enum Modifiers : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

// Polls until done() holds; false when it never did. Not a measure of
// speed: the limit only ends a wait for what will not come.
bool waitUntil(const std::function<bool()>& done, DWORD limitMs = 10000);

// A Unix path as Wine's Z: drive sees it; other paths unchanged.
std::wstring windowsPath(std::string_view path);

// Under Wine: waits until the services Wine starts late or on first use
// (plugplay, svchost, rpcss) run. They start under the LANG of whoever
// started the wineserver, and every process start under another LANG
// rewrites the prefix's locale values, which the window reads at its own
// start. True when they all run (or not under Wine).
bool waitForWineServices(DWORD limitMs = 20000);

std::wstring windowText(HWND hwnd);
std::wstring className(HWND hwnd);

// The clipboard, owned by a window of this process.
class Clipboard {
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Text as it stands, up to its end even past a NUL: a program reading
    // it as a C string stops there.
    bool set(std::wstring_view text) const;

private:
    HWND owner_;
};

// One run of brindelor.exe, ended with the object if still running. Wine
// gives it the Unix environment of this process, LANG included (the
// environment block passed to CreateProcess reaches only its Windows side).
class Brindelor {
public:
    Brindelor();
    // Started from a copy under this file name, for the title it gives.
    explicit Brindelor(std::wstring_view startedAs);
    ~Brindelor();
    Brindelor(const Brindelor&) = delete;
    Brindelor& operator=(const Brindelor&) = delete;

    // Started, its window shown and the focus in the entry; else why not.
    bool ready() const noexcept { return failure_.empty(); }
    const std::string& failure() const noexcept { return failure_; }

    HWND window() const noexcept { return window_; }
    HANDLE process() const noexcept { return info_.hProcess; }
    DWORD threadId() const noexcept { return thread_; }

    // ---- Reading ----
    // The native control of a component; none for one without a window.
    HWND hwnd(const Control* c) const;
    std::wstring text(const Control* c) const { return windowText(hwnd(c)); }
    bool checked(const Control* c) const;
    HWND focus() const;
    bool focused(const Control* c) const { return focus() == hwnd(c); }
    // The component with the focus, or none.
    const Control* focusedControl() const;
    // Its name, for comparisons that say which one; empty for none.
    std::string focusedName() const;
    // Edit_taux, Edit_valeur_13, Edit_valeur_14, Edit_valeur_14_JO, Edit_delta.
    std::vector<std::wstring> fields() const;
    // The visible top-level windows of the program with this class.
    std::vector<HWND> topLevels(std::wstring_view windowClass) const;
    // The drop-down calculator while it shows; none otherwise.
    HWND calculatorPanel() const;
    // A rectangle in screen coordinates.
    RECT screenRect(const Control* c) const;

    // ---- The seams ----
    std::vector<std::string> opened() const; // addresses, one a line
    int beeps() const;

    // ---- Input ----
    void type(std::wstring_view text) const;
    void press(WORD vk, unsigned modifiers = None) const;
    // Clicks at a point of the component's client area (its centre by default).
    void click(const Control* c) const;
    void click(const Control* c, POINT client, int times = 1) const;
    static void clickAt(POINT screen, int times = 1);
    static void moveTo(POINT screen);

    // Waits for the process to end; its exit code, or STILL_ACTIVE.
    DWORD waitForExit(DWORD limitMs = 30000) const; // a watchdog, generous for a loaded machine

private:
    PROCESS_INFORMATION info_{};
    HWND window_ = nullptr;
    DWORD thread_ = 0;
    std::wstring copyDir_; // of the copy, if any
    std::wstring openLog_;
    std::wstring beepLog_;
    std::string failure_;
};

} // namespace brindelor::wintest
