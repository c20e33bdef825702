// The base-tariff entry in the window: typing, the rewriting when the focus
// comes and goes, the display without the focus, pasting by every way Qt
// pastes, input methods, the undo of what went through the rules, and the
// drop-down calculator.

#include "ui_test_main.h"
#include "window_fixture.h"

#include "brindelor/tariff/extended.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QMenu>
#include <QMimeData>
#include <QScreen>

using brindelor::test::WindowFixture;

namespace {

// The group separator the entry shows in the French tests; fr() puts it where "_" stands.
const QString kNnbsp = QStringLiteral("\u202F");

// "1_234,5" with the French group separator in place of "_".
QString fr(const char* text) { return QString::fromUtf8(text).replace(u'_', kNnbsp); }

// The columns where the entry's text area has ink (pixels far from the
// background), as [first, last]; (-1, -1) when there is none.
std::pair<int, int> inkColumns(QWidget* entry, int textAreaRight)
{
    // Converted to RGB32 so pixel() gives comparable colours whatever format the grab has.
    const QImage image = entry->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The pixel at (4, 4) stands for the background; the four rows nearest the top and bottom
    // edges are never scanned.
    const QRgb background = image.pixel(4, 4);
    int first = -1;
    int last = -1;
    for (int x = 3; x < textAreaRight; ++x) {
        for (int y = 4; y < image.height() - 4; ++y) {
            const QRgb p = image.pixel(x, y);
            const int distance = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background))
                + std::abs(qBlue(p) - qBlue(background));
            // A summed channel difference above 200 counts as ink, so faint anti-aliasing and
            // frame shading do not; the first inked pixel marks the column and ends its scan.
            if (distance > 200) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class CalcEditTest : public QObject {
    Q_OBJECT

    WindowFixture f;

    brindelor::ui::CalculatorPopup* popup() const { return f.popup(); }
    // Calculator keys are found by object name inside the popup.
    QToolButton* calcKey(const char* name) const { return popup()->findChild<QToolButton*>(QString::fromLatin1(name)); }

private slots:
    // Qt runs init and cleanup around each test function and each data row, so every row starts
    // from a fresh window with no beeps.
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void typing_data();
    void typing();
    void typingWhatQtWouldInsert_data();
    void typingWhatQtWouldInsert();
    void typingOverALoneSurrogate();
    void typingBetweenGroups();
    void editingKeys();
    void undoSteps_data();
    void undoSteps();
    void rewriting_data();
    void rewriting();
    void mouseFocusSelectsNothing();
    void display();
    void paste_data();
    void paste();
    void redoCannotBringARefusedPasteBack();
    void typingAfterPastedSpaces();
    void drop_data();
    void drop();
    void selectionPaste_data();
    void selectionPaste();
    void inputMethodCommit();
    void inputMethodComposition();
    void inputMethodCommitReplaces_data();
    void inputMethodCommitReplaces();
    void inputMethodHints();
    void megabytePaste();

    void calculatorOpens_data();
    void calculatorOpens();
    void calculatorButtonToggles();
    void calculatorAccepts_data();
    void calculatorAccepts();
    void calculatorByClicks();
    void calculatorDiscards_data();
    void calculatorDiscards();
    void calculatorErrorUntilClear();
    void calculatorFromATextBeyondTheRange_data();
    void calculatorFromATextBeyondTheRange();
};

// Keys typed into the empty entry, the text, the beeps.
void CalcEditTest::typing_data()
{
    // Each refused key beeps once and leaves the text as it was.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    // clang-format off
    QTest::newRow("12,345: third decimal refused") << "12,345" << "12,34" << 1;
    // Typing allows two decimals, whereas a paste keeps three. The point key types the locale's
    // decimal comma.
    QTest::newRow("12.5: point enters the comma") << "12.5" << "12,5" << 0;
    QTest::newRow("1a2: letter refused") << "1a2" << "12" << 1;
    QTest::newRow("1e5: no exponent") << "1e5" << "15" << 1;
    QTest::newRow("-5: leading sign") << "-5" << "-5" << 0;
    QTest::newRow("5-: sign after digits refused") << "5-" << "5" << 1;
    // A second decimal separator, comma or point, is refused, and the digit after it still goes
    // in: "1,23".
    QTest::newRow("1,2,3: second separator refused") << "1,2,3" << "1,23" << 1;
    QTest::newRow("1.2,3: second separator refused") << "1.2,3" << "1,23" << 1;
    QTest::newRow("space refused") << " " << "" << 1;
    // "\r" is Enter, which neither inserts nor beeps.
    QTest::newRow("1<Enter>2: Enter does nothing") << "1\r2" << "12" << 0;
    // clang-format on
}

void CalcEditTest::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    f.type(keys);
    QCOMPARE(f.entry()->text(), text);
    QCOMPARE(f.beeps, beeps);
    // Five empty fields show that no key computed anything.
    QCOMPARE(f.fields(), QStringList(5, QString()));
}

// Into "12": a key's text and modifiers, the text after, the beeps. Qt
// would insert each of these itself, unchecked.
void CalcEditTest::typingWhatQtWouldInsert_data()
{
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    // clang-format off
    QTest::newRow("zero-width space refused") << "\u200B" << int(Qt::NoModifier) << "12" << 1;
    QTest::newRow("ZWJ with Ctrl+Shift refused") << "\u200D" << int(Qt::ControlModifier | Qt::ShiftModifier) << "12" << 1;
    QTest::newRow("private use refused") << "\uE000" << int(Qt::NoModifier) << "12" << 1;
    // Alt does not stop a digit, and Alt with a letter beeps as any refused key; Ctrl drops the
    // key silently.
    QTest::newRow("Alt+5 types 5") << "5" << int(Qt::AltModifier) << "125" << 0;
    QTest::newRow("Alt+a refused") << "a" << int(Qt::AltModifier) << "12" << 1;
    QTest::newRow("Ctrl+5 types nothing") << "5" << int(Qt::ControlModifier) << "12" << 0;
    // clang-format on
}

void CalcEditTest::typingWhatQtWouldInsert()
{
    QFETCH(QString, keyText);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    f.type(QStringLiteral("12"));
    // The key code is the first character's upper-case code unit, which for non-letters is the
    // character itself.
    const auto code = Qt::Key(keyText.front().toUpper().unicode());
    // The event carries the key text explicitly, so the rules, not the key code, decide what goes
    // in.
    QTest::sendKeyEvent(QTest::Click, f.handle(), code, keyText, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.entry()->text(), text);
    QCOMPARE(f.beeps, beeps);
}

void CalcEditTest::typingOverALoneSurrogate()
{
    // A lone surrogate is one "?" byte for the rules, not two: typing over
    // it once took the next digit with it.
    QGuiApplication::clipboard()->setText(QString(QChar(0xD800)) + QStringLiteral("5"));
    // Pastes a lone surrogate followed by 5; the paste rule keeps both.
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_Home);
    f.key(Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Right from Home selects just that one code unit.
    QCOMPARE(f.entry()->selectedText().size(), 1);
    f.type(QStringLiteral("7"));
    QCOMPARE(f.entry()->text(), QStringLiteral("75"));
    // The 7 replaces the surrogate only, leaving the 5 and the caret between them.
    QCOMPARE(f.entry()->cursorPosition(), 1);
    QCOMPARE(f.beeps, 0);
}

void CalcEditTest::typingBetweenGroups()
{
    // Positions around the three-byte U+202F must reach the rules right.
    f.type(QStringLiteral("1234,5"));
    f.key(Qt::Key_Tab);
    // Going out and coming back groups the text: "1234,5" becomes "1_234,5".
    f.key(Qt::Key_Backtab);
    QCOMPARE(f.entry()->text(), fr("1_234,5"));
    f.key(Qt::Key_Home);
    f.key(Qt::Key_Right);
    // Two Rights put the caret after the separator, at position 2; the 9 goes in there and the
    // caret ends at 3. The text is not regrouped while focused.
    f.key(Qt::Key_Right);
    f.type(QStringLiteral("9"));
    QCOMPARE(f.entry()->text(), fr("1_9234,5"));
    QCOMPARE(f.entry()->cursorPosition(), 3);
    f.key(Qt::Key_End);
    f.type(QStringLiteral("6"));
    QCOMPARE(f.entry()->text(), fr("1_9234,56"));
    QCOMPARE(f.beeps, 0);
    // A 7 would be a third decimal.
    f.type(QStringLiteral("7"));
    QCOMPARE(f.beeps, 1);
    f.key(Qt::Key_Home);
    f.key(Qt::Key_Right);
    f.key(Qt::Key_Right);
    // A comma after the separator would be a second decimal separator.
    f.type(QStringLiteral(","));
    QCOMPARE(f.beeps, 2);
    QCOMPARE(f.entry()->text(), fr("1_9234,56"));
}

void CalcEditTest::editingKeys()
{
    f.type(QStringLiteral("123"));
    f.key(Qt::Key_Backspace);
    QCOMPARE(f.entry()->text(), QStringLiteral("12"));
    f.key(Qt::Key_Left);
    f.key(Qt::Key_Left);
    // Two Lefts from the end of "12" put the caret before the 1, which Delete removes.
    f.key(Qt::Key_Delete);
    QCOMPARE(f.entry()->text(), QStringLiteral("2"));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), QStringLiteral("12"));
    // Ctrl+A then a digit replaces the whole text.
    f.key(Qt::Key_A, Qt::ControlModifier);
    f.type(QStringLiteral("7"));
    QCOMPARE(f.entry()->text(), QStringLiteral("7"));
    f.key(Qt::Key_A, Qt::ControlModifier);
    f.key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), QString());
    // Cut puts the text on the clipboard; two pastes then give "77".
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
    f.key(Qt::Key_V, Qt::ControlModifier);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), QStringLiteral("77"));
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Enter, Qt::KeypadModifier);
    // Return and keypad Enter change nothing and compute nothing.
    QCOMPARE(f.entry()->text(), QStringLiteral("77"));
    QCOMPARE(f.beeps, 0);
    QCOMPARE(f.fields(), QStringList(5, QString()));
}

