// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/activex/picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <cmath>

namespace activex {

double PixelsPerInch() {
    // A screen can be asked for only when a GUI application exists; without one, or without a
    // screen, 96 is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchY();
    return 96.0;
}

std::int32_t PixelsToHimetric(double pixels) {
    // An inch is 2540 HIMETRIC units. At 96 pixels per inch, 96 pixels give 2540 and one pixel
    // gives 26.46, rounded to 26.
    return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / PixelsPerInch()));
}

double HimetricToPixels(double himetric) {
    // Not rounded: at 96 pixels per inch, 26 units come back as about 0.98 pixel, so a caller
    // needing whole pixels must round and not truncate.
    return himetric * PixelsPerInch() / 2540.0;
}

Picture StdPicture::FromBitmap(gdi::HBITMAP bitmap) {
    const QImage img = gdi::BitmapImage(bitmap);
    // The picture takes over the handle and deletes it in its destructor, so the caller must not
    // delete it as well.
    return Picture(new StdPicture(vbPicTypeBitmap, reinterpret_cast<OLE_HANDLE>(bitmap),
                                  PixelsToHimetric(img.width()), PixelsToHimetric(img.height())));
}

Picture StdPicture::FromIcon(gdi::HICON icon) {
    const QImage img = gdi::IconImage(icon);
    return Picture(new StdPicture(vbPicTypeIcon, reinterpret_cast<OLE_HANDLE>(icon),
                                  PixelsToHimetric(img.width()), PixelsToHimetric(img.height())));
}

Picture StdPicture::FromImage(const QImage& image, PictureType type) {
    // A null image gives a null Picture, unlike Empty(), which gives an object of type none.
    if (image.isNull()) return nullptr;
    if (type == vbPicTypeIcon) return FromIcon(gdi::CreateIconFromImage(image));
    return FromBitmap(gdi::CreateBitmapFromImage(image));
}

Picture StdPicture::Empty() {
    return Picture(new StdPicture(vbPicTypeNone, 0, 0, 0));
}

Picture StdPicture::Metafile(OLE_XSIZE_HIMETRIC width, OLE_YSIZE_HIMETRIC height) {
    // Only the size is kept; with no handle, Image() gives a null image and the destructor has
    // nothing to free.
    return Picture(new StdPicture(vbPicTypeMetafile, 0, width, height));
}

Picture StdPicture::FromData(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before read(), while the reader can still tell the format from the data.
    const QByteArray format = reader.format();
    const QImage img = reader.read();
    if (img.isNull()) return nullptr;
    return FromImage(img, format == "ico" || format == "cur" ? vbPicTypeIcon : vbPicTypeBitmap);
}

StdPicture::~StdPicture() {
    // The type decides how the handle is freed, so it must always match the kind of handle stored.
    if (type_ == vbPicTypeBitmap)
        gdi::DeleteObject(reinterpret_cast<gdi::HGDIOBJ>(handle_));
    else if (type_ == vbPicTypeIcon)
        gdi::DestroyIcon(reinterpret_cast<gdi::HICON>(handle_));
}

QImage StdPicture::Image() const {
    if (type_ == vbPicTypeBitmap) return gdi::BitmapImage(reinterpret_cast<gdi::HBITMAP>(handle_));
    if (type_ == vbPicTypeIcon) return gdi::IconImage(reinterpret_cast<gdi::HICON>(handle_));
    return {};
}

} // namespace activex
