// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/image.h"

#include "platform/forms/twips.h"

#include <QBuffer>
#include <QImageReader>

namespace forms {

QPixmap DecodePicture(std::string_view bytes) {
    // Wraps the caller's bytes without copying them, so they must stay alive until read() has
    // decoded the image below.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull()) return {};
    return QPixmap::fromImage(std::move(img));
}

Image::Image(Control* parent) : Control(new Hooked<QLabel>(), parent) {
    hookEvents(static_cast<Hooked<QLabel>*>(widget()), true);
    clicksOnSpace(static_cast<Hooked<QLabel>*>(widget()));
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

bool Image::LoadPicture(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    // Goes by the content even where the file's suffix names another format.
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull()) return false;
    setPicture(QPixmap::fromImage(img));
    return true;
}

void Image::setPicture(const QPixmap& picture) {
    picture_ = picture;
    label()->setPixmap(picture_);
    // A stretched control keeps its own size. Otherwise a null pixmap, being 0 by 0 pixels,
    // shrinks the control to nothing.
    if (stretch_) return;
    width_ = pixelsToTwips(picture_.width());
    height_ = pixelsToTwips(picture_.height());
    place();
}

void Image::setStretch(bool on) {
    // Leaves the control's size alone; after switching off, the next setPicture fits it to the
    // picture.
    stretch_ = on;
    label()->setScaledContents(on);
}

} // namespace forms
