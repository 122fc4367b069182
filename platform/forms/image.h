#pragma once
// The image control: a picture from a file, sized to the picture.
#include "platform/forms/control.h"

#include <QLabel>
#include <QPixmap>

#include <string>

namespace forms {

class Image : public Control {
  public:
    explicit Image(Control* parent);
    // The platform's picture formats (bitmap, icon, GIF, JPEG, PNG). False, and the old
    // picture kept, when the file holds none.
    bool LoadPicture(const std::string& path);
    void setPicture(const QPixmap& picture);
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
