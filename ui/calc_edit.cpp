#include "calc_edit.h"

#include "exceptions.h"
#include "qt_glue.h"

#include "brindelor/form/calc_edit.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace brindelor::ui {

namespace {

// A key whose text QLineEdit would insert, by its own rule, so that none
// goes in unchecked: a format character (ZWJ, RLM...) whatever the
// modifiers; else, without Ctrl or Ctrl+Shift, printable, private-use or
// surrogate text (Alt+5 types a 5 on X11).
bool isTypedText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.isSurrogate() || first.category() == QChar::Other_PrivateUse;
}

// QLineEdit keeps its text this far inside the area the style gives it.
constexpr int kTextInset = 2;

} // namespace

CalcEdit::CalcEdit(form::CalcEdit& entry, QWidget* parent) : QLineEdit(parent), entry_(entry)
{
    applyLayout(this, entry);
    // The entry has no length limit; QLineEdit cuts at 32,767 by default.
    setMaxLength(std::numeric_limits<int>::max());
    // On-screen keyboards offer a number pad.
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A selection can be dragged out, as from any edit.
    setDragEnabled(true);

    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("dropDownButton"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setArrowType(Qt::DownArrow);
    button_->setToolTip(fromUtf8(form::kDropDownTip));
    button_->setAccessibleName(fromUtf8(form::kDropDownName));
    connect(button_, &QToolButton::clicked, this, [this] { entry_.dropDownClicked(); });
    connect(this, &QLineEdit::textChanged, this, [this] { entry_.textChanged(); });
    placeButton();
}

CalcEdit::~CalcEdit() = default;

QString CalcEdit::unfocusedText() const { return toQString(entry_.unfocusedText()); }

bool CalcEdit::isCalculatorOpen() const { return entry_.calculatorOpen(); }

void CalcEdit::openCalculator() { entry_.openCalculator(); }

void CalcEdit::takeFocus(form::FocusCause cause) { setFocus(reasonOf(cause)); }

std::u16string CalcEdit::editText() const { return std::u16string(view(text())); }

void CalcEdit::setEditText(std::u16string_view text) { setText(toQString(text)); }

form::EntryPeer::Selection CalcEdit::selection() const
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(selectionLength())};
}

void CalcEdit::replaceTyped(std::size_t position, std::size_t length, std::u16string_view inserted, std::size_t caret)
{
    // Selecting and inserting is what QLineEdit's own typing does: keys
    // typed in a row stay one step of its undo. setSelection() with no
    // length only places the caret, without closing that step as a caret
    // move would (the rule may insert beside the caret: "1" typed into "1").
    setSelection(static_cast<int>(position), static_cast<int>(length));
    if (length > 0 || !inserted.empty())
        insert(toQString(inserted));
    setSelection(static_cast<int>(caret), 0);
}

bool CalcEdit::pasteKept(qsizetype position, qsizetype length, const QString& inserted)
{
    bool kept = false;
    widgets::guarded([&] {
        QString resulting = text();
        resulting.replace(position, length, inserted);
        kept = entry_.pasteKept(view(resulting));
        if (!kept)
            entry_.pasteRefused();
    });
    return kept;
}

bool CalcEdit::pasteOverSelectionKept(const QString& pasted)
{
    // Nothing pasted goes in: at most the selection goes.
    if (pasted.isEmpty())
        return true;
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    return pasteKept(start, selectionLength(), pasted);
}

void CalcEdit::keyPressEvent(QKeyEvent* event)
{
    if (entry_.keyDown(keyOf(event))) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert is Paste only with X11 bindings, where QLineEdit
        // pastes the selection with it.
        const bool selection =
            event->key() == Qt::Key_Insert && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        const QString pasted =
            QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
        if (!pasteOverSelectionKept(pasted)) {
            event->accept();
            return;
        }
    } else if (isTypedText(event)) {
        entry_.type(view(event->text()));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CalcEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() && event->replacementLength() <= 0) {
        QLineEdit::inputMethodEvent(event); // a composition goes on: not in the text yet
        composing_ = !event->preeditString().isEmpty();
        return;
    }
    // The composition ends: what it commits is typing, by the typing rule.
    if (composing_) {
        QInputMethodEvent ended;
        QLineEdit::inputMethodEvent(&ended);
        composing_ = false;
    }
    if (event->replacementLength() > 0) {
        const int size = static_cast<int>(text().size());
        const int from = std::clamp(cursorPosition() + event->replacementStart(), 0, size);
        setSelection(from, std::min(event->replacementLength(), size - from));
        if (commit.isEmpty())
            del();
    }
    if (!commit.isEmpty())
        entry_.type(view(commit));
    // A new composition may start at once.
    if (!event->preeditString().isEmpty() || !event->attributes().isEmpty()) {
        QInputMethodEvent next(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&next);
        composing_ = !event->preeditString().isEmpty();
    }
    event->accept();
}

void CalcEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection at the caret the press placed.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        const QString pasted = clipboard->text(QClipboard::Selection);
        if (!pasted.isEmpty() && !pasteKept(cursorPosition(), 0, pasted)) {
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void CalcEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Its Paste is checked as Ctrl+V is. Qt names none of the actions; the
    // caption is Qt's own, translated, followed by a tab and the shortcut.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != pasteCaption)
            continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] {
            if (pasteOverSelectionKept(QGuiApplication::clipboard()->text()))
                QLineEdit::paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CalcEdit::dropEvent(QDropEvent* event)
{
    // QLineEdit inserts a drop where it falls, the selection left alone.
    const QString dropped = event->mimeData()->text();
    if (!dropped.isEmpty() && !pasteKept(cursorPositionAt(event->position().toPoint()), 0, dropped)) {
        QDragLeaveEvent leave; // hides the drop caret
        QLineEdit::dragLeaveEvent(&leave);
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void CalcEdit::focusInEvent(QFocusEvent* event)
{
    entry_.focusEntered(causeOf(event->reason()));
    QLineEdit::focusInEvent(event);
}

void CalcEdit::focusOutEvent(QFocusEvent* event)
{
    entry_.focusLeft(causeOf(event->reason()));
    QLineEdit::focusOutEvent(event);
}

void CalcEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Without the focus the entry shows its value, right-aligned: only the
    // end of a long text, which is all such a line shows.
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins())
                           .adjusted(kTextInset, 0, -kTextInset, 0);
    painter.setClipRect(area);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, toQString(entry_.unfocusedTail()));
}

void CalcEdit::placeButton()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int buttonWidth = 15;
    button_->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, std::max(0, height() - 2 * frame));
    const QMargins margins(0, 0, buttonWidth, 0);
    if (textMargins() != margins)
        setTextMargins(margins);
}

void CalcEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void CalcEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        placeButton();
}

} // namespace brindelor::ui
