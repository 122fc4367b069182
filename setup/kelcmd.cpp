// SPDX-License-Identifier: GPL-3.0-or-later
// kelcmd BATCHFILE: runs UMASetup's batch file (see interpreter.h).
#include <cstdio>

#include "orb_version.h"
#include "platform/files/reason.h"
#include "platform/process/command_line.h"
#include "setup/interpreter.h"

namespace {

constexpr const char* kUsage = "usage: kelcmd BATCHFILE\n";
constexpr const char* kAbout =
    "usage: kelcmd BATCHFILE\n"
    "Runs the batch file UMASetup writes: its commands cd, dir with /b and /s, and exit, one\n"
    "to a line. A leading \\ in a path is the folder $KELCMD_ROOT names (/ when unset).\n";
constexpr const char* kClosing =
    "Exit status: 0 run, 1 the file could not be read, 2 wrong arguments. See kelcmd(1).\n";

} // namespace

int main(int argc, char** argv) {
    if (process::AnswerHelpOrVersion(argc, argv, kAbout, kClosing, ORB_VERSION_TEXT("kelcmd")))
        return 0;
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!setup::RunBatchFile(argv[1], setup::RootDirectory())) {
        const std::string why = files::WhyUnreadable(argv[1]);
        std::fprintf(stderr, "kelcmd: cannot read %s: %s\n", argv[1],
                     why.empty() ? "it cannot be read" : why.c_str());
        return 1;
    }
    return 0;
}
