// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frmkelmessage.h"

namespace setup {

frmKELMessage::frmKELMessage() : lblMText(this) {
    // No caption, so no title bar; the desktop still names the window in its lists.
    widget()->setWindowTitle("UMASetup");
    setCaptionless();
    Move(0, 0, 7410, 810);
    CentreOnScreen();

    lblMText.Move(120, 180, 7155, 435);
    lblMText.setAlignment(2);
    lblMText.setWordWrap(true);
    lblMText.setUseMnemonic(false);
    // Small enough that the longest message wraps to two lines inside the label.
    lblMText.setFontName("Arial");
    lblMText.setFontSize(8.25);
}

} // namespace setup
