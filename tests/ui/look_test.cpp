// The window's look as the program starts it: the style and font applied
// at start-up, the frame, and every native control following its form
// component (parent, place, caption, font styles, colours, visibility) with
// its caption shown whole; the declared colours on screen, the links, and
// what assistive technology is told. The layout's own values are the
// form's; this checks that the Qt widgets carry them, at whatever scale the
// run gives (see look_tests.cmake).

#include "window_fixture.h"

#include "fonts.h"
#include "link_label.h"
#include "qt_glue.h"
#include "slate_style.h"
#include "startup.h"
#include "style_manager.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionGroupBox>

#include <functional>
#include <optional>

using brindelor::test::WindowFixture;
using brindelor::ui::fromUtf8;
using brindelor::ui::StyleManager;
using brindelor::widgets::LinkLabel;
namespace form = brindelor::form;

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QWidget* parent = nullptr;
};

QWidget* widgetOf(const form::Control& c) { return brindelor::ui::FormWindow::widgetOf(c); }

bool haveTahoma() { return QFontDatabase::families().contains(QStringLiteral("Tahoma")); }

int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

bool near(QColor a, QColor b, int tolerance) { return distance(a, b) <= tolerance; }

int countNear(const QImage& image, QColor c, int tolerance)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixelColor(x, y), c, tolerance) ? 1 : 0;
    return n;
}

// The longest horizontal run of colour c in any row.
int longestRun(const QImage& image, QColor c, int tolerance)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = near(image.pixelColor(x, y), c, tolerance) ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

// Where the text of `caption` lands when drawn at the screen's scale into
// `area` with `flags` and nothing clips it: the rectangle its ink covers,
// in the area's (logical) coordinates. A pixel counts with a quarter of
// full ink at least, its device pixels averaged: fringes of antialiasing
// do not (the bold "€" leans 1 px left of its 7 px label with a trace of
// its bars, half a pixel at scale 2).
QRect inkOf(const QFont& font, const QString& caption, QSize area, int flags, qreal dpr)
{
    constexpr int kMargin = 20;
    const QSize logical = area + QSize(2 * kMargin, 2 * kMargin);
    QImage canvas((QSizeF(logical) * dpr).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(kMargin, kMargin), area), flags | Qt::TextDontClip, caption);
    p.end();
    const QImage pixels = canvas.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QRect ink;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qGray(pixels.pixel(x, y)) < 192)
                ink |= QRect(x, y, 1, 1);
    return ink.translated(-kMargin, -kMargin);
}

// What a control shows as its caption; none for an edit, whose text is its value.
std::optional<QString> captionOf(const QWidget* w)
{
    if (const auto* link = qobject_cast<const LinkLabel*>(w))
        return link->caption();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    return std::nullopt;
}

struct CaptionArea {
    QString text;
    QList<QFont> fonts;
    QRect area; // in the widget's coordinates
    int flags = 0;
};

// The room each kind of control gives its caption, as its style lays it out.
std::optional<CaptionArea> captionArea(QWidget* w)
{
    if (auto* link = qobject_cast<LinkLabel*>(w)) {
        const int shadow = link->hasShadow() ? LinkLabel::kShadowOffset : 0;
        return CaptionArea{link->caption(),
                           {link->font(), link->hotTrackFont()},
                           link->rect().adjusted(0, 0, -shadow, -shadow),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine};
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        return CaptionArea{
            label->text(), {label->font()}, label->contentsRect(), static_cast<int>(label->alignment().toInt())};
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(radio);
        opt.text = radio->text();
        const QRect area = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
        return CaptionArea{radio->text(), {radio->font()}, area, Qt::AlignLeft | Qt::AlignVCenter};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.textAlignment = box->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        opt.lineWidth = 1;
        QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // Slate pads the caption's gap in the top line by 2 px either side.
        if (qobject_cast<const brindelor::widgets::SlateStyle*>(box->style()))
            label.adjust(2, 0, -2, 0);
        return CaptionArea{box->title(), {box->font()}, label, Qt::AlignLeft | Qt::AlignVCenter};
    }
    return std::nullopt;
}

