// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Temporary files handed to pictures and external programs: gTmpDir + "orb" + the two
// digits of the current seconds + an extension.
#include <string>
#include <string_view>

namespace orb::page {

// timeOfDay is "hh:mm:ss" (services::TimeOfDay); ext includes its dot (".tmp") or is empty.
std::string TempFileName(std::string_view tmpDir, std::string_view timeOfDay, std::string_view ext);

// Puts bytes under path by writing a new file (mode 0600, or the given mode: 0700 for a
// program) in the same directory and renaming it over path, so an existing file or symbolic
// link at path is replaced, never written through. False when the file cannot be written;
// nothing is left behind then.
bool WriteReplacing(const std::string& path, std::string_view bytes, unsigned mode = 0600);

// The same, keeping the written file open for reading: the descriptor (close-on-exec, the
// caller closes it), or -1 when nothing was written. It names the bytes written whatever is
// renamed over path afterwards, and no descriptor that could write them stays open, so a
// program written this way can be run from it.
int WriteReplacingKeepOpen(const std::string& path, std::string_view bytes, unsigned mode);

} // namespace orb::page
