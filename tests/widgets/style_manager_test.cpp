// The style manager on Qt: the styles it finds among the Qt resources, the
// QStyle, palette and style sheet it really applies, the "not found" box it
// shows, and the declared colours under Slate Classico.

#include "style_manager.h"

#include "startup.h"

#include "fonts.h"
#include "slate_style.h"

#include "brindelor/form/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include <optional>

using brindelor::ui::StyleManager;

namespace {

// What the test's dialog runner records of the message box it is handed.
// defaultAndEscapeAreTheButton is true only when the box has exactly one button and that button is
// both its default and its escape button.
struct SeenDialog {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool defaultAndEscapeAreTheButton = false;
    QWidget* parent = nullptr;
};

// Counts pixels within tolerance of c on each channel separately, a box rather than a distance.
// With the default 24 and c = (255,128,128), a pixel (240,140,110) counts, but (230,128,128) does
// not because 25 > 24.
int countNear(const QImage& image, QColor c, int tolerance = 24)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance
                && std::abs(p.blue() - c.blue()) <= tolerance) {
                ++n;
            }
        }
    }
    return n;
}

// An unreadable path gives an empty byte array, so the parser then sees empty input rather than a
// failure.
QByteArray readResource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Resolves a key through Qt's meta-enum and returns nullopt when the name is not a key. The
// palette test dereferences the result unchecked; everyRoleAndGroupIsQts checks that every
// declared name resolves.
template <typename Enum>
std::optional<Enum> enumNamed(std::string_view name)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<Enum>().keyToValue(std::string(name).c_str(), &ok);
    return ok ? std::optional<Enum>(static_cast<Enum>(value)) : std::nullopt;
}

// True only for a style named fusion, in any case, that is not a SlateStyle, so a SlateStyle
// reporting the same name is not taken for Fusion.
bool isFusion(const QStyle* style)
{
    return style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0
        && qobject_cast<const brindelor::widgets::SlateStyle*>(style) == nullptr;
}

} // namespace

class StyleManagerTest : public QObject {
    Q_OBJECT

private slots:
    // The program's own resources: Slate Classico and the icon; the tests'
    // own styles are in this program beside them.
    void initTestCase() { brindelor::app::initResources(); }
    void init();
    void cleanup();

    void unknownStyleShowsTheBoxAndKeepsTheLook_data();
    void unknownStyleShowsTheBoxAndKeepsTheLook();
    void slateClassicoGivesSlateAndItsPalette();
    void styleSheetComesAndGoesWithItsStyle();
    void declaredColoursShowUnderSlate();
    void carriedStylesParseCleanly();
    void everyRoleAndGroupIsQts();
    void applicationIconHasSixSizes();

private:
    // The last box the runner saw. It is reset in init, so has_value tells whether any box
    // appeared in the current test.
    std::optional<SeenDialog> seen_;
    int dialogs_ = 0;
    // The runner replaced in init, put back in cleanup so later code gets the runner it had.
    StyleManager::DialogRunner previous_;
};

void StyleManagerTest::init()
{
    seen_.reset();
    dialogs_ = 0;
    // setDialogRunner returns the runner it replaces. The lambda only inspects the box and never
    // runs it, so a "not found" box cannot block the test waiting for a click.
    previous_ = StyleManager::setDialogRunner([this](QMessageBox& box) {
        ++dialogs_;
        SeenDialog d;
        d.caption = box.windowTitle();
        d.text = box.text();
        d.icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            d.buttons << b->text();
        d.defaultAndEscapeAreTheButton = box.buttons().size() == 1 && box.escapeButton() == box.buttons().first()
            && box.defaultButton() == box.buttons().first();
        d.parent = box.parentWidget();
        seen_ = d;
    });
}

void StyleManagerTest::cleanup() { StyleManager::setDialogRunner(previous_); }

// Each row is a name TrySetStyle must reject. One is the resource file's base name, which must not
// be taken for the name stored inside the file.
void StyleManagerTest::unknownStyleShowsTheBoxAndKeepsTheLook_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Nope") << QStringLiteral("Nope");
    QTest::newRow("the resource's file name") << QStringLiteral("slate_classico");
    QTest::newRow("a painting Qt lacks") << QStringLiteral("Sans Peinture");
}

void StyleManagerTest::unknownStyleShowsTheBoxAndKeepsTheLook()
{
    QFETCH(QString, name);
    // Starting from a known style makes "keeps the look" checkable against fixed style, palette
    // and name.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("Slate Classico"), true));
    // The active window is expected to become the box's parent, checked below.
    QWidget active; // the box's owner
    active.show();
    active.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&active));
    const QStyle* styleBefore = QApplication::style();
    const QPalette paletteBefore = QApplication::palette();

    // Rejection returns false and must show exactly one box.
    QVERIFY(!StyleManager::TrySetStyle(name, true));

    QCOMPARE(dialogs_, 1);
    QVERIFY(seen_.has_value());
    QCOMPARE(seen_->caption, QStringLiteral("Erreur"));
    QCOMPARE(seen_->text, QStringLiteral("Style '%1' non trouvé").arg(name));
    QCOMPARE(seen_->icon, QMessageBox::Critical);
    QCOMPARE(seen_->buttons, QStringList{QStringLiteral("&Fermer")});
    QVERIFY(seen_->defaultAndEscapeAreTheButton);
    QCOMPARE(seen_->parent, &active);

    // A failed switch leaves the application style object, its palette and the reported active
    // name as they were.
    QCOMPARE(QApplication::style(), styleBefore);
    QCOMPARE(QApplication::palette(), paletteBefore);
    QCOMPARE(StyleManager::ActiveStyleName(), QStringLiteral("Slate Classico"));
}

