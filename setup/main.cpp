// SPDX-License-Identifier: GPL-3.0-or-later
// UMASetup: finds the programs ORB hands attached files to and stores their locations.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "orb_version.h"
#include "platform/forms/languages.h"
#include "platform/process/command_line.h"
#include "platform/process/display.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "setup/frmlocations.h"
#include "setup/interpreter.h"

namespace {

constexpr const char* kAbout = ORB_TEXT(
    "UMASetup",
    "usage: UMASetup\n"
    "Looks for the programs ORB opens attached files with, lets you check and change them\n"
    "and the folder for temporary files, and stores them in ORB's settings. ORB starts it on\n"
    "its first run.\n");
constexpr const char* kClosing =
    ORB_TEXT("UMASetup", "Exit status: 0, 2 for arguments. See UMASetup(1).\n");

} // namespace

int main(int argc, char** argv) {
    text::SpeakReadersLanguage();
    if (process::AnswerHelpOrVersion(argc, argv, "UMASetup", kAbout, kClosing)) return 0;
    process::DisplayWatch display("UMASetup");
    QApplication app(argc, argv);
    display.Opened();
    // Qt has taken its own options (-style, -platform, ...); the program itself takes none.
    if (QCoreApplication::arguments().size() > 1) {
        std::fputs(text::Say("UMASetup", "usage: UMASetup\n").c_str(), stderr);
        return 2;
    }
    QApplication::setApplicationName("UMASetup");
    forms::InstallTranslations(); // the reader's language, before any window
    // The interpreter inherits the root as an absolute path: it starts in another directory.
    const std::string root = setup::RootDirectory();
    ::setenv(setup::kRootVariable, root.c_str(), 1);
    setup::frmLocations frm(QCoreApplication::applicationDirPath().toStdString());
    frm.Load();
    return QApplication::exec();
}
