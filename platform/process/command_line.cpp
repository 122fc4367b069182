// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process/command_line.h"

#include <unistd.h>

#include <cstdio>

namespace process {

std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        line += arguments[i];
    }
    return line;
}

std::string CommandLine(int argc, const char* const* argv) {
    return JoinArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

bool AnswerHelpOrVersion(int argc, const char* const* argv, std::string_view about,
                         std::string_view closing, std::string_view versionText) {
    if (argc != 2) return false;
    const std::string_view arg = argv[1];
    if (arg != "--help" && arg != "--version") return false;
    if (::access(argv[1], F_OK) == 0) return false;
    std::string text;
    if (arg == "--help")
        text = std::string(about) +
               "\n  --help     show this text\n"
               "  --version  show the program's version\n\n" +
               std::string(closing);
    else
        text = versionText;
    if (text.empty() || text.back() != '\n') text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
}

} // namespace process