// Keys into the empty entry ("<" is Left, "*" Ctrl+A, "v" Ctrl+V), the
// text after them, then the text after each Ctrl+Z until nothing is left to
// undo. Typing goes through the rules yet is undone as typing in any edit;
// redo walks the same steps back.
void CalcEditTest::undoSteps_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("undone");

    // clang-format off
    QTest::newRow("typing in a row is one step") << "123" << "" << "123" << QStringList{""};
    QTest::newRow("the decimal key is typing too") << "1.5" << "" << "1,5" << QStringList{""};
    // Left puts the caret between 1 and 2, so the 3 lands there, giving "132"; undo then gives
    // "12", then empty.
    QTest::newRow("a caret move separates") << "12<3" << "" << "132" << QStringList{"12", ""};
    // clang-format on
    // The rule puts a "1" typed into "11" after both: still one step.
    // clang-format off
    QTest::newRow("typing where the rule inserts beside the caret") << "11<11" << "" << "1111"
                                                                    << QStringList{"11", ""};
    // Typed 1, pasted 23, typed 4: the paste splits the typing into three steps, undone to "123",
    // "1" and empty.
    QTest::newRow("a paste is its own step") << "1v4" << "23" << "1234" << QStringList{"123", "1", ""};
    QTest::newRow("typing over a selection brings it back") << "12345*9" << "" << "9" << QStringList{"12345", ""};
    // clang-format on
}

