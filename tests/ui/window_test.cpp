// The main window as a user meets it: start state, each option wired to its
// handler, Tab and arrows in the modifier groups, Escape, failures shown in
// the error box, the locale's separators. The layout is the form's and the
// look test's; the numbers are the core's.

#include "ui_test_main.h"
#include "window_fixture.h"

#include "link_label.h"
#include "option_button.h"
#include "qt_glue.h"

#include "brindelor/version.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <string_view>

using brindelor::test::WindowFixture;

namespace {
// The narrow no-break space that the French locale uses as its group separator.
const QString kNnbsp = QStringLiteral("\u202F");
// Error text for an invalid floating-point operation, expected by several failures rows and by
// realErrorBox.
const QString kInvalidOp = QStringLiteral("Opération en virgule flottante incorrecte.");
} // namespace

// One shared fixture: init and cleanup wrap every test function and every data row.
class WindowTest : public QObject {
    Q_OBJECT

    WindowFixture f;

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void startState();
    void eachOptionRunsItsHandler_data();
    void eachOptionRunsItsHandler();
    void clickingTheCheckedOptionDoesNothing();
    void tabGoesRoundTheStops_data();
    void tabGoesRoundTheStops();
    void tabSkipsAnOptionFocusedButNotChecked();
    void arrows_data();
    void arrows();
    void lettersAndDigitsSelectNoOption();
    void aClickAnywhereInTheBoxSelects_data();
    void aClickAnywhereInTheBoxSelects();
    void altDownOnAnOptionDoesNothing();
    void linkDoubleClickOpensOnce_data();
    void linkDoubleClickOpensOnce();
    void escape_data();
    void escape();
    void escapeThenRecompute();
    void failures_data();
    void failures();
    void realErrorBox();
    void localeChange_data();
    void localeChange();
    void frenchContextMenu();
};

void WindowTest::startState()
{
    QWidget* w = f.window();
    // The global form_CALC must point at the object open() just created.
    QCOMPARE(form_CALC, f.form.get());
    QCOMPARE(w->objectName(), QStringLiteral("form_CALC"));
    QVERIFY(w->isWindow());
    QVERIFY(!w->inherits("QDialog"));
    // The window takes its size from the form's bounds, as converted by toQRect.
    QCOMPARE(w->size(), brindelor::ui::toQRect(f.form->bounds).size());
    QCOMPARE(f.fields(), QStringList(5, QString()));
    QVERIFY(f.entry()->text().isEmpty());
    QVERIFY(f.entry()->hasFocus());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.entry()));
    // The start choice in both groups is effacer: RadioButton6 and RadioButton12.
    QVERIFY(f.w.RadioButton6->isChecked());
    QVERIFY(f.w.RadioButton12->isChecked());
    for (QRadioButton* other :
         {f.w.RadioButton1, f.w.RadioButton2, f.w.RadioButton3, f.w.RadioButton4, f.w.RadioButton5, f.w.RadioButton7,
          f.w.RadioButton8, f.w.RadioButton9, f.w.RadioButton10, f.w.RadioButton11})
        QVERIFY2(!other->isChecked(), qPrintable(other->objectName()));
    // open() zeroed both rates, and nothing has run since.
    QCOMPARE(taux_modif1, 0.0f);
    QCOMPARE(taux_modif2, 0.0f);
    // Button1 stays hidden. Its command is reached only through the options, which is why the
    // fixture counts it through Button1's OnClick.
    QVERIFY(f.w.Button1->isHidden());
    // The calculator is built on first use only.
    QVERIFY(f.popup() == nullptr);
    // The separators come from the system locale, French in these tests.
    QCOMPARE(f.separators().decimal, std::string(","));
    QCOMPARE(f.separators().group, std::string("\u202F"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(BRINDELOR_VERSION));
}