// The component's font styles against the widget's font.
QString fontProblem(const form::Control& c, const QFont& font)
{
    const form::FontStyle want = c.effectiveFont();
    if (font.families().value(0) != u"Tahoma" || font.pixelSize() != 11)
        return QStringLiteral("font %1 %2 px").arg(font.families().value(0)).arg(font.pixelSize());
    if (haveTahoma() && QFontInfo(font).family() != u"Tahoma")
        return QStringLiteral("drawn in %1").arg(QFontInfo(font).family());
    if (font.bold() != want.bold || font.italic() != want.italic || font.underline() != want.underline
        || font.strikeOut() != want.strikeOut)
        return QStringLiteral("styles bold %1 italic %2 underline %3 struck out %4")
            .arg(font.bold())
            .arg(font.italic())
            .arg(font.underline())
            .arg(font.strikeOut());
    return {};
}

// Where the native widget of `c` departs from the component; empty when
// it follows it.
QStringList departures(const form::Control& c)
{
    QStringList problems;
    const auto problem = [&problems](const QString& what) { problems << what; };
    QWidget* w = widgetOf(c);
    if (!w)
        return {QStringLiteral("no widget")};
    if (w->objectName() != fromUtf8(c.Name()))
        problem(QStringLiteral("named %1").arg(w->objectName()));
    if (w->parentWidget() != widgetOf(*c.parent()))
        problem(QStringLiteral("parent %1").arg(w->parentWidget() ? w->parentWidget()->objectName() : QString()));
    if (w->geometry() != brindelor::ui::toQRect(c.bounds))
        problem(QStringLiteral("at %1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()));
    if (w->isHidden() == c.visible)
        problem(w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
    if (const std::optional<QString> caption = captionOf(w); caption && *caption != fromUtf8(c.caption))
        problem(QStringLiteral("caption \"%1\"").arg(*caption));
    if (const QString font = fontProblem(c, w->font()); !font.isEmpty())
        problem(font);

    // Colours: the component's, or the application's where it declares none.
    const QPalette app = QApplication::palette();
    const auto colour = [](const std::optional<form::Rgb>& declared, QColor otherwise) {
        return declared ? brindelor::ui::toQColor(*declared) : otherwise;
    };
    if (auto* link = qobject_cast<LinkLabel*>(w)) {
        const auto& component = static_cast<const form::LinkLabel&>(c);
        if (link->isHot() || link->captionColor() != colour(c.textColor, app.color(QPalette::WindowText)))
            problem(QStringLiteral("caption colour %1").arg(link->captionColor().name()));
        if (link->captionFont() != w->font())
            problem(QStringLiteral("caption drawn in another font"));
        if (link->url() != QUrl(fromUtf8(component.url)))
            problem(QStringLiteral("address %1").arg(link->url().toString()));
        if (link->hasShadow() != component.shadow)
            problem(QStringLiteral("shadow %1").arg(link->hasShadow()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->palette().color(QPalette::Text) != colour(c.textColor, app.color(QPalette::Text)))
            problem(QStringLiteral("text colour %1").arg(edit->palette().color(QPalette::Text).name()));
        if (edit->palette().color(QPalette::Base) != colour(c.color, app.color(QPalette::Base)))
            problem(QStringLiteral("base colour %1").arg(edit->palette().color(QPalette::Base).name()));
        const Qt::Alignment want = c.alignment == form::Alignment::Center ? Qt::AlignHCenter
            : c.alignment == form::Alignment::Right                       ? Qt::AlignRight
                                                                          : Qt::AlignLeft;
        if ((edit->alignment() & Qt::AlignHorizontal_Mask) != want)
            problem(QStringLiteral("aligned %1").arg(int(edit->alignment())));
        if (edit->isReadOnly())
            problem(QStringLiteral("read-only"));
    } else if (w->palette().color(QPalette::WindowText) != colour(c.textColor, app.color(QPalette::WindowText))) {
        problem(QStringLiteral("text colour %1").arg(w->palette().color(QPalette::WindowText).name()));
    }
    if (!qobject_cast<QLineEdit*>(w) && c.kind() != form::Control::Kind::CalcEdit) {
        // Only a control with a colour of its own paints a background; the
        // labels, links among them, are transparent.
        if (w->autoFillBackground() != c.color.has_value())
            problem(QStringLiteral("fills its background: %1").arg(w->autoFillBackground()));
        if (c.color && w->palette().color(QPalette::Window) != brindelor::ui::toQColor(*c.color))
            problem(QStringLiteral("background %1").arg(w->palette().color(QPalette::Window).name()));
    }
    return problems;
}

// Where a caption's ink passes the room its control gives it, in any font
// it is drawn with (a link's hot font too); empty when it shows whole.
QString cutCaption(QWidget* w)
{
    const std::optional<CaptionArea> caption = captionArea(w);
    if (!caption || caption->text.isEmpty())
        return {};
    for (const QFont& font : caption->fonts) {
        const QRect ink = inkOf(font, caption->text, caption->area.size(), caption->flags, w->devicePixelRatioF())
                              .translated(caption->area.topLeft());
        if (!caption->area.contains(ink) || !w->rect().contains(ink))
            return QStringLiteral("\"%1\" inks %2,%3 %4x%5, outside %6,%7 %8x%9")
                .arg(caption->text)
                .arg(ink.x())
                .arg(ink.y())
                .arg(ink.width())
                .arg(ink.height())
                .arg(caption->area.x())
                .arg(caption->area.y())
                .arg(caption->area.width())
                .arg(caption->area.height());
    }
    return {};
}

// The part of a grab of the window where `w` stands, in device pixels.
QImage part(const QImage& shot, qreal dpr, const QWidget* w, QMargins inset = {})
{
    const QRect r = QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()).marginsRemoved(inset);
    return shot.copy(QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect());
}

// The background a control is drawn on: its own, the nearest one of a
// parent, or the window's.
QColor backgroundOf(const form::Control& c)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widgetOf(c)))
        return edit->palette().color(QPalette::Base);
    for (const form::Control* p = &c; p; p = p->parent()) {
        if (p->color)
            return brindelor::ui::toQColor(*p->color);
    }
    return widgetOf(c)->window()->palette().color(QPalette::Window);
}

