// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/toolbutton.h"

namespace forms {

ToolButton::ToolButton(Control* parent) : Control(new Hooked<QToolButton>(), parent) {
    auto* b = static_cast<Hooked<QToolButton>*>(widget());
    hookEvents(b, false);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QToolButton::clicked, [this] {
        if (Click) Click();
    });
}

void ToolButton::setPicture(const QIcon& picture) {
    button()->setIcon(picture);
}

void ToolButton::PerformClick() {
    // Calls the handler directly, without going through the widget's clicked signal.
    if (Enabled() && Click) Click();
}

void ToolButton::place() {
    Control::place();
    QSize s = widget()->size();
    // Six pixels are kept free: 24 by 24 gives an 18 by 18 icon, 60 by 24 gives 54 by 18, and 20
    // by 40 gives 14 by 14.
    int side = std::max(0, std::min(s.width(), s.height()) - 6);
    button()->setIconSize(QSize(s.width() > s.height() ? s.width() - 6 : side, side));
}

} // namespace forms
