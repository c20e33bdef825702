// The main window as a user meets it: start state, layout, the road of a
// typical event, Tab and arrows in the modifier groups, Escape, failures
// shown in the error box, the locale's separators.

#include "ui_test_main.h"
#include "window_fixture.h"

#include "link_label.h"

#include "brindelor/version.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

using brindelor::test::WindowFixture;

namespace {
const QString kNnbsp = QStringLiteral("\u202F");
const QString kInvalidOp = QStringLiteral("Opération en virgule flottante incorrecte.");
} // namespace

class WindowTest : public QObject {
    Q_OBJECT

    WindowFixture f;

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void startState();
    void controls_data();
    void controls();
    void computation_data();
    void computation();
    void clickingTheCheckedOptionDoesNothing();
    void tabStopsAtTheCheckedOptions();
    void tabSkipsAnOptionFocusedButNotChecked();
    void arrows_data();
    void arrows();
    void lettersAndDigitsSelectNoOption();
    void aClickAnywhereInTheBoxSelects_data();
    void aClickAnywhereInTheBoxSelects();
    void altDownOnAnOptionDoesNothing();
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
    QCOMPARE(form_CALC, f.form.get());
    QCOMPARE(w->objectName(), QStringLiteral("form_CALC"));
    QVERIFY(w->isWindow());
    QVERIFY(!w->inherits("QDialog"));
    QCOMPARE(w->size(), QSize(220, 359));
    QCOMPARE(f.fields(), QStringList(5, QString()));
    QVERIFY(f.entry()->text().isEmpty());
    QVERIFY(f.entry()->hasFocus());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.entry()));
    QVERIFY(f.w.RadioButton6->isChecked());
    QVERIFY(f.w.RadioButton12->isChecked());
    for (QRadioButton* other : {f.w.RadioButton1, f.w.RadioButton2, f.w.RadioButton3, f.w.RadioButton4,
                                f.w.RadioButton5, f.w.RadioButton7, f.w.RadioButton8, f.w.RadioButton9,
                                f.w.RadioButton10, f.w.RadioButton11})
        QVERIFY2(!other->isChecked(), qPrintable(other->objectName()));
    QCOMPARE(taux_modif1, 0.0f);
    QCOMPARE(taux_modif2, 0.0f);
    QVERIFY(f.w.Button1->isHidden());
    // The calculator is built on first use only.
    QVERIFY(f.popup() == nullptr);
    // The separators come from the system locale, French in these tests.
    QCOMPARE(f.separators().decimal, std::string(","));
    QCOMPARE(f.separators().group, std::string("\u202F"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(BRINDELOR_VERSION));
}