void CalcEditTest::undoSteps()
{
    QFETCH(QString, keys);
    QFETCH(QString, clip);
    QFETCH(QString, after);
    QFETCH(QStringList, undone);

    // Set before the keys, for the rows with a "v".
    QGuiApplication::clipboard()->setText(clip);
    for (const QChar c : keys) {
        if (c == u'<')
            f.key(Qt::Key_Left);
        else if (c == u'*')
            f.key(Qt::Key_A, Qt::ControlModifier);
        else if (c == u'v')
            f.key(Qt::Key_V, Qt::ControlModifier);
        else
            f.type(QString(c));
    }
    QCOMPARE(f.entry()->text(), after);
    QCOMPARE(f.beeps, 0);

    QStringList seen;
    // Bounded so an undo stack that never empties stops one step past the expected list and fails
    // the comparison instead of looping.
    while (f.entry()->isUndoAvailable() && seen.size() <= undone.size()) {
        f.key(Qt::Key_Z, Qt::ControlModifier);
        seen << f.entry()->text();
    }
    QCOMPARE(seen, undone);

    // Redo should give the undone texts in reverse, minus the final empty one, then the text
    // before undoing: for "1v4", undone {"123", "1", ""} gives {"1", "123", "1234"}.
    QStringList expected;
    for (qsizetype i = undone.size() - 2; i >= 0; --i)
        expected << undone.at(i);
    expected << after;
    // The redo shortcut comes from the platform's key bindings, since it differs between
    // platforms.
    const QKeySequence redo = QKeySequence::keyBindings(QKeySequence::Redo).value(0);
    QStringList redone;
    while (f.entry()->isRedoAvailable() && redone.size() <= expected.size()) {
        QTest::keySequence(f.handle(), redo);
        redone << f.entry()->text();
    }
    QCOMPARE(redone, expected);
    QCOMPARE(f.beeps, 0);
}

// Typed text; the text once the focus has left; what the entry shows then.
void CalcEditTest::rewriting_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("shown");

    // clang-format off
    QTest::newRow("fr 1234,5") << "1234,5" << fr("1_234,5") << fr("1_234,5");
    // Seven digits take two separators: 1_234_567.
    QTest::newRow("fr 1234567") << "1234567" << fr("1_234_567") << fr("1_234_567");
    QTest::newRow("fr -1234,5") << "-1234,5" << fr("-1_234,5") << fr("-1_234,5");
    QTest::newRow("fr 0012") << "0012" << "12" << "12";
    // Trailing decimal zeros and a bare comma go on leaving; "0,05" keeps its zeros, which are not
    // trailing.
    QTest::newRow("fr 1,50") << "1,50" << "1,5" << "1,5";
    QTest::newRow("fr 1,") << "1," << "1" << "1";
    QTest::newRow("fr 0,05") << "0,05" << "0,05" << "0,05";
    QTest::newRow("empty shows 0") << "" << "" << "0";
    // A negative zero and a lone sign both empty the entry, shown as "0".
    QTest::newRow("-0 empties") << "-0" << "" << "0";
    QTest::newRow("lone sign reads 0") << "-" << "" << "0";
    // clang-format on
}

void CalcEditTest::rewriting()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, shown);

    f.type(typed);
    QCOMPARE(f.entry()->text(), typed); // never rewritten while typing
    f.key(Qt::Key_Tab);
    QVERIFY(!f.entry()->hasFocus());
    // Leaving rewrites the text in the entry itself, not only its display.
    QCOMPARE(f.entry()->text(), left);
    QCOMPARE(f.entry()->unfocusedText(), shown);
    // Coming back from the keyboard selects it all.
    f.key(Qt::Key_Backtab);
    QVERIFY(f.entry()->hasFocus());
    QCOMPARE(f.entry()->text(), left);
    QCOMPARE(f.entry()->selectedText(), left);
    QCOMPARE(f.beeps, 0);
}

void CalcEditTest::mouseFocusSelectsNothing()
{
    f.type(QStringLiteral("1234"));
    f.key(Qt::Key_Tab);
    // A click near the left edge gives the focus with no selection and the caret at 0; the text
    // keeps the grouping it got on leaving.
    f.click(f.entry(), QPoint(4, f.entry()->height() / 2));
    QVERIFY(f.entry()->hasFocus());
    QCOMPARE(f.entry()->text(), fr("1_234"));
    QVERIFY(!f.entry()->hasSelectedText());
    QCOMPARE(f.entry()->cursorPosition(), 0);
}

