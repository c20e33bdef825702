#pragma once
// The form's style manager on Qt: the styles are the Qt resources
// ":/styles/*.style"; the base "slate" is painted by SlateStyle, any other by
// the QStyleFactory style of that name; a style's colours become the
// application palette over its base's standard one, its sheet the
// application style sheet.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

namespace brindelor::ui {

class StyleManager {
public:
    // See form::StyleManager::TrySetStyle. False without a QApplication.
    static bool TrySetStyle(const QString& name, bool showErrorDialog);
    static QStringList StyleNames();
    static QString ActiveStyleName();

    // Test seam: shows the "not found" box. Default: box.exec(). Returns the
    // runner that was in place; an empty function restores the default.
    using DialogRunner = std::function<void(QMessageBox&)>;
    static DialogRunner setDialogRunner(DialogRunner runner);
};

} // namespace brindelor::ui
