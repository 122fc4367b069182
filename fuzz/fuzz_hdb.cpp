// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte string as a database file: loading, reading texts (also with every index entry
// naming one JID) and stripping tags must neither crash nor hang nor allocate beyond what the
// input holds.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/scratch.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/topic.h"

namespace {

struct NullEditor : orb::hdb::TopicEditor {
    void setTextRTF(const std::string& rtf) override { size += rtf.size(); }
    std::size_t size = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzScratchDir("fuzz_hdb") + "db.hdb";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }

    orb::state::ViewerState g;
    g.gDBPath = path;
    if (!g.gDBFile.open(path)) return 0;
    orb::hdb::DbModel model;
    if (orb::hdb::loadDatabase(g, model)) {
        NullEditor editor;
        // The first few JIDs of the index, the last one, and one that is not there.
        std::vector<std::int32_t> jids;
        for (std::int32_t i = 1; i <= g.gIndexCount && i <= 4; ++i)
            jids.push_back(g.gIndexJID[i]);
        if (g.gIndexCount > 0) jids.push_back(g.gIndexJID[g.gIndexCount]);
        jids.push_back(INT32_MIN);
        for (std::int32_t jid : jids) {
            g.gJID = jid;
            orb::hdb::GetTopic(g, editor);
            orb::hdb::StripTags(g);
        }
        // Then every index entry for one JID, as a file that repeats its entries has them: the
        // records of all of them are read, the text of the last one only.
        if (g.gIndexCount > 1) {
            for (std::int32_t i = 1; i <= g.gIndexCount; ++i)
                g.gIndexJID[static_cast<std::size_t>(i)] = g.gIndexJID[1];
            g.gJID = g.gIndexJID[1];
            orb::hdb::GetTopic(g, editor);
        }
    }
    orb::hdb::StripTags(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
