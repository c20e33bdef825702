/*
 * Draws the controls' frames and indicators with antialiasing in software: shapes are rasterised
 * into a Canvas of packed 0x00RRGGBB pixels, the byte layout of a 32-bit top-down DIB, and copied
 * to a device context in one call. Each shape is given as a signed distance function; cover()
 * fills the pixels whose distance falls within a band, sampling only where the band's edge crosses
 * a pixel. The painters build on this: paintGroupBox and paintEditFrame draw a canvas straight to
 * the DC, paintOption composes canvas and text in a memory bitmap first. inkExtent measures how
 * far glyphs really reach by drawing them off screen.
 */
#include "look.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brindelor::win32::look {

namespace {

// Samples per pixel side: 16 per pixel, smooth enough for 1 px curves.
constexpr int kSamples = 4;
// How far a sample can lie from its pixel's centre.
constexpr double kHalfDiagonal = 0.7072;

// Radius and pen are multiplied by Metrics::scale before use; the integer sizes below go through
// Metrics::px.
constexpr double kRadius = 2.5;    // corners of frames, in layout pixels
constexpr double kOptionPen = 1.2; // the indicator's circle, in layout pixels
constexpr int kIndicator = 13;
constexpr int kTitleInset = 6;    // from a group box's left edge to its caption's gap
constexpr int kTitlePad = 2;      // gap in the top line on either side of the caption
constexpr int kOptionSpacing = 6; // from the indicator to the caption

std::uint32_t packed(COLORREF c)
{
    // Red goes to bits 16–23 and blue to the low byte, the reverse of COLORREF, matching how a
    // 32-bit BI_RGB DIB lays out its pixels in memory.
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8)
        | GetBValue(c);
}

COLORREF unpacked(std::uint32_t p) { return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff); }

std::uint32_t blend(std::uint32_t under, std::uint32_t over, int share) // share of kSamples²
{
    constexpr int whole = kSamples * kSamples;
    std::uint32_t out = 0;
    for (const int shift : {16, 8, 0}) {
        const int a = static_cast<int>((under >> shift) & 0xff);
        const int b = static_cast<int>((over >> shift) & 0xff);
        // Rounded mix per channel: share 8 of 16 from 0 towards 255 gives (2040 + 8) / 16 = 128.
        const int mixed = (a * (whole - share) + b * share + whole / 2) / whole;
        out |= static_cast<std::uint32_t>(mixed) << shift;
    }
    return out;
}

// Signed distance to a rounded rectangle's outline: negative inside.
double roundedRectDistance(const Box& b, double radius, double x, double y)
{
    const double hx = (b.right - b.left) / 2;
    const double hy = (b.bottom - b.top) / 2;
    // The radius is clamped to half the box, so a box thinner than two radii becomes a stadium or
    // a circle.
    const double r = std::min({radius, hx, hy});
    const double qx = std::abs(x - (b.left + b.right) / 2) - (hx - r);
    const double qy = std::abs(y - (b.top + b.bottom) / 2) - (hy - r);
    // Example: a 10 × 10 box at the origin with radius 2, at its centre (5, 5): qx = qy = -3, so
    // the result is 0 + (-3) - 2 = -5, five pixels inside.
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

} // namespace

