// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a file cannot be read or written, in the system's words, for the messages of
// command-line programs.
#include <string>

namespace files {

// The reason path cannot be opened as a regular file for reading: the system's text for the
// error (strerror), "Is a directory" for a directory, "" when nothing is in the way.
std::string WhyUnreadable(const std::string& path);

// The system's text for an error number.
std::string ErrorText(int error);

} // namespace files