void CalcEditTest::display()
{
    // Without the focus the value is drawn right-aligned, 0 as "0"; with
    // the focus the text is a plain left-aligned edit.
    const int textRight = f.entry()->dropDownButton()->x() - 1;
    const int middle = f.entry()->width() / 2;
    f.key(Qt::Key_Tab);
    auto [first, last] = inkColumns(f.entry(), textRight);
    // Unfocused, the "0" must begin past the middle and end within six pixels of the text area's
    // right edge.
    QVERIFY2(first > middle, qPrintable(QStringLiteral("0 drawn from x=%1").arg(first)));
    QVERIFY(last >= textRight - 6);

    f.key(Qt::Key_Backtab);
    f.type(QStringLiteral("12"));
    std::tie(first, last) = inkColumns(f.entry(), textRight);
    // Focused, "12" starts in the left quarter.
    QVERIFY2(first >= 0 && first < middle / 2, qPrintable(QStringLiteral("12 drawn from x=%1").arg(first)));

    // A new locale repaints with its separators.
    f.type(QStringLiteral("345,5"));
    f.key(Qt::Key_Tab);
    QCOMPARE(f.entry()->unfocusedText(), fr("12_345,5"));
    // Replacing the locale source repaints the unfocused text with German separators.
    brindelor::app::Application::instance()->localeSettings().setLocaleSource(
        [] { return QLocale(QLocale::German, QLocale::Germany); });
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("12.345,5"));
    // The source is set back to empty before the test ends.
    brindelor::app::Application::instance()->localeSettings().setLocaleSource({});
}

// Clipboard text pasted into an entry holding "before" (all selected or
// the caret at the end), by a given way; the text after, the beeps.
void CalcEditTest::paste_data()
{
    QTest::addColumn<QString>("how");
    // selectAll says whether the pasted text replaces all of "before" or goes after it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");

    // clang-format off
    QTest::newRow("Ctrl+V 1234,56") << "ctrl+v" << "" << false << "1234,56" << "1234,56" << 0;
    // A paste may keep three decimals and plain-space grouping, neither of which typing allows; a
    // paste with no digit is kept too.
    QTest::newRow("Ctrl+V 12,345 keeps three decimals") << "ctrl+v" << "" << false << "12,345" << "12,345" << 0;
    QTest::newRow("Ctrl+V grouped 1 234,5") << "ctrl+v" << "" << false << "1 234,5" << "1 234,5" << 0;
    QTest::newRow("Ctrl+V abc: no digit, kept") << "ctrl+v" << "" << false << "abc" << "abc" << 0;
    // A paste the rules refuse is taken back whole, with one beep, leaving the text as before.
    QTest::newRow("Ctrl+V 12,3,4 undone") << "ctrl+v" << "" << false << "12,3,4" << "" << 1;
    QTest::newRow("Ctrl+V 1-2 undone") << "ctrl+v" << "" << false << "1-2" << "" << 1;
    // ",5" after "1,2" would give a second comma.
    QTest::newRow("Ctrl+V ,5 after 1,2 undone") << "ctrl+v" << "1,2" << false << ",5" << "1,2" << 1;
    QTest::newRow("Ctrl+V x,y after 1,2 undone") << "ctrl+v" << "1,2" << false << "x,y" << "1,2" << 1;
    // A paste over a selection replaces it; a refused one restores the selected text.
    QTest::newRow("Ctrl+V 5 over 1,2") << "ctrl+v" << "1,2" << true << "5" << "5" << 0;
    QTest::newRow("Ctrl+V 1,2,3 over 12 undone") << "ctrl+v" << "12" << true << "1,2,3" << "12" << 1;
    QTest::newRow("Shift+Insert 99,5") << "shift+insert" << "" << false << "99,5" << "99,5" << 0;
    // Shift+Insert and the menu's paste item meet the same rule as Ctrl+V.
    QTest::newRow("Shift+Insert 9,9,9 undone") << "shift+insert" << "1" << false << "9,9,9" << "1" << 1;
    QTest::newRow("menu Coller 1234") << "menu" << "" << false << "1234" << "1234" << 0;
    QTest::newRow("menu Coller 1,2,3 undone") << "menu" << "7" << false << "1,2,3" << "7" << 1;
    // clang-format on
}

// A pasted "1 000" keeps its plain spaces; they must not lock the entry.
void CalcEditTest::typingAfterPastedSpaces()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("1 000"));
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), QStringLiteral("1 000"));
    f.type(QStringLiteral("5,2"));
    // Typing after the pasted spaces is still accepted.
    QCOMPARE(f.entry()->text(), QStringLiteral("1 0005,2"));
    QCOMPARE(f.beeps, 0);
    f.type(QStringLiteral(" "));
    QCOMPARE(f.beeps, 1); // a typed space is still no digit
    f.key(Qt::Key_Tab);
    // On leaving, "1 0005,2" is read as 10005,2 and regrouped: the plain space goes and the
    // separator falls after "10".
    QCOMPARE(f.entry()->text(), QStringLiteral("10") + QStringLiteral("\u202F") + QStringLiteral("005,2"));
}

