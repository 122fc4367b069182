// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/invocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/text/vbstring.h"
#include "tests/support/scratch_dir.h"

namespace {

using orb::state::AfterLoad;
using orb::state::InitBranch;

// Feeds request texts to the parser and the planner and compares the outcome with tables of worked
// cases. ParseInvocation gets the text with the current path and jid, which come back where the
// text names no others; ApplyInvocation takes those two from a ViewerState, writes the new ones
// back to it and returns a plan. HandOffRequest works earlier, on the side of a second start, and
// its output must parse again in another directory. Most tables use paths that need no file, while
// the HyphenatedPaths fixture makes real ones, because how a path with a hyphen is read depends on
// the disk.
struct GrammarCase {
    const char* name;
    const char* text;
    // Path and jid as they stand before the request. They are arguments of the parser, so a row
    // that expects them back shows that the text did not touch them.
    const char* currentPath;
    std::int32_t currentJID;
    const char* path;
    std::int32_t jid;
    const char* keyword;
    // Whether each flag occurred, kept apart from its value: "-k   " sets k with an empty keyword,
    // and "-db -jid5" sets db with an empty path.
    bool db, jidFlag, k;
};

// The text is folded to lower case and then searched for each flag on its own, so their order
// matters little except for "-k". In "-DB/x/t.hdb -JID5 -Kfoo" the path ends before the next flag,
// the keyword is "foo", and the jid is 0 although 5 was named, because a keyword request zeroes
// it.
TEST(ParseInvocation, ReadsTheGrammar) {
    // The jid rows follow Val-like reading: blanks between digits are skipped ("1 2" is 12),
    // reading stops at the first character that cannot belong to the number, and no digits at all
    // give 0. "&h1f" is 1 * 16 + 15 = 31 and "&o17" is 1 * 8 + 7 = 15. Halves round to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const GrammarCase cases[] = {
        {"hyphen_in_db_path_cuts_it", "-DBc:\\hdb\\my-files.hdb", "", 3, "c:\\hdb\\my", 3, "", true,
         false, false},
        {"db_jid_k_together_end_at_jid_0", "-DB/x/t.hdb -JID5 -Kfoo", "", 0, "/x/t.hdb", 0, "foo",
         true, true, true},
        // "-k" reads up to "-end", so flags after it become part of the keyword.
        {"k_first_swallows_later_flags", "-Kfoo -JID5 -DB/x.hdb", "", 2, "/x.hdb", 0,
         "foo -jid5 -db/x.hdb", true, true, true},
        {"jid_digits_split_by_blank", "-jid1 2", "/a.hdb", 0, "/a.hdb", 12, "", false, true, false},
        {"jid_letters_read_as_zero", "-jidabc", "/a.hdb", 9, "/a.hdb", 0, "", false, true, false},
        {"jid_hex_prefix_lower_cased", "-JID&H1F", "/a.hdb", 0, "/a.hdb", 31, "", false, true,
         false},
        {"jid_octal_prefix_lower_cased", "-JID&O17", "/a.hdb", 0, "/a.hdb", 15, "", false, true,
         false},
        {"jid_minus_one", "-jid-1", "/a.hdb", 4, "/a.hdb", -1, "", false, true, false},
        {"jid_minus_one_after_blank", "-db/a.hdb -jid -1", "", 4, "/a.hdb", -1, "", true, true,
         false},
        {"jid_half_rounds_down_to_even", "-jid2.5", "/a.hdb", 0, "/a.hdb", 2, "", false, true,
         false},
        {"jid_half_rounds_up_to_even", "-jid3.5", "/a.hdb", 0, "/a.hdb", 4, "", false, true, false},
        {"jid_read_up_to_end_not_next_hyphen", "-jid7 -db/b.hdb", "/a.hdb", 0, "/b.hdb", 7, "",
         true, true, false},
        {"jid_without_db_keeps_path", "-jid5", "/a.hdb", 2, "/a.hdb", 5, "", false, true, false},
        {"db_without_jid_keeps_jid", "-db/b.hdb", "/a.hdb", 6, "/b.hdb", 6, "", true, false, false},
        {"db_value_trimmed_inner_blank_kept", "  -db   /my docs/c.hdb   -jid2  ", "", 0,
         "/my docs/c.hdb", 2, "", true, true, false},
        {"db_empty_value", "-db -jid5", "/a.hdb", 1, "", 5, "", true, true, false},
        {"k_blank_value_still_zeroes_jid", "-k   ", "/a.hdb", 8, "/a.hdb", 0, "", false, false,
         true},
        {"mixed_case_flags_and_path", "-Db/Data/Tour.HDB -JiD2", "", 0, "/data/tour.hdb", 2, "",
         true, true, false},
        {"bare_path_keeps_jid", "  /Home/Me/Other.HDB ", "/a.hdb", 7, "/home/me/other.hdb", 7, "",
         false, false, false},
        // Only ASCII letters fold: the bytes of "É" and "ü" come through untouched.
        {"utf8_path_survives", "-DB/M\xc3\xbcll/CAF\xc3\x89.HDB", "", 0,
         "/m\xc3\xbcll/caf\xc3\x89.hdb", 0, "", true, false, false},
        {"blanks_only_changes_nothing", "    ", "/a.hdb", 5, "/a.hdb", 5, "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orb::state::Invocation r = orb::state::ParseInvocation(c.text, c.currentPath, c.currentJID);
        EXPECT_EQ(r.dbPath, c.path);
        EXPECT_EQ(r.jid, c.jid);
        EXPECT_EQ(r.keyword, c.keyword);
        EXPECT_EQ(r.hasDB, c.db);
        EXPECT_EQ(r.hasJID, c.jidFlag);
        EXPECT_EQ(r.hasKeyword, c.k);
        // Each number in the table fits 32 bits, so the refusal flag has to stay clear, also for
        // the rows without a jid.
        EXPECT_FALSE(r.jidOutOfRange);
    }
}

// The second path has a hyphen and names no file here, so it is read as flag text although it
// holds no flag.
TEST(ParseInvocation, BarePathOnlyWithoutAnyHyphen) {
    EXPECT_TRUE(orb::state::ParseInvocation("/data/tour.hdb", "", 0).barePath);
    EXPECT_FALSE(orb::state::ParseInvocation("/data/my-tour.hdb", "", 0).barePath);
    // Blanks alone trim to nothing, which ApplyInvocation plans exactly like an empty request.
    EXPECT_TRUE(orb::state::ParseInvocation("   ", "", 0).text.empty());
}

// One bad number refuses the whole request: the valid "/b.hdb" is dropped too, so a path is never
// combined with a jid that was not meant. The texts pass the limit in different ways: too many
// digits, one below the minimum, an exponent beyond what a double holds, and a hex number of more
// than eight digits.
TEST(ParseInvocation, JidBeyond32BitsRefusesTheRequest) {
    const char* texts[] = {"-db/b.hdb -jid99999999999", "-db/b.hdb -jid-2147483649",
                           "-db/b.hdb -jid1e999", "-db/b.hdb -jid&hffffffffff"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // The current values differ from those in the text, so taking over the path alone would
        // show up.
        orb::state::Invocation r = orb::state::ParseInvocation(t, "/a.hdb", 3);
        EXPECT_TRUE(r.jidOutOfRange);
        EXPECT_EQ(r.dbPath, "/a.hdb");
        EXPECT_EQ(r.jid, 3);
    }
    // The ends of the range still fit.
    EXPECT_EQ(orb::state::ParseInvocation("-jid2147483647", "/a", 0).jid, 2147483647);
    // The magnitude 2147483648 fits only together with its sign, so the range has to be judged on
    // the signed value.
    EXPECT_EQ(orb::state::ParseInvocation("-jid-2147483648", "/a", 0).jid, INT32_MIN);
}

// The adjacent literals join into one string, double blanks around "or something like" included. A
// change of the wording has to be made here as well.
TEST(UsageMessage, IsTheExactText) {
    EXPECT_EQ(orb::state::kUsageMessage,
              "Invalid combination of command line flags. Usage: <ORB -DBc:\\hdb\\example.hdb "
              "-JID2>  or something like  <ORB -DBc:\\hdb\\example.hdb -Kmykeyword>.");
}

// The fields before the text are put into the state, those after it are what the plan and the
// state must hold once ApplyInvocation returns.
struct PlanCase {
    const char* name;
    const char* previousPath;
    std::int32_t previousJID;
    const char* text;
    InitBranch branch;
    // What is due once a load has finished. It is None in each row whose branch is not Load.
    AfterLoad after;
    // True only when a keyword is asked of the database that is already open; with another path
    // the same keyword waits until after the load.
    bool keywordBeforeLoad;
    const char* pathAfter; // gDBPath once the plan is made
    // Equal to previousJID when the request is empty or ends in Usage, as neither may change the
    // state.
    std::int32_t jidAfter;
};

// The choice rests on whether the requested path equals the open one after case folding. Another
// path means Load. For the same path, a jid above 1 shows its topic without loading and -1 shows
// the clipboard, but 1, 0 and anything below -1 load again. With "/a.hdb" open, "-jid5" is thus
// ShowTopic, while "-jid1" is Load followed by Topic.
TEST(ApplyInvocation, ChoosesTheBranch) {
    const PlanCase cases[] = {
        {"empty_text_shows_window", "/a.hdb", 4, "", InitBranch::ShowAndArrange, AfterLoad::None,
         false, "/a.hdb", 4},
        {"blanks_only_like_empty", "/a.hdb", 4, "   ", InitBranch::ShowAndArrange, AfterLoad::None,
         false, "/a.hdb", 4},
        {"flags_without_any_database", "", 4, "-jid5", InitBranch::Usage, AfterLoad::None, false,
         "", 4},
        // The open database keeps its path: later text reads and the same-path test use it.
        {"empty_db_value_keeps_state", "/a.hdb", 4, "-db -jid5", InitBranch::Usage, AfterLoad::None,
         false, "/a.hdb", 4},
        {"jid_out_of_range_refused", "/a.hdb", 4, "-db/b.hdb -jid99999999999", InitBranch::Usage,
         AfterLoad::None, false, "/a.hdb", 4},
        {"same_path_jid_5_shows_without_load", "/a.hdb", 2, "-jid5", InitBranch::ShowTopic,
         AfterLoad::None, false, "/a.hdb", 5},
        {"same_path_other_case_is_same", "/a.hdb", 2, "-DB/A.HDB -JID5", InitBranch::ShowTopic,
         AfterLoad::None, false, "/a.hdb", 5},
        {"same_path_jid_1_loads_again", "/a.hdb", 2, "-jid1", InitBranch::Load, AfterLoad::Topic,
         false, "/a.hdb", 1},
        {"same_path_clipboard", "/a.hdb", 2, "-jid-1", InitBranch::ShowClipboard, AfterLoad::None,
         false, "/a.hdb", -1},
        {"other_path_clipboard_after_load", "/a.hdb", 2, "-db/b.hdb -jid-1", InitBranch::Load,
         AfterLoad::Clipboard, false, "/b.hdb", -1},
        {"same_path_keyword_fills_search_first", "/a.hdb", 2, "-kcolour", InitBranch::Load,
         AfterLoad::KeywordSearch, true, "/a.hdb", 0},
        {"other_path_keyword", "/a.hdb", 2, "-db/b.hdb -jid3 -kcolour", InitBranch::Load,
         AfterLoad::KeywordSearch, false, "/b.hdb", 0},
        {"blank_keyword_only_shows", "/a.hdb", 2, "-db/b.hdb -k  ", InitBranch::Load,
         AfterLoad::ShowWindow, false, "/b.hdb", 0},
        {"same_path_jid_0_loads_and_shows", "/a.hdb", 2, "-jid0", InitBranch::Load,
         AfterLoad::ShowWindow, false, "/a.hdb", 0},
        {"below_minus_one_loads_and_shows", "/a.hdb", 2, "-jid-5", InitBranch::Load,
         AfterLoad::ShowWindow, false, "/a.hdb", -5},
        {"bare_other_path_shows_same_jid", "/a.hdb", 7, "/B.hdb", InitBranch::Load,
         AfterLoad::Topic, false, "/b.hdb", 7},
        {"bare_same_path_shows_again", "/a.hdb", 7, "/A.HDB", InitBranch::ShowTopic,
         AfterLoad::None, false, "/a.hdb", 7},
        {"first_start_loads", "", 0, "-DB/t.hdb -JID2", InitBranch::Load, AfterLoad::Topic, false,
         "/t.hdb", 2},
        {"first_start_bare_path_jid_0", "", 0, "/t.hdb", InitBranch::Load, AfterLoad::ShowWindow,
         false, "/t.hdb", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each row, since ApplyInvocation changes it and the next row would
        // otherwise start from this row's result.
        orb::state::ViewerState st;
        st.gDBPath = c.previousPath;
        st.gJID = c.previousJID;
        orb::state::InitPlan plan = orb::state::ApplyInvocation(st, c.text);
        EXPECT_EQ(plan.branch, c.branch);
        EXPECT_EQ(plan.after, c.after);
        EXPECT_EQ(plan.keywordBeforeLoad, c.keywordBeforeLoad);
        // The plan does not carry path or jid here; the caller finds them in the state, so both
        // are checked there.
        EXPECT_EQ(st.gDBPath, c.pathAfter);
        EXPECT_EQ(st.gJID, c.jidAfter);
    }
}

// The keyword is trimmed and lower-cased, but its inner blank stays. It is handed back in the
// plan, so whoever carries the plan out need not parse the text again.
TEST(ApplyInvocation, KeywordTravelsWithThePlan) {
    orb::state::ViewerState st;
    // Needed for the outcome: flags without any open or named database are planned as Usage, and
    // this path is what makes the request one for the same database.
    st.gDBPath = "/a.hdb";
    orb::state::InitPlan plan = orb::state::ApplyInvocation(st, "-K  Red Fish  ");
    EXPECT_EQ(plan.keyword, "red fish");
    EXPECT_TRUE(plan.keywordBeforeLoad);
}

// Paths with "-" in them, against real files: a folder named "my-docs" holds "User-Guide.hdb"
// and "a.hdb". Where no file is named, the old reading stays.
class HyphenatedPaths : public ::testing::Test {
  protected:
    // Builds the tree afresh for each test. The files only have to exist, so their content does
    // not matter.
    HyphenatedPaths() {
        dir = text::LCase(scratch.path()); // the scratch name has a "-" of its own
        std::filesystem::create_directory(scratch.path() + "my-docs");
        std::filesystem::create_directory(scratch.path() + "my-keys-jid");
        std::ofstream(scratch.path() + "my-keys-jid/b.hdb") << "x";
        // Mixed case on disk while the parser works on lower-cased text, so finding this file
        // needs a lookup that ignores case.
        std::ofstream(scratch.path() + "my-docs/User-Guide.hdb") << "x";
        std::ofstream(scratch.path() + "my-docs/a.hdb") << "x";
    }
    // A "-" in the name as in everyday paths, but none before the random part, where a "-k"
    // could stand.
    testsupport::ScratchDir scratch{"Orb-Inv_"};
    // The scratch path in the form the parser returns, so expected paths are built from it. Like
    // scratch.path() it ends in a separator.
    std::string dir;
};

// A hyphen stands in the scratch name, in the folder and in the file, so cutting at the first one
// could not name the file. A longer reading wins when it names a file: in "-DB" + dir +
// "my-docs/user-guide.hdb -JID7" the value runs up to "-jid" and 7 is still read.
TEST_F(HyphenatedPaths, OpenTheFileTheyName) {
    struct Row {
        const char* name;
        std::string text;
        std::string path;
        std::int32_t jid;
        const char* keyword;
    };
    // Expected paths are in lower case even where the text is not. The row without a file is cut
    // inside the scratch name itself, since its hyphen comes first.
    const Row rows[] = {
        {"bare_path_with_hyphens", dir + "my-docs/user-guide.hdb", dir + "my-docs/user-guide.hdb",
         3, ""},
        {"bare_path_mixed_case", " " + scratch.path() + "My-Docs/User-Guide.HDB ",
         dir + "my-docs/user-guide.hdb", 3, ""},
        {"db_value_runs_to_jid", "-DB" + dir + "my-docs/user-guide.hdb -JID7",
         dir + "my-docs/user-guide.hdb", 7, ""},
        {"db_value_runs_to_k", "-db" + dir + "my-docs/user-guide.hdb -kintro",
         dir + "my-docs/user-guide.hdb", 0, "intro"},
        {"db_value_runs_to_end", "-jid5 -db " + dir + "my-docs/a.hdb", dir + "my-docs/a.hdb", 5,
         ""},
        // "-k" and "-jid" inside the path are part of its name.
        {"flags_inside_the_path_are_its_name", "-db" + dir + "my-keys-jid/b.hdb -jid4",
         dir + "my-keys-jid/b.hdb", 4, ""},
        // No file by either reading: cut at the first "-", as before.
        {"no_such_file_cuts_at_the_hyphen", "-db" + dir + "my-docs/none.hdb -jid2",
         dir.substr(0, dir.find('-')), 2, ""},
        {"bare_missing_path_reads_as_flags", dir + "my-docs/none.hdb", "/kept.hdb", 3, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // "/kept.hdb" and 3 are the current values, so a row expecting both shows that nothing was
        // taken from the text.
        const orb::state::Invocation inv = orb::state::ParseInvocation(r.text, "/kept.hdb", 3);
        EXPECT_EQ(inv.dbPath, r.path);
        EXPECT_EQ(inv.jid, r.jid);
        EXPECT_EQ(inv.keyword, r.keyword);
    }
}

// The two processes can have different working directories, so a relative path must be joined to
// this start's directory before it is handed over. Only the path changes: the case and the other
// flags stay, and a bare path loses its surrounding blanks.
TEST_F(HyphenatedPaths, ASecondStartNamesItsFileAbsolutely) {
    struct Row {
        const char* name;
        const char* request;
        std::string handedOver;
    };
    // Without a trailing separator; HandOffRequest puts one between directory and name.
    const std::string docs = scratch.path() + "my-docs";
    const Row rows[] = {
        {"relative_db_value", "-DBUser-Guide.hdb -JID2", "-DB" + docs + "/User-Guide.hdb -JID2"},
        {"relative_bare_path", "  a.hdb ", docs + "/a.hdb"},
        {"absolute_stays", "-db/srv/x.hdb -jid1", "-db/srv/x.hdb -jid1"},
        {"no_path_stays", "-jid-1", "-jid-1"},
        {"empty_stays", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string handed = orb::state::HandOffRequest(r.request, docs);
        EXPECT_EQ(handed, r.handedOver);
        // The viewer, in another directory, reads it as the file this start meant.
        if (std::string(r.name).rfind("relative", 0) == 0) {
            // The current path is empty, so the file can only come from the handed-over text.
            const orb::state::Invocation inv = orb::state::ParseInvocation(handed, "", 0);
            // dbPath is in lower case by now and "User-Guide.hdb" on disk is not, so NamesFile has
            // to ignore case too.
            EXPECT_TRUE(orb::state::NamesFile(inv.dbPath)) << inv.dbPath;
        }
    }
}

} // namespace
