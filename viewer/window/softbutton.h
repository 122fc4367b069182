#pragma once
// The toolbar's picture buttons come from one factory: the window relies only on their Click
// and Enabled, so the kind of button behind it can change without touching the window.
#include <memory>
#include <string>

#include "platform/forms/toolbutton.h"

namespace orb::window {

using SoftButton = forms::ToolButton;

enum class ToolPicture { Open, Save, Print, Search, Backward, Previous, Forward };

// A button on the toolbar at its designed place, with its picture and tool tip.
std::unique_ptr<SoftButton> MakeSoftButton(forms::Control* toolbar, int left, int top, int width,
                                           int height, ToolPicture picture,
                                           const std::string& toolTip);

} // namespace orb::window
