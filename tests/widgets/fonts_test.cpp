// The window font: Tahoma when Debian's fonts-wine files are there, a close
// sans-serif when they are not; its bold looks bold at whatever scale the
// screen has (run again at QT_SCALE_FACTOR=2 and at QT_FONT_DPI=144).

#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    // In this order: the fallback is only visible before Tahoma is loaded.
    void fallsBackWithoutTahoma();
    void loadsWineTahoma();
    void boldLooksBold_data();
    void boldLooksBold();
};

namespace {

bool haveWineTahoma() { return QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")); }

// The scale the environment asks of Qt, 1 when it asks none.
qreal askedScale()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    }
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        return qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0;
    }
    return 1.0;
}

qint64 ink(const QImage& image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGray(image.pixel(x, y));
    return sum;
}

} // namespace

void FontsTest::fallsBackWithoutTahoma()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        QSKIP("Tahoma is installed system-wide: no fallback to see");
    }
    const QFontInfo info(brindelor::widgets::windowFont());
    const QStringList fallbacks{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Verdana")};
    bool anyInstalled = false;
    for (const QString& f : fallbacks)
        anyInstalled |= QFontDatabase::families().contains(f);
    if (!anyInstalled)
        QSKIP("none of the fallback families is installed");
    QVERIFY2(fallbacks.contains(info.family()), qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 11);
    QVERIFY(!info.bold());
}

void FontsTest::loadsWineTahoma()
{
    if (!haveWineTahoma())
        QSKIP("fonts-wine is not installed");
    QCOMPARE(brindelor::widgets::loadBundledFonts(), 1);
    QCOMPARE(brindelor::widgets::loadBundledFonts(), 1); // once is enough

    const QFont font = brindelor::widgets::windowFont();
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(font).pixelSize(), 11);
    QVERIFY(!QFontInfo(font).bold());
}

// A text drawn by a widget in the window font, regular and bold side by
// side on screen: the bold one carries clearly more ink. Wine's tahomabd.ttf
// (regular outlines) would give the same ink, and so did Qt's own emboldening
// of scaled glyphs (1.25 times at scale 2, against 1.5 at scale 1).
void FontsTest::boldLooksBold_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("label") << false;
    QTest::newRow("line edit") << true;
}

void FontsTest::boldLooksBold()
{
    QFETCH(bool, edit);
    if (!haveWineTahoma())
        QSKIP("fonts-wine is not installed");
    brindelor::widgets::loadBundledFonts();

    QWidget window;
    QPalette palette = window.palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        palette.setColor(role, Qt::white);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, Qt::black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(200, 60);

    const QString text = QStringLiteral("Relevé 2024 à Lyon");
    QList<QWidget*> shown;
    for (const bool bold : {false, true}) {
        QFont font = brindelor::widgets::windowFont();
        font.setBold(bold);
        QWidget* w = nullptr;
        if (edit) {
            auto* line = new QLineEdit(text, &window);
            line->setFrame(false); // text alone, no frame's ink
            w = line;
        } else {
            w = new QLabel(text, &window);
        }
        w->setFont(font);
        w->setGeometry(5, bold ? 32 : 5, 180, 20);
        shown << w;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPixmap grab = window.grab();
    const qreal scale = grab.devicePixelRatio();
    QCOMPARE(scale, askedScale());
    const QImage image = grab.toImage();
    const auto inkOf = [&](const QWidget* w) {
        const QRectF r(QPointF(w->pos()) * scale, QSizeF(w->size()) * scale);
        return ink(image.copy(r.toAlignedRect()));
    };
    const qint64 regularInk = inkOf(shown[0]);
    const qint64 boldInk = inkOf(shown[1]);
    QVERIFY(regularInk > 0);
    QVERIFY2(boldInk * 10 >= regularInk * 13,
             qPrintable(QStringLiteral("at scale %1: bold ink %2, regular %3 (%4 times)")
                            .arg(scale)
                            .arg(boldInk)
                            .arg(regularInk)
                            .arg(double(boldInk) / double(regularInk), 0, 'f', 2)));
}

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
