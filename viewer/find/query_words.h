// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a query is read into words, for the index that answers it and for the page that marks
// its hits alike: the one stemmer, the operators, and what a word of a query is.
#include <xapian.h>

#include <cctype>
#include <cstddef>
#include <string_view>

namespace orb::find {

// The language the index stems its words in and a query's words are stemmed in.
inline constexpr const char* kStemLanguage = "english";
// A stemmer of kStemLanguage for the queries of the window's thread; Xapian's reference counts
// are not atomic, so a thread of its own makes its own.
const Xapian::Stem& QueryStemmer();

// The words the query parser reads as operators, written in capitals.
bool IsOperator(std::string_view word);

// A word of a query is a run of letters, digits and the bytes of UTF-8 characters.
inline bool IsQueryWordByte(unsigned char c) {
    return std::isalnum(c) || c >= 0x80;
}
// The end of the query word that starts at i.
inline std::size_t QueryWordEnd(std::string_view q, std::size_t i) {
    while (i < q.size() && IsQueryWordByte(static_cast<unsigned char>(q[i])))
        ++i;
    return i;
}

} // namespace orb::find