void CalcEditTest::paste()
{
    QFETCH(QString, how);
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(QString, clip);
    QFETCH(QString, after);
    QFETCH(int, beeps);

    f.type(before);
    if (selectAll)
        f.key(Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(clip);
    if (how == u"ctrl+v") {
        f.key(Qt::Key_V, Qt::ControlModifier);
    } else if (how == u"shift+insert") {
        f.key(Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // The right click must open a menu, and the accelerator key must close it once it has
        // pasted.
        f.click(f.entry(), QPoint(10, 10), Qt::RightButton);
        QVERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        f.type(QStringLiteral("l")); // Co&ller
        QVERIFY(!QApplication::activePopupWidget());
    }
    QCOMPARE(f.entry()->text(), after);
    QCOMPARE(f.beeps, beeps);
    // The entry keeps the focus, after the menu too.
    QVERIFY(f.entry()->hasFocus());
    // Only a kept paste that changed the text leaves a step to undo.
    if (beeps == 0 && after != before) {
        // A kept paste is one edit: undo takes it back.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.entry()->text(), before);
    }
}

void CalcEditTest::redoCannotBringARefusedPasteBack()
{
    f.type(QStringLiteral("1,2"));
    QGuiApplication::clipboard()->setText(QStringLiteral(",5"));
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.beeps, 1);
    // Both redo shortcuts are tried; neither brings the refused paste back.
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), QStringLiteral("1,2"));
}

// Text dropped on the entry holding "5": kept or taken back.
void CalcEditTest::drop_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    // clang-format off
    QTest::newRow("12 kept") << "12" << "512" << 0;
    // A dropped text meets the paste rule: a second comma, or a sign after a digit, is taken back
    // with a beep.
    QTest::newRow("1,2,3 undone") << "1,2,3" << "5" << 1;
    QTest::newRow("-1 after a digit undone") << "-1" << "5" << 1;
    // clang-format on
}

void CalcEditTest::drop()
{
    QFETCH(QString, dropped);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    f.type(QStringLiteral("5"));
    // No drag source in tests: the drop events as a drag would bring them.
    QMimeData data;
    data.setText(dropped);
    // Dropped near the right edge, so the text goes in after the "5".
    const QPointF at(f.entry()->width() - 20, f.entry()->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.entry(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.entry(), &dropEvent);
    QCOMPARE(f.entry()->text(), after);
    QCOMPARE(f.beeps, beeps);
    // A refused drop left no step to redo.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QTest::keySequence(f.handle(), QKeySequence::keyBindings(QKeySequence::Redo).value(0));
    QCOMPARE(f.entry()->text(), after);
}

// The X11 selection, pasted by the middle button where it is pressed or by
// Ctrl+Shift+Insert at the caret.
void CalcEditTest::selectionPaste_data()
{
    QTest::addColumn<bool>("byKey");
    // clang-format off
    QTest::newRow("middle button") << false;
    QTest::newRow("Ctrl+Shift+Insert") << true;
    // clang-format on
}

void CalcEditTest::selectionPaste()
{
    QFETCH(bool, byKey);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("no selection clipboard on this platform (run under X11)");
    const QKeySequence selectionKey(QStringLiteral("Ctrl+Shift+Ins"));
    if (byKey && !QKeySequence::keyBindings(QKeySequence::Paste).contains(selectionKey))
        QSKIP("Ctrl+Shift+Insert pastes the selection with X11 bindings only");
    // The middle button pastes where it is pressed, near the right edge after "12"; the key pastes
    // at the caret, which is at the end.
    const auto paste = [&] {
        if (byKey)
            f.key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
        else
            f.click(f.entry(), QPoint(f.entry()->width() - 25, 10), Qt::MiddleButton);
    };
    f.type(QStringLiteral("12"));
    // The clipboard holds "x", so pasting from the wrong source would show as an x in the text.
    clipboard->setText(QStringLiteral("x"));
    clipboard->setText(QStringLiteral(",3,4"), QClipboard::Selection);
    // Waits until the selection reads back what was set, since it may settle asynchronously.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral(",3,4"));
    paste();
    // The second comma is refused with a beep; the next paste, "34", goes in after "12" without
    // another.
    QCOMPARE(f.entry()->text(), QStringLiteral("12"));
    QCOMPARE(f.beeps, 1);
    clipboard->setText(QStringLiteral("34"), QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("34"));
    paste();
    QCOMPARE(f.entry()->text(), QStringLiteral("1234"));
    QCOMPARE(f.beeps, 1);
}

void CalcEditTest::inputMethodCommit()
{
    // A committed composition is typing: the same rule, the same beep.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1,2a3"));
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    // The commit goes in up to the refused letter; the 3 after it is dropped too, with one beep
    // for all of it.
    QCOMPARE(f.entry()->text(), QStringLiteral("1,2"));
    QCOMPARE(f.beeps, 1);
}

void CalcEditTest::inputMethodComposition()
{
    // A composition is shown, not in the text, and meets no rule until it
    // is committed.
    f.type(QStringLiteral("5"));
    // A composition "1a" with its cursor at the end; as typing, the letter would be refused.
    QInputMethodEvent preedit(QStringLiteral("1a"), {{QInputMethodEvent::Cursor, 2, 1, {}}});
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &preedit);
    QCOMPARE(f.entry()->text(), QStringLiteral("5"));
    QCOMPARE(f.beeps, 0);
    // The text reported to the input method leaves the composition out.
    QCOMPARE(f.entry()->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("5"));

    // Committed, it is typing; a composition may start again at once.
    QInputMethodEvent commit(QStringLiteral("2"), {{QInputMethodEvent::Cursor, 1, 1, {}}});
    commit.setCommitString(QStringLiteral("1a"));
    // The commit "1a" keeps the 1 and beeps for the letter, while "2" starts a new composition.
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    QCOMPARE(f.entry()->text(), QStringLiteral("51"));
    QCOMPARE(f.beeps, 1);
    QInputMethodEvent end;
    end.setCommitString(QStringLiteral("2"));
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &end);
    QCOMPARE(f.entry()->text(), QStringLiteral("512"));
    // The caret ends after the committed 2.
    QCOMPARE(f.entry()->cursorPosition(), 3);
    QCOMPARE(f.beeps, 1);
    // The typed 5 and both commits are one undo step.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), QString());
}

