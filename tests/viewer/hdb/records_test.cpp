// SPDX-License-Identifier: GPL-3.0-or-later
// The record layouts as a table: decoding, encoding and loading all trust it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "viewer/hdb/records.h"

namespace {

using orb::hdb::Field;
namespace layout = orb::hdb::layout;

// A layout holds nothing but its fields, so its bytes are an array of them.
template <class Layout> std::vector<Field> fieldsOf(const Layout& fields) {
    static_assert(sizeof(Layout) % sizeof(Field) == 0);
    const auto all = std::bit_cast<std::array<Field, sizeof(Layout) / sizeof(Field)>>(fields);
    return {all.begin(), all.end()};
}

// Every kind fills its record: a field given a wrong offset or size leaves a gap, runs into
// its neighbour or past the end.
TEST(RecordLayout, fields_cover_the_record_without_gaps_or_overlaps) {
    const struct {
        const char* name;
        std::vector<Field> fields;
    } kinds[] = {
        {"HDBHeader", fieldsOf(layout::Header)},   {"HDBInfoLine", fieldsOf(layout::InfoLine)},
        {"HDBClass", fieldsOf(layout::Class)},     {"HDBObject", fieldsOf(layout::Object)},
        {"HDBKeyword", fieldsOf(layout::Keyword)}, {"HDBIndexEntry", fieldsOf(layout::IndexEntry)},
        {"HDBTopic", fieldsOf(layout::Topic)},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        std::vector<Field> fields = k.fields;
        std::sort(fields.begin(), fields.end(),
                  [](const Field& a, const Field& b) { return a.offset < b.offset; });
        std::size_t end = 0;
        for (const Field& f : fields) {
            SCOPED_TRACE("field at " + std::to_string(f.offset));
            EXPECT_EQ(f.offset, end);
            EXPECT_GT(f.size, 0u);
            end = f.offset + f.size;
        }
        EXPECT_EQ(end, files::kRecordLength);
    }
}

} // namespace
