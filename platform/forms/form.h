#pragma once
// A top-level window. Left/Top/Width/Height are the outer frame in twips, ScaleWidth and
// ScaleHeight the client area below the menu bar, where the form's controls live.
#include "platform/forms/control.h"

#include <QMainWindow>

#include <functional>
#include <string>

namespace forms {

class Form : public Control {
  public:
    Form();
    QWidget* container() const override { return client_; }
    QMainWindow* window() const { return static_cast<QMainWindow*>(widget()); }

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    int ScaleWidth() const;
    int ScaleHeight() const;

    void Show();
    void Hide();
    void setVisible(bool visible) override;

    // Resize: after every size change, from code or by the user. Unload: the window is
    // being closed; setting cancel keeps it open.
    std::function<void()> Resize;
    std::function<void(bool& cancel)> Unload;

  private:
    void place() override;
    QSize frameExtra() const;
    QWidget* client_;
    std::string caption_;
    QSize placedInner_; // the pixel size the twips asked for, to tell user resizes apart
};

} // namespace forms