// Each option of each group runs its own handler: its rate in its group's
// slot, the other group's rate kept, the five fields computed from both.
// The other group holds "X" first, so that an option writing the wrong slot
// shows; "effacer" is reached from "K". The figures are the core's.
void WindowTest::eachOptionRunsItsHandler_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<float>("rate1");
    QTest::addColumn<float>("rate2");
    QTest::addColumn<QStringList>("expected");

    const auto fields = [](const char* a, const char* b, const char* c, const char* d, const char* e) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d),
                           QString::fromUtf8(e)};
    };
    struct Option {
        const char* caption;
        float rate;
        QStringList fields;
        const char* first;  // its number in the first group
        const char* second; // in the second
    };
    // For a base of 100, with one group at X (8) and the other at the caption's rate. In the O
    // row, 8,3% is 0.3 plus 8; 108,3 is 100 raised by 8.3%; 117,29 is 108,3 raised by 8.3% again,
    // rounded; 116,6 is 108,3 plus 8.3; 0,69 is the difference of the last two.
    const Option options[] = {
        {"O", 0.3f, fields("8,3%", "108,3", "117,29", "116,6", "0,69"), "RadioButton1", "RadioButton7"},
        {"9", 1.9f, fields("9,9%", "109,9", "120,78", "119,8", "0,98"), "RadioButton2", "RadioButton8"},
        {"I", 4.6f, fields("12,6%", "112,6", "126,79", "125,2", "1,59"), "RadioButton3", "RadioButton9"},
        {"X", 8.0f, fields("16%", "116", "134,56", "132", "2,56"), "RadioButton4", "RadioButton10"},
        {"K", 11.5f, fields("19,5%", "119,5", "142,8", "139", "3,8"), "RadioButton5", "RadioButton11"},
        {"effacer", 0.0f, fields("8%", "108", "116,64", "116", "0,64"), "RadioButton6", "RadioButton12"},
    };
    // Every row first checks X in the other group, so that group's slot holds 8 before the option
    // under test is clicked. An option writing the wrong slot would then overwrite that 8.
    for (const Option& o : options) {
        const bool effacer = std::string_view(o.caption) == "effacer";
        QStringList first{QStringLiteral("RadioButton10")};
        QStringList second{QStringLiteral("RadioButton4")};
        // effacer is already checked at start, and clicking the checked option runs nothing. K is
        // therefore checked first, so that the effacer click is a change of choice.
        if (effacer) {
            first << QStringLiteral("RadioButton5");
            second << QStringLiteral("RadioButton11");
        }
        first << QString::fromLatin1(o.first);
        second << QString::fromLatin1(o.second);
        // Two rows per caption. The expected rate pair puts the option's rate in its own group's
        // slot and 8 in the other.
        QTest::addRow("group 1, %s", o.caption) << first << o.rate << 8.0f << o.fields;
        QTest::addRow("group 2, %s", o.caption) << second << 8.0f << o.rate << o.fields;
    }
}

void WindowTest::eachOptionRunsItsHandler()
{
    QFETCH(QStringList, clicks);
    QFETCH(float, rate1);
    QFETCH(float, rate2);
    QFETCH(QStringList, expected);

    // Typing alone computes nothing; the fields fill only at the first option click.
    f.type(QStringLiteral("100"));
    QCOMPARE(f.fields(), QStringList(5, QString())); // typing computes nothing
    f.runs = 0;
    for (const QString& name : clicks) {
        QRadioButton* option = f.option(name);
        f.clickOption(option);
        QVERIFY2(option->isChecked(), qPrintable(name));
        // A click on an option both checks it and moves the focus to it.
        QVERIFY2(option->hasFocus(), qPrintable(name));
    }
    // Each click in the list is a change of choice, so runs equals the number of clicks.
    QCOMPARE(f.runs, clicks.size());
    QCOMPARE(taux_modif1, rate1);
    QCOMPARE(taux_modif2, rate2);
    QCOMPARE(f.fields(), expected);
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.beeps, 0);
}

