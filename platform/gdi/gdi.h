// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Device contexts, colour and monochrome bitmaps, brushes, palettes and icons over QImage,
// with the raster rules the drawing code relies on: ternary raster operations on 24-bit
// colours, colour-to-monochrome conversion by the source's background colour and
// monochrome-to-colour by the destination's background and text colours. Handles are
// checked on every call, so a stale or foreign handle fails instead of touching memory.
// No widgets: pixel results can be checked without a display.
#include <QImage>

#include <cstdint>
#include <functional>

namespace gdi {

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct RECT {
    std::int32_t left, top, right, bottom;
};
struct POINT {
    std::int32_t x, y;
};

struct HDC__;
struct HBITMAP__;
struct HBRUSH__;
struct HPALETTE__;
struct HICON__;
using HDC = HDC__*;
using HBITMAP = HBITMAP__*;
using HBRUSH = HBRUSH__*;
using HPALETTE = HPALETTE__*;
using HICON = HICON__*;
using HGDIOBJ = void*;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

// Raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// System colour indices.
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;

// DrawEdge.
inline constexpr UINT BDR_RAISEDOUTER = 0x1;
inline constexpr UINT BDR_SUNKENOUTER = 0x2;
inline constexpr UINT BF_LEFT = 0x1;
inline constexpr UINT BF_TOP = 0x2;
inline constexpr UINT BF_RIGHT = 0x4;
inline constexpr UINT BF_BOTTOM = 0x8;
inline constexpr UINT BF_RECT = 0xF;
inline constexpr UINT BF_SOFT = 0x1000;

// DrawState.
inline constexpr UINT DST_ICON = 0x3;
inline constexpr UINT DST_BITMAP = 0x4;
inline constexpr UINT DSS_NORMAL = 0x0;
inline constexpr UINT DSS_DISABLED = 0x20;

// Last-error values.
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;

// The calling thread's last error, as the functions below set it on failure.
DWORD GetLastError();
void SetLastError(DWORD error);

HDC GetDC(void* window); // nullptr: the screen
int ReleaseDC(void* window, HDC dc);
HDC CreateCompatibleDC(HDC dc); // nullptr: compatible with the screen
BOOL DeleteDC(HDC dc);

// A bitmap compatible with a memory context has the format of the bitmap selected into it:
// monochrome while the context still holds its initial one.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// One plane and one bit per pixel make a monochrome bitmap; bits (rows of whole 16-bit
// words, 1 = white) may be nullptr for an all-black one.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

HBRUSH CreateSolidBrush(COLORREF colour);
HPALETTE CreateHalftonePalette(HDC dc);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Every surface here is true-colour, so realising maps no entries.
UINT RealizePalette(HDC dc);

COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF GetPixel(HDC dc, int x, int y);
// The desktop palette's colour for a system colour index.
COLORREF GetSysColor(int index);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
using DRAWSTATEPROC = BOOL (*)(HDC, std::intptr_t, std::uintptr_t, int, int);
// DST_ICON or DST_BITMAP, normal or DSS_DISABLED; a size of 0 is the image's own.
BOOL DrawStateA(HDC dc, HBRUSH brush, DRAWSTATEPROC output, std::intptr_t data,
                std::uintptr_t wData, int x, int y, int cx, int cy, UINT flags);
// Off: DrawStateA fails with ERROR_CALL_NOT_IMPLEMENTED, so the callers' fallbacks for a
// drawing call that is missing can be exercised.
void SetDrawStateAvailable(bool available);

// Bridges to Qt images: a colour bitmap from an image (alpha dropped), an icon keeping its
// alpha, and the pixels of a bitmap or icon.
HBITMAP CreateBitmapFromImage(const QImage& image);
HICON CreateIconFromImage(const QImage& image);
BOOL DestroyIcon(HICON icon);
QImage BitmapImage(HBITMAP bitmap); // null image for a bad handle
QImage IconImage(HICON icon);
bool IsMonochrome(HBITMAP bitmap);
// The image of the bitmap selected into dc.
QImage DCImage(HDC dc);
// Called after every drawing into dc; a window's context repaints its window this way.
void SetDCChangedHook(HDC dc, std::function<void()> hook);
// Live objects of each kind made by the functions above, to check that callers free what
// they make.
struct ObjectCounts {
    int dcs = 0, bitmaps = 0, brushes = 0, palettes = 0, icons = 0;
};
ObjectCounts LiveObjects();

} // namespace gdi
