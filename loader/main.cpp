// SPDX-License-Identifier: GPL-3.0-or-later
// orbldr: hands its command line to the running viewer and brings the viewer to the front.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "loader/frmorbldr.h"
#include "loader/handover.h"
#include "orb_version.h"
#include "platform/forms/languages.h"
#include "platform/process/command_line.h"

namespace {

constexpr const char* kAbout =
    "usage: orbldr REQUEST...\n"
    "Writes its arguments, as one request, to ORBTopic.dat in the working directory and\n"
    "brings the running ORB to the front, which then carries the request out. ORB starts it\n"
    "when it is started a second time.\n";
constexpr const char* kClosing =
    "Exit status: 0 written, 1 the file could not be written. See orbldr(1).\n";

} // namespace

int main(int argc, char** argv) {
    if (process::AnswerHelpOrVersion(argc, argv, kAbout, kClosing, ORB_VERSION_TEXT("orbldr")))
        return 0;
    // Taken before Qt sees anything: the arguments are an invocation text, and Qt would take
    // words such as -display or -style out of it as options of its own.
    const std::string commandLine = process::CommandLine(argc, argv);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    // The file is what matters, the window is only seen: without a display that answers,
    // the toolkit falls back to drawing off screen instead of aborting before the load, and
    // the loader still writes the file and ends after its tick.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        const bool wayland = std::getenv("WAYLAND_DISPLAY");
        const bool x11 = std::getenv("DISPLAY");
        ::setenv("QT_QPA_PLATFORM",
                 wayland ? "wayland;xcb;offscreen"
                 : x11   ? "xcb;offscreen"
                         : "offscreen",
                 1);
    }
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName("orbldr");
    forms::InstallTranslations(); // the reader's language, before any window

    loader::frmORBLdr frm;
    if (int error = frm.Form_Load(commandLine)) {
        std::fprintf(stderr, "orbldr: cannot write %.*s: %s\n",
                     static_cast<int>(loader::kHandOverFileName.size()),
                     loader::kHandOverFileName.data(), std::strerror(error));
        return 1;
    }
    frm.Show();
    return QApplication::exec();
}