// Into a pasted "12345", the caret placed by keys ("^" Home, ">" Right,
// "<" Left): a commit replacing a range relative to the caret; the text and
// the caret after, the beeps.
void CalcEditTest::inputMethodCommitReplaces_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("beeps");

    // clang-format off
    QTest::newRow("plain commit") << "^>" << "67" << 0 << 0 << "1672345" << 3 << 0;
    // From the end, start -3 and length 2 cover "34", replaced by 9 to give "1295" with the caret
    // after the 9 at 3. In the row above, Home and Right put the caret at 1 and "67" goes in there
    // with nothing replaced.
    QTest::newRow("the two before the caret") << "" << "9" << -3 << 2 << "1295" << 3 << 0;
    // Length 1 at the caret replaces the "2" after it: "167345".
    QTest::newRow("the one after the caret") << "^>" << "67" << 0 << 1 << "167345" << 3 << 0;
    // An empty commit over the two before the caret just removes "45".
    QTest::newRow("no commit: removed") << "" << "" << -2 << 2 << "123" << 3 << 0;
    // Left puts the caret at 4; a length past the end stops there, so only "5" is replaced.
    QTest::newRow("beyond the end: up to it") << "<" << "9" << 0 << 9 << "12349" << 5 << 0;
    // clang-format on
    // The range stays selected, as typing over it would have replaced it.
    // clang-format off
    QTest::newRow("a letter refused, nothing replaced") << "" << "a" << -3 << 2 << "12345" << 4 << 1;
    // clang-format on
}

void CalcEditTest::inputMethodCommitReplaces()
{
    QFETCH(QString, keys);
    QFETCH(QString, commit);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    QFETCH(int, beeps);

    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    f.key(Qt::Key_V, Qt::ControlModifier);
    for (const QChar c : keys)
        f.key(c == u'^' ? Qt::Key_Home : c == u'>' ? Qt::Key_Right : Qt::Key_Left);
    QInputMethodEvent event;
    // The start is relative to the caret; that range is replaced with the commit string.
    event.setCommitString(commit, start, length);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &event);
    QCOMPARE(f.entry()->text(), after);
    QCOMPARE(f.entry()->cursorPosition(), cursor);
    QCOMPARE(f.beeps, beeps);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // A kept commit undoes back to the paste; after a refused one, undo takes the paste itself
    // back, leaving nothing.
    QCOMPARE(f.entry()->text(), beeps == 0 ? QStringLiteral("12345") : QString());
}

void CalcEditTest::inputMethodHints()
{
    // An on-screen keyboard asks the focused control what it takes and
    // offers a number pad.
    QCOMPARE(QGuiApplication::focusObject(), f.entry());
    const QVariant hints = QInputMethod::queryFocusObject(Qt::ImHints, {});
    QVERIFY(hints.isValid());
    QVERIFY(Qt::InputMethodHints(hints.toInt()).testFlag(Qt::ImhFormattedNumbersOnly));
    QVERIFY(QInputMethod::queryFocusObject(Qt::ImEnabled, {}).toBool());
}

void CalcEditTest::megabytePaste()
{
    // A megabyte of digits goes in, can be typed after and left. Its speed
    // is make bench's to measure.
    const QString digits(1 << 20, u'7');
    QGuiApplication::clipboard()->setText(digits);
    f.key(Qt::Key_V, Qt::ControlModifier);
    // The whole megabyte goes in, none of it refused.
    QCOMPARE(f.entry()->text().size(), digits.size());
    f.key(Qt::Key_End);
    f.type(QStringLiteral("5,5"));
    f.key(Qt::Key_Backspace);
    // Backspace removed the last "5" of "5,5".
    QCOMPARE(f.entry()->text(), digits + QStringLiteral("5,"));
    f.key(Qt::Key_Tab); // beyond the extended range: left as it is
    QCOMPARE(f.entry()->text().size(), digits.size() + 2);
    // The unfocused display shows the same text, not a rewritten one.
    QCOMPARE(f.entry()->unfocusedText().size(), digits.size() + 2);
    // Grabbing paints the long text once.
    f.entry()->grab();
    QCOMPARE(f.beeps, 0);
}