void WindowTest::clickingTheCheckedOptionDoesNothing()
{
    // Both start options are already checked, so clicking them again runs nothing and fills
    // nothing.
    f.runs = 0;
    f.clickOption(f.w.RadioButton6);
    f.clickOption(f.w.RadioButton12);
    QCOMPARE(f.runs, qsizetype(0));
    QCOMPARE(f.fields(), QStringList(5, QString()));

    // A new base is taken only at the next change of choice.
    f.clickOption(f.w.RadioButton5);
    // With the entry still empty, the K run gives 0 for value 13.
    QCOMPARE(f.w.Edit_valeur_13->text(), QStringLiteral("0"));
    f.enterBase(QStringLiteral("100"));
    // K again after a new base is no change of choice: runs stays 1 and value 13 keeps the old 0.
    f.clickOption(f.w.RadioButton5);
    QCOMPARE(f.runs, qsizetype(1));
    QCOMPARE(f.w.Edit_valeur_13->text(), QStringLiteral("0"));
    // The change in group 2 runs again and picks up 100. K in both groups gives 23%, and 100
    // raised by 23% is 123.
    f.clickOption(f.w.RadioButton11);
    QCOMPARE(f.runs, qsizetype(2));
    QCOMPARE(f.w.Edit_valeur_13->text(), QStringLiteral("123"));
}

// Tab and Shift+Tab round the whole window from the entry, back to it: the
// checked option of each group is its stop ("X" and "I" here, not the
// "effacer" Qt would keep), the hidden button none, both ends wrap. Each
// widget reached hears of a Tab or a Backtab, and an edit selects its text.
void WindowTest::tabGoesRoundTheStops_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QStringList>("stops");
    // Forward from the entry: group 1's checked option, the rate field, group 2's checked option,
    // the four value fields, then the entry again.
    const QStringList forward{QStringLiteral("RadioButton4"),   QStringLiteral("Edit_taux"),
                              QStringLiteral("RadioButton9"),   QStringLiteral("Edit_valeur_13"),
                              QStringLiteral("Edit_valeur_14"), QStringLiteral("Edit_valeur_14_JO"),
                              QStringLiteral("Edit_delta"),     QStringLiteral("JvCalcEdit1")};
    // The same cycle in reverse. The reversed list without its first element, the entry, starts at
    // Edit_delta and ends at RadioButton4; the entry is then appended as the last stop.
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward << QStringLiteral("JvCalcEdit1");
    QTest::newRow("Tab") << false << forward;
    QTest::newRow("Shift+Tab") << true << backward;
}

void WindowTest::tabGoesRoundTheStops()
{
    QFETCH(bool, backward);
    QFETCH(QStringList, stops);

    f.type(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton4);
    f.clickOption(f.w.RadioButton9);
    // The click puts the focus back on the entry so that the round starts from it.
    f.click(f.entry());
    const QStringList fields = f.fields();
    QCOMPARE(fields.value(0), QStringLiteral("12,6%"));
    f.runs = 0;

    // The reason of the last focus-in, whoever got it.
    struct Reasons : QObject {
        Qt::FocusReason last = Qt::NoFocusReason;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusIn)
                last = static_cast<QFocusEvent*>(event)->reason();
            return false;
        }
    } reasons;
    qApp->installEventFilter(&reasons);
    // The guard removes the filter even when a failed QCOMPARE returns early, since reasons lives
    // in this stack frame.
    const auto remove = qScopeGuard([&reasons] { qApp->removeEventFilter(&reasons); });

    for (const QString& stop : stops) {
        // Reset before each key, so a step that gives no focus-in cannot pass on the previous
        // step's reason.
        reasons.last = Qt::NoFocusReason;
        if (backward)
            f.key(Qt::Key_Backtab, Qt::ShiftModifier);
        else
            f.key(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), stop);
        QCOMPARE(reasons.last, backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // An edit reached by keyboard must have all of its text selected; an empty edit passes
        // trivially.
        if (auto* edit = qobject_cast<QLineEdit*>(focus))
            QCOMPARE(edit->selectedText(), edit->text());
    }
    QCOMPARE(f.entry()->text(), QStringLiteral("100"));
    QCOMPARE(f.entry()->selection().length, std::size_t(3)); // selected, as from any keyboard move
    // Moving the focus recomputes nothing and leaves every field as it was.
    QCOMPARE(f.runs, qsizetype(0));
    QCOMPARE(f.fields(), fields);
    QVERIFY(f.w.RadioButton4->isChecked());
    QVERIFY(f.w.RadioButton9->isChecked());
}

