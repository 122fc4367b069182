// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's version and copyright, and the three information lines of the
// open database.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "viewer/state/viewer_state.h"

namespace orb::window {

inline constexpr const char* kCopyrightLine = "Copyright (c) 2026 the ORB developers";

class frmAbout : public forms::Form {
  public:
    frmAbout(state::ViewerState& g, forms::Form& owner);

    // Fills the database's lines; before any database they stay empty.
    void Form_Load();
    void butOK_Click();

    forms::Image imgAboutKEL;
    forms::Label lblKELVersion, lblKELCopyright;
    forms::Frame fraCurrentDB;
    forms::Label lblA, lblB, lblC;
    forms::CommandButton butOK;

  private:
    state::ViewerState& g;
};

} // namespace orb::window