void CalcEditTest::calculatorOpens_data()
{
    QTest::addColumn<bool>("nearBottom");
    // clang-format off
    QTest::newRow("below the entry") << false;
    QTest::newRow("above when no room below") << true;
    // clang-format on
}

void CalcEditTest::calculatorOpens()
{
    QFETCH(bool, nearBottom);
    if (nearBottom) {
        const QRect screen = f.window()->screen()->availableGeometry();
        // Moves the window so its top is 40 pixels above the screen's available bottom, leaving no
        // room below the entry.
        f.window()->move(f.window()->x(), screen.bottom() - 40);
        // Waits for the move to take effect, the entry sitting 10 pixels down the window.
        QTRY_COMPARE(f.entry()->mapToGlobal(QPoint(0, 0)).y(), f.window()->mapToGlobal(QPoint(0, 10)).y());
    }
    f.type(QStringLiteral("100"));
    f.key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(f.entry()->isCalculatorOpen());
    // The calculator is the active popup, yet the keyboard focus stays in the entry.
    QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(popup()));
    QVERIFY(f.entry()->hasFocus());
    // The calculator opens on the entry's value.
    QCOMPARE(popup()->displayText(), QStringLiteral("100"));

    const QRect entry(f.entry()->mapToGlobal(QPoint(0, 0)), f.entry()->size());
    const QRect panel = popup()->geometry();
    // The panel's right edge lines up with the entry's, and the panel touches the entry, below or
    // above, with no gap.
    QCOMPARE(panel.right(), entry.right());
    if (nearBottom)
        QCOMPARE(panel.bottom(), entry.top() - 1);
    else
        QCOMPARE(panel.top(), entry.bottom() + 1);
    // The panel lies wholly inside the available screen area.
    QVERIFY(f.window()->screen()->availableGeometry().contains(panel));
}

void CalcEditTest::calculatorButtonToggles()
{
    f.clickOption(f.w.RadioButton5);
    QToolButton* button = f.entry()->dropDownButton();
    // The button opens and then closes the calculator; the focus stays in the entry both times.
    f.click(button);
    QVERIFY(f.entry()->isCalculatorOpen());
    QVERIFY(f.entry()->hasFocus());
    f.click(button);
    QVERIFY(!f.entry()->isCalculatorOpen());
    QVERIFY(f.entry()->hasFocus());
}

// The entry's text, keys typed into the open calculator, the text after.
void CalcEditTest::calculatorAccepts_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    // clang-format off
    QTest::newRow("12+3=") << "" << "12+3=" << "15";
    // Enter accepts like "=".
    QTest::newRow("12+3 Enter") << "" << "12+3\r" << "15";
    // The percent key takes 10% of 200, that is 20, for the addition: 220.
    QTest::newRow("200+10%") << "" << "200+10%" << "220";
    QTest::newRow("7*3=") << "" << "7*3=" << "21";
    // "x" is a multiplication key too.
    QTest::newRow("7x3=") << "" << "7x3=" << "21";
    QTest::newRow("10/4=") << "" << "10/4=" << "2,5";
    // Point and comma both type the decimal separator: 1,5 + 1,25 = 2,75.
    QTest::newRow("1.5+1,25=") << "" << "1.5+1,25=" << "2,75";
    // 10 ÷ 3 comes back with two decimals: 3,33.
    QTest::newRow("10/3= rounds to two decimals") << "" << "10/3=" << "3,33";
    QTest::newRow("1234*1000= grouped") << "" << "1234*1000=" << fr("1_234_000");
    QTest::newRow("5-8=") << "" << "5-8=" << "-3";
    QTest::newRow("starts from the entry: 100, +5=") << "100" << "+5=" << "105";
    // 1234,5 × 2 = 2469, grouped as "2_469" with no decimals.
    QTest::newRow("starts from the entry: 1234,5, *2=") << "1234,5" << "*2=" << fr("2_469");
    // "\b" is Backspace, removing the 9; "c" clears, then 45.
    QTest::newRow("Backspace and C") << "" << "129\bc45=" << "45";
    // A lone "=" accepts the value unchanged.
    QTest::newRow("= alone keeps the value") << "42" << "=" << "42";
    // clang-format on
}

void CalcEditTest::calculatorAccepts()
{
    QFETCH(QString, initial);
    QFETCH(QString, keys);
    QFETCH(QString, after);

    f.type(initial);
    // Spies on Button1 to show that accepting the result does not press it.
    QSignalSpy runs(f.w.Button1, &QPushButton::clicked);
    f.key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(f.entry()->isCalculatorOpen());
    for (const QChar c : keys) {
        if (c == u'\b')
            f.key(Qt::Key_Backspace);
        else
            f.type(QString(c));
    }
    QVERIFY(!f.entry()->isCalculatorOpen());
    QCOMPARE(f.entry()->text(), after);
    QVERIFY(f.entry()->hasFocus());
    QCOMPARE(runs.count(), 0); // accepting computes nothing
    // The five fields stay empty.
    QCOMPARE(f.fields(), QStringList(5, QString()));
    QCOMPARE(f.beeps, 0);
}

