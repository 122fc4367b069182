// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmabout.h"

#include "platform/services/services.h"
#include "platform/text/vbstring.h"
#include "viewer/hdb/records.h"
#include "viewer/window/pictures.h"

namespace orb::window {
namespace {

// Builds the About box and fills it from the open database. The constructor places the controls
// and wires the buttons; Form_Load then reads the information lines into the labels, and the Keys
// button shows whatever text setKeys last stored. The database and the last decoded line are in
// the viewer state shared with the rest of the program.
void centred(forms::Label& l) {
    l.setAlignment(2);
    // An ampersand in a caption is shown as it stands instead of underlining the next letter.
    l.setUseMnemonic(false);
    l.setWordWrap(false);
}

} // namespace

frmAbout::frmAbout(state::ViewerState& state, forms::Form& owner)
    : imgAboutKEL(this), lblKELVersion(this), lblKELCopyright(this), fraCurrentDB(this),
      lblA(&fraCurrentDB), lblB(&fraCurrentDB), lblC(&fraCurrentDB), butOK(this), butKeys(this),
      g(state) {
    // The flags are passed along because Qt's setParent without them would turn the window into a
    // child widget inside its owner.
    window()->setParent(owner.window(), window()->windowFlags());
    setCaption(tr8("About the ORB"));
    setFixedDialog(false);
    setShowInTaskbar(false);
    Move(0, 0, 7020, 2760);
    CentreOnScreen();

    imgAboutKEL.setStretch(true);
    imgAboutKEL.Move(120, 60, 1725, 2610);
    imgAboutKEL.setPicture(OrbPicture(115, 174));

    lblKELVersion.Move(1920, 180, 3375, 255);
    lblKELVersion.setCaption(tr8("ORB version 1.1"));
    lblKELCopyright.Move(1920, 540, 3375, 315);
    lblKELCopyright.setCaption(kCopyrightLine);
    for (forms::Label* l : {&lblKELVersion, &lblKELCopyright}) {
        centred(*l);
        l->setFontName("Arial");
        l->setFontSize(9);
    }

    fraCurrentDB.Move(1920, 1020, 4995, 1575);
    fraCurrentDB.setCaption(tr8("DB Copyright"));
    lblA.Move(300, 360, 4395, 195);
    lblB.Move(300, 660, 4335, 195);
    lblC.Move(300, 1020, 4335, 195);
    for (forms::Label* l : {&lblA, &lblB, &lblC})
        centred(*l);

    butOK.Move(5700, 300, 1155, 435);
    butOK.setCaption(tr8("OK"));
    butOK.Click = [this] { butOK_Click(); };
    butKeys.Move(5700, 840, 1155, 435);
    butKeys.setCaption(tr8("&Keys"));
    butKeys.Click = [this] { butKeys_Click(); };
    setDefaultButton(&butOK);
    setCancelButton(&butOK); // Escape closes it too: there is nothing to cancel
}

void frmAbout::Form_Load() {
    if (!g.gDBFile.isOpen()) return;
    forms::Label* lines[] = {&lblA, &lblB, &lblC};
    for (int i = 0; i < 3; ++i) {
        files::Record r;
        // The three lines are records 7, 8 and 9. One that cannot be read leaves its label as it
        // was, and the others are still tried.
        if (!g.gDBFile.read(7 + i, r)) continue;
        g.gInfoLine = hdb::decodeInfoLine(r);
        lines[i]->setCaption(text::Trim(g.gInfoLine.Text));
    }
}

void frmAbout::butOK_Click() {
    // The box is only hidden, so the same object can be shown again.
    Hide();
}

void frmAbout::butKeys_Click() {
    services::MsgBox(keys_, services::vbInformation + services::vbOKOnly, tr8("Keys"));
}

} // namespace orb::window
