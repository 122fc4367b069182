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

// The per-user directory for runtime files: $XDG_RUNTIME_DIR, or a private directory under
// /tmp when that is not set (or not private).
std::string RuntimeDir();

} // namespace files