void WindowTest::tabSkipsAnOptionFocusedButNotChecked()
{
    // A press on "I" gives it the focus; released elsewhere, it is not
    // checked. Qt would then make "I" the group's Tab stop.
    QWidget* w = f.window();
    QTest::mousePress(f.handle(), Qt::LeftButton, {},
                      w->mapFromGlobal(f.w.RadioButton3->mapToGlobal(f.indicatorOf(f.w.RadioButton3))));
    QTest::mouseRelease(f.handle(), Qt::LeftButton, {}, QPoint(200, 340));
    QVERIFY(f.w.RadioButton3->hasFocus());
    QVERIFY(!f.w.RadioButton3->isChecked());
    // From the entry, Tab must reach group 1's checked effacer option rather than the focused but
    // unchecked I, then the rate field. Backtab must come back to effacer.
    f.click(f.entry());
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.RadioButton6));
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.Edit_taux));
    f.key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.RadioButton6));
    QCOMPARE(f.fields(), QStringList(5, QString()));
}

// From the focused option, one arrow key: where the focus lands, checked.
void WindowTest::arrows_data()
{
    // Each row gives the start option, the key, the option expected to end up focused and checked,
    // and the rates then held by groups 1 and 2. Within a group the order runs O, 9, I, X, K,
    // effacer, and both ends wrap; Down and Right go forward, Up and Left go back.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<float>("rate1");
    QTest::addColumn<float>("rate2");

    QTest::newRow("K down wraps to effacer") << "RadioButton5" << int(Qt::Key_Down) << "RadioButton6" << 0.0f << 0.0f;
    QTest::newRow("effacer down wraps to O") << "RadioButton6" << int(Qt::Key_Down) << "RadioButton1" << 0.3f << 0.0f;
    QTest::newRow("effacer right wraps to O") << "RadioButton6" << int(Qt::Key_Right) << "RadioButton1" << 0.3f << 0.0f;
    QTest::newRow("O up wraps to effacer") << "RadioButton1" << int(Qt::Key_Up) << "RadioButton6" << 0.0f << 0.0f;
    QTest::newRow("effacer up to K") << "RadioButton6" << int(Qt::Key_Up) << "RadioButton5" << 11.5f << 0.0f;
    QTest::newRow("effacer left to K") << "RadioButton6" << int(Qt::Key_Left) << "RadioButton5" << 11.5f << 0.0f;
    QTest::newRow("9 down to I") << "RadioButton2" << int(Qt::Key_Down) << "RadioButton3" << 4.6f << 0.0f;
    QTest::newRow("I right to X") << "RadioButton3" << int(Qt::Key_Right) << "RadioButton4" << 8.0f << 0.0f;
    QTest::newRow("group 2: effacer down to O")
        << "RadioButton12" << int(Qt::Key_Down) << "RadioButton7" << 0.0f << 0.3f;
    QTest::newRow("group 2: effacer up to K") << "RadioButton12" << int(Qt::Key_Up) << "RadioButton11" << 0.0f << 11.5f;
    QTest::newRow("group 2: K down to effacer")
        << "RadioButton11" << int(Qt::Key_Down) << "RadioButton12" << 0.0f << 0.0f;
    QTest::newRow("group 2: 9 left to O") << "RadioButton8" << int(Qt::Key_Left) << "RadioButton7" << 0.0f << 0.3f;
}

void WindowTest::arrows()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(float, rate1);
    QFETCH(float, rate2);

    f.type(QStringLiteral("100"));
    QRadioButton* start = f.option(from);
    f.clickOption(start); // checks it, or only focuses it when checked
    QVERIFY(start->hasFocus());
    QVERIFY(start->isChecked());
    f.runs = 0;

    // One arrow moves focus and check together and runs the command once. Only the moved group's
    // slot changes; the untouched group's slot stays 0.
    f.key(Qt::Key(key));
    QRadioButton* target = f.option(to);
    QVERIFY(target->hasFocus());
    QVERIFY(target->isChecked());
    QVERIFY(!start->isChecked());
    QCOMPARE(f.runs, qsizetype(1));
    QCOMPARE(taux_modif1, rate1);
    QCOMPARE(taux_modif2, rate2);
    // The other group keeps its choice.
    QRadioButton* otherEffacer = target->parentWidget() == f.w.GroupBox1 ? f.w.RadioButton12 : f.w.RadioButton6;
    QVERIFY(otherEffacer->isChecked());
}

