// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Made-up words for generated databases and topics: titles, keywords and texts.
#include <cstddef>
#include <random>
#include <string>

namespace orbbench {

// minLen to maxLen lower-case letters.
inline std::string RandomWord(std::mt19937& rng, int minLen, int maxLen) {
    std::uniform_int_distribution<int> len(minLen, maxLen), letter(0, 25);
    std::string w;
    for (int i = len(rng); i > 0; --i)
        w += static_cast<char>('a' + letter(rng));
    return w;
}

// A topic's text of about `bytes` in the page's markup: made-up words, bold switches, jump
// labels to jumpJid and paragraph ends.
inline std::string TopicMarkup(std::size_t bytes, int jumpJid) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> len(1, 10), pick(0, 99);
    const std::string jump = "<jt=see also here," + std::to_string(jumpJid) + ">";
    std::string t;
    t.reserve(bytes + 64);
    while (t.size() < bytes) {
        const int p = pick(rng);
        if (p < 2)
            t += "<b>";
        else if (p == 2)
            t += jump;
        else if (p == 3)
            t += "\r\n";
        for (int i = len(rng); i > 0; --i)
            t += static_cast<char>('a' + pick(rng) % 26);
        t += ' ';
    }
    return t;
}

} // namespace orbbench
