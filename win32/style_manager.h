#pragma once
// The form's style manager on Windows: the styles are the program's RCDATA
// resources; the one painting is "slate" (look.h), and a style's colours
// become the host's look.

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brindelor::win32 {

class StyleManager {
public:
    // See form::StyleManager::TrySetStyle. False while no host exists.
    static bool TrySetStyle(std::string_view name, bool showErrorDialog);
    static std::vector<std::string> StyleNames();
    static std::string ActiveStyleName();

    // Test seam: shows the "not found" box. Default: TaskDialogIndirect.
    // Returns the runner that was in place; an empty one restores the default.
    using DialogRunner = std::function<void(const TASKDIALOGCONFIG&)>;
    static DialogRunner setDialogRunner(DialogRunner runner);
};

} // namespace brindelor::win32
