// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the page's link buttons: jump, start and quick view.
#include <QIcon>

#include "viewer/page/controls.h"

namespace orb::render {

// Empty for a kind that is no button.
QIcon LinkButtonPicture(page::LinkArray which);

} // namespace orb::render
