// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bars aligned to an edge of their form: the toolbar at the top (a container for buttons) and
// the status bar at the bottom, with one simple text across its width.
#include "platform/forms/control.h"
#include "platform/forms/form.h"

#include <QLabel>

#include <string>

namespace forms {

class Toolbar : public Control {
  public:
    Toolbar(Form* form, int height);
    // Top 0, left 0, the form's inner width.
    void Align();

  private:
    Form* form_;
};

class StatusBar : public Control {
  public:
    StatusBar(Form* form, int height);
    const std::string& SimpleText() const { return text_; }
    void setSimpleText(std::string text);
    // Left 0 and the form's inner width, its bottom on the form's bottom.
    void Align();

  private:
    Form* form_;
    QLabel* label_;
    std::string text_;
};

} // namespace forms
