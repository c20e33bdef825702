/*
 * Implements the Windows side of the form's style manager. Win32Styles gives form::StyleManager
 * its platform hooks: it collects the program's RCDATA resources as style texts, treats "slate" as
 * the one painting, turns a style's colours into the host's look, and shows style errors. One
 * static manager, built over a static Win32Styles, answers the public static calls, and
 * TrySetStyle refuses while no host exists. Error dialogs go through a replaceable runner, which
 * by default is TaskDialogIndirect with a message-box fallback.
 */
#include "style_manager.h"

#include "host.h"
#include "natives.h"
#include "wide.h"

#include "brindelor/form/style.h"
#include "brindelor/form/text.h"

#include <optional>
#include <utility>

namespace brindelor::win32 {

namespace {

// The one button is the cancelling one: Escape presses it (Wine's task
// dialog ignores Escape without such a button, whatever the flags).
constexpr int kCloseButton = IDCANCEL;

// `start` with the style's colours over it; the disabled text is its
// Disabled group's.
Look lookOf(const form::StyleResource& style, Look start)
{
    // Overwrites `into` only when the style defines the role in that group, so roles the style
    // leaves out keep the value from `start`.
    const auto take = [&style](COLORREF& into, std::string_view role, std::string_view group = "Active") {
        if (const std::optional<form::Rgb> c = style.color(role, group))
            into = colorOf(*c);
    };
    take(start.window, "Window");
    take(start.windowText, "WindowText");
    take(start.base, "Base");
    take(start.text, "Text");
    take(start.button, "Button");
    take(start.buttonText, "ButtonText");
    take(start.light, "Light");
    take(start.mid, "Mid");
    take(start.dark, "Dark");
    take(start.highlight, "Highlight");
    take(start.highlightedText, "HighlightedText");
    take(start.disabledText, "Text", "Disabled");
    return start;
}

// Falls back to MessageBoxW when comctl32 is not loaded, lacks the export, or the dialog fails.
// The box shows the content and title but not the button's caption.
void showTaskDialog(const TASKDIALOGCONFIG& config)
{
    // Found at run time: without Common Controls 6 the program still starts,
    // and says the same in a message box.
    using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    FARPROC found = controls ? GetProcAddress(controls, "TaskDialogIndirect") : nullptr;
    const auto taskDialog = reinterpret_cast<TaskDialogIndirectFn>(reinterpret_cast<void*>(found));
    if (taskDialog && SUCCEEDED(taskDialog(&config, nullptr, nullptr, nullptr)))
        return;
    MessageBoxW(config.hwndParent, config.pszContent, config.pszWindowTitle, MB_OK | MB_ICONERROR);
}

// A function-local static, so the runner exists on first use, whether showStyleError or
// setDialogRunner reaches it first.
StyleManager::DialogRunner& currentRunner()
{
    static StyleManager::DialogRunner runner = showTaskDialog;
    return runner;
}

class Win32Styles final : public form::StylePlatform {
public:
    std::vector<std::string> styleResources() override
    {
        std::vector<std::string> texts;
        // Stays captureless so it converts to the enumeration's function pointer, and the vector
        // travels through `param`. Returning TRUE keeps the enumeration going, and a resource that
        // fails to load is skipped. Each text is copied with SizeofResource's length, not up to a
        // terminating zero.
        const auto collect = [](HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) -> BOOL {
            auto& found = *reinterpret_cast<std::vector<std::string>*>(param);
            HRSRC info = FindResourceW(module, name, type);
            HGLOBAL data = info ? LoadResource(module, info) : nullptr;
            const auto* bytes = data ? static_cast<const char*>(LockResource(data)) : nullptr;
            if (bytes)
                found.emplace_back(bytes, SizeofResource(module, info));
            return TRUE;
        };
        // Only the executable's own module is searched.
        EnumResourceNamesW(GetModuleHandleW(nullptr), RT_RCDATA, collect, reinterpret_cast<LONG_PTR>(&texts));
        return texts;
    }

    bool hasPainting(std::string_view base) override { return form::equalsIgnoringCase(base, "slate"); }

    void applyStyle(const form::StyleResource& style) override
    {
        Host& host = Host::instance();
        // Starting from a fresh Look means no colour of an earlier style carries over.
        host.look = lookOf(style, Look{});
        host.look.styled = true;
        // Start-up applies it before the window exists; later, the window repaints.
        if (const FormWindow* window = host.window(); window && IsWindow(window->hwnd()))
            RedrawWindow(window->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    void showStyleError(const std::string& caption, const std::string& text, const std::string& button) override
    {
        const std::wstring wideCaption = wide(caption);
        const std::wstring wideText = wide(text);
        const std::wstring wideButton = wide(button);
        // The dialog config points at this button and at the wide strings, so all of them must
        // outlive run().
        const TASKDIALOG_BUTTON close{kCloseButton, wideButton.c_str()};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof(config);
        config.hwndParent = GetActiveWindow();
        config.hInstance = GetModuleHandleW(nullptr);
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION; // Escape and the close box: the one button
        config.pszWindowTitle = wideCaption.c_str();
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = wideText.c_str();
        config.cButtons = 1;
        config.pButtons = &close;
        config.nDefaultButton = kCloseButton;
        if (const StyleManager::DialogRunner& run = currentRunner())
            run(config);
    }
};

form::StyleManager& manager()
{
    // Declared before the manager that holds a reference to it, so it is destroyed after the
    // manager.
    static Win32Styles styles;
    static form::StyleManager manager(styles);
    return manager;
}

} // namespace

bool StyleManager::TrySetStyle(std::string_view name, bool showErrorDialog)
{
    if (!Host::exists())
        return false;
    // A false return from this call may mean the style was not found; with showErrorDialog set,
    // the error goes to the runner.
    return manager().TrySetStyle(name, showErrorDialog);
}

std::vector<std::string> StyleManager::StyleNames() { return manager().StyleNames(); }

std::string StyleManager::ActiveStyleName() { return manager().ActiveStyleName(); }

StyleManager::DialogRunner StyleManager::setDialogRunner(DialogRunner runner)
{
    // The old runner is moved out first so it can be returned. An empty replacement installs
    // showTaskDialog, so the stored runner is never left empty.
    DialogRunner previous = std::move(currentRunner());
    currentRunner() = runner ? std::move(runner) : DialogRunner(showTaskDialog);
    return previous;
}

} // namespace brindelor::win32