void WindowTest::lettersAndDigitsSelectNoOption()
{
    // setFocus gives the focus directly, without a click that would run anything.
    f.w.RadioButton6->setFocus();
    f.runs = 0;
    // These letters and this digit match option captions, yet no key may select an option.
    f.type(QStringLiteral("OK9IX"));
    QCOMPARE(f.runs, qsizetype(0));
    QVERIFY(f.w.RadioButton6->isChecked());
    QVERIFY(f.w.RadioButton6->hasFocus());
}

// Escape where the focus stands: the entry empties and takes the focus;
// the control that had it keeps its own state; nothing is recomputed.
// The whole 57 x 17 box of an option is the button, caption or not.
// Points of the box, from its top left corner (negative: from its bottom
// right one).
void WindowTest::aClickAnywhereInTheBoxSelects_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("K, right part past the caption") << "RadioButton5" << QPoint(-7, 8);
    QTest::newRow("K, bottom right corner") << "RadioButton5" << QPoint(-1, -1);
    QTest::newRow("O of group 2, top left corner") << "RadioButton7" << QPoint(0, 0);
    QTest::newRow("X, right of the caption") << "RadioButton4" << QPoint(40, 9);
}

void WindowTest::aClickAnywhereInTheBoxSelects()
{
    QFETCH(QString, option);
    QFETCH(QPoint, at);
    f.type(QStringLiteral("100"));
    // The cast fails, and the test stops, unless the form made an OptionButton for this name.
    auto* target = qobject_cast<brindelor::ui::OptionButton*>(f.option(option));
    QVERIFY(target);
    // The whole box the layout gives it.
    QCOMPARE(target->size(), brindelor::ui::toQRect(target->option().bounds).size());
    // Negative coordinates become offsets from the far edge. On the 57-wide box, x = -7 gives 50,
    // and -1 gives the last pixel column or row.
    f.click(target,
            QPoint(at.x() < 0 ? target->width() + at.x() : at.x(), at.y() < 0 ? target->height() + at.y() : at.y()));
    QVERIFY(target->isChecked());
    QVERIFY(target->hasFocus());
    QCOMPARE(f.runs, qsizetype(1));
    // A non-empty rate field shows that the click's run computed something.
    QVERIFY(!f.fields().at(0).isEmpty());
}

void WindowTest::altDownOnAnOptionDoesNothing()
{
    f.type(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    const QStringList fields = f.fields();
    f.runs = 0;
    // Alt with each arrow goes to the focused K. None of them may move the choice or open the
    // entry's calculator.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right})
        f.key(key, Qt::AltModifier);
    QVERIFY(f.w.RadioButton5->hasFocus());
    QVERIFY(f.w.RadioButton5->isChecked());
    QCOMPARE(f.runs, qsizetype(0));
    QCOMPARE(f.fields(), fields);
    QVERIFY(!f.entry()->isCalculatorOpen());
    // Without Alt the arrow moves on as ever.
    f.key(Qt::Key_Down);
    QVERIFY(f.w.RadioButton6->isChecked());
}

// Over the open calculator the first press only closes it: the second,
// which Qt still pairs with it, is the link's one click.
void WindowTest::linkDoubleClickOpensOnce_data()
{
    QTest::addColumn<bool>("calculatorOpen");
    QTest::newRow("link alone") << false;
    QTest::newRow("over the open calculator") << true;
}

void WindowTest::linkDoubleClickOpensOnce()
{
    QFETCH(bool, calculatorOpen);
    QList<QUrl> opened;
    // The seam records each URL the link would open instead of opening it. The guard removes it on
    // every exit path, since it captures a local.
    brindelor::ui::setUrlSeam([&opened](const QUrl& url) { opened << url; });
    const auto restore = qScopeGuard([] { brindelor::ui::setUrlSeam({}); });
    // Alt+Down on the focused entry opens its calculator, which then lies under the first press of
    // the double click.
    if (calculatorOpen) {
        f.click(f.entry());
        f.key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.entry()->isCalculatorOpen());
    }
    QWidget* link = f.w.JvLabel1;
    // The double click goes to the main window at the link's centre, mapped through global
    // coordinates the same way click() does it.
    const QPoint at = f.window()->mapFromGlobal(link->mapToGlobal(link->rect().center()));
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, at);
    QVERIFY(!f.entry()->isCalculatorOpen());
    // In both rows exactly one URL is opened, the calculator ends up closed and no error box
    // appears.
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.front().toString().contains(QStringLiteral("cidTexte=JORFTEXT000027478395")));
    QVERIFY(f.boxes.empty());
}