// Every component of the form but the window itself, in creation order.
const std::vector<form::Control*>& components(const WindowFixture& f) { return f.form->controls(); }

// The interfaces under `root`, depth first.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    for (int i = 0, n = root->childCount(); i < n; ++i) {
        if (QAccessibleInterface* child = root->child(i)) {
            visit(child);
            walk(child, visit);
        }
    }
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

    WindowFixture f;
    std::vector<SeenBox> seen;
    StyleManager::DialogRunner previousRunner;

    // Each control that departs from its component, with how.
    QStringList departuresOfAll() const
    {
        QStringList all;
        for (const form::Control* c : components(f)) {
            for (const QString& problem : departures(*c))
                all << fromUtf8(c->Name()) + QStringLiteral(": ") + problem;
        }
        return all;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { f.close(); }

    void startUpAppliesTheLook();
    void unknownStyleSaysSoAndKeepsTheLook();
    void frame();
    void controlsFollowTheirComponents();
    void captionsShowWhole();
    void declaredColoursOnScreen();
    void linkHotTracking();
    void linkClick();
    void accessibleNames();
    void hiddenButtonOutOfReach();
    void optionsAccessibleAsTheirBox();
};

void LookTest::initTestCase()
{
    // A box that would open here would wait for a user: record it instead.
    previousRunner = StyleManager::setDialogRunner([this](QMessageBox& box) {
        QStringList buttons;
        for (QAbstractButton* b : box.buttons())
            buttons << b->text();
        seen.push_back({box.windowTitle(), box.text(), box.icon(), buttons, box.parentWidget()});
    });
    QCOMPARE(StyleManager::ActiveStyleName(), QString());
    // The program's own start-up, up to the window.
    brindelor::app::setUp(*brindelor::app::Application::instance());
}

void LookTest::cleanupTestCase() { StyleManager::setDialogRunner(previousRunner); }

void LookTest::init()
{
    seen.clear();
    f.open();
}

