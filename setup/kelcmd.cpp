// SPDX-License-Identifier: GPL-3.0-or-later
// kelcmd BATCHFILE: runs UMASetup's batch file (see interpreter.h).
#include <cstdio>

#include "setup/interpreter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelcmd BATCHFILE\n");
        return 2;
    }
    if (!setup::RunBatchFile(argv[1], setup::RootDirectory())) {
        std::fprintf(stderr, "kelcmd: cannot read %s\n", argv[1]);
        return 1;
    }
    return 0;
}