void WindowTest::escape_data()
{
    // An object name to focus before Escape, or "calculator" for the entry with its calculator
    // open.
    QTest::addColumn<QString>("where");
    QTest::newRow("entry") << "JvCalcEdit1";
    QTest::newRow("output edit") << "Edit_taux";
    QTest::newRow("result edit in group 3") << "Edit_delta";
    QTest::newRow("option") << "RadioButton5";
    QTest::newRow("open calculator") << "calculator";
}

void WindowTest::escape()
{
    QFETCH(QString, where);
    f.type(QStringLiteral("100"));
    // Base 100 and K give 11,5%, since group 2 still holds effacer at 0.
    f.clickOption(f.w.RadioButton5);
    const QStringList before = f.fields();
    QCOMPARE(before.at(0), QStringLiteral("11,5%"));

    QWidget* focused = nullptr;
    QLineEdit* outputEdit = nullptr; // holds what was typed into it
    // While the calculator is open the entry keeps the focus and the popup shows what is typed, so
    // the entry is the widget whose focus is checked.
    if (where == u"calculator") {
        f.click(f.entry());
        f.key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.entry()->isCalculatorOpen());
        f.type(QStringLiteral("77"));
        QCOMPARE(f.popup()->displayText(), QStringLiteral("77"));
        focused = f.entry();
    } else if (where == u"RadioButton5") {
        focused = f.w.RadioButton5;
    } else {
        focused = f.window()->findChild<QWidget*>(where);
        // Any other name is clicked to focus it. An output edit then gets abc appended at its end,
        // so Escape can be seen neither to clear it nor to revert it.
        f.click(focused);
        if (focused != f.entry()) {
            outputEdit = static_cast<QLineEdit*>(focused);
            f.key(Qt::Key_End);
            f.type(QStringLiteral("abc"));
            QVERIFY(outputEdit->text().endsWith(u"abc"));
        }
    }
    QVERIFY(focused->hasFocus());
    const QString outputText = outputEdit ? outputEdit->text() : QString();
    f.runs = 0;

    f.key(Qt::Key_Escape);

    QVERIFY(f.window()->isVisible());
    QVERIFY(f.entry()->text().isEmpty());
    QVERIFY(f.entry()->hasFocus());
    QVERIFY(!f.entry()->isCalculatorOpen());
    QCOMPARE(f.runs, qsizetype(0));
    QCOMPARE(f.beeps, 0);
    QVERIFY(f.boxes.empty());
    QVERIFY(f.w.RadioButton5->isChecked());
    QCOMPARE(taux_modif1, 11.5f);
    // An edit with typed text keeps that text; in every other case the fields keep their values
    // from the K run.
    if (outputEdit)
        QCOMPARE(outputEdit->text(), outputText); // no undo either
    else
        QCOMPARE(f.fields(), before);
}

