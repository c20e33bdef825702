#include "form_window.h"

#include "calculator_popup.h"
#include "qt_glue.h"

#include "brindelor/form/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace brindelor::ui {

namespace {

// Screen readers see the window's controls as a user does: one the layout
// hides (the compute button) is no part of the window for them either.
class FormWindowAccessible final : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(shown().size()); }
    QAccessibleInterface* child(int index) const override { return shown().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return static_cast<int>(shown().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> shown() const
    {
        QList<QAccessibleInterface*> children;
        for (int i = 0, n = QAccessibleWidget::childCount(); i < n; ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            const auto* widget = child ? qobject_cast<const QWidget*>(child->object()) : nullptr;
            const bool hidden = widget && widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
            if (child && !hidden)
                children << child;
        }
        return children;
    }
};

QAccessibleInterface* formWindowAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(FormWindow::staticMetaObject.className()) && object && object->isWidgetType())
        return new FormWindowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

FormWindow::FormWindow(form::Form& form) : form_(form)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(formWindowAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    applyLayout(this, form);
    setWindowTitle(fromUtf8(form.caption));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(form.bounds.width, form.bounds.height);
    // Key preview: the window sees every character key meant for one of its
    // controls (or for the entry's open calculator) before that control.
    if (form.KeyPreview)
        qApp->installEventFilter(this);
}

FormWindow::~FormWindow() = default;

QWidget* FormWindow::widgetOf(const form::Control& control)
{
    if (control.kind() == form::Control::Kind::Form)
        return dynamic_cast<QWidget*>(static_cast<const form::Form&>(control).peer());
    return dynamic_cast<QWidget*>(control.peer());
}

void FormWindow::show(form::ControlPeer* first)
{
    if (first)
        first->takeFocus(form::FocusCause::Program);
    // Centred on the primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    QWidget::show();
    activateWindow(); // the keyboard focus comes with it
}

bool FormWindow::isForForm(const QObject* watched) const
{
    // A key travelling up from an ignoring child reaches the parents too:
    // only its first receiver counts.
    QWidget* focus = QApplication::focusWidget();
    if (focus && watched == focus && focus->window() == this)
        return true;
    const auto* panel = qobject_cast<const CalculatorPopup*>(watched);
    return panel && panel->isVisible() && panel->parentWidget() && panel->parentWidget()->window() == this;
}

bool FormWindow::focusNextPrevChild(bool next)
{
    // Qt's own chain would stop wherever its focus policies say; the form
    // stops only at its tab stops, an option only when checked.
    form::Key key;
    key.code = next ? form::Key::Code::Tab : form::Key::Code::Backtab;
    const TabMove move(!next);
    return form_.tabKey(key);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // KeyPress only: the ShortcutOverride that precedes it is no key.
    if (event->type() != QEvent::KeyPress || !isForForm(watched))
        return false;
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.isEmpty())
        return false;
    return form_.previewKey(text.at(0).unicode());
}

} // namespace brindelor::ui
