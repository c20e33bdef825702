#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace brindelor::widgets {

namespace {

constexpr const char* kFontDir = "/usr/share/wine/fonts/";
// Not tahomabd.ttf: Wine's bold file has bold advances but the regular
// outlines, so its "bold" text looks regular. Without it Qt emboldens the
// regular face, which reads as bold and keeps the narrower advances.
constexpr const char* kFontFiles[] = {"tahoma.ttf"};
constexpr int kPixelSize = 11;

// Qt 6.4's FreeType engine, drawing at a device pixel ratio above 1, scales
// a glyph's outline first and emboldens it after, by the strength of the
// unscaled size: at scale 2 a synthetic bold stroke is half as thick and
// bold text reads as regular. Glyphs above the glyph cache's size limit are
// filled from outlines emboldened at the font's own size, then scaled. With
// the limit at our text size, text drawn 1:1 keeps its hinted cached glyphs
// and scaled text is drawn from outlines, bold as bold. Qt reads the limit
// once, at the first text drawn; a value set from outside wins.
void drawScaledTextFromOutlines()
{
#ifndef Q_OS_WIN
    constexpr const char* kLimit = "QT_MAX_CACHED_GLYPH_SIZE";
    if (!qEnvironmentVariableIsSet(kLimit)) {
        qputenv(kLimit, QByteArray::number(kPixelSize));
    }
#endif
}

} // namespace

int loadBundledFonts()
{
    static const int added = [] {
        drawScaledTextFromOutlines();
        int count = 0;
        for (const char* name : kFontFiles) {
            const QString path = QString::fromLatin1(kFontDir) + QLatin1String(name);
            if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) {
                ++count;
            }
        }
        return count;
    }();
    return added;
}

QFont windowFont()
{
    QFont font;
    // Per-font fallback list rather than global substitutions: only our font
    // is affected, and the first family present wins.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Verdana")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    font.setWeight(QFont::Normal);
#ifndef Q_OS_WIN
    // The layout is fixed in pixels. Wine's Tahoma fits it with light hinting
    // only: fully hinted (a desktop's Xft or fontconfig setting) its advances
    // grow, "Augmentation" to 75 px in a 67 px label and "effacer" past its
    // option. Windows' GDI Tahoma is the font the layout was measured with.
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}

} // namespace brindelor::widgets
