// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/translate.h"

#include <vector>

namespace text {
namespace {

// Looks texts up through one translator pointer for the whole process, a function-local static so
// that it is ready at its first use. While it is null, Tr gives the source as written.
Translator& installed() {
    static Translator t = nullptr;
    return t;
}

} // namespace

void SetTranslator(Translator translator) {
    installed() = translator;
}

std::string Tr(const char* context, const char* source) {
    return installed() ? installed()(context, source) : std::string(source);
}

std::string Arg(std::string_view text, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // With two arguments "%3" gives n = 2, which is out of range, so the '%' is copied as
            // it stands and the digit follows on the next turn.
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace text
