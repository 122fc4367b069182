#pragma once
// The program's command line as one text, the way the programs receive it.
#include <string>

namespace process {

// The arguments after the program name, joined with single blanks and nothing else: no
// quoting, no trimming. The bytes stay as the system gave them, so UTF-8 paths pass unchanged.
std::string CommandLine(int argc, const char* const* argv);

} // namespace process