void StyleManagerTest::slateClassicoGivesSlateAndItsPalette()
{
    // Starting from a plain Qt style makes the switch to a SlateStyle observable.
    QApplication::setStyle(QStringLiteral("Windows")); // start from something else
    QVERIFY(qobject_cast<brindelor::widgets::SlateStyle*>(QApplication::style()) == nullptr);

    // A lower-case name is accepted, and the active name comes back in the stored spelling.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("slate classico"), true));
    QCOMPARE(dialogs_, 0);
    QVERIFY(qobject_cast<brindelor::widgets::SlateStyle*>(QApplication::style()) != nullptr);
    QCOMPARE(StyleManager::ActiveStyleName(), QStringLiteral("Slate Classico"));

    // The resource's colours, in every group, are what the application ends
    // up with (setStyle alone would leave the style's standard palette); the
    // roles it leaves out keep that standard palette.
    const brindelor::form::StyleResource res = brindelor::form::parseStyleResource(
        readResource(QStringLiteral(":/styles/slate_classico.style")).toStdString());
    const QPalette standard = QApplication::style()->standardPalette();
    int set = 0;
    // Checks every role in every group. The expected colour is the resource's declared colour when
    // there is one, else the new style's standard palette; for example, a declared Disabled.Text
    // must read exactly 8b,95,a0.
    for (std::string_view roleName : brindelor::form::kStyleRoles) {
        const QPalette::ColorRole role = *enumNamed<QPalette::ColorRole>(roleName);
        for (std::string_view groupName : brindelor::form::kStyleGroups) {
            const QPalette::ColorGroup group = *enumNamed<QPalette::ColorGroup>(groupName);
            const std::optional<brindelor::form::Rgb> c = res.color(roleName, groupName);
            const QColor expected = c ? QColor(c->red, c->green, c->blue) : standard.color(group, role);
            QVERIFY2(QApplication::palette().color(group, role) == expected,
                     (std::string(groupName) + "." + std::string(roleName)).c_str());
            set += c ? 1 : 0;
        }
    }
    // At least one declared colour must exist, so the loop cannot pass with every role falling
    // back to the standard palette, as it would for an empty resource.
    QVERIFY(set > 0);
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text), QColor(0x8b, 0x95, 0xa0));
    QCOMPARE(QApplication::palette().color(QPalette::Inactive, QPalette::Text), QColor(0x1e, 0x29, 0x35));
}

void StyleManagerTest::styleSheetComesAndGoesWithItsStyle()
{
    // A style with its own sheet, palette colours distinct per group, and its name matched
    // regardless of case.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("fusion feuille"), true));
    QCOMPARE(dialogs_, 0);
    QCOMPARE(StyleManager::ActiveStyleName(), QStringLiteral("Fusion Feuille"));
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), QColor(0x12, 0x34, 0x56));
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Window), QColor(0x65, 0x43, 0x21));
    QCOMPARE(qApp->styleSheet(), QStringLiteral("QLabel { margin: 3px; }"));

    // A style without a sheet takes the sheet away.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("Slate Classico"), true));
    QVERIFY(qobject_cast<brindelor::widgets::SlateStyle*>(QApplication::style()) != nullptr);
    QCOMPARE(qApp->styleSheet(), QString());

    // Under its sheet (which wraps the application style), Fusion Feuille is Fusion.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("Fusion Feuille"), true));
    qApp->setStyleSheet(QString());
    QVERIFY(isFusion(QApplication::style()));
}

