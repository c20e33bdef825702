/*
 * Implements the test driver declared in driver.h. A reference form, built once over a platform
 * that creates no native controls, supplies the components. Each component's native window is
 * found by its dialog id: kFirstId plus the component's index in reference().controls(). Brindelor
 * starts brindelor.exe with two fresh temp log files named in its environment, waits for its
 * window and for focus in the entry, and on destruction ends it and removes those files. Input is
 * synthesised with SendInput, and state is read back through messages with timeouts and
 * GetGUIThreadInfo.
 */
#include "driver.h"

#include "brindelor/form/application.h"
#include "brindelor/form/platform.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

namespace brindelor::wintest {

namespace {

constexpr int kFirstId = 100;

// A platform that makes no native control: the form's components alone.
class NoControls final : public form::Platform {
public:
    form::FormPeer* createForm(form::Form&) override { return nullptr; }
    form::ControlPeer* createLabel(form::Label&) override { return nullptr; }
    form::ControlPeer* createLinkLabel(form::LinkLabel&) override { return nullptr; }
    form::ControlPeer* createGroupBox(form::GroupBox&) override { return nullptr; }
    form::ControlPeer* createButton(form::Button&) override { return nullptr; }
    form::CheckPeer* createRadioButton(form::RadioButton&) override { return nullptr; }
    form::EditPeer* createEdit(form::Edit&) override { return nullptr; }
    form::EntryPeer* createCalcEdit(form::CalcEdit&) override { return nullptr; }
    form::PanelPeer* createCalculator(form::CalcEdit&) override { return nullptr; }
    void beep() override {}
    void showErrorBox(const std::string&, const std::string&) override {}
    void openUrl(const std::string&) override {}
};

// Maps a component to its expected dialog id. For example, the control at index 2 gets 102, and
// one not in the list gets -1, which hwnd() takes as "do not search".
int idOf(const Control* c)
{
    const std::vector<Control*>& all = reference().controls();
    const auto at = std::find(all.begin(), all.end(), c);
    return at == all.end() ? -1 : kFirstId + static_cast<int>(at - all.begin());
}

// brindelor.exe, next to this program.
std::wstring programPath()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self);
    // Keeps everything up to and including the last slash or backslash. "C:\t\run.exe" becomes
    // "C:\t\"; with no separator, npos + 1 wraps to 0 and only the bare file name remains.
    path.resize(path.find_last_of(L"\\/") + 1);
    return path + L"brindelor.exe";
}

std::wstring tempFile(const wchar_t* prefix)
{
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    wchar_t name[MAX_PATH] = {};
    // With a zero unique number, GetTempFileNameW picks a name not yet in use and creates the
    // file. Each run therefore gets distinct log paths, and the copy directory derived from one is
    // distinct too.
    GetTempFileNameW(dir, prefix, 0, name); // created, empty
    return name;
}

std::vector<std::string> lines(const std::wstring& path)
{
    std::vector<std::string> out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return out;
    std::string all;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        all.append(buffer, n);
    std::fclose(f);
    // Splits on '\n' only, so any '\r' stays in the line. The loop stops once start reaches the
    // end, so "a\nb\n" gives {"a", "b"} with no empty last entry. An empty or missing file gives
    // no lines, which beeps() reads as zero.
    for (std::size_t start = 0, end; start < all.size(); start = end + 1) {
        end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        out.push_back(all.substr(start, end - start));
    }
    return out;
}

// The environment of this process, the seams replaced.
std::wstring environmentFor(const std::vector<std::wstring>& set)
{
    std::wstring block;
    LPWCH env = GetEnvironmentStringsW();
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
        // Any inherited variable whose name begins with BRINDELOR_, in any case, is dropped, so
        // the seam values set below are the only ones the child sees.
        if (_wcsnicmp(p, L"BRINDELOR_", 10) != 0)
            block += std::wstring(p) + L'\0';
    }
    FreeEnvironmentStringsW(env);
    for (const std::wstring& entry : set)
        block += entry + L'\0';
    // Each entry already ends in a NUL, and this extra one makes the double NUL that ends an
    // environment block.
    block += L'\0';
    return block;
}

struct Found {
    DWORD pid;
    std::wstring windowClass;
    std::vector<HWND> windows;
};

BOOL CALLBACK collectTopLevel(HWND hwnd, LPARAM data)
{
    auto& found = *reinterpret_cast<Found*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == found.pid && IsWindowVisible(hwnd) && className(hwnd) == found.windowClass)
        found.windows.push_back(hwnd);
    // Returning TRUE keeps the enumeration going, so every matching window is collected.
    return TRUE;
}

struct ById {
    int id;
    HWND hwnd;
};

