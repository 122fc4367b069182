// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image control: a picture from a file, sized to the picture.
#include "platform/forms/control.h"

#include <QLabel>
#include <QPixmap>

#include <string>
#include <string_view>

namespace forms {

// A picture in one of the platform's formats (bitmap, icon, GIF, JPEG, PNG), told by its
// content; a null pixmap when the bytes hold none.
QPixmap DecodePicture(std::string_view bytes);

class Image : public Control {
  public:
    explicit Image(Control* parent);
    // The platform's picture formats (bitmap, icon, GIF, JPEG, PNG). False, and the old
    // picture kept, when the file holds none.
    bool LoadPicture(const std::string& path);
    // Pixmaps share their pixels: one decoded picture shown by many images is held once.
    void setPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    // Stretched: the picture fills the control's size instead of sizing it.
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);

  private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    QPixmap picture_;
    bool stretch_ = false;
};

} // namespace forms
