// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A directory of the harness's own under TMPDIR for the files an input makes, with a trailing
// "/"; made on first use and removed with its contents at exit.
#include <stdlib.h>

#include <filesystem>
#include <string>

inline const std::string& FuzzScratchDir(const char* name) {
    static const std::string dir = [name] {
        const char* tmp = std::getenv("TMPDIR");
        std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + ".XXXXXX";
        if (!::mkdtemp(d.data())) std::abort();
        static std::string removeAtExit;
        removeAtExit = d;
        std::atexit([] { std::filesystem::remove_all(removeAtExit); });
        return d + "/";
    }();
    return dir;
}
