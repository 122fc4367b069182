// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Folders only this user can use: for files whose names others could guess (temporary files
// named after the clock, a setup program's scan) and for the per-user runtime files.
#include <string>

namespace files {

// A real directory (no link), owned by this user, with no permissions for group or others.
bool IsPrivateDir(const std::string& dir);

// A directory that nobody else can write to: "orb-<uid>" under base when it is (or can be
// made) ours with mode 0700, else a fresh one made by mkdtemp; "" when neither can be had.
std::string PrivateTempDir(const std::string& base);

// The per-user directory for runtime files, ORB's instance lock among them: the same for every
// start of the user's, so that one viewer runs. $XDG_RUNTIME_DIR; when that is not set (or not
// private), /run/user/<uid>; then /tmp/orb-<uid>, made if need be; and when another user holds
// that name, the folder "orb" in the user's cache ($XDG_CACHE_HOME, ~/.cache). Each must be a
// private directory of the user's. "" when none is.
std::string RuntimeDir();
struct RuntimePlaces {
    std::string xdgRuntimeDir, systemRuntimeDir, tmp, cacheHome;
};
// The same among the places given.
std::string RuntimeDirAmong(const RuntimePlaces& places);

} // namespace files