BITMAPINFO topDownBitmap(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top down, so pixel (x, y) sits at y × width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

SIZE inkExtent(HDC dc, std::wstring_view text)
{
    SIZE advance{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &advance);
    // An empty text has no ink; the advance is still measured above, but its zero size is
    // returned.
    if (text.empty())
        return {};
    // Drawn off screen with room around it, in the font the DC holds, and
    // its glyphs looked for.
    const int margin = static_cast<int>(advance.cy);
    // A margin of one line height on each side plus twice the advance leaves room for glyphs that
    // overhang their advance.
    const int width = 2 * static_cast<int>(advance.cx) + 2 * margin;
    const int height = 2 * margin;
    const BITMAPINFO info = topDownBitmap(width, height);
    HDC memory = CreateCompatibleDC(dc);
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    if (!bitmap || !bits) {
        DeleteDC(memory);
        // Without a bitmap, the advance stands in for the ink.
        return advance;
    }
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::fill(bits, bits + count, 0x00ffffffu);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    TextOutW(memory, margin, margin, text.data(), static_cast<int>(text.size()));
    // GDI may still be drawing; the flush makes the pixels final before they are read.
    GdiFlush();
    SIZE ink{};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                 & 0x00ffffffu)
                != 0x00ffffffu) {
                // Sizes count from the text origin: a dark pixel at x = margin + 9 gives a width
                // of at least 10. Ink left of or above the origin adds nothing.
                ink.cx = std::max<LONG>(ink.cx, x - margin + 1);
                ink.cy = std::max<LONG>(ink.cy, y - margin + 1);
            }
        }
    }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return ink;
}

GroupCaption placeGroupCaption(int boxWidth, int textWidth, Metrics metrics)
{
    const int pad = metrics.px(kTitlePad);
    // A caption that nearly fills the box gives up its inset, then the gap
    // either side of it, before it is cut.
    const int inset = std::clamp((boxWidth - textWidth - 2 * pad) / 2, 0, metrics.px(kTitleInset));
    const int text = std::clamp(inset + pad, 0, std::max(0, boxWidth - textWidth));
    return {std::max(0, text - pad), text, std::min(boxWidth, text + textWidth + pad)};
}

// ---- Canvas --------------------------------------------------------------

Canvas::Canvas(int width, int height, COLORREF fill)
    : width_(std::max(width, 0))
    , height_(std::max(height, 0))
    , pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), packed(fill))
{
}

// Precondition: x and y lie inside the canvas.
COLORREF Canvas::pixel(int x, int y) const { return unpacked(pixels_[index(x, y)]); }

void Canvas::fillRect(RECT r, COLORREF color)
{
    const std::uint32_t p = packed(color);
    // The rectangle is clipped to the canvas; an empty or inverted one paints nothing.
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height_); ++y) {
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width_); ++x)
            pixels_[index(x, y)] = p;
    }
}

// Paints every pixel whose distance lies between -inner and outer, blending by the share of 4 × 4
// samples inside that band. An infinite inner fills the whole shape; equal inner and outer draw a
// line centred on the outline.
template <typename Distance>
void Canvas::cover(Box bounds, double inner, double outer, COLORREF color, Distance distance)
{
    const std::uint32_t p = packed(color);
    // The box is widened by outer so a stroke's outer half is not cut off, then clipped to the
    // canvas.
    const int x0 = std::max(static_cast<int>(std::floor(bounds.left - outer)), 0);
    const int y0 = std::max(static_cast<int>(std::floor(bounds.top - outer)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(bounds.right + outer)), width_);
    const int y1 = std::min(static_cast<int>(std::ceil(bounds.bottom + outer)), height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The distance changes no faster than the position: the centre
            // tells most pixels apart without sampling.
            const double centre = distance(x + 0.5, y + 0.5);
            // No sample in a pixel lies farther than kHalfDiagonal from its centre, so a pixel
            // whose centre is that far beyond the band is wholly outside it.
            if (centre < -inner - kHalfDiagonal || centre > outer + kHalfDiagonal)
                continue;
            std::uint32_t& pixel = pixels_[index(x, y)];
            // A centre that deep inside the band means every sample is in: the colour is set
            // without blending.
            if (centre > -inner + kHalfDiagonal && centre < outer - kHalfDiagonal) {
                pixel = p;
                continue;
            }
            int share = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double d = distance(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    if (d >= -inner && d <= outer)
                        ++share;
                }
            }
            pixel = blend(pixel, p, share);
        }
    }
}

