// orb: the viewer. Reads the settings once, makes the main window and hands it the command
// line; SIGTERM and SIGINT close the window as the user would.
#include <QApplication>

#include <string>

#include "platform/process/signals.h"
#include "viewer/state/startup.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/frmorb.h"

namespace {

std::string commandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("orb");

    orb::state::ViewerState g;
    orb::state::ApplyLocations(g, orb::state::ReadLocations(),
                               QCoreApplication::applicationDirPath().toStdString(),
                               orb::state::PrivateTempDir(orb::state::RuntimeDir()));

    int rc = 0;
    {
        orb::window::frmorb frm(g);
        process::OnTerminationSignals(frm.widget(), [&frm] { frm.widget()->close(); });
        frm.ORBinit(commandLine(argc, argv));
        rc = QApplication::exec();
    }
    return rc;
}
