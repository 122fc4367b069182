// SPDX-License-Identifier: GPL-3.0-or-later
#include "loader/frmorbldr.h"

#include "loader/handover.h"
#include "platform/instance/activation.h"
#include "platform/instance/application_bus.h"
#include "platform/services/services.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace loader {

frmORBLdr::frmORBLdr() : lblORBLoader(this) {
    makeControls();
    wireEvents();
}

void frmORBLdr::makeControls() {
    // Never the viewer's title: the loader would find and activate itself.
    setCaption(tr8("ORB Object Loader"));
    setFixedDialog(false);
    setShowInTaskbar(false);
    // It never takes the keyboard, so the typing goes on where it went until the viewer is
    // activated.
    window()->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window()->setAttribute(Qt::WA_ShowWithoutActivating);
    setWidth(4395);
    setHeight(600);
    CentreOnScreen();

    lblORBLoader.Move(720, 180, 2895, 255);
    lblORBLoader.setCaption(tr8("ORB Object Loader"));
    lblORBLoader.setAlignment(2);
    lblORBLoader.setFontName("MS Sans Serif");
    lblORBLoader.setFontSize(8.25);
    lblORBLoader.setFontBold(true);

    tmrORBLdr.setInterval(500);
    tmrORBLdr.setEnabled(false);
}

void frmORBLdr::wireEvents() {
    tmrORBLdr.Tick = [this] { tmrORBLdr_Timer(); };
}

int frmORBLdr::Form_Load(const std::string& commandLine) {
    const instance::DeliveryResult sent =
        appId.empty() ? instance::DeliveryResult{}
                      : instance::SendRequest(appId, {commandLine, activationToken()});
    switch (sent.delivery) {
    case instance::Delivery::Taken:
        onBus_ = true;
        break;
    case instance::Delivery::Refused:
        failure_ =
            text::Arg(text::Say("loader::frmORBLdr", "the running ORB refused the request: %1"),
                      {sent.error});
        return 1;
    case instance::Delivery::NotRunning: {
        const HandOverResult written = WriteHandOver(handOverDir, commandLine);
        if (written.outcome != HandOverResult::Written) {
            failure_ = written.Message();
            return 1;
        }
        break;
    }
    }
    tmrORBLdr.setEnabled(true);
    return 0;
}

// The session's token where it gave one; on Wayland otherwise one asked for with this window,
// which the compositor may honour since the user just started this program.
std::string frmORBLdr::activationToken() {
    std::string token = instance::TokenFromEnvironment();
    if (token.empty()) token = instance::RequestActivationToken(window(), appId);
    return token;
}

void frmORBLdr::tmrORBLdr_Timer() {
    tmrORBLdr.setEnabled(false);
    // Without the viewer's window (or a desktop that can activate one) the file stays behind
    // for a viewer started later in this directory. Over the bus the viewer has brought
    // itself forward already.
    if (auto windows = services::registry().windows;
        !onBus_ && windows && windows->activate(kViewerTitle))
        windows->sendEnter();
    services::End();
}

} // namespace loader