void Canvas::strokeRoundedRect(Box box, double radius, double lineWidth, COLORREF color)
{
    const double half = lineWidth / 2;
    // The line straddles the outline, half its width inside and half outside.
    cover(box, half, half, color, [&](double x, double y) { return roundedRectDistance(box, radius, x, y); });
}

void Canvas::fillRoundedRect(Box box, double radius, COLORREF color)
{
    cover(box, std::numeric_limits<double>::infinity(), 0, color,
          [&](double x, double y) { return roundedRectDistance(box, radius, x, y); });
}

void Canvas::fillCircle(double cx, double cy, double radius, COLORREF color)
{
    const Box bounds{cx - radius, cy - radius, cx + radius, cy + radius};
    cover(bounds, std::numeric_limits<double>::infinity(), 0, color,
          [&](double x, double y) { return std::hypot(x - cx, y - cy) - radius; });
}

void Canvas::strokeCircle(double cx, double cy, double radius, double lineWidth, COLORREF color)
{
    const double half = lineWidth / 2;
    const Box bounds{cx - radius, cy - radius, cx + radius, cy + radius};
    cover(bounds, half, half, color, [&](double x, double y) { return std::hypot(x - cx, y - cy) - radius; });
}

void Canvas::copyTo(HDC dc, int x, int y) const
{
    // An empty canvas sends nothing to the device.
    if (width_ == 0 || height_ == 0)
        return;
    const BITMAPINFO info = topDownBitmap(width_, height_);
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0, 0, 0,
                      static_cast<UINT>(height_), pixels_.data(), &info, DIB_RGB_COLORS);
}

// ---- Colours and metrics -------------------------------------------------

COLORREF darker(COLORREF color, int factor)
{
    if (factor <= 0)
        return color;
    // Scaling every channel alike keeps hue and saturation.
    const auto scale = [factor](BYTE v) { return static_cast<BYTE>((v * 100 + factor / 2) / factor); };
    return RGB(scale(GetRValue(color)), scale(GetGValue(color)), scale(GetBValue(color)));
}

// At scale 1.5 a line is lround(1.5) = 2 device pixels; no scale gives less than 1.
int Metrics::line() const { return std::max(1, static_cast<int>(std::lround(scale))); }

// At scale 1.5 the 13 px indicator becomes lround(19.5) = 20.
int Metrics::px(int layoutPixels) const { return static_cast<int>(std::lround(layoutPixels * scale)); }

// ---- Painters ------------------------------------------------------------

void paintGroupBox(HDC dc, RECT client, const Look& look, Metrics metrics, COLORREF background, HFONT font,
                   COLORREF textColor, std::wstring_view caption)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    // The text height comes from the font selected into the DC, so the frame lines up with the
    // caption drawn later.
    const int textHeight = static_cast<int>(text.tmHeight);

    Canvas canvas(width, height, background);
    const int line = metrics.line();
    const double half = line / 2.0;
    const double radius = kRadius * metrics.scale;
    // Etched: the Light line one line below and right of the Mid one.
    const Box mid{half, textHeight / 2 + half, width - line - half, height - line - half};
    const Box light{mid.left + line, mid.top + line, mid.right + line, mid.bottom + line};
    canvas.strokeRoundedRect(light, radius, line, look.light);
    canvas.strokeRoundedRect(mid, radius, line, look.mid);

    GroupCaption place{};
    if (!caption.empty()) {
        // Placed by the glyphs' ink width, so the gap fits what is visible rather than the
        // advance.
        place = placeGroupCaption(width, inkExtent(dc, caption).cx, metrics);
        // The lines stop short of the caption.
        canvas.fillRect({place.gapLeft, 0, place.gapRight, textHeight}, background);
    }
    canvas.copyTo(dc, client.left, client.top);

    if (!caption.empty()) {
        // The caption goes on the DC after the canvas, transparently, so the background shows
        // through; DT_NOPREFIX keeps an ampersand as it is.
        RECT r{client.left + place.text, client.top, client.right, client.top + textHeight};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColor);
        DrawTextW(dc, caption.data(), static_cast<int>(caption.size()), &r,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    SelectObject(dc, oldFont);
}

