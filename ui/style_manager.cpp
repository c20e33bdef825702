/*
 * Binds the platform-independent form::StyleManager to Qt. QtStyles supplies the style resource
 * texts, says which base styles can be painted, applies a resource to the application and shows
 * the error box. The static StyleManager methods forward to one form::StyleManager, built on first
 * use around a single QtStyles. The error box is shown through a replaceable DialogRunner, exec()
 * by default, so a test can drive it without blocking.
 */
#include "style_manager.h"

#include "slate_style.h"

#include "brindelor/form/style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <optional>
#include <utility>

namespace brindelor::ui {

namespace {

constexpr auto kSlate = QLatin1String("slate");

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Looks up a Qt enumerator by its unqualified name through the meta-object, e.g. "Window" gives
// QPalette::Window; an unknown name gives nullopt. The std::string copy supplies the terminating
// null that keyToValue needs and a string_view lacks.
template <typename Enum>
std::optional<Enum> enumNamed(std::string_view name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Enum>().keyToValue(std::string(name).c_str(), &ok);
    return ok ? std::optional<Enum>(static_cast<Enum>(value)) : std::nullopt;
}

void execDialog(QMessageBox& box) { box.exec(); }

// Both setDialogRunner and showStyleError reach the runner through this one function-local static.
StyleManager::DialogRunner& currentRunner()
{
    static StyleManager::DialogRunner runner = execDialog;
    return runner;
}

class QtStyles final : public form::StylePlatform {
public:
    std::vector<std::string> styleResources() override
    {
        // Reads every *.style file under :/styles in name order; a file that fails to open is
        // skipped, so fewer texts than files may come back.
        std::vector<std::string> texts;
        const QDir dir(QStringLiteral(":/styles"));
        for (const QString& file : dir.entryList({QStringLiteral("*.style")}, QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(file));
            if (f.open(QIODevice::ReadOnly))
                texts.push_back(f.readAll().toStdString());
        }
        return texts;
    }

    bool hasPainting(std::string_view base) override
    {
        // "slate" is painted by the program's own style; any other base must be a QStyleFactory
        // key. Both comparisons ignore case.
        const QString name = fromUtf8(base);
        return name.compare(kSlate, Qt::CaseInsensitive) == 0
            || QStyleFactory::keys().contains(name, Qt::CaseInsensitive);
    }

    void applyStyle(const form::StyleResource& resource) override
    {
        const QString base = fromUtf8(resource.base);
        QStyle* style =
            base.compare(kSlate, Qt::CaseInsensitive) == 0 ? new widgets::SlateStyle : QStyleFactory::create(base);
        // QStyleFactory::create gives null for an unknown name; the application's current style,
        // palette and sheet are then left as they were.
        if (style == nullptr)
            return;
        QPalette palette = style->standardPalette();
        // A role and group pair overrides the base's standard palette only when both names are Qt
        // enumerators and the resource defines that colour; every other entry keeps the base
        // colour.
        for (std::string_view roleName : form::kStyleRoles) {
            const auto role = enumNamed<QPalette::ColorRole>(roleName);
            for (std::string_view groupName : form::kStyleGroups) {
                const auto group = enumNamed<QPalette::ColorGroup>(groupName);
                const std::optional<form::Rgb> c = resource.color(roleName, groupName);
                if (role && group && c)
                    palette.setColor(*group, *role, QColor(c->red, c->green, c->blue));
            }
        }
        QApplication::setStyle(style); // takes ownership
        // setPalette comes after setStyle, so the palette built here is the one left in place.
        QApplication::setPalette(palette);
        // A style without a sheet takes away the one before it.
        const QString sheet = fromUtf8(resource.styleSheet);
        // When both the old and the new sheet are empty there is nothing to change, and the call
        // is skipped.
        if (!sheet.isEmpty() || !qApp->styleSheet().isEmpty())
            qApp->setStyleSheet(sheet);
    }

    void showStyleError(const std::string& caption, const std::string& text, const std::string& button) override
    {
        QMessageBox box(QMessageBox::Critical, fromUtf8(caption), fromUtf8(text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        // The only button carries the given caption in the reject role and is both the default and
        // the escape button, so Enter and Esc both close the box.
        QPushButton* close = box.addButton(fromUtf8(button), QMessageBox::RejectRole);
        box.setDefaultButton(close);
        box.setEscapeButton(close);
        if (const StyleManager::DialogRunner& run = currentRunner())
            run(box);
    }
};

form::StyleManager& manager()
{
    static QtStyles styles;
    static form::StyleManager manager(styles);
    return manager;
}

} // namespace

bool StyleManager::TrySetStyle(const QString& name, bool showErrorDialog)
{
    // With only a QCoreApplication, or none at all, there are no widgets to style, so nothing is
    // tried.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    return manager().TrySetStyle(name.toStdString(), showErrorDialog);
}

QStringList StyleManager::StyleNames()
{
    QStringList names;
    for (const std::string& name : manager().StyleNames())
        names << fromUtf8(name);
    return names;
}

QString StyleManager::ActiveStyleName() { return fromUtf8(manager().ActiveStyleName()); }

StyleManager::DialogRunner StyleManager::setDialogRunner(DialogRunner runner)
{
    // The old runner is moved out before the new one goes in, and an empty runner is replaced by
    // execDialog so the box still shows. A test can install a lambda and later pass the returned
    // runner back to restore the default.
    DialogRunner previous = std::move(currentRunner());
    currentRunner() = runner ? std::move(runner) : DialogRunner(execDialog);
    return previous;
}

} // namespace brindelor::ui
