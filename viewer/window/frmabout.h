// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: the program's version and copyright, the three information lines of the
// open database, and the viewer's keys.
#include "orb_version.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/text/qtext.h"
#include "viewer/state/viewer_state.h"

#include <string>

namespace orb::window {

// One line in the label's width: the holder and the licence, in code page 1252 ("\xA9" is the
// copyright sign).
inline constexpr const char* kCopyrightLine = "\xA9 " ORB_COPYRIGHT ", GPLv3+";

class frmAbout : public forms::Form {
    Q_DECLARE_TR_FUNCTIONS(orb::window::frmAbout)
    ORB_DECLARE_TR8

  public:
    frmAbout(state::ViewerState& g, forms::Form& owner);

    // Fills the database's lines; before any database they stay empty.
    void Form_Load();
    void butOK_Click();
    // Lists the keys given by setKeys.
    void butKeys_Click();
    void setKeys(std::string keys) { keys_ = std::move(keys); }

    forms::Image imgAboutKEL;
    forms::Label lblKELVersion, lblKELCopyright;
    forms::Frame fraCurrentDB;
    forms::Label lblA, lblB, lblC;
    forms::CommandButton butOK;
    forms::CommandButton butKeys;

  private:
    state::ViewerState& g;
    std::string keys_;
};

} // namespace orb::window