void paintOption(HDC dc, RECT client, const Look& look, Metrics metrics, OptionState state, COLORREF background,
                 HFONT font, COLORREF textColor, std::wstring_view caption)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    // Drawn off screen first: no flicker while an option changes.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);

    Canvas canvas(width, height, background);
    const int size = metrics.px(kIndicator);
    const double cx = size / 2.0;
    // The top of the indicator is whole pixels from the top ((height - size) / 2 rounds down); the
    // centre then sits half a size below it.
    const double cy = (height - size) / 2 + size / 2.0;
    const double radius = size / 2.0 - metrics.scale; // inside a 1 px margin
    const COLORREF fill = state.down ? look.button : look.base;
    // The highlight ring shows only while the option is both enabled and hot.
    const COLORREF ring = state.enabled && state.hot ? look.highlight : look.dark;
    canvas.fillCircle(cx, cy, radius, fill);
    canvas.strokeCircle(cx, cy, radius, kOptionPen * metrics.scale, ring);
    if (state.checked)
        canvas.fillCircle(cx, cy, radius / 2, state.enabled ? look.highlight : look.mid);
    canvas.copyTo(memory, 0, 0);

    HGDIOBJ oldFont = SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, state.enabled ? textColor : look.disabledText);
    RECT text{size + metrics.px(kOptionSpacing), 0, width, height};
    DrawTextW(memory, caption.data(), static_cast<int>(caption.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (state.focusCue && !caption.empty()) {
        // Around the text's line, as wide as its glyphs reach.
        SIZE line{};
        GetTextExtentPoint32W(memory, caption.data(), static_cast<int>(caption.size()), &line);
        // The rectangle spans the caption's line height but only as wide as its ink, one pixel
        // around each side and clipped to the client area.
        const LONG reach = inkExtent(memory, caption).cx;
        const int top = (height - static_cast<int>(line.cy)) / 2;
        RECT focus{text.left - 1, std::max(top - 1, 0), std::min<int>(text.left + reach + 1, width),
                   std::min<int>(top + line.cy + 1, height)};
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkColor(memory, RGB(255, 255, 255));
        DrawFocusRect(memory, &focus);
    }
    SelectObject(memory, oldFont);

    // One copy to the screen, after both the indicator and the text are drawn.
    BitBlt(dc, client.left, client.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void paintEditFrame(HWND edit, const Look& look, Metrics metrics, COLORREF base, COLORREF outside, bool focused)
{
    RECT window{};
    GetWindowRect(edit, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // The client area, in window coordinates: the edit paints it itself.
    RECT client{};
    GetClientRect(edit, &client);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    // Client coordinates become window coordinates, because the drawing below goes through the
    // window DC, whose origin is the window's corner.
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);

    // The canvas covers the whole window; the outside colour shows in the corners beyond the
    // rounded frame.
    Canvas canvas(width, height, outside);
    const int line = metrics.line();
    const double half = line / 2.0;
    const Box frame{half, half, width - half, height - half};
    const double radius = kRadius * metrics.scale;
    canvas.fillRoundedRect(frame, radius, base);
    canvas.strokeRoundedRect(frame, radius, line, focused ? look.highlight : look.mid);
    // An inset shadow along the top, in the base's own hue, where the
    // border leaves room for it.
    canvas.fillRect({2 * line, line, width - 2 * line, 2 * line}, darker(base, 110));

    HDC dc = GetWindowDC(edit);
    // The client area is clipped away, so only the border is painted and the edit's text is left
    // as the edit drew it.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    canvas.copyTo(dc, 0, 0);
    ReleaseDC(edit, dc);
}

} // namespace brindelor::win32::look
