// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/bars.h"

#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QFrame>

namespace forms {

Toolbar::Toolbar(Form* form, int height) : Control(new Hooked<QFrame>(), form), form_(form) {
    // With true, a left press and release inside the bar raises Click.
    hookEvents(static_cast<Hooked<QFrame>*>(widget()), true);
    height_ = height;
    Align();
}

void Toolbar::Align() {
    Move(0, 0, form_->ScaleWidth(), height_);
}

StatusBar::StatusBar(Form* form, int height) : Control(new Hooked<QFrame>(), form), form_(form) {
    auto* f = static_cast<Hooked<QFrame>*>(widget());
    hookEvents(f, true);
    f->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label_ = new QLabel(f);
    label_->setTextFormat(Qt::PlainText);
    // No layout manages the label, so each resize refits it: a 200 by 20 pixel bar gives a 194 by
    // 18 label. Set before Align, which may already resize the frame.
    f->onResize = [this, f](QResizeEvent*) {
        label_->setGeometry(f->rect().adjusted(3, 1, -3, -1));
    };
    height_ = height;
    Align();
}

void StatusBar::setSimpleText(std::string text) {
    text_ = std::move(text);
    label_->setText(text::toQString(text_));
}

void StatusBar::Align() {
    // Works from the form's size at the time of the call, so it must run again after a resize.
    // With an inner height of 6000 and a bar of 300, the top is 5700.
    Move(0, form_->ScaleHeight() - height_, form_->ScaleWidth(), height_);
}

} // namespace forms
