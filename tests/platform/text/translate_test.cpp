// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholders in a translated text: each replaced once, in whatever order the translation
// puts them.
#include "platform/text/translate.h"

#include <gtest/gtest.h>

namespace {

// Checks how text::Arg fills numbered placeholders and how text::Tr passes a text through whatever
// translator is set, or gives it back unchanged when there is none.
TEST(Arg, replaces_each_placeholder_by_its_argument) {
    const struct {
        const char* name;
        const char* text;
        std::string first, out;
    } rows[] = {
        {"in order", "Start %1 (JID %2)?", "run", "Start run (JID 7)?"},
        {"another order", "%2: %1 starten?", "run", "7: run starten?"},
        {"an argument that holds a placeholder stays as it is", "%1 and %2", "%2 x", "%2 x and 7"},
        {"a placeholder without its argument stays", "%1 %3", "run", "run %3"},
        {"a lone percent sign", "100% of %1", "run", "100% of run"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // "7" is passed in every row, so texts without %2 also show that a spare argument is
        // ignored.
        EXPECT_EQ(text::Arg(r.text, {r.first, "7"}), r.out);
    }
}

TEST(Tr, without_a_translator_a_text_reads_as_written) {
    text::SetTranslator(nullptr);
    EXPECT_EQ(text::Tr("orb::page", "Missing <l>"), "Missing <l>");
    text::SetTranslator([](const char*, const char* s) { return std::string("[") + s + "]"; });
    EXPECT_EQ(text::Tr("orb::page", "Missing <l>"), "[Missing <l>]");
    // The translator outlives the test, so it is cleared again or later texts would come back in
    // brackets.
    text::SetTranslator(nullptr);
}

} // namespace
