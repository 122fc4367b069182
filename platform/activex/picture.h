// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The standard picture object: a bitmap or icon handle it owns, its type and its size in
// HIMETRIC (hundredths of a millimetre). Shared: whoever holds a reference keeps it alive,
// and "no picture" is a null reference.
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/gdi.h"

namespace activex {

enum PictureType : std::int16_t {
    vbPicTypeNone = 0,
    vbPicTypeBitmap = 1,
    vbPicTypeMetafile = 2,
    vbPicTypeIcon = 3,
    vbPicTypeEMetafile = 4,
};

using OLE_HANDLE = std::uintptr_t;
using OLE_XSIZE_HIMETRIC = std::int32_t;
using OLE_YSIZE_HIMETRIC = std::int32_t;

// Logical pixels per inch of the primary screen; 96 without one.
double PixelsPerInch();
std::int32_t PixelsToHimetric(double pixels);
double HimetricToPixels(double himetric);

class StdPicture;
using Picture = std::shared_ptr<StdPicture>;

class StdPicture {
  public:
    // Take ownership of the handle; a null handle gives a picture with handle 0.
    static Picture FromBitmap(gdi::HBITMAP bitmap);
    static Picture FromIcon(gdi::HICON icon);
    static Picture FromImage(const QImage& image, PictureType type = vbPicTypeBitmap);
    // A picture that holds nothing (type 0).
    static Picture Empty();
    // A metafile, which this platform can carry but not draw: only its size is known.
    static Picture Metafile(OLE_XSIZE_HIMETRIC width, OLE_YSIZE_HIMETRIC height);
    // A bitmap or, for .ico and .cur data, an icon; nullptr when the bytes are no image.
    static Picture FromData(const QByteArray& bytes);

    ~StdPicture();
    StdPicture(const StdPicture&) = delete;
    StdPicture& operator=(const StdPicture&) = delete;

    PictureType Type() const { return type_; }
    OLE_HANDLE Handle() const { return handle_; }
    gdi::HPALETTE hPal() const { return nullptr; }
    OLE_XSIZE_HIMETRIC Width() const { return width_; }
    OLE_YSIZE_HIMETRIC Height() const { return height_; }
    // The pixels, for saving (a null image for a metafile or an empty picture).
    QImage Image() const;

  private:
    StdPicture(PictureType type, OLE_HANDLE handle, std::int32_t w, std::int32_t h)
        : type_(type), handle_(handle), width_(w), height_(h) {}
    PictureType type_;
    OLE_HANDLE handle_;
    std::int32_t width_, height_;
};

} // namespace activex
