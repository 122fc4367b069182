// orb: the viewer. The splash window decides how this start goes; the program runs in Qt's
// event loop until the shutdown window ends it.
#include <QApplication>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/process/signals.h"
#include "viewer/state/startup.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/orb_program.h"

int main(int argc, char** argv) {
    // Taken before Qt sees them: Qt would take words such as "-style" out of the request.
    orb::window::StartContext start;
    start.arguments.assign(argv + 1, argv + argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // Windows without a title of their own are titled after the application; only the main
    // window may be titled "orb", since the loader finds the running viewer by that title.
    QApplication::setApplicationName("ORB");
    // The program ends through its shutdown window, which outlives the main window.
    QApplication::setQuitOnLastWindowClosed(false);

    start.appDir = QCoreApplication::applicationDirPath().toStdString();
    if (char* here = ::getcwd(nullptr, 0)) {
        start.workingDir = here;
        ::free(here);
    }
    start.runtimeDir = orb::state::RuntimeDir();

    orb::state::ViewerState g;
    orb::window::OrbProgram program(g, std::move(start));
    process::OnTerminationSignals(&app, [&program] { program.Terminate(); });
    program.Start();
    return QApplication::exec();
}
