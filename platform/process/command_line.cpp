#include "platform/process/command_line.h"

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

} // namespace process
