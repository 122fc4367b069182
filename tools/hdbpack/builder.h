// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays out a whole database from a description: record 1 the header, 2 to 6 blank, 7 to 9
// the information lines, then the class, object, keyword and index sections, one HDBTopic
// record per index entry, and the stored texts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/hdbpack/image.h"

namespace hdbpack {

struct ObjectDesc {
    std::int16_t type = orb::hdb::kind::Topic;
    std::string className;
    std::string title;
    std::int32_t jid = 0;
    // The stored text: RTF for a topic, plain text for a note, the file's bytes otherwise.
    std::string content;
    // Font of a topic's page; empty name / size 0 take the header font.
    std::string fontName;
    std::int16_t fontSize = 0;
    // HDBTopic.Kind; empty takes the default of the type (kindFor).
    std::string kind;
    bool indexed = true;
};

// The common case in one call; font, kind and indexed keep their defaults.
ObjectDesc makeObject(std::int16_t type, std::string className, std::string title, std::int32_t jid,
                      std::string content, std::string fontName = "", std::int16_t fontSize = 0);

struct KeywordDesc {
    std::string word;
    std::int32_t jid = 0;
};

struct Database {
    std::string fontName = "Arial";
    std::int16_t fontSize = 10;
    std::array<std::string, 3> info;
    std::vector<std::string> classes;
    std::vector<ObjectDesc> objects;   // in section order
    std::vector<KeywordDesc> keywords; // any order; the builder sorts them
};

// Where build() put things, for tests that want to patch the result.
struct Layout {
    std::int32_t classFirst = 0, objectFirst = 0, keywordFirst = 0, indexFirst = 0;
    // Per indexed object, in index order: its object position, HDBTopic record and text record.
    struct Entry {
        std::size_t object = 0;
        std::int32_t indexRec = 0, topicRec = 0, textRec = 0;
    };
    std::vector<Entry> entries;
};

// HDBTopic.Kind by default for a type (orb::hdb::DefaultTopicKind).
std::string kindFor(std::int16_t type);

// The order the keyword search relies on: ascending by the first 14 characters, lower-cased
// and trimmed, compared by character code; equal keys keep their given order, so they stay
// adjacent. Returns the sorted copy.
std::vector<KeywordDesc> sortKeywords(std::vector<KeywordDesc> keywords);

Image build(const Database& db, Layout* layout = nullptr);

} // namespace hdbpack
