// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A top-level window. Left/Top/Width/Height are the outer frame in twips, ScaleWidth and
// ScaleHeight the client area below the menu bar, where the form's controls live. A window
// that does not fit on its screen is moved and shrunk to fit; the twips then say so.
#include "platform/forms/control.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms {

class CommandButton;

class Form : public Control {
  public:
    Form();
    ~Form() override;
    QWidget* container() const override { return client_; }
    QMainWindow* window() const { return static_cast<QMainWindow*>(widget()); }

    const std::string& Caption() const { return caption_; }
    void setCaption(std::string caption);
    int ScaleWidth() const;
    int ScaleHeight() const;

    void Show();
    void Hide();
    void setVisible(bool visible) override;
    // Shown in front of the program's other windows, which take no input until it is gone;
    // returns at once, so callers never wait on it.
    void ShowModal();

    // A fixed dialog frame (no resizing, no minimise or maximise box); `controlBox` false takes
    // the close box and the title bar's menu away too.
    void setFixedDialog(bool controlBox);
    // A fixed frame with no title bar at all: nothing to drag, resize or close by, and not
    // in the task bar. For the program's short-lived message windows.
    void setCaptionless();
    // A window the task bar does not list (a tool window of the program).
    void setShowInTaskbar(bool show);
    // Left and top so that the window stands in the middle of the primary screen.
    void CentreOnScreen();
    // Left and top so that the window stands beside owner, level with its top, on owner's
    // screen: to its right where there is room, else to its left; where neither side has
    // room, against the screen's edge on the roomier side, so it covers as little of owner
    // as it can.
    void PlaceBeside(const Form& owner);
    // Enter anywhere in the window presses the default button, Escape the cancel button.
    void setDefaultButton(CommandButton* button);
    void setCancelButton(CommandButton* button);

    // Resize: after every size change, from code or by the user. Unload: the window is
    // being closed; setting cancel keeps it open.
    std::function<void()> Resize;
    std::function<void(bool& cancel)> Unload;
    // The mouse's back (-1) or forward (1) button, pressed anywhere in the window.
    std::function<void(int direction)> BackForward;
    // Local files dropped on the window, as paths; AcceptFileDrops lets them be dropped.
    std::function<void(const std::vector<std::string>& paths)> FilesDropped;
    void AcceptFileDrops();

    // What the frame adds to the inside, as far as it is known: on X not before the window
    // manager has framed the shown window.
    QSize FrameExtra() const;

  private:
    void place() override;
    void fitToScreen();
    QWidget* client_;
    std::string caption_;
    QSize placedInner_; // the pixel size the twips asked for, to tell user resizes apart
    // The frame the inner size was reckoned with. On X it is known only once the window
    // manager has framed the shown window; until the twips are placed again, the client
    // area is the one reckoned then, not the outer size less a frame learnt later.
    std::optional<QSize> placedFrame_;
    bool fixedSize_ = false;
    QWidget* border_ = nullptr; // drawn by the form itself when it has no title bar
    class Events;
    std::unique_ptr<Events> events_;
};

// Closes every modal window that is open, the innermost first, as its close box would: a
// message box answers as Escape does (never Yes). The calls that showed them return once the
// event loop has control again.
void CloseModalWindows();

} // namespace forms
