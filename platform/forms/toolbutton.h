// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A flat picture button for toolbars: raised only under the mouse, a tool tip, Click.
#include "platform/forms/control.h"

#include <QIcon>
#include <QToolButton>

namespace forms {

class ToolButton : public Control {
  public:
    explicit ToolButton(Control* parent);
    void setPicture(const QIcon& picture);
    // A click from code; nothing happens while the button is disabled.
    void PerformClick();

  private:
    void place() override;
    QToolButton* button() const { return static_cast<QToolButton*>(widget()); }
};

} // namespace forms