void StyleManagerTest::declaredColoursShowUnderSlate()
{
    // The window below is built the way the real window sets its declared colours, so each check
    // shows whether Slate lets a per-widget palette through.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("Slate Classico"), false));
    brindelor::widgets::loadBundledFonts();

    // The window's declared colours, set the way the window sets them.
    QWidget window;
    window.setFont(brindelor::widgets::windowFont());
    window.resize(220, 359);
    // Makes a centred line edit at a fixed geometry inside the given parent.
    const auto edit = [](QWidget* parent, QRect geometry, const QString& text) {
        auto* e = new QLineEdit(text, parent);
        e->setGeometry(geometry);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    QLineEdit* taux = edit(&window, {114, 186, 75, 21}, QStringLiteral("11,5%"));
    QPalette p = taux->palette();
    p.setColor(QPalette::Base, QColor(255, 128, 128));
    p.setColor(QPalette::Text, QColor(255, 255, 0));
    taux->setPalette(p);

    auto* box = new QGroupBox(QStringLiteral("Nouveaux Tarifs"), &window);
    box->setGeometry(7, 213, 206, 140);
    p = box->palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    box->setPalette(p);
    box->setAutoFillBackground(true);
    QLineEdit* silver = edit(box, {107, 48, 75, 21}, QStringLiteral("124,32"));
    p = silver->palette();
    p.setColor(QPalette::Text, QColor(192, 192, 192));
    silver->setPalette(p);
    QFont f = silver->font();
    f.setStrikeOut(true);
    silver->setFont(f);
    QLineEdit* delta = edit(box, {107, 102, 75, 21}, QStringLiteral("1,32"));
    p = delta->palette();
    p.setColor(QPalette::Text, QColor(255, 0, 0));
    delta->setPalette(p);
    f = delta->font();
    f.setItalic(true);
    delta->setFont(f);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Crops the window shot to one widget, mapping its origin to window coordinates.
    const auto at = [&shot](const QWidget* w) {
        return shot.copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
    };

    const QImage tauxImg = at(taux);
    // More than half the field must be the red base; a 75 by 21 field has 1575 pixels, so at least
    // 788. Text colours use a wide tolerance of 60 because antialiased glyph edges blend with the
    // base.
    QVERIFY2(countNear(tauxImg, QColor(255, 128, 128)) * 2 > tauxImg.width() * tauxImg.height(),
             "Edit_taux's red background does not show");
    QVERIFY2(countNear(tauxImg, QColor(255, 255, 0), 60) > 0, "Edit_taux's yellow text does not show");
    const QImage boxImg = at(box);
    // Tolerance 2 keeps the group box's own grey from being confused with a nearby style colour.
    QVERIFY2(countNear(boxImg, QColor(240, 240, 240), 2) * 2 > boxImg.width() * boxImg.height(),
             "GroupBox3's own background does not show");
    QVERIFY2(countNear(at(silver), QColor(192, 192, 192), 16) > 0, "silver text does not show");
    QVERIFY2(countNear(at(delta), QColor(255, 0, 0), 60) > 0, "red text does not show");
    // The window around them is the style's slate face, not a stray colour.
    QCOMPARE(shot.pixelColor(2, 2), QApplication::palette().color(QPalette::Window));
}

void StyleManagerTest::carriedStylesParseCleanly()
{
    // Every style this program carries is found by the name stored in it.
    QStringList seen;
    // The file count must equal the name count. Together with the duplicate check, each listed
    // style then comes from exactly one .style file.
    const QStringList names = StyleManager::StyleNames();
    QVERIFY(names.contains(QStringLiteral("Slate Classico")));
    const QDir dir(QStringLiteral(":/styles"));
    const QStringList files = dir.entryList({QStringLiteral("*.style")});
    QCOMPARE(files.size(), names.size());
    for (const QString& file : files) {
        // Parse problems are joined into the failure message, so one run reports every problem in
        // a file.
        const auto res = brindelor::form::parseStyleResource(readResource(dir.filePath(file)).toStdString());
        QString problems;
        for (const std::string& p : res.problems)
            problems += QString::fromStdString(p) + QStringLiteral("; ");
        QVERIFY2(res.problems.empty(), qPrintable(file + QStringLiteral(": ") + problems));
        const QString name = QString::fromStdString(res.name);
        QVERIFY(names.contains(name));
        // Names are compared in lower case, because lookup ignores case: two files naming "Slate
        // Classico" and "slate classico" would clash.
        QVERIFY2(!seen.contains(name.toLower()), qPrintable(name + QStringLiteral(" twice")));
        seen << name.toLower();
    }
}

void StyleManagerTest::everyRoleAndGroupIsQts()
{
    for (std::string_view role : brindelor::form::kStyleRoles) {
        const auto r = enumNamed<QPalette::ColorRole>(role);
        // NoRole and NColorRoles are valid keys of the enum but not real roles, so they are
        // rejected by hand.
        QVERIFY2(r && *r != QPalette::NoRole && *r != QPalette::NColorRoles, std::string(role).c_str());
    }
    for (std::string_view group : brindelor::form::kStyleGroups) {
        const auto g = enumNamed<QPalette::ColorGroup>(group);
        // Only Active, Disabled and Inactive lie below NColorGroups; this excludes the count
        // itself and the Current and All pseudo-groups.
        QVERIFY2(g && *g < QPalette::NColorGroups, std::string(group).c_str());
    }
}

void StyleManagerTest::applicationIconHasSixSizes()
{
    const QIcon icon = brindelor::app::applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Each of the six square sizes must be listed and must render. deviceIndependentSize lets a
    // high-DPI pixmap with a device pixel ratio of 2 still compare as s by s.
    for (int s : {16, 24, 32, 48, 64, 128}) {
        QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
        const QPixmap pm = icon.pixmap(QSize(s, s));
        QCOMPARE(pm.deviceIndependentSize().toSize(), QSize(s, s));
        // Not blank: the tile's slate blue is there.
        QVERIFY(countNear(pm.toImage().convertToFormat(QImage::Format_RGB32), QColor(0x4f, 0x6a, 0x87), 40) > 0);
    }
}

QTEST_MAIN(StyleManagerTest)
#include "style_manager_test.moc"