void WindowTest::escapeThenRecompute()
{
    f.type(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    // Escape empties the entry but leaves the fields: value 13 is still 100 raised by 11.5%.
    f.key(Qt::Key_Escape);
    QCOMPARE(f.fields().at(1), QStringLiteral("111,5"));
    // The next run takes the now empty entry as its base, so every value is 0 and only the 0,3%
    // rate shows. The focus stays on the clicked option, and the unfocused entry shows 0.
    f.clickOption(f.w.RadioButton1);
    QCOMPARE(f.fields(),
             (QStringList{QStringLiteral("0,3%"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("0")}));
    QVERIFY(!f.entry()->hasFocus());
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("0"));
}

// A base, the options clicked in order, the boxes shown, the fields after.
void WindowTest::failures_data()
{
    // The base text; whether it is pasted rather than typed; the options clicked in order; the
    // texts of the expected boxes in order; the five fields afterwards.
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("expected");

    // All five fields empty: the rows whose first run fails before any field is written.
    const QStringList untouched(5, QString());
    QTest::newRow("base beyond the range: 922337203685477,59, K")
        << "922337203685477,59" << false << QStringList{"RadioButton5"} << QStringList{kInvalidOp} << untouched;
    QTest::newRow("2013 tariff beyond the range: 900000000000000, K")
        << "900000000000000" << false << QStringList{"RadioButton5"} << QStringList{kInvalidOp} << untouched;
    // Here the failure comes after the rate and value 13 are written, so those two show and the
    // other three stay empty.
    QTest::newRow("compounded tariff beyond the range: 800000000000000, K")
        << "800000000000000" << false << QStringList{"RadioButton5"} << QStringList{kInvalidOp}
        << QStringList{"11,5%", "892000000000000", "", "", ""};
    // The later fields keep the texts of the run before.
    QTest::newRow("compounded tariff beyond the range: 700000000000000, K, K")
        << "700000000000000" << false << QStringList{"RadioButton5", "RadioButton11"} << QStringList{kInvalidOp}
        << QStringList{"23%", "861000000000000", "870257500000000", "861000000000000", "9257500000000"};
    // Two runs and two boxes. The O run fails first; the second box quotes 922337203685478, the
    // rounded text that the fields show.
    QTest::newRow("shown 2014 tariff unreadable: 922337203685477,5, O then effacer")
        << "922337203685477,5" << false << QStringList{"RadioButton1", "RadioButton6"}
        << QStringList{kInvalidOp,
                       QStringLiteral("'922337203685478' n'est pas une valeur en virgule flottante correcte.")}
        << QStringList{"0%", "922337203685478", "922337203685478", "922337203685478", ""};
    // 5001 characters go in through the clipboard with one key instead of 5001 key clicks.
    QTest::newRow("overflow: pasted 1 and 5000 zeros, K")
        << QStringLiteral("1") + QString(5000, u'0') << true << QStringList{"RadioButton5"}
        << QStringList{QStringLiteral("Débordement en virgule flottante.")} << untouched;
}

void WindowTest::failures()
{
    QFETCH(QString, base);
    QFETCH(bool, pasted);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, expected);

    if (pasted) {
        QGuiApplication::clipboard()->setText(base);
        f.key(Qt::Key_V, Qt::ControlModifier);
    } else {
        f.type(base);
    }
    // Pasted or typed, the entry must hold exactly the base before any click.
    QCOMPARE(f.entry()->text(), base);
    for (const QString& name : clicks) {
        f.clickOption(f.option(name));
        QVERIFY(f.option(name)->isChecked()); // the option stays checked
    }
    QStringList shown;
    // Every box must name the main window as its owner and carry the caption window_tests.
    for (const auto& box : f.boxes) {
        shown << box.text;
        QCOMPARE(box.caption, QStringLiteral("window_tests"));
        QCOMPARE(box.owner, static_cast<QWidget*>(f.window()));
    }
    QCOMPARE(shown, boxes);
    QCOMPARE(f.fields(), expected);
    if (pasted) // too long to be formatted: left as it was
        QCOMPARE(f.entry()->text(), base);

    // The loop goes on, and so does the program.
    f.boxes.clear();
    // Escape empties the entry, so the run that X starts must succeed, show no box and give 0
    // values.
    f.key(Qt::Key_Escape);
    f.clickOption(f.w.RadioButton4);
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.fields().at(1), QStringLiteral("0"));
    QCOMPARE(f.fields().at(4), QStringLiteral("0"));
}

