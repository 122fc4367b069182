#include "viewer/window/softbutton.h"

#include "platform/forms/colour.h"
#include "viewer/window/pictures.h"

namespace orb::window {

std::unique_ptr<SoftButton> MakeSoftButton(forms::Control* toolbar, int left, int top, int width,
                                           int height, ToolPicture picture,
                                           const std::string& toolTip) {
    auto b = std::make_unique<SoftButton>(toolbar);
    b->Move(left, top, width, height);
    b->setPicture(ToolbarPicture(picture));
    b->setToolTipText(toolTip);
    return b;
}

} // namespace orb::window
