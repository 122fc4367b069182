// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/paths.h"

#include <unistd.h>

#include <climits>

namespace files {

std::string ProgramDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    const std::string path(buf, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

} // namespace files
