// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line as one text, the way the programs receive it.
#include <string>
#include <string_view>
#include <vector>

namespace process {

// The arguments joined with single blanks and nothing else: no quoting, no trimming. The
// bytes stay as the system gave them, so UTF-8 paths pass unchanged.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The arguments after the program name, joined as above.
std::string CommandLine(int argc, const char* const* argv);

// A program asked for nothing but --help or --version prints help (about, the two options,
// then closing), or its version text, on standard output and reports true, so it can end
// with status 0 before it opens a window. A file of that name in the working directory is a
// request for the file instead. about and closing are texts of the program's name as
// translation context (ORB_TEXT), said in the reader's language.
bool AnswerHelpOrVersion(int argc, const char* const* argv, const char* program, const char* about,
                         const char* closing);

} // namespace process