void WindowTest::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");

    const QString w = QStringLiteral("form_CALC");
    const QString g1 = QStringLiteral("GroupBox1");
    const QString g2 = QStringLiteral("GroupBox2");
    const QString g3 = QStringLiteral("GroupBox3");
    QTest::newRow("Label3") << w << "Augmentation" << QRect(25, 190, 67, 13);
    QTest::newRow("JvLabel2") << w << "Tarif de base" << QRect(11, 15, 75, 13);
    QTest::newRow("JvCalcEdit1") << w << "" << QRect(114, 10, 94, 21);
    QTest::newRow("GroupBox1") << w << "1er Modificateur" << QRect(8, 35, 97, 145);
    QTest::newRow("RadioButton1") << g1 << "O" << QRect(16, 35, 57, 17);
    QTest::newRow("RadioButton2") << g1 << "9" << QRect(16, 54, 57, 17);
    QTest::newRow("RadioButton3") << g1 << "I" << QRect(16, 73, 57, 17);
    QTest::newRow("RadioButton4") << g1 << "X" << QRect(16, 92, 57, 17);
    QTest::newRow("RadioButton5") << g1 << "K" << QRect(16, 112, 57, 17);
    QTest::newRow("RadioButton6") << g1 << "effacer" << QRect(16, 16, 57, 17);
    QTest::newRow("Button1") << w << "Calculer" << QRect(214, 171, 85, 52);
    QTest::newRow("Edit_taux") << w << "" << QRect(114, 186, 75, 21);
    QTest::newRow("GroupBox2") << w << "2ème Modificateur" << QRect(111, 35, 97, 145);
    QTest::newRow("RadioButton7") << g2 << "O" << QRect(16, 35, 57, 17);
    QTest::newRow("RadioButton8") << g2 << "9" << QRect(16, 54, 57, 17);
    QTest::newRow("RadioButton9") << g2 << "I" << QRect(16, 73, 57, 17);
    QTest::newRow("RadioButton10") << g2 << "X" << QRect(16, 92, 57, 17);
    QTest::newRow("RadioButton11") << g2 << "K" << QRect(16, 112, 57, 17);
    QTest::newRow("RadioButton12") << g2 << "effacer" << QRect(16, 16, 57, 17);
    QTest::newRow("GroupBox3") << w << "Nouveaux Tarifs" << QRect(7, 213, 206, 140);
    QTest::newRow("Label5") << g3 << "€" << QRect(188, 20, 7, 13);
    QTest::newRow("Label2") << g3 << "01/07/2013" << QRect(24, 24, 68, 13);
    QTest::newRow("Label4") << g3 << "01/03/2014" << QRect(24, 51, 68, 13);
    QTest::newRow("Label6") << g3 << "€" << QRect(188, 51, 7, 13);
    QTest::newRow("Label8") << g3 << "Différence" << QRect(24, 104, 58, 13);
    QTest::newRow("JvLabel1") << g3 << "JO 2012" << QRect(25, 77, 49, 15);
    QTest::newRow("Label7") << g3 << "€" << QRect(188, 80, 7, 13);
    QTest::newRow("Label9") << g3 << "€" << QRect(190, 105, 7, 13);
    QTest::newRow("Edit_valeur_13") << g3 << "" << QRect(107, 20, 75, 21);
    QTest::newRow("Edit_valeur_14") << g3 << "" << QRect(107, 48, 75, 21);
    QTest::newRow("Edit_valeur_14_JO") << g3 << "" << QRect(107, 75, 75, 21);
    QTest::newRow("Edit_delta") << g3 << "" << QRect(107, 102, 75, 21);
}

void WindowTest::controls()
{
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* widget = f.window()->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
        text = label->text();
    else if (auto* link = qobject_cast<brindelor::widgets::LinkLabel*>(widget))
        text = link->caption();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        text = button->text();
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        text = box->title();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    QCOMPARE(text, caption);
    QVERIFY2(!text.contains(u'&'), "no accelerators");
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && name.startsWith(u"Edit_")) {
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(!edit->isReadOnly());
    }
}

// Base typed into the entry, options clicked in order, the five texts.
void WindowTest::computation_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("expected");

    auto fields = [](const char* a, const char* b, const char* c, const char* d, const char* e) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c),
                           QString::fromUtf8(d), QString::fromUtf8(e)};
    };
    // The road of a typical event.
    QTest::newRow("100, K") << "100" << QStringList{"RadioButton5"}
                            << fields("11,5%", "111,5", "124,32", "123", "1,32");
    // Every option's rate, in either group.
    QTest::newRow("25, O") << "25" << QStringList{"RadioButton1"}
                           << fields("0,3%", "25,08", "25,15", "25,15", "0");
    QTest::newRow("25, -, O") << "25" << QStringList{"RadioButton7"}
                              << fields("0,3%", "25,08", "25,15", "25,15", "0");
    QTest::newRow("1, 9, I") << "1" << QStringList{"RadioButton2", "RadioButton9"}
                             << fields("6,5%", "1,07", "1,13", "1,13", "0");
    QTest::newRow("5, -, 9") << "5" << QStringList{"RadioButton8"}
                             << fields("1,9%", "5,09", "5,19", "5,19", "0");
    QTest::newRow("41,81, I, K") << "41,81" << QStringList{"RadioButton3", "RadioButton11"}
                                 << fields("16,1%", "48,54", "56,36", "55,27", "1,09");
    QTest::newRow("20,13, -, K") << "20,13" << QStringList{"RadioButton11"}
                                 << fields("11,5%", "22,44", "25,03", "24,76", "0,27");
    QTest::newRow("100, X") << "100" << QStringList{"RadioButton4"}
                            << fields("8%", "108", "116,64", "116", "0,64");
    QTest::newRow("100, -, X") << "100" << QStringList{"RadioButton10"}
                               << fields("8%", "108", "116,64", "116", "0,64");
    QTest::newRow("69,12, K, K") << "69,12" << QStringList{"RadioButton5", "RadioButton11"}
                                 << fields("23%", "85,02", "104,57", "100,92", "3,65");
    QTest::newRow("-10, K") << "-10" << QStringList{"RadioButton5"}
                            << fields("11,5%", "-11,15", "-12,43", "-12,3", "-0,13");
    QTest::newRow("empty, O, 9") << "" << QStringList{"RadioButton1", "RadioButton8"}
                                 << fields("2,2%", "0", "0", "0", "0");
    // Back to "effacer": the second group's rate alone.
    QTest::newRow("100, O, 9, then effacer")
        << "100" << QStringList{"RadioButton1", "RadioButton8", "RadioButton6"}
        << fields("1,9%", "101,9", "103,84", "103,8", "0,04");
    // Both rates 0 still compute every field.
    QTest::newRow("11111111111111,45, K, effacer")
        << "11111111111111,45" << QStringList{"RadioButton5", "RadioButton6"}
        << fields("0%", "11111111111111,5", "11111111111111,5", "11111111111111,5", "0");
}

