// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small images written as rows of letters, one letter a colour, so a test shows the pixels it
// expects.
#include <QImage>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace testsupport {

using Palette = std::map<char, gdi::COLORREF>;

inline QImage imageFromRows(const std::vector<std::string>& rows, const Palette& colours) {
    QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const gdi::COLORREF c = colours.at(rows[y][x]);
            img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return img;
}

// '?' for a colour the palette does not name.
inline std::vector<std::string> rowsFromImage(const QImage& img, const Palette& colours) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const gdi::COLORREF c = gdi::RGB(qRed(p), qGreen(p), qBlue(p));
            char letter = '?';
            for (const auto& [l, colour] : colours)
                if (colour == c) letter = l;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// The picture as rows of letters, each pixel's letter given by classify: for painted text,
// whose smoothed edges take many colours, a letter per kind of pixel.
template <class Classify>
std::vector<std::string> rowsByClass(const QImage& img, Classify classify) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x)
            row += classify(img.pixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// A memory context holding a colour bitmap of w x h filled with one colour; released with it.
class Canvas {
  public:
    Canvas(int w, int h, gdi::COLORREF fill) {
        gdi::HDC screen = gdi::GetDC(nullptr);
        dc = gdi::CreateCompatibleDC(screen);
        bitmap = gdi::CreateCompatibleBitmap(screen, w, h);
        gdi::ReleaseDC(nullptr, screen);
        old = gdi::SelectObject(dc, bitmap);
        gdi::HBRUSH b = gdi::CreateSolidBrush(fill);
        const gdi::RECT r{0, 0, w, h};
        gdi::FillRect(dc, &r, b);
        gdi::DeleteObject(b);
    }
    ~Canvas() {
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(bitmap);
        gdi::DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    QImage image() const { return gdi::DCImage(dc); }
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HGDIOBJ old;
};

} // namespace testsupport
