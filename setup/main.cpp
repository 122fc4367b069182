// SPDX-License-Identifier: GPL-3.0-or-later
// UMASetup: finds the programs ORB hands attached files to and stores their locations.
#include <QApplication>

#include <cstdlib>

#include "platform/process/command_line.h"
#include "setup/frmlocations.h"
#include "setup/interpreter.h"

namespace {

constexpr const char* kAbout =
    "usage: UMASetup\n"
    "Looks for the programs ORB opens attached files with, lets you check and change them\n"
    "and the folder for temporary files, and stores them in ORB's settings. ORB starts it on\n"
    "its first run.\n";
constexpr const char* kClosing = "See UMASetup(1).\n";

} // namespace

int main(int argc, char** argv) {
    if (process::AnswerHelpOrVersion(argc, argv, kAbout, kClosing, "UMASetup " ORB_VERSION))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName("UMASetup");
    // The interpreter inherits the root as an absolute path: it starts in another directory.
    const std::string root = setup::RootDirectory();
    ::setenv(setup::kRootVariable, root.c_str(), 1);
    setup::frmLocations frm(QCoreApplication::applicationDirPath().toStdString(), root);
    frm.Load();
    return QApplication::exec();
}
