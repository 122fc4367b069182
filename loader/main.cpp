// SPDX-License-Identifier: GPL-3.0-or-later
// orbldr: hands its command line to the running viewer and brings the viewer to the front.
#include <QApplication>

#include <cstdio>
#include <string>

#include "loader/frmorbldr.h"
#include "orb_version.h"
#include "platform/forms/languages.h"
#include "platform/process/command_line.h"
#include "platform/process/display.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"

namespace {

constexpr const char* kAbout = ORB_TEXT(
    "orbldr",
    "usage: orbldr REQUEST...\n"
    "Hands its arguments, as one request, to the running ORB and brings it to the front: over\n"
    "the session bus where ORB is there, else through ORBTopic.dat in the working directory.\n"
    "ORB starts it when it is started a second time.\n");
constexpr const char* kClosing = ORB_TEXT(
    "orbldr",
    "Exit status: 0 passed on, 1 not passed on (the reason on standard error). See orbldr(1).\n");

} // namespace

int main(int argc, char** argv) {
    text::SpeakReadersLanguage();
    if (process::AnswerHelpOrVersion(argc, argv, "orbldr", kAbout, kClosing)) return 0;
    // Taken before Qt sees anything: the arguments are an invocation text, and Qt would take
    // words such as -display or -style out of it as options of its own.
    const std::string commandLine = process::CommandLine(argc, argv);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    process::DisplayWatch display("orbldr");
    QApplication app(qtArgc, qtArgv);
    display.Opened();
    QApplication::setApplicationName("orbldr");
    forms::InstallTranslations(); // the reader's language, before any window
    QGuiApplication::setDesktopFileName(QStringLiteral(ORB_APP_ID));

    loader::frmORBLdr frm;
    frm.appId = ORB_APP_ID;
    if (int status = frm.Form_Load(commandLine)) {
        std::fprintf(stderr, "orbldr: %s\n", frm.Failure().c_str());
        return status;
    }
    frm.Show();
    return QApplication::exec();
}