void WindowTest::realErrorBox()
{
    // No seam: the real box, examined and closed from inside its loop.
    brindelor::ui::setErrorBoxSeam({});
    // This base with K fails as in the failures rows, which here opens the real modal box.
    f.type(QStringLiteral("900000000000000"));
    QPointer<QMessageBox> seen;
    QString icon, title, text, buttons;
    QWidget* owner = nullptr;
    // A zero-interval timer keeps firing inside the box's modal loop. It does nothing until it
    // finds a QMessageBox as the active modal widget.
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before Return is sent, so it acts only once. The later check that the timer is
        // inactive shows that the box was found.
        watch.stop();
        seen = box;
        icon = box->icon() == QMessageBox::Critical ? QStringLiteral("critical") : QStringLiteral("other");
        title = box->windowTitle();
        text = box->text();
        owner = box->parentWidget();
        for (const QAbstractButton* button : box->buttons())
            buttons += u'[' + button->text() + u']';
        // Return closes the box and ends its modal loop, so that the clickOption call below
        // returns.
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    watch.start();
    // This click blocks inside the box's loop until the timer closes the box.
    f.clickOption(f.w.RadioButton5);
    QVERIFY(!watch.isActive());
    QCOMPARE(icon, QStringLiteral("critical"));
    QCOMPARE(title, QStringLiteral("window_tests"));
    QCOMPARE(text, kInvalidOp);
    QCOMPARE(owner, static_cast<QWidget*>(f.window()));
    QCOMPARE(buttons, QStringLiteral("[OK]"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(f.w.RadioButton5->isChecked());
    QCOMPARE(f.fields(), QStringList(5, QString()));
}

void WindowTest::localeChange_data()
{
    QTest::addColumn<bool>("throughSetLocale");
    QTest::newRow("LocaleChange sent to qApp") << false;
    QTest::newRow("QWidget::setLocale") << true;
}

void WindowTest::localeChange()
{
    QFETCH(bool, throughSetLocale);
    // The source lambda reads wanted by reference, so assigning wanted later changes what the
    // settings see.
    auto& settings = brindelor::app::Application::instance()->localeSettings();
    QLocale wanted = QLocale(QLocale::French, QLocale::France);
    settings.setLocaleSource([&wanted] { return wanted; });

    f.type(QStringLiteral("1234"));
    // Tab leaves the entry, so its unfocused text shows the group separator: 1234 becomes 1, a
    // narrow no-break space, then 234.
    f.key(Qt::Key_Tab);
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("1") + kNnbsp + QStringLiteral("234"));

    wanted = QLocale(QLocale::English, QLocale::UnitedStates);
    // A new locale reaches the window in one of two ways: setLocale on the window, or a
    // LocaleChange event sent to the application. Both must refresh the separators.
    if (throughSetLocale) {
        f.window()->setLocale(wanted);
    } else {
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
    }
    QCOMPARE(f.separators().decimal, std::string("."));
    QCOMPARE(f.separators().group, std::string(","));
    // The unfocused entry is reformatted at once, with the US comma as its group separator.
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("1,234"));
    // With base 1234, K gives 11.5%, and 1234 raised by 11.5% is 1375.91, now with a decimal
    // point.
    f.clickOption(f.w.RadioButton5);
    QCOMPARE(f.fields().at(0), QStringLiteral("11.5%"));
    QCOMPARE(f.fields().at(1), QStringLiteral("1375.91"));
    f.click(f.entry());
    QCOMPARE(f.entry()->text(), QStringLiteral("1,234"));

    // An empty source brings back the system locale, French here, as the decimal comma shows.
    settings.setLocaleSource({});
    QCOMPARE(f.separators().decimal, std::string(","));
}

void WindowTest::frenchContextMenu()
{
    // A right click inside the entry opens its context menu, which becomes the active popup.
    f.click(f.entry(), QPoint(10, 10), Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    // Shortcut text after a tab is cut off, and separator actions, whose text is empty, are
    // dropped before the comparison with Qt's French texts.
    for (const QAction* action : menu->actions())
        texts << action->text().section(u'\t', 0, 0);
    texts.removeAll(QString());
    QCOMPARE(texts,
             (QStringList{QStringLiteral("&Annuler"), QStringLiteral("&Rétablir"), QStringLiteral("Co&uper"),
                          QStringLiteral("Cop&ier"), QStringLiteral("Co&ller"), QStringLiteral("Supprimer"),
                          QStringLiteral("Tout sélectionner")}));
    // Escape closes the menu, so no popup outlives the test.
    f.key(Qt::Key_Escape);
}

// Expands to main(): the French locale variables, the offscreen platform unless one is already
// set, the application with its French translations, then qExec on a WindowTest.
BRINDELOR_UI_TEST_MAIN(WindowTest)
#include "window_test.moc"
