// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Made-up words for generated databases: titles, keywords and texts.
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

} // namespace orbbench