void LookTest::startUpAppliesTheLook()
{
    QVERIFY2(seen.empty(), "the style was not found");
    QVERIFY(qobject_cast<brindelor::widgets::SlateStyle*>(QApplication::style()));
    QCOMPARE(StyleManager::ActiveStyleName(), QStringLiteral("Slate Classico"));
    // The window comes after the style: it is drawn by it, in its palette.
    QCOMPARE(f.window()->style(), QApplication::style());
    QCOMPARE(f.window()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    QVERIFY(QApplication::palette().color(QPalette::Window)
            != QApplication::style()->standardPalette().color(QPalette::Window));

    const QFont font = QApplication::font();
    QCOMPARE(font.families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(font.pixelSize(), 11);
    QVERIFY(!font.bold());
    if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));

    QCOMPARE(QApplication::windowIcon().availableSizes(),
             (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("brindelor"));
    // Qt's French texts are in (from qtbase_fr.qm or our own behind it).
    QVERIFY(QCoreApplication::translate("QLineEdit", "&Copy") != QStringLiteral("&Copy"));
}

void LookTest::unknownStyleSaysSoAndKeepsTheLook()
{
    const QPointer<QStyle> slate = QApplication::style();
    QVERIFY(!StyleManager::TrySetStyle(QStringLiteral("Slate Moderno"), true));
    QCOMPARE(seen.size(), size_t(1));
    QCOMPARE(seen[0].caption, QStringLiteral("Erreur"));
    QCOMPARE(seen[0].text, QStringLiteral("Style 'Slate Moderno' non trouvé"));
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].buttons, QStringList{QStringLiteral("&Fermer")});
    QCOMPARE(seen[0].parent, static_cast<QWidget*>(f.window()));
    QCOMPARE(QApplication::style(), slate.data());

    // The known name in another case applies again; the window keeps its
    // declared colours and its layout through the change of style.
    QVERIFY(StyleManager::TrySetStyle(QStringLiteral("SLATE classico"), false));
    QCOMPARE(seen.size(), size_t(1));
    QVERIFY(slate.isNull()); // replaced by a new one
    const QStringList departed = departuresOfAll();
    QVERIFY2(departed.isEmpty(), qPrintable(departed.join(u'\n')));
    QCOMPARE(f.window()->size(), brindelor::ui::toQRect(f.form->bounds).size());
}

