// The yardstick for the Windows window's start-up time and memory: a bare
// Win32 window with the same controls and frame as ours and no logic (the
// hidden compute button has no window in ours either).
#include <windows.h>
#include <commctrl.h>

namespace {

// Window procedure of the main window: on WM_DESTROY it posts WM_QUIT, which ends the message loop
// in wWinMain; every other message gets the default handling.
LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Creates a visible child control of the given class at client coordinates, always adding WS_CHILD
// and WS_VISIBLE, and gives it the shared font.
HWND child(const wchar_t* cls, const wchar_t* text, DWORD style, HWND parent, int x, int y, int w, int h,
           DWORD exStyle = 0)
{
    HWND hwnd = CreateWindowExW(exStyle, cls, text, style | WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr,
                                nullptr);
    // Static, so the font is created on the first call and every later control reuses it; a
    // negative height asks for a character height of 11 pixels.
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return hwnd;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    // A system colour index plus one is how a window class takes a system colour as its background
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"BareWindow";
    RegisterClassW(&wc);
    constexpr DWORD style = WS_CAPTION | WS_SYSMENU;
    constexpr DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    // The wanted client size; AdjustWindowRectEx grows it by the caption and frame of this style,
    // so the client area comes out at exactly 220 by 359.
    RECT r{0, 0, 220, 359};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    HWND w = CreateWindowExW(exStyle, L"BareWindow", L"Brindelor", style, CW_USEDEFAULT, CW_USEDEFAULT,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    child(L"STATIC", L"Augmentation", 0, w, 25, 190, 67, 13);
    child(L"STATIC", L"Tarif de base", 0, w, 11, 15, 75, 13);
    child(L"EDIT", L"", ES_AUTOHSCROLL, w, 114, 10, 94, 21, WS_EX_CLIENTEDGE);
    const wchar_t* captions[] = {L"O", L"9", L"I", L"X", L"K", L"effacer"};
    // Offsets from the group box's top, which is at 35: "O" lands at 70 and "effacer" at 51, above
    // it.
    const int tops[] = {35, 54, 73, 92, 112, 16};
    for (int g = 0; g < 2; ++g) {
        HWND box = child(L"BUTTON", g == 0 ? L"1er Modificateur" : L"2\u00e8me Modificateur", BS_GROUPBOX, w,
                         g == 0 ? 8 : 111, 35, 97, 145);
        (void)box;
        for (int i = 0; i < 6; ++i) {
            HWND option =
                child(L"BUTTON", captions[i], BS_AUTORADIOBUTTON, w, (g == 0 ? 8 : 111) + 16, 35 + tops[i], 57, 17);
            if (i == 5) // "effacer", checked in the layout
                SendMessageW(option, BM_SETCHECK, BST_CHECKED, 0);
        }
    }
    child(L"EDIT", L"", ES_CENTER, w, 114, 186, 75, 21, WS_EX_CLIENTEDGE);
    child(L"BUTTON", L"Nouveaux Tarifs", BS_GROUPBOX, w, 7, 213, 206, 140);
    const wchar_t* labels[] = {L"\u20ac",          L"01/07/2013", L"01/03/2014", L"\u20ac",
                               L"Diff\u00e9rence", L"JO 2012",    L"\u20ac",     L"\u20ac"};
    // Labels step 12 pixels from 233, so the last one sits at 317.
    for (int i = 0; i < 8; ++i)
        child(L"STATIC", labels[i], 0, w, 7 + 24, 213 + 20 + 12 * i, 60, 13);
    // Edits step 27 pixels: 233, 260, 287 and 314.
    for (int i = 0; i < 4; ++i)
        child(L"EDIT", L"", ES_CENTER, w, 7 + 107, 213 + 20 + 27 * i, 75, 21, WS_EX_CLIENTEDGE);
    ShowWindow(w, SW_SHOW);
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error; "> 0" ends the loop on both.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // IsDialogMessageW gives Tab and arrow-key moves between the controls; a message it
        // consumes must not be dispatched again.
        if (!IsDialogMessageW(w, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
