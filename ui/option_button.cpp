#include "option_button.h"

#include "qt_glue.h"

#include "brindelor/form/controls.h"

#include <QKeyEvent>

namespace brindelor::ui {

OptionButton::OptionButton(form::RadioButton& option, QWidget* parent)
    : QRadioButton(fromUtf8(option.caption), parent)
    , option_(option)
{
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