void LookTest::frame()
{
    QWidget* w = f.window();
    const QSize client = brindelor::ui::toQRect(f.form->bounds).size();
    QCOMPARE(w->objectName(), fromUtf8(f.form->Name()));
    QCOMPARE(w->windowTitle(), fromUtf8(f.form->caption));
    QCOMPARE(w->size(), client);
    QCOMPARE(w->minimumSize(), client);
    QCOMPARE(w->maximumSize(), client);
    QVERIFY(fontProblem(*f.form, w->font()).isEmpty());

    // A close box only; a normal window type keeps the taskbar button,
    // which Qt::Tool and a parentless Qt::Dialog lose on X11.
    const Qt::WindowFlags flags = w->windowFlags();
    QCOMPARE(w->windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->windowHandle()->flags(), flags);

    QCOMPARE(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QVERIFY(!w->windowIcon().isNull());

    // Centred on the primary screen, to the pixel the halves allow.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = w->frameGeometry().center() - screen.center();
    QVERIFY2(std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void LookTest::controlsFollowTheirComponents()
{
    QVERIFY(!components(f).empty());
    const QStringList departed = departuresOfAll();
    QVERIFY2(departed.isEmpty(), qPrintable(departed.join(u'\n')));
    // The window's own widgets are the components' and the entry's parts,
    // nothing more.
    for (const QWidget* child : f.window()->findChildren<QWidget*>()) {
        const bool component = std::any_of(components(f).begin(), components(f).end(),
                                           [child](const form::Control* c) { return widgetOf(*c) == child; });
        QVERIFY2(component || child->parentWidget() == f.entry() || child->isWindow(), qPrintable(child->objectName()));
    }
}

void LookTest::captionsShowWhole()
{
    if (!haveTahoma())
        QSKIP("no Tahoma (package fonts-wine): the fallback font is wider than the layout");
    QStringList cut;
    for (const form::Control* c : components(f)) {
        QWidget* w = widgetOf(*c);
        if (w->isHidden())
            continue; // never drawn
        if (const QString problem = cutCaption(w); !problem.isEmpty())
            cut << fromUtf8(c->Name()) + QStringLiteral(": ") + problem;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

// After 100 and "K", each declared colour in the pixels of its control: a
// background over half of it, a text colour in its text, an underline or a
// strike-out as a line across the text, and the parent's own background
// around a transparent label.
void LookTest::declaredColoursOnScreen()
{
    f.enterBase(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    QVERIFY(!f.fields().contains(QString()));
    const QPixmap pixmap = f.window()->grab();
    const qreal dpr = pixmap.devicePixelRatio();
    const QImage shot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);

    QStringList wrong;
    int checked = 0;
    for (const form::Control* c : components(f)) {
        QWidget* w = widgetOf(*c);
        if (w->isHidden())
            continue;
        const QString name = fromUtf8(c->Name());
        const QImage image = part(shot, dpr, w);
        const int pixels = image.width() * image.height();
        if (c->color) {
            const int n = countNear(image, brindelor::ui::toQColor(*c->color), 4);
            ++checked;
            if (n * 2 < pixels)
                wrong << QStringLiteral("%1: %2 of %3 pixels in its background").arg(name).arg(n).arg(pixels);
        }
        const auto* edit = qobject_cast<QLineEdit*>(w);
        const QString text = edit ? edit->text() : captionOf(w).value_or(QString());
        if (c->textColor && !text.isEmpty()) {
            const QColor colour = brindelor::ui::toQColor(*c->textColor);
            const int tolerance = std::min(60, distance(colour, backgroundOf(*c)) / 2);
            // An edit's frame is no text of it.
            const QImage inside = edit ? part(shot, dpr, w, QMargins(3, 3, 3, 3)) : image;
            const int n = countNear(inside, colour, tolerance);
            ++checked;
            if (n * 100 < inside.width() * inside.height())
                wrong << QStringLiteral("%1: %2 pixels of its text colour").arg(name).arg(n);
            const form::FontStyle style = c->effectiveFont();
            if (style.underline || style.strikeOut) {
                const int line = QFontMetrics(w->font()).horizontalAdvance(text) * 7 / 10;
                const int run = longestRun(inside, colour, tolerance);
                if (run < line * dpr)
                    wrong << QStringLiteral("%1: a line of %2 px across its text").arg(name).arg(run);
            }
        }
        const bool transparent = c->kind() == form::Control::Kind::Label || c->kind() == form::Control::Kind::LinkLabel;
        if (transparent && c->parent()->color) {
            const int n = countNear(image, brindelor::ui::toQColor(*c->parent()->color), 2);
            ++checked;
            if (n * 10 < pixels * 3)
                wrong << QStringLiteral("%1: %2 of %3 pixels of its parent's background").arg(name).arg(n).arg(pixels);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QVERIFY(checked > 0);
}

void LookTest::linkHotTracking()
{
    QWindow* window = f.handle();
    // Over the window's face, away from any control.
    const QPoint away(f.window()->width() - 4, 4);
    const auto pointer = [window] { return window->cursor().shape(); };
    int links = 0;
    for (const form::Control* c : components(f)) {
        auto* label = qobject_cast<LinkLabel*>(widgetOf(*c));
        if (!label)
            continue;
        ++links;
        const QString name = fromUtf8(c->Name());
        const auto declaredLook = [c] { return departures(*c).isEmpty(); };

        // Qt drops a move to where the pointer already is, and the last
        // window left it at `away`: this one would never see it come in.
        QTest::mouseMove(window, away - QPoint(1, 0));
        QTest::mouseMove(window, away);
        QVERIFY2(!label->isHot(), qPrintable(name));
        QVERIFY2(declaredLook(), qPrintable(departures(*c).join(u", ")));
        QCOMPARE(pointer(), Qt::ArrowCursor);

        QTest::mouseMove(window, label->mapTo(f.window(), label->rect().center()));
        QTRY_VERIFY2(label->isHot(), qPrintable(name));
        QVERIFY(!label->captionFont().bold());
        QVERIFY(!label->captionFont().underline());
        QCOMPARE(label->captionColor(), label->palette().color(QPalette::WindowText));
        QCOMPARE(pointer(), Qt::ArrowCursor);
        // Nothing else of it changes.
        QCOMPARE(label->geometry(), brindelor::ui::toQRect(c->bounds));

        QTest::mouseMove(window, away);
        QTRY_VERIFY2(!label->isHot(), qPrintable(name));
        QVERIFY2(declaredLook(), qPrintable(departures(*c).join(u", ")));
        QCOMPARE(pointer(), Qt::ArrowCursor);
    }
    QCOMPARE(links, 2);
}

void LookTest::linkClick()
{
    QList<QUrl> opened;
    brindelor::ui::setUrlSeam([&opened](const QUrl& u) { opened << u; });
    const auto restore = qScopeGuard([] { brindelor::ui::setUrlSeam({}); });

    // Something computed first, so that a field a click touched would show.
    f.enterBase(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    f.clickOption(f.w.RadioButton8);
    const QStringList fields = f.fields();
    QCOMPARE(fields.value(0), QStringLiteral("13,4%"));
    const QString entry = f.entry()->text();
    QWidget* focus = QApplication::focusWidget();

    QList<QUrl> addresses;
    for (const form::Control* c : components(f)) {
        if (c->kind() != form::Control::Kind::LinkLabel)
            continue;
        addresses << QUrl(fromUtf8(static_cast<const form::LinkLabel*>(c)->url));
        f.click(widgetOf(*c));
        QCOMPARE(opened, addresses);
    }
    QCOMPARE(addresses.size(), 2);
    QCOMPARE(f.fields(), fields);
    QCOMPARE(f.entry()->text(), entry);
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(f.w.RadioButton5->isChecked());
    QVERIFY(f.w.RadioButton8->isChecked());
    QCOMPARE(taux_modif1, 11.5f);
    QCOMPARE(taux_modif2, 1.9f);
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.beeps, 0);
}

// What a screen reader is told of each control with a name of its own (the
// entry and the result fields, named after their labels), with or without
// a value in it.
void LookTest::accessibleNames()
{
    const auto named = [this] {
        QStringList wrong;
        int count = 0;
        for (const form::Control* c : components(f)) {
            if (c->accessibleName.empty())
                continue;
            ++count;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widgetOf(*c));
            const QString name = a ? a->text(QAccessible::Name) : QStringLiteral("(none)");
            if (!a || a->role() != QAccessible::EditableText || name != fromUtf8(c->accessibleName))
                wrong << fromUtf8(c->Name()) + QStringLiteral(": ") + name;
        }
        if (count == 0)
            wrong << QStringLiteral("no control with a name of its own");
        return wrong;
    };
    QStringList wrong = named();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    f.enterBase(QStringLiteral("100"));
    f.clickOption(f.w.RadioButton5);
    wrong = named();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// The hidden compute button is out of every road: no focus, no place in
// the window's accessible tree, and a press it is still asked for directly
// runs nothing.
void LookTest::hiddenButtonOutOfReach()
{
    QWidget* button = widgetOf(*f.form->Button1);
    QVERIFY(button->isHidden());
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.window());
    QVERIFY(window);
    QStringList seenInTree;
    walk(window, [&](QAccessibleInterface* a) {
        auto* w = qobject_cast<QWidget*>(a->object());
        if (w == button || a->state().invisible || (w && !w->isVisible()))
            seenInTree << (w ? w->objectName() : QStringLiteral("?"));
        if (a->state().focusable && w && w->focusPolicy() == Qt::NoFocus)
            seenInTree << QStringLiteral("%1 focusable").arg(w->objectName());
    });
    QVERIFY2(seenInTree.isEmpty(), qPrintable(seenInTree.join(u", ")));
    QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(widgetOf(*f.form->GroupBox1))) >= 0);

    QAccessibleInterface* direct = QAccessible::queryAccessibleInterface(button);
    QVERIFY(direct);
    QVERIFY(!direct->state().focusable);
    QVERIFY(direct->state().invisible);
    QVERIFY(!direct->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    f.runs = 0;
    direct->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    static_cast<QPushButton*>(button)->click();
    QTest::qWait(150); // a press is an animated click, 100 ms long
    QCOMPARE(f.runs, qsizetype(0));
    QCOMPARE(f.fields(), QStringList(5, QString()));
    QVERIFY(f.entry()->hasFocus());
}

// An option is told as the whole box a click selects in, named by its
// caption, checked as it is; its toggle action acts as a click.
void LookTest::optionsAccessibleAsTheirBox()
{
    int options = 0;
    for (const form::Control* c : components(f)) {
        if (c->kind() != form::Control::Kind::RadioButton)
            continue;
        ++options;
        auto* option = qobject_cast<QRadioButton*>(widgetOf(*c));
        QVERIFY(option);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(option);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::RadioButton);
        QCOMPARE(a->text(QAccessible::Name), fromUtf8(c->caption));
        QCOMPARE(a->rect(), QRect(option->mapToGlobal(QPoint(0, 0)), brindelor::ui::toQRect(c->bounds).size()));
        QVERIFY(a->state().checkable);
        QCOMPARE(a->state().checked, option->isChecked());
        QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    }
    QCOMPARE(options, 12);

    f.type(QStringLiteral("100"));
    f.runs = 0;
    QAccessibleInterface* k = QAccessible::queryAccessibleInterface(f.w.RadioButton5);
    k->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.w.RadioButton5->isChecked());
    QVERIFY(f.w.RadioButton5->hasFocus());
    QVERIFY(k->state().checked);
    QCOMPARE(f.runs, qsizetype(1));
    QCOMPARE(f.fields().value(1), QStringLiteral("111,5"));
    // Once more on the checked option: nothing changes, nothing is computed.
    k->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(f.w.RadioButton5->isChecked());
    QCOMPARE(f.runs, qsizetype(1));
}

// The program's own start-up runs in initTestCase, so no ui_test_main.h.
int main(int argc, char** argv)
{
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("LANG", "fr_FR.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    brindelor::app::Application app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    LookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "look_test.moc"
