#pragma once
// The program's command line as one text, the way the programs receive it.
#include <string>
#include <vector>

namespace process {

// The arguments joined with single blanks and nothing else: no quoting, no trimming. The
// bytes stay as the system gave them, so UTF-8 paths pass unchanged.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The arguments after the program name, joined as above.
std::string CommandLine(int argc, const char* const* argv);

} // namespace process
