// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool: inspects a database with the viewer's own loading code.
#include <iostream>

#include "platform/text/language.h"
#include "tools/hdbtool/tool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    text::SpeakReadersLanguage();
    hdbtool::Io io{std::cin, std::cout, std::cerr};
    return hdbtool::run(std::vector<std::string>(argv + 1, argv + argc), io);
}
