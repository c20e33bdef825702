/*
 * Shows the calculator as a popup frame under the entry: a right-aligned display label above a
 * grid of key buttons built from the form's key table, each click handed to the entry's
 * calculatorPress. popUp refreshes the display and decimal key, polishes, sizes and places the
 * frame beside the entry, then shows it. The entry widget keeps the focus throughout, and key
 * presses that reach the popup go to the entry's calculator rules through the event filter.
 */
#include "calculator_popup.h"

#include "qt_glue.h"

#include "brindelor/form/calc_edit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace brindelor::ui {

CalculatorPopup::CalculatorPopup(form::CalcEdit& entry, QWidget* entryWidget)
    : QFrame(entryWidget, Qt::Popup)
    , entry_(entry)
    , entryWidget_(entryWidget)
{
    setObjectName(QStringLiteral("calculatorPopup"));
    setAccessibleName(QStringLiteral("Calculatrice"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // The entry keeps the focus; we take its keys through the filter.
    setFocusPolicy(Qt::NoFocus);
    // Focus requests made on the popup go to the entry widget instead, so it never takes the focus
    // from the entry.
    setFocusProxy(entryWidget);
    // The click that closes the panel must not reach what lies below it
    // (the drop-down button would open it again).
    setAttribute(Qt::WA_NoMouseReplay);
    // Filtering its own events lets eventFilter see each key press before QFrame handles it.
    installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(form::kCalculatorMargin, form::kCalculatorMargin, form::kCalculatorMargin,
                               form::kCalculatorMargin);
    layout->setSpacing(form::kCalculatorMargin);

    display_ = new QLabel(this);
    display_->setObjectName(QStringLiteral("display"));
    display_->setAccessibleName(QStringLiteral("Affichage"));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    display_->setMinimumHeight(form::kCalculatorKeyHeight);
    display_->setBackgroundRole(QPalette::Base);
    display_->setAutoFillBackground(true);
    layout->addWidget(display_);

    auto* keys = new QGridLayout;
    keys->setSpacing(form::kCalculatorKeyGap);
    layout->addLayout(keys);
    for (const form::CalculatorKeyInfo& info : form::kCalculatorKeys) {
        auto* button = new QToolButton(this);
        button->setObjectName(fromUtf8(info.id));
        button->setText(fromUtf8(info.caption));
        button->setToolTip(fromUtf8(info.tip));
        button->setAccessibleName(fromUtf8(info.accessibleName));
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(form::kCalculatorKeyWidth, form::kCalculatorKeyHeight);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const form::CalculatorKey key = info.key;
        connect(button, &QToolButton::clicked, this, [this, key] { entry_.calculatorPress(key); });
        keys->addWidget(button, info.row, info.column, 1, info.columnSpan);
        // Kept so that refresh can relabel this key with the entry's current decimal caption.
        if (key == form::CalculatorKey::Point)
            pointKey_ = button;
    }
}

CalculatorPopup::~CalculatorPopup() = default;

void CalculatorPopup::popUp()
{
    // Refreshing first puts the current display text and point caption in place before sizeHint is
    // read for placement.
    refresh();
    // Polishing applies the style now, so sizeHint below already reflects the style's metrics.
    ensurePolished();
    placeAgainstEntry();
    show();
}

void CalculatorPopup::placeAgainstEntry()
{
    const QSize size = sizeHint();
    const QRect entry(entryWidget_->mapToGlobal(QPoint(0, 0)), entryWidget_->size());
    // The popup is placed within the available area of the screen that holds the entry.
    const QRect area = entryWidget_->screen()->availableGeometry();
    setGeometry(toQRect(form::calculatorPlacement(toRect(entry), size.width(), size.height(), toRect(area))));
}

QString CalculatorPopup::displayText() const { return display_->text(); }

void CalculatorPopup::refresh()
{
    // Stays null when the key table has no Point key.
    if (pointKey_)
        pointKey_->setText(fromUtf8(entry_.decimalCaption()));
    display_->setText(fromUtf8(entry_.calculatorDisplay()));
}

bool CalculatorPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Every key press is consumed here; only one the entry reports as PassOn is sent on to the
    // entry widget.
    if (entry_.calculatorKey(keyOf(key)) == form::CalcEdit::KeyResult::PassOn)
        static_cast<QObject*>(entryWidget_)->event(event); // the entry moves the focus on
    return true;
}

} // namespace brindelor::ui