BOOL CALLBACK findById(HWND hwnd, LPARAM data)
{
    auto& search = *reinterpret_cast<ById*>(data);
    if (GetDlgCtrlID(hwnd) == search.id) {
        search.hwnd = hwnd;
        // Returning FALSE stops the enumeration at the first descendant with the id.
        return FALSE;
    }
    return TRUE;
}

bool isExtended(WORD vk)
{
    // These keys sit on the separate navigation block; without the extended flag their scan codes
    // stand for the numeric keypad keys.
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

INPUT keyInput(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0u) | (isExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0u);
    return in;
}

void addChord(std::vector<INPUT>& inputs, WORD vk, unsigned modifiers)
{
    // Bit i of modifiers selects held[i]: Shift = 1, Ctrl = 2, Alt = 4. Ctrl|Shift on X sends
    // Shift down, Ctrl down, X down, X up, Ctrl up, Shift up, releasing in reverse order.
    const WORD held[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    for (unsigned i = 0; i < 3; ++i) {
        if (modifiers & (1u << i))
            inputs.push_back(keyInput(held[i], false));
    }
    inputs.push_back(keyInput(vk, false));
    inputs.push_back(keyInput(vk, true));
    for (unsigned i = 3; i-- > 0;) {
        if (modifiers & (1u << i))
            inputs.push_back(keyInput(held[i], true));
    }
}

// A single SendInput call inserts its events as one uninterrupted series, so other input cannot
// fall between a modifier and its key.
void send(std::vector<INPUT>& inputs) { SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

} // namespace

const Tform_CALC& reference()
{
    // Function-local statics are built once on the first call, in the order platform, application,
    // window, since each depends on the one before.
    static NoControls platform;
    static form::Application application(platform, "brindelor.exe");
    static const Tform_CALC window(application);
    return window;
}

const form::RadioButton* option(int group, std::string_view caption)
{
    // Any group number other than 1 selects GroupBox2. The caption must match exactly, or nullptr
    // is returned.
    const form::GroupBox* box = group == 1 ? reference().GroupBox1 : reference().GroupBox2;
    for (const Control* c : box->children()) {
        if (c->kind() == Control::Kind::RadioButton && c->caption == caption)
            return static_cast<const form::RadioButton*>(c);
    }
    return nullptr;
}

std::wstring fontName() { return {form::kFontName.begin(), form::kFontName.end()}; }

ScreenScale::ScreenScale()
{
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    // MulDiv rounds to the nearest integer: at 144 dpi, a stored height of 12 becomes 18.
    windowFontHeight = MulDiv(form::kFontHeight, dpi, 96);
    HFONT font =
        CreateFontW(windowFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, fontName().c_str());
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // The old font is reselected before the new one is deleted, since a font selected into a DC
    // should not be deleted.
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    textHeight = static_cast<int>(metrics.tmHeight);
    ownFontHeight = MulDiv(form::kFontHeight, textHeight, form::kTextHeight);
}

RECT ScreenScale::operator()(form::Rect r) const
{
    const ScreenScale& s = *this;
    // Right and bottom are computed in layout pixels and then scaled as edges. At a 3/2 scale,
    // left 3 and width 3 give edges 5 and 9, a width of 4 rather than a separately scaled 5, so
    // neighbouring controls keep sharing their edges.
    return {s(r.left), s(r.top), s(r.left + r.width), s(r.top + r.height)};
}

bool waitUntil(const std::function<bool()>& done, DWORD limitMs)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    for (;;) {
        // done() is checked again after each 10 ms sleep, before the deadline test, so a condition
        // met during the last sleep still counts, and one already true succeeds at once.
        if (done())
            return true;
        if (GetTickCount64() > end)
            return false;
        Sleep(10);
    }
}

bool waitForWineServices(DWORD limitMs)
{
    // Only Wine's ntdll exports wine_get_version; without it there is nothing to wait for.
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return true;
    return waitUntil(
        [] {
            bool seen[3] = {};
            static constexpr const wchar_t* kServices[] = {L"plugplay.exe", L"svchost.exe", L"rpcss.exe"};
            // Each poll takes a fresh process snapshot and compares executable names
            // case-insensitively.
            HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof(entry);
            for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
                for (int i = 0; i < 3; ++i)
                    seen[i] = seen[i] || _wcsicmp(entry.szExeFile, kServices[i]) == 0;
            }
            CloseHandle(snapshot);
            return seen[0] && seen[1] && seen[2];
        },
        limitMs);
}

