// Times a long paste into the Windows window's entry, as a user makes it:
// brindelor.exe (next to this program) started, a text of N digits on the
// clipboard, Ctrl+V into the entry; then the time until the window answers
// again with the text in. Then, on that text, a digit typed at its end,
// leaving the entry with Tab (the entry writes its value again, grouped, when
// it is within the extended range), and Escape, which empties it.
// Runs inside a Wine desktop (or on Windows), where its keys reach the
// window.
//   paste_probe REPEATS N [N...]
// Prints one line per N: the fastest and the slowest of REPEATS runs of each
// step, in seconds. With BRINDELOR_TEST_RC set, writes its exit code there
// (Wine's explorer gives none back).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void press(WORD vk, bool ctrl = false)
{
    std::vector<INPUT> inputs;
    const auto key = [&](WORD code, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = code;
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0u) | 0u;
        inputs.push_back(in);
    };
    if (ctrl)
        key(VK_CONTROL, false);
    key(vk, false);
    key(vk, true);
    if (ctrl)
        key(VK_CONTROL, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The length of a window's text once its thread gets to the question: it
// answers only between two messages, so a paste under way makes it wait.
LRESULT textLength(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 600000, &length))
        return -1;
    return static_cast<LRESULT>(length);
}

// Polls until the entry's text has this length; whatever is sent to this
// thread meanwhile (the clipboard's traffic) is answered.
bool waitForLength(HWND entry, LRESULT length, double limitSeconds = 600)
{
    const auto start = Clock::now();
    while (textLength(entry) != length) {
        if (since(start) > limitSeconds)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return true;
}

bool setClipboard(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* copy = static_cast<wchar_t*>(GlobalLock(data));
    text.copy(copy, text.size());
    copy[text.size()] = L'\0';
    GlobalUnlock(data);
    const bool set = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    CloseClipboard();
    return set;
}

struct Found {
    DWORD pid;
    HWND window;
};

BOOL CALLBACK findWindow(HWND hwnd, LPARAM data)
{
    auto& found = *reinterpret_cast<Found*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (pid == found.pid && IsWindowVisible(hwnd) && wcscmp(name, L"BrindelorForm") == 0) {
        found.window = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND focusOf(DWORD thread)
{
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    return GetGUIThreadInfo(thread, &gui) ? gui.hwndFocus : nullptr;
}

int run(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: paste_probe REPEATS N [N...]\n");
        return 2;
    }
    const int repeats = std::max(1, std::atoi(argv[1]));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring exe(self);
    exe.resize(exe.find_last_of(L"\\/") + 1);
    exe += L"brindelor.exe";
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "paste_probe: cannot start brindelor.exe (error %lu)\n", GetLastError());
        return 1;
    }
    WaitForInputIdle(process.hProcess, 10000);
    Found found{process.dwProcessId, nullptr};
    for (int i = 0; i < 1000 && !found.window; ++i) {
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&found));
        Sleep(10);
    }
    const DWORD thread = found.window ? GetWindowThreadProcessId(found.window, nullptr) : 0;
    HWND entry = nullptr;
    for (int i = 0; i < 1000 && thread && !entry; ++i) {
        entry = focusOf(thread); // the entry has the focus at start
        Sleep(10);
    }
    int code = 0;
    if (!entry) {
        std::fprintf(stderr, "paste_probe: no window, or no focus in it\n");
        code = 1;
    }
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    for (int a = 2; a < argc && code == 0; ++a) {
        const long n = std::atol(argv[a]);
        std::wstring digits;
        for (long i = 0; i < n; ++i)
            digits += static_cast<wchar_t>(L'1' + i % 9);
        // What leaving the entry leaves: the n + 1 digits grouped by three,
        // or as they are beyond the extended range (about 1.19e4932).
        const LRESULT typed = n + 1;
        const LRESULT left = typed > 4932 ? typed : typed + (typed - 1) / 3;
        std::vector<double> paste, digit, leave, escape;
        for (int r = 0; r < repeats && code == 0; ++r) {
            press(VK_ESCAPE); // empties the entry and focuses it
            if (!waitForLength(entry, 0) || focusOf(thread) != entry || !setClipboard(owner, digits)) {
                code = 1;
                break;
            }
            auto start = Clock::now();
            press('V', true);
            if (!waitForLength(entry, n)) {
                code = 1;
                break;
            }
            paste.push_back(since(start));
            start = Clock::now();
            press('5'); // at the caret, the paste's end
            if (!waitForLength(entry, typed)) {
                code = 1;
                break;
            }
            digit.push_back(since(start));
            start = Clock::now();
            press(VK_TAB);
            while (focusOf(thread) == entry && since(start) < 600)
                Sleep(1);
            if (!waitForLength(entry, left)) {
                code = 1;
                break;
            }
            leave.push_back(since(start));
            start = Clock::now();
            press(VK_ESCAPE);
            if (!waitForLength(entry, 0)) {
                code = 1;
                break;
            }
            escape.push_back(since(start));
        }
        if (code != 0) {
            std::fprintf(stderr, "paste_probe: %ld digits: the entry never showed what was expected\n", n);
            break;
        }
        const auto range = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            char text[64];
            std::snprintf(text, sizeof text, "%.3f-%.3f s", v.front(), v.back());
            return std::string(text);
        };
        std::printf("%7ld digits: paste %s; then a digit typed %s, leaving the entry %s, Escape %s (%d runs)\n", n,
                    range(paste).c_str(), range(digit).c_str(), range(leave).c_str(), range(escape).c_str(), repeats);
        std::fflush(stdout);
    }
    DestroyWindow(owner);
    TerminateProcess(process.hProcess, 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    const int code = run(argc, argv);
    std::fflush(stdout);
    // The code for run_in_desktop.sh: a Unix path, seen through Wine's Z: drive.
    if (const char* file = std::getenv("BRINDELOR_TEST_RC"); file && *file) {
        std::string path = file;
        std::replace(path.begin(), path.end(), '/', '\\');
        if (FILE* f = std::fopen(("Z:" + path).c_str(), "wb")) {
            std::fprintf(f, "%d\n", code);
            std::fclose(f);
        }
    }
    return code;
}