void CalcEditTest::calculatorByClicks()
{
    f.click(f.entry()->dropDownButton());
    QVERIFY(f.entry()->isCalculatorOpen());
    // The point key shows the locale's decimal comma.
    QCOMPARE(calcKey("keyPoint")->text(), QStringLiteral(","));
    // 12 ÷ 8 = 1,5.
    for (const char* name : {"key1", "key2", "keyDivide", "key8", "keyEquals"})
        f.click(calcKey(name));
    QVERIFY(!f.entry()->isCalculatorOpen());
    QCOMPARE(f.entry()->text(), QStringLiteral("1,5"));

    f.click(f.entry()->dropDownButton());
    // 2,5 × 4, the 4 erased and 2 typed, then %: 2,5 × 2% = 0,05, and the calculator closes.
    for (const char* name : {"key2", "keyPoint", "key5", "keyMultiply", "key4", "keyBackspace", "key2", "keyPercent"})
        f.click(calcKey(name));
    QVERIFY(!f.entry()->isCalculatorOpen());
    QCOMPARE(f.entry()->text(), QStringLiteral("0,05"));
}

void CalcEditTest::calculatorDiscards_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("focus");

    // Escape also reaches the window's key preview, which clears the entry.
    // clang-format off
    QTest::newRow("Escape") << "escape" << "" << "JvCalcEdit1";
    // Every way out but Escape leaves 100 in the entry; Tab moves the focus on, the others keep it
    // in the entry.
    QTest::newRow("click elsewhere") << "click" << "100" << "JvCalcEdit1";
    QTest::newRow("Tab moves on") << "tab" << "100" << "RadioButton6";
    // Alt+Down again closes without accepting.
    QTest::newRow("Alt+Down again") << "alt+down" << "100" << "JvCalcEdit1";
    // clang-format on
}

void CalcEditTest::calculatorDiscards()
{
    QFETCH(QString, how);
    QFETCH(QString, after);
    QFETCH(QString, focus);

    f.type(QStringLiteral("100"));
    f.key(Qt::Key_Down, Qt::AltModifier);
    f.type(QStringLiteral("*3"));
    // After "*3" the display shows the second operand.
    QCOMPARE(popup()->displayText(), QStringLiteral("3"));
    if (how == u"escape")
        f.key(Qt::Key_Escape);
    else if (how == u"tab")
        f.key(Qt::Key_Tab);
    else if (how == u"alt+down")
        f.key(Qt::Key_Down, Qt::AltModifier);
    else
        f.click(f.w.GroupBox3, QPoint(100, 130));
    QVERIFY(!f.entry()->isCalculatorOpen());
    QCOMPARE(f.entry()->text(), after);
    // The object name shows where the focus went: the entry itself, or the next control after Tab.
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(f.fields(), QStringList(5, QString()));
    QCOMPARE(f.beeps, 0);
}

void CalcEditTest::calculatorErrorUntilClear()
{
    f.type(QStringLiteral("100"));
    f.key(Qt::Key_Down, Qt::AltModifier);
    f.type(QStringLiteral("/0="));
    // Dividing by zero shows "Erreur" and keeps the calculator open.
    QVERIFY(f.entry()->isCalculatorOpen());
    QCOMPARE(popup()->displayText(), QStringLiteral("Erreur"));
    f.type(QStringLiteral("7+"));
    f.key(Qt::Key_Return);
    QVERIFY(f.entry()->isCalculatorOpen());
    QCOMPARE(popup()->displayText(), QStringLiteral("Erreur"));
    // Once in the error, digits, an operator and Return are ignored; the entry still holds 100.
    QCOMPARE(f.entry()->text(), QStringLiteral("100"));
    f.type(QStringLiteral("C"));
    // C clears the error to 0.
    QCOMPARE(popup()->displayText(), QStringLiteral("0"));
    // After C the calculator works again: "2=" accepts 2.
    f.type(QStringLiteral("2="));
    QVERIFY(!f.entry()->isCalculatorOpen());
    QCOMPARE(f.entry()->text(), QStringLiteral("2"));
    // No message box was shown at any point.
    QVERIFY(f.boxes.empty());
}

void CalcEditTest::calculatorFromATextBeyondTheRange_data()
{
    QTest::addColumn<bool>("byButton");
    // clang-format off
    QTest::newRow("Alt+Down") << false;
    QTest::newRow("drop-down button") << true;
    // clang-format on
}

void CalcEditTest::calculatorFromATextBeyondTheRange()
{
    // The read fails: the calculator starts from 0 (it once started from
    // whatever the registers held, g++ having dropped the zero).
    QFETCH(bool, byButton);
    // A 1 followed by 5000 zeros, beyond the extended range.
    const QString huge = QStringLiteral("1") + QString(5000, u'0');
    QGuiApplication::clipboard()->setText(huge);
    f.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.entry()->text(), huge);
    // Both ways of opening must start from 0.
    if (byButton)
        f.click(f.entry()->dropDownButton());
    else
        f.key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(f.entry()->isCalculatorOpen());
    QCOMPARE(popup()->displayText(), QStringLiteral("0"));
    f.type(QStringLiteral("+5="));
    // The calculator's result replaces the long text in the entry.
    QCOMPARE(f.entry()->text(), QStringLiteral("5"));
    QVERIFY(f.boxes.empty());
}

BRINDELOR_UI_TEST_MAIN(CalcEditTest)
#include "calc_edit_test.moc"
