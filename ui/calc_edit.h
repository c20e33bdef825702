#pragma once
// The base-tariff entry's native control: Qt's line edit with the
// drop-down button. The form's entry decides every rule (typing, pasting,
// rewriting, the calculator); this hands it the typed text and every paste
// before it goes in, and draws the unfocused value right-aligned. Editing,
// undo, input methods, the context menu and accessibility stay Qt's.

#include "brindelor/form/peers.h"

#include <QLineEdit>
#include <QString>

class QToolButton;

// Declared only: moc cannot parse the C++20 headers the form pulls in.
namespace brindelor::form {
class CalcEdit;
}

namespace brindelor::ui {

class CalcEdit final : public QLineEdit, public form::EntryPeer {
    Q_OBJECT
public:
    CalcEdit(form::CalcEdit& entry, QWidget* parent);
    ~CalcEdit() override;

    form::CalcEdit& entry() const noexcept { return entry_; }
    QToolButton* dropDownButton() const noexcept { return button_; }

    // Shorthands for the form's entry.
    QString unfocusedText() const;
    bool isCalculatorOpen() const;
    void openCalculator();

    // The peer.
    bool focused() const override { return hasFocus(); }
    void takeFocus(form::FocusCause cause) override;
    std::u16string editText() const override;
    void setEditText(std::u16string_view text) override;
    Selection selection() const override;
    void replaceTyped(std::size_t position, std::size_t length, std::u16string_view inserted,
                      std::size_t caret) override;
    void selectAllText() override { selectAll(); }
    void displayChanged() override { update(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whether the text left by putting inserted in place of length units
    // at position is one the form keeps from a paste; a refusal beeps.
    bool pasteKept(qsizetype position, qsizetype length, const QString& inserted);
    // The same for a paste over the selection, as Qt pastes.
    bool pasteOverSelectionKept(const QString& pasted);
    void placeButton();

    form::CalcEdit& entry_;
    QToolButton* button_ = nullptr;
    bool composing_ = false; // an input method's composition is shown
};

} // namespace brindelor::ui
