/*
 * Wraps a DIB section selected into a memory device context: tests draw into it through dc(), then
 * read it back one pixel at a time as COLORREF values. count() and mostFrequent() both scan every
 * pixel through at(), so each read waits for pending GDI drawing.
 */
#pragma once
// Pixels drawn into a memory device context and read back, top row first,
// for the tests that look at what the window paints.
#include "look.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace brindelor::wintest {

class Dib {
public:
    Dib(int width, int height) : width_(width), height_(height)
    {
        const BITMAPINFO info = win32::look::topDownBitmap(width, height);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        // The previously selected object is kept so the destructor can select it back; a bitmap
        // should not be deleted while it is still selected into a DC.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Dib()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    COLORREF at(int x, int y) const
    {
        // GDI may batch drawing calls, so flushing here makes sure earlier drawing has reached the
        // bits before they are read.
        GdiFlush();
        const std::uint32_t p =
            bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
        // The pixel word holds red, green and blue in its bytes 2, 1 and 0, while a COLORREF keeps
        // red lowest. For example, 0x00FF8000 becomes RGB(255, 128, 0).
        return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
    // Pixels of a colour, those under any of `except` left out.
    int count(COLORREF color, const std::vector<RECT>& except = {}) const
    {
        int n = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const POINT p{x, y};
                const bool covered =
                    std::any_of(except.begin(), except.end(), [&](const RECT& r) { return PtInRect(&r, p) != FALSE; });
                // PtInRect leaves out a rectangle's right and bottom edges, so pixels on those
                // edges are still counted.
                n += !covered && at(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }
    COLORREF mostFrequent() const
    {
        std::map<COLORREF, int> seen;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x)
                ++seen[at(x, y)];
        }
        // The map iterates in ascending COLORREF order and only a strictly larger count replaces
        // the best, so a tie goes to the smaller colour. An empty bitmap returns 0.
        COLORREF most = 0;
        int n = 0;
        for (const auto& [color, times] : seen) {
            if (times > n) {
                most = color;
                n = times;
            }
        }
        return most;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

} // namespace brindelor::wintest