void WindowTest::computation()
{
    QFETCH(QString, base);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, expected);

    f.runs = 0;
    f.type(base);
    QCOMPARE(f.entry()->text(), base);
    QCOMPARE(f.fields(), QStringList(5, QString())); // typing computes nothing
    for (const QString& name : clicks) {
        QRadioButton* option = f.option(name);
        f.clickOption(option);
        QVERIFY2(option->isChecked(), qPrintable(name));
        QVERIFY2(option->hasFocus(), qPrintable(name));
    }
    QCOMPARE(f.runs, clicks.size());
    QCOMPARE(f.fields(), expected);
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.beeps, 0);
}

void WindowTest::clickingTheCheckedOptionDoesNothing()
{
    f.runs = 0;
    f.clickOption(f.w.RadioButton6);
    f.clickOption(f.w.RadioButton12);
    QCOMPARE(f.runs, qsizetype(0));
    QCOMPARE(f.fields(), QStringList(5, QString()));

    // A new base is taken only at the next change of choice.
    f.clickOption(f.w.RadioButton5);
    QCOMPARE(f.w.Edit_valeur_13->text(), QStringLiteral("0"));
    f.enterBase(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    QCOMPARE(f.runs, qsizetype(1));
    QCOMPARE(f.w.Edit_valeur_13->text(), QStringLiteral("0"));
    f.clickOption(f.w.RadioButton11);
    QCOMPARE(f.runs, qsizetype(2));
    QCOMPARE(f.w.Edit_valeur_13->text(), QStringLiteral("123"));
}

void WindowTest::tabStopsAtTheCheckedOptions()
{
    const QList<QWidget*> forward = {f.w.RadioButton6,     f.w.Edit_taux,      f.w.RadioButton12,
                                     f.w.Edit_valeur_13,   f.w.Edit_valeur_14, f.w.Edit_valeur_14_JO,
                                     f.w.Edit_delta,       f.w.JvCalcEdit1};
    for (QWidget* expected : forward) {
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), expected->objectName());
    }
    f.key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.Edit_delta));

    // After a change of choice the new option is the group's stop.
    f.clickOption(f.w.RadioButton4);
    f.clickOption(f.w.RadioButton9);
    f.click(f.entry());
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.RadioButton4));
    f.key(Qt::Key_Tab);
    f.key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.RadioButton9));
    f.key(Qt::Key_Backtab);
    f.key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.w.RadioButton4));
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
    QTest::newRow("group 2: effacer down to O") << "RadioButton12" << int(Qt::Key_Down) << "RadioButton7" << 0.0f << 0.3f;
    QTest::newRow("group 2: effacer up to K") << "RadioButton12" << int(Qt::Key_Up) << "RadioButton11" << 0.0f << 11.5f;
    QTest::newRow("group 2: K down to effacer") << "RadioButton11" << int(Qt::Key_Down) << "RadioButton12" << 0.0f << 0.0f;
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

    f.key(Qt::Key(key));
    QRadioButton* target = f.option(to);
    QVERIFY(target->hasFocus());
    QVERIFY(target->isChecked());
    QVERIFY(!start->isChecked());
    QCOMPARE(f.runs, qsizetype(1));
    QCOMPARE(taux_modif1, rate1);
    QCOMPARE(taux_modif2, rate2);
    // The other group keeps its choice.
    QRadioButton* otherEffacer = target->parentWidget() == f.w.GroupBox1 ? f.w.RadioButton12
                                                                            : f.w.RadioButton6;
    QVERIFY(otherEffacer->isChecked());
}