std::wstring windowsPath(std::string_view path)
{
    // "/tmp/a" becomes "Z:\tmp\a"; a relative "x/y" becomes "x\y".
    std::wstring out = path.starts_with('/') ? L"Z:" : L"";
    for (const char c : path)
        out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::wstring windowText(HWND hwnd)
{
    if (!hwnd)
        return L"<no window>";
    DWORD_PTR length = 0;
    // SMTO_ABORTIFHUNG with a 5 s limit keeps a hung program from blocking the test; the two
    // marker strings tell a missing window apart from a silent one.
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return L"<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    // The buffer has room for the NUL terminator. Taking the smaller of the copied and announced
    // lengths drops that NUL and also covers text that shrank between the two messages.
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

std::wstring className(HWND hwnd)
{
    wchar_t name[64] = {};
    // Names longer than 63 characters come back truncated.
    GetClassNameW(hwnd, name, 64);
    return name;
}

// ---- Clipboard -------------------------------------------------------------

Clipboard::Clipboard()
    : owner_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
{
}

Clipboard::~Clipboard() { DestroyWindow(owner_); }

bool Clipboard::set(std::wstring_view text) const
{
    if (!OpenClipboard(owner_))
        return false;
    // Emptying the clipboard makes owner_ its owner. Once SetClipboardData succeeds, the system
    // owns the memory handle.
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* copy = static_cast<wchar_t*>(GlobalLock(data));
    // copy() takes every character of the view, embedded NULs included, before the terminator is
    // added.
    text.copy(copy, text.size());
    copy[text.size()] = L'\0';
    GlobalUnlock(data);
    const bool set = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    CloseClipboard();
    return set;
}

// ---- Brindelor -------------------------------------------------------------

Brindelor::Brindelor() : Brindelor(std::wstring_view()) {}

Brindelor::Brindelor(std::wstring_view startedAs) : openLog_(tempFile(L"opn")), beepLog_(tempFile(L"bep"))
{
    std::wstring exe = programPath();
    if (!startedAs.empty()) {
        // Named after the unique open-log file, so each run's copy directory is distinct.
        // CopyFileW with TRUE fails if the target already exists.
        copyDir_ = openLog_ + L".dir";
        const std::wstring copy = copyDir_ + L"\\" + std::wstring(startedAs);
        if (!CreateDirectoryW(copyDir_.c_str(), nullptr) || !CopyFileW(exe.c_str(), copy.c_str(), TRUE)) {
            failure_ = "cannot copy brindelor.exe (error " + std::to_string(GetLastError()) + ")";
            return;
        }
        exe = copy;
    }
    std::wstring command = L"\"" + exe + L"\"";
    std::wstring env = environmentFor({L"BRINDELOR_OPEN_LOG=" + openLog_, L"BRINDELOR_BEEP_LOG=" + beepLog_});
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // CREATE_UNICODE_ENVIRONMENT is needed because the block is built of wide characters.
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                        nullptr, &startup, &info_)) {
        failure_ = "cannot start brindelor.exe (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    WaitForInputIdle(info_.hProcess, 10000);
    const bool shown = waitUntil([this] {
        const std::vector<HWND> windows = topLevels(L"BrindelorForm");
        if (windows.empty())
            return false;
        window_ = windows.front();
        return true;
    });
    if (!shown) {
        failure_ = "no visible window of class BrindelorForm";
        return;
    }
    // The window's thread is the one whose focus focus() asks GetGUIThreadInfo about.
    thread_ = GetWindowThreadProcessId(window_, nullptr);
    if (!waitUntil([this] { return focused(reference().JvCalcEdit1); }))
        failure_ = "the focus never reached the entry";
}

Brindelor::~Brindelor()
{
    if (info_.hProcess) {
        // The process is terminated only if it is still running, and then given up to 5 s to end,
        // so the copied executable is no longer in use when it is deleted below.
        if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    if (!copyDir_.empty()) {
        const std::wstring pattern = copyDir_ + L"\\*";
        WIN32_FIND_DATAW found{};
        if (HANDLE search = FindFirstFileW(pattern.c_str(), &found); search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileW((copyDir_ + L"\\" + found.cFileName).c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(copyDir_.c_str());
    }
    DeleteFileW(openLog_.c_str());
    DeleteFileW(beepLog_.c_str());
}

HWND Brindelor::hwnd(const Control* c) const
{
    // The form itself has no dialog id and is matched directly to the top-level window.
    if (c == &reference())
        return window_;
    ById search{idOf(c), nullptr};
    if (window_ && search.id >= 0)
        EnumChildWindows(window_, findById, reinterpret_cast<LPARAM>(&search));
    return search.hwnd;
}

bool Brindelor::checked(const Control* c) const
{
    DWORD_PTR state = 0;
    // With no answer, state stays 0, so an unresponsive or missing control reads as unchecked, as
    // does BST_INDETERMINATE.
    SendMessageTimeoutW(hwnd(c), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    return state == BST_CHECKED;
}

HWND Brindelor::focus() const
{
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    // GetFocus only reports focus for the calling thread's queue, so the program's GUI thread is
    // queried instead.
    if (!thread_ || !GetGUIThreadInfo(thread_, &gui))
        return nullptr;
    return gui.hwndFocus;
}

const Control* Brindelor::focusedControl() const
{
    const HWND f = focus();
    // IsChild excludes focus in another top-level window, such as the calculator panel. The dialog
    // id is then mapped back to an index, so id 102 gives controls()[2].
    if (!f || !window_ || !IsChild(window_, f))
        return nullptr;
    const std::vector<Control*>& all = reference().controls();
    const int at = GetDlgCtrlID(f) - kFirstId;
    return at >= 0 && at < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(at)] : nullptr;
}

std::string Brindelor::focusedName() const
{
    const Control* c = focusedControl();
    return c ? c->Name() : std::string();
}

std::vector<std::wstring> Brindelor::fields() const
{
    const Tform_CALC& f = reference();
    return {text(f.Edit_taux), text(f.Edit_valeur_13), text(f.Edit_valeur_14), text(f.Edit_valeur_14_JO),
            text(f.Edit_delta)};
}

std::vector<HWND> Brindelor::topLevels(std::wstring_view windowClass) const
{
    // Only visible windows of this run's process id and of exactly this class are collected.
    Found found{info_.dwProcessId, std::wstring(windowClass), {}};
    EnumWindows(collectTopLevel, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

HWND Brindelor::calculatorPanel() const
{
    const std::vector<HWND> open = topLevels(L"BrindelorCalculator");
    return open.empty() ? nullptr : open.front();
}

RECT Brindelor::screenRect(const Control* c) const
{
    RECT r{};
    GetWindowRect(hwnd(c), &r);
    return r;
}

std::vector<std::string> Brindelor::opened() const { return lines(openLog_); }

int Brindelor::beeps() const { return static_cast<int>(lines(beepLog_).size()); }

void Brindelor::type(std::wstring_view text) const
{
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        // The low byte is the virtual key and the high byte the shift state (1 Shift, 2 Ctrl, 4
        // Alt). On a US layout, 'A' gives 0x0141, that is Shift plus 0x41.
        const SHORT scan = VkKeyScanW(c);
        if (scan != -1) {
            unsigned modifiers = 0;
            const unsigned state = static_cast<unsigned>(scan) >> 8;
            if (state & 1)
                modifiers |= Shift;
            if (state & 2)
                modifiers |= Ctrl;
            if (state & 4)
                modifiers |= Alt;
            addChord(inputs, static_cast<WORD>(scan & 0xFF), modifiers);
        } else { // no key types it on this layout
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE, wVk stays zero and the UTF-16 code unit travels in wScan.
            in.ki.wScan = static_cast<WORD>(c);
            in.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(in);
            in.ki.dwFlags |= KEYEVENTF_KEYUP;
            inputs.push_back(in);
        }
    }
    send(inputs);
}

void Brindelor::press(WORD vk, unsigned modifiers) const
{
    std::vector<INPUT> inputs;
    addChord(inputs, vk, modifiers);
    send(inputs);
}

void Brindelor::click(const Control* c) const
{
    RECT r{};
    GetClientRect(hwnd(c), &r);
    // The client centre: an 80 by 24 area is clicked at (40, 12).
    click(c, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void Brindelor::click(const Control* c, POINT client, int times) const
{
    ClientToScreen(hwnd(c), &client);
    clickAt(client, times);
}

namespace {

// A mouse event at a screen point: each carries its own place, so that a late
// pointer motion from X cannot move a press elsewhere.
INPUT mouseInput(POINT screen, DWORD flags)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // The middle of the pixel in the 0..65535 scale of the primary screen.
    in.mi.dx = static_cast<LONG>((2 * screen.x + 1) * 32768LL / width);
    in.mi.dy = static_cast<LONG>((2 * screen.y + 1) * 32768LL / height);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return in;
}

} // namespace

void Brindelor::moveTo(POINT screen)
{
    std::vector<INPUT> inputs{mouseInput(screen, 0)};
    send(inputs);
}

void Brindelor::clickAt(POINT screen, int times)
{
    std::vector<INPUT> inputs;
    // All presses go in one SendInput call at the same point, so times = 2 sends two back-to-back
    // down/up pairs that the system can take as a double click.
    for (int i = 0; i < times; ++i) {
        inputs.push_back(mouseInput(screen, MOUSEEVENTF_LEFTDOWN));
        inputs.push_back(mouseInput(screen, MOUSEEVENTF_LEFTUP));
    }
    send(inputs);
}

DWORD Brindelor::waitForExit(DWORD limitMs) const
{
    DWORD code = STILL_ACTIVE;
    // On a timeout, or a failed wait when the process never started, code keeps STILL_ACTIVE.
    if (WaitForSingleObject(info_.hProcess, limitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

} // namespace brindelor::wintest
