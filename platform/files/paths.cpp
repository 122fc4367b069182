// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/paths.h"

#include <unistd.h>

#include <climits>

namespace files {

std::string ProgramPath() {
    // readlink writes no terminating zero, so its count sets the string's length; a failure gives
    // "", which ProgramDirectory turns into ".".
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string ProgramDirectory() {
    const std::string path = ProgramPath();
    return path.empty() ? "." : path.substr(0, path.rfind('/'));
}

} // namespace files
