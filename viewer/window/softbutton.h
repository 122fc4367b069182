// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolbar's picture buttons: SoftCmd controls made by their identifier "ORBSoftB.SoftCmd"
// from the soft button library, each restored from the window's stored design of it. The
// window relies only on their Click and Enabled; the tool tip the window gives a button is
// its extender's, which the button shows.
#include <memory>
#include <string>

#include "platform/access/access.h"
#include "platform/activex/host.h"
#include "platform/activex/propertybag.h"
#include "platform/forms/toolbutton.h"

namespace orb::window {

enum class ToolPicture { Open, Save, Print, Search, Backward, Previous, Forward };

// A screen reader reads it as a push button named by its command (setAccessibleName).
//
// When the library cannot make the control (missing, refused, not a library), the button is
// a plain one with the same picture, tool tip and command, and ORB says once on standard
// error why the library was not used.
class SoftButton : public activex::ControlExtender, private accessible::Button {
  public:
    SoftButton(forms::Control* toolbar, ToolPicture picture);
    ~SoftButton() override;
    // The control's own Enabled, which greys its picture.
    bool Enabled() const;
    void setEnabled(bool enabled);
    void setToolTipText(const std::string& text);
    // The plain button standing in for the control, or nullptr when the control was made.
    forms::ToolButton* Plain() const { return plain_.get(); }

  private:
    void place() override;
    bool AccessibleEnabled() const override { return Enabled(); }
    bool AccessiblePressed() const override { return !plain_ && MouseHeld(); }
    void AccessiblePress() override;

    std::unique_ptr<forms::ToolButton> plain_;
};

// The stored design of a toolbar button whose picture is width x height pixels: the
// system's button face behind a picture whose white is transparent, no sounds, no tip of its
// own.
activex::PropertyBag ToolbarButtonDesign(ToolPicture picture, int width, int height);

// A button on the toolbar at its designed place (twips), with its picture and tool tip, read
// by a screen reader as the command it gives.
std::unique_ptr<SoftButton> MakeSoftButton(forms::Control* toolbar, int left, int top, int width,
                                           int height, ToolPicture picture,
                                           const std::string& toolTip, const QString& command);

} // namespace orb::window
