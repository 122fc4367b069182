// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private directory per test, and running a built tool with captured output.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace testutil {

using testsupport::ScratchDir;

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs exe with args (each quoted) and the given standard input.
inline Result run(const ScratchDir& dir, const std::string& exe,
                  std::initializer_list<std::string> args, const std::string& input = "") {
    std::string cmd = quoted(exe);
    for (const auto& a : args)
        cmd += " " + quoted(a);
    cmd += " <" + quoted(dir.write("stdin", input)) + " >" + quoted(dir.file("stdout")) + " 2>" +
           quoted(dir.file("stderr"));
    int rc = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = slurp(dir.file("stdout"));
    r.err = slurp(dir.file("stderr"));
    return r;
}

} // namespace testutil