void WindowTest::lettersAndDigitsSelectNoOption()
{
    f.w.RadioButton6->setFocus();
    f.runs = 0;
    f.type(QStringLiteral("OK9IX"));
    QCOMPARE(f.runs, qsizetype(0));
    QVERIFY(f.w.RadioButton6->isChecked());
    QVERIFY(f.w.RadioButton6->hasFocus());
}

// Escape where the focus stands: the entry empties and takes the focus;
// the control that had it keeps its own state; nothing is recomputed.
// The whole 57 x 17 box of an option is the button, caption or not.
void WindowTest::aClickAnywhereInTheBoxSelects_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("K, right part past the caption") << "RadioButton5" << QPoint(50, 8);
    QTest::newRow("K, bottom right corner") << "RadioButton5" << QPoint(56, 16);
    QTest::newRow("O of group 2, top left corner") << "RadioButton7" << QPoint(0, 0);
    QTest::newRow("X, right of the caption") << "RadioButton4" << QPoint(40, 9);
}

void WindowTest::aClickAnywhereInTheBoxSelects()
{
    QFETCH(QString, option);
    QFETCH(QPoint, at);
    f.type(QStringLiteral("100"));
    QRadioButton* target = f.option(option);
    QCOMPARE(target->size(), QSize(57, 17));
    f.click(target, at);
    QVERIFY(target->isChecked());
    QVERIFY(target->hasFocus());
    QCOMPARE(f.runs, qsizetype(1));
    QVERIFY(!f.fields().at(0).isEmpty());
}

