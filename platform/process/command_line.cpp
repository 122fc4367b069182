// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/command_line.h"

#include <unistd.h>

#include <cstdio>

#include "platform/text/language.h"

namespace process {

// Boundaries are not recoverable: "a" and "b c" give the same text as "a", "b", "c". An empty
// argument still adds its blank.
std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments[i];
    }
    return line;
}

std::string CommandLine(int argc, const char* const* argv) {
    // With argc 0 there is no program name to skip, and the range is empty.
    return JoinArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

bool AnswerHelpOrVersion(int argc, const char* const* argv, const char* program, const char* about,
                         const char* closing) {
    // Exactly one argument: "--help x" is left to the program as an ordinary command line.
    if (argc != 2) return false;
    const std::string_view arg = argv[1];
    if (arg != "--help" && arg != "--version") return false;
    if (::access(argv[1], F_OK) == 0) return false;
    std::string said;
    if (arg == "--help")
        said = text::Say(program, about) + "\n" + text::HelpOptions() + "\n" +
               text::Say(program, closing);
    else
        said = text::VersionText(program);
    // Ends the output with a newline, without doubling one already there.
    if (said.empty() || said.back() != '\n') said += '\n';
    std::fwrite(said.data(), 1, said.size(), stdout);
    return true;
}

} // namespace process
