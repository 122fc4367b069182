// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/find/query_words.h"

namespace orb::find {

// Builds one shared stemmer on first use; operators are matched case-sensitively, so "and" is an
// ordinary word.
const Xapian::Stem& QueryStemmer() {
    static const Xapian::Stem stem(kStemLanguage);
    return stem;
}

bool IsOperator(std::string_view w) {
    return w == "AND" || w == "OR" || w == "NOT" || w == "XOR" || w == "NEAR" || w == "ADJ";
}

} // namespace orb::find
