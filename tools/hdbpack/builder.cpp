// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hdbpack/builder.h"

#include <algorithm>

#include "platform/text/vbstring.h"

namespace hdbpack {

// Turns a Database description into an Image. build() first works out where each section starts
// from the element counts, then writes the header, information lines, classes, objects, sorted
// keywords and topic records at those numbers. Only after that does it append the texts, filling
// in each index entry with the record its text landed on. sortKeywords() gives the keyword section
// its order, and kindFor() fills in the kind of an object that names none.
std::string kindFor(std::int16_t type) {
    return orb::hdb::DefaultTopicKind(type);
}

ObjectDesc makeObject(std::int16_t type, std::string className, std::string title, std::int32_t jid,
                      std::string content, std::string fontName, std::int16_t fontSize) {
    ObjectDesc d;
    d.type = type;
    d.className = std::move(className);
    d.title = std::move(title);
    d.jid = jid;
    d.content = std::move(content);
    d.fontName = std::move(fontName);
    d.fontSize = fontSize;
    return d;
}

std::vector<KeywordDesc> sortKeywords(std::vector<KeywordDesc> keywords) {
    // The cut to 14 characters comes before the trim, so leading blanks use up part of the 14.
    auto key = [](const KeywordDesc& k) { return text::Trim(text::LCase(text::Left(k.word, 14))); };
    std::stable_sort(
        keywords.begin(), keywords.end(), [&](const KeywordDesc& a, const KeywordDesc& b) {
            // std::string compares char, which is signed here; the search compares codes.
            std::string ka = key(a), kb = key(b);
            return std::lexicographical_compare(
                ka.begin(), ka.end(), kb.begin(), kb.end(), [](char x, char y) {
                    // Byte 0xE9 counts as 233 here and sorts after 'z' (122); taken as a signed
                    // char it would be -23 and sort before every letter.
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
    return keywords;
}

Image build(const Database& db, Layout* layoutOut) {
    Image img;
    Layout layout;
    const auto nClasses = static_cast<std::int32_t>(db.classes.size());
    const auto nObjects = static_cast<std::int32_t>(db.objects.size());
    const auto nKeywords = static_cast<std::int32_t>(db.keywords.size());
    std::vector<std::size_t> indexed;
    for (std::size_t i = 0; i < db.objects.size(); ++i)
        if (db.objects[i].indexed) indexed.push_back(i);
    const auto nIndex = static_cast<std::int32_t>(indexed.size());

    // Empty sections are written as first = next record, last = first - 1.
    layout.classFirst = 10;
    layout.objectFirst = layout.classFirst + nClasses;
    layout.keywordFirst = layout.objectFirst + nObjects;
    layout.indexFirst = layout.keywordFirst + nKeywords;
    // With 2 classes, 3 objects, no keywords and 2 indexed objects, the firsts are 10, 12, 15 and
    // 15, topics start at 17 and texts at 19. KeywordLast is then 14, one below KeywordFirst.
    const std::int32_t topicFirst = layout.indexFirst + nIndex;

    orb::hdb::HDBHeader h;
    h.ClassFirst = layout.classFirst;
    h.ClassLast = layout.objectFirst - 1;
    h.ObjectFirst = layout.objectFirst;
    h.ObjectLast = layout.keywordFirst - 1;
    h.KeywordFirst = layout.keywordFirst;
    h.KeywordLast = layout.indexFirst - 1;
    h.IndexFirst = layout.indexFirst;
    // The span is last minus first, so one entry gives 0 and an empty index gives -1.
    h.IndexSpan = nIndex - 1;
    h.FontName = db.fontName;
    h.FontSize = db.fontSize;
    img.put(1, h);
    for (int r = 2; r <= 6; ++r)
        img.at(r);
    for (int k = 0; k < 3; ++k)
        img.put(7 + k, orb::hdb::HDBInfoLine{db.info[static_cast<std::size_t>(k)]});

    for (std::int32_t c = 0; c < nClasses; ++c)
        img.put(layout.classFirst + c,
                orb::hdb::HDBClass{orb::hdb::kind::Class, db.classes[static_cast<std::size_t>(c)]});
    for (std::int32_t o = 0; o < nObjects; ++o) {
        const auto& d = db.objects[static_cast<std::size_t>(o)];
        img.put(layout.objectFirst + o, orb::hdb::HDBObject{d.type, d.className, d.title, d.jid});
    }
    auto sorted = sortKeywords(db.keywords);
    for (std::int32_t k = 0; k < nKeywords; ++k) {
        const auto& d = sorted[static_cast<std::size_t>(k)];
        img.put(layout.keywordFirst + k,
                orb::hdb::HDBKeyword{orb::hdb::kind::Keyword, d.word, d.jid});
    }

    // The topic records go in before any text, so the texts can run on past the grid.
    for (std::int32_t e = 0; e < nIndex; ++e) {
        const auto& d = db.objects[indexed[static_cast<std::size_t>(e)]];
        orb::hdb::HDBTopic t;
        t.Title = d.title;
        // An empty kind, an empty font name and size 0 all mean "not given" and are resolved here,
        // so the record holds final values.
        t.Kind = d.kind.empty() ? kindFor(d.type) : d.kind;
        t.JID = d.jid;
        t.FontName = d.fontName.empty() ? db.fontName : d.fontName;
        t.FontSize = d.fontSize == 0 ? db.fontSize : d.fontSize;
        img.put(topicFirst + e, t);
    }
    // Entry e and topic record e describe the same object. The index records lie below the topic
    // records already written, so putting them now fills existing zeros and does not move any
    // text.
    for (std::int32_t e = 0; e < nIndex; ++e) {
        const auto& d = db.objects[indexed[static_cast<std::size_t>(e)]];
        orb::hdb::HDBIndexEntry entry;
        entry.EntryType = 1;
        entry.JID = d.jid;
        entry.TopicRecNo = topicFirst + e;
        // A text starts on a record boundary, so its record number and byte length are enough to
        // find it. An empty text adds no bytes, and the next text then gets the same record
        // number.
        entry.TextFirstRec = img.appendText(d.content);
        entry.TextLength = static_cast<std::int32_t>(d.content.size());
        img.put(layout.indexFirst + e, entry);
        // The object position is that in db.objects, which differs from e once an earlier object
        // is left out of the index.
        layout.entries.push_back({indexed[static_cast<std::size_t>(e)], layout.indexFirst + e,
                                  topicFirst + e, entry.TextFirstRec});
    }
    if (layoutOut) *layoutOut = std::move(layout);
    return img;
}

} // namespace hdbpack
