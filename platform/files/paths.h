// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Joining a folder and a name, the one way the programs write it; the program's own folder.
#include <string>
#include <string_view>

namespace files {

// dir with one "/" at its end; "" stays "", for names that stand alone in the current folder.
inline std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// name inside dir ("/" between them unless dir ends in one); with no dir, name alone.
inline std::string JoinPath(std::string_view dir, std::string_view name) {
    return WithSlash(std::string(dir)) + std::string(name);
}

// The running program's file, by the path it was started from; "" where the system does not
// say.
std::string ProgramPath();
// The folder the running program stands in ("." where the system does not say).
std::string ProgramDirectory();

} // namespace files
