#include "option_button.h"

#include "qt_glue.h"

#include "brindelor/form/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace brindelor::ui {

namespace {

// What a screen reader is told of an option: a radio button named by its
// caption, as wide as the box a click selects in (Qt's own interface gives
// the indicator and caption only), toggled as a click would.
class OptionAccessible final : public QAccessibleWidget {
public:
    explicit OptionAccessible(OptionButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override
    {
        // Not the group box's title, which the base would give.
        if (t == QAccessible::Name && option()->accessibleName().isEmpty())
            return option()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = option()->isChecked();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (option()->isEnabled())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!option()->isEnabled())
            return;
        // The focus first, as a mouse press gives it; a checked option stays so.
        option()->setFocus(Qt::OtherFocusReason);
        option()->click();
    }

private:
    OptionButton* option() const { return static_cast<OptionButton*>(widget()); }
};

QAccessibleInterface* optionAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(OptionButton::staticMetaObject.className()) && object && object->isWidgetType())
        return new OptionAccessible(static_cast<OptionButton*>(object));
    return nullptr;
}

} // namespace

OptionButton::OptionButton(form::RadioButton& option, QWidget* parent)
    : QRadioButton(fromUtf8(option.caption), parent)
    , option_(option)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(optionAccessible);
        return true;
    }();
    (void)accessibleInstalled;

    applyLayout(this, option);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { option_.changed(on); });
}

void OptionButton::takeFocus(form::FocusCause cause) { setFocus(reasonOf(cause)); }

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::keyPressEvent(QKeyEvent* event)
{
    if (option_.arrowKey(keyOf(event))) {
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(event);
}

} // namespace brindelor::ui
