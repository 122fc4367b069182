// SPDX-License-Identifier: GPL-3.0-or-later
// kelcmd BATCHFILE: runs UMASetup's batch file (see interpreter.h).
#include <cstdio>

#include "orb_version.h"
#include "platform/files/reason.h"
#include "platform/process/command_line.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "setup/interpreter.h"

namespace {

// Turns a single command-line argument into a run of the batch interpreter and the outcome into an
// exit status. Requests for help or version are answered first, then the argument count is
// checked, and only then does the file run, with the root directory worked out at that moment. The
// texts here are keys for the translation lookup, so what the reader sees is fetched when it is
// printed.
constexpr const char* kUsage = ORB_TEXT("kelcmd", "usage: kelcmd BATCHFILE\n");
constexpr const char* kAbout = ORB_TEXT(
    "kelcmd",
    "usage: kelcmd BATCHFILE\n"
    "Runs the batch file UMASetup writes: its commands cd, dir with /b and /s, and exit, one\n"
    "to a line. A leading \\ in a path is the folder $KELCMD_ROOT names (/ when unset).\n");
constexpr const char* kClosing = ORB_TEXT(
    "kelcmd",
    "Exit status: 0 run, 1 the file could not be read, 2 wrong arguments. See kelcmd(1).\n");

} // namespace

int main(int argc, char** argv) {
    text::SpeakReadersLanguage();
    if (process::AnswerHelpOrVersion(argc, argv, "kelcmd", kAbout, kClosing)) return 0;
    if (argc != 2) {
        std::fputs(text::Say("kelcmd", kUsage).c_str(), stderr);
        return 2;
    }
    if (!setup::RunBatchFile(argv[1], setup::RootDirectory())) {
        // RunBatchFile answers only true or false, so the reason is looked up after the failure;
        // when none is found, a general phrase fills %2.
        std::string why = files::WhyUnreadable(argv[1]);
        if (why.empty()) why = text::Say("kelcmd", "it cannot be read");
        std::fprintf(stderr, "kelcmd: %s\n",
                     text::Arg(text::Say("kelcmd", "cannot read %1: %2"), {argv[1], why}).c_str());
        return 1;
    }
    return 0;
}