void WindowTest::altDownOnAnOptionDoesNothing()
{
    f.type(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    const QStringList fields = f.fields();
    f.runs = 0;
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

void WindowTest::linkDoubleClickOpensOnce()
{
    QList<QUrl> opened;
    brindelor::ui::setUrlSeam([&opened](const QUrl& url) { opened << url; });
    const auto restore = qScopeGuard([] { brindelor::ui::setUrlSeam({}); });
    QWidget* link = f.w.JvLabel1;
    const QPoint at = f.window()->mapFromGlobal(link->mapToGlobal(link->rect().center()));
    QTest::mouseDClick(f.handle(), Qt::LeftButton, {}, at);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.front().toString().contains(QStringLiteral("cidTexte=JORFTEXT000027478395")));
    QVERIFY(f.boxes.empty());
}

void WindowTest::escape_data()
{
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
    f.clickOption(f.w.RadioButton5);
    const QStringList before = f.fields();
    QCOMPARE(before.at(0), QStringLiteral("11,5%"));

    QWidget* focused = nullptr;
    QLineEdit* outputEdit = nullptr; // holds what was typed into it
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
    if (outputEdit)
        QCOMPARE(outputEdit->text(), outputText); // no undo either
    else
        QCOMPARE(f.fields(), before);
}

void WindowTest::escapeThenRecompute()
{
    f.type(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    f.key(Qt::Key_Escape);
    QCOMPARE(f.fields().at(1), QStringLiteral("111,5"));
    f.clickOption(f.w.RadioButton1);
    QCOMPARE(f.fields(), (QStringList{QStringLiteral("0,3%"), QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0"), QStringLiteral("0")}));
    QVERIFY(!f.entry()->hasFocus());
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("0"));
}

// A base, the options clicked in order, the boxes shown, the fields after.
void WindowTest::failures_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("expected");

    const QStringList untouched(5, QString());
    QTest::newRow("base beyond the range: 922337203685477,59, K")
        << "922337203685477,59" << false << QStringList{"RadioButton5"} << QStringList{kInvalidOp}
        << untouched;
    QTest::newRow("2013 tariff beyond the range: 900000000000000, K")
        << "900000000000000" << false << QStringList{"RadioButton5"} << QStringList{kInvalidOp}
        << untouched;
    QTest::newRow("compounded tariff beyond the range: 800000000000000, K")
        << "800000000000000" << false << QStringList{"RadioButton5"} << QStringList{kInvalidOp}
        << QStringList{"11,5%", "892000000000000", "", "", ""};
    // The later fields keep the texts of the run before.
    QTest::newRow("compounded tariff beyond the range: 700000000000000, K, K")
        << "700000000000000" << false << QStringList{"RadioButton5", "RadioButton11"}
        << QStringList{kInvalidOp}
        << QStringList{"23%", "861000000000000", "870257500000000", "861000000000000",
                       "9257500000000"};
    QTest::newRow("shown 2014 tariff unreadable: 922337203685477,5, O then effacer")
        << "922337203685477,5" << false << QStringList{"RadioButton1", "RadioButton6"}
        << QStringList{kInvalidOp,
                       QStringLiteral("'922337203685478' n'est pas une valeur en virgule flottante correcte.")}
        << QStringList{"0%", "922337203685478", "922337203685478", "922337203685478", ""};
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
    QCOMPARE(f.entry()->text(), base);
    for (const QString& name : clicks) {
        f.clickOption(f.option(name));
        QVERIFY(f.option(name)->isChecked()); // the option stays checked
    }
    QStringList shown;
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
    f.type(QStringLiteral("900000000000000"));
    QPointer<QMessageBox> seen;
    QString icon, title, text, buttons;
    QWidget* owner = nullptr;
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        seen = box;
        icon = box->icon() == QMessageBox::Critical ? QStringLiteral("critical") : QStringLiteral("other");
        title = box->windowTitle();
        text = box->text();
        owner = box->parentWidget();
        for (const QAbstractButton* button : box->buttons())
            buttons += u'[' + button->text() + u']';
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    watch.start();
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
    auto& settings = brindelor::app::Application::instance()->localeSettings();
    QLocale wanted = QLocale(QLocale::French, QLocale::France);
    settings.setLocaleSource([&wanted] { return wanted; });

    f.type(QStringLiteral("1234"));
    f.key(Qt::Key_Tab);
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("1") + kNnbsp + QStringLiteral("234"));

    wanted = QLocale(QLocale::English, QLocale::UnitedStates);
    if (throughSetLocale) {
        f.window()->setLocale(wanted);
    } else {
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
    }
    QCOMPARE(f.separators().decimal, std::string("."));
    QCOMPARE(f.separators().group, std::string(","));
    QCOMPARE(f.entry()->unfocusedText(), QStringLiteral("1,234"));
    f.clickOption(f.w.RadioButton5);
    QCOMPARE(f.fields().at(0), QStringLiteral("11.5%"));
    QCOMPARE(f.fields().at(1), QStringLiteral("1375.91"));
    f.click(f.entry());
    QCOMPARE(f.entry()->text(), QStringLiteral("1,234"));

    settings.setLocaleSource({});
    QCOMPARE(f.separators().decimal, std::string(","));
}

void WindowTest::frenchContextMenu()
{
    f.click(f.entry(), QPoint(10, 10), Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text().section(u'\t', 0, 0);
    texts.removeAll(QString());
    QCOMPARE(texts, (QStringList{QStringLiteral("&Annuler"), QStringLiteral("&Rétablir"),
                                 QStringLiteral("Co&uper"), QStringLiteral("Cop&ier"),
                                 QStringLiteral("Co&ller"), QStringLiteral("Supprimer"),
                                 QStringLiteral("Tout sélectionner")}));
    f.key(Qt::Key_Escape);
}

BRINDELOR_UI_TEST_MAIN(WindowTest)
#include "window_test.moc"
