// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool's output forms and exit statuses, run as the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orb_version.h"
#include "platform/rtf/rtf.h"
#include "scratch.h"
#include "tools/hdbpack/builder.h"

namespace {

namespace kind = orb::hdb::kind;

// Most tests here share this small database, whose names and texts are in code page 1252. JID 5
// belongs to both a note and a picture, so looking it up shows which of two entries wins.
class HdbTool : public ::testing::Test {
  protected:
    void SetUp() override {
        hdbpack::Database db;
        db.fontName = "Tahoma";
        db.fontSize = 9;
        // The second line stays in the listing as an empty one and keeps its number; the third
        // loses its outer blanks.
        db.info = {"Caf\xE9 line", "", "  third  "};
        db.classes = {"K\xE4se"};
        db.objects = {
            hdbpack::makeObject(kind::Topic, "K\xE4se", "Start", 12,
                                rtf::write("<b>Hi<b>\r\nthere", "Arial", 10), "Times", 7),
            hdbpack::makeObject(kind::Note, "K\xE4se", "Note", 5, "a note\r\n   "),
            hdbpack::makeObject(kind::Picture, "K\xE4se", "Pic", 5, std::string("BM\0\x80", 4)),
        };
        // 70000 is stored in 16 bits and comes back as 4464. The second keyword is longer than the
        // 14 characters of its sort word, which ends after "long".
        db.keywords = {{"zeta", 70000}, {"\xC9t\xE9 and a long tail", 12}};
        ASSERT_TRUE(hdbpack::build(db).write(path));
    }
    testutil::Result tool(std::initializer_list<std::string> args, const std::string& input = "") {
        return testutil::run(dir, HDBTOOL_EXE, args, input);
    }
    testutil::ScratchDir dir;
    std::string path = dir.file("t.hdb");
};

TEST_F(HdbTool, ListingForms) {
    // The tree, keyword and info rows also pin the change of encoding: the byte E4 in the class
    // name has to come out as C3 A4, in the node keys as well as in the captions.
    struct Row {
        const char* command;
        std::string out;
    } rows[] = {
        {"info", "font\tTahoma\t9\nline\t1\tCaf\xC3\xA9 line\nline\t2\t\nline\t3\tthird\n"},
        {"tree", "1\t_cClasses\thdb\t\t" + path +
                     "\n"
                     "2\t_cK\xC3\xA4se\tcfolder\t_cClasses\tK\xC3\xA4se\n"
                     "3\t_t12\tclosedtbook\t_cK\xC3\xA4se\tStart\n"
                     "4\t_n5\tclosednbook\t_cK\xC3\xA4se\tNote\n"
                     "5\t_b5\tbmp\t_cK\xC3\xA4se\tPic\n"},
        // Sorted by code: e-acute comes after z. The word keeps its padding to 14.
        {"keywords", "0\tzeta          \t4464\tzeta\n"
                     "1\t\xC3\x89t\xC3\xA9 and a long\t12\t\xC3\x89t\xC3\xA9 and a long tail\n"},
        // Header, 5 blank, 3 info lines, 1 class, 3 objects, 2 keywords: the index starts at 16.
        {"index", "1\t12\t16\n2\t5\t17\n3\t5\t18\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        auto r = tool({row.command, path});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(HdbTool, ShowPrintsKeyFontAndTheTextOfEachKind) {
    struct Row {
        const char* jid;
        // Everything after the "text" line is the object's content, with no newline added. The
        // topic's own Times 7 wins over the Arial 10 inside its RTF, and its tags stay in. The
        // picture has no key and shows the header font. Its zero byte is why the expected text is
        // built with an explicit length of 4.
        std::string out;
    } rows[] = {
        // FontSize 7 with Times is kept; the topic's text is the editor's plain text.
        {"12", "key\t_t12\nfont\tTimes\t7\ntext\n<b>Hi<b>\r\nthere"},
        // JID 5 has a note and then a picture entry: the later one wins, as bytes.
        {"5", "key\t\nfont\tTahoma\t9\ntext\n" + std::string("BM\0\x80", 4)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.jid);
        auto r = tool({"show", path, row.jid});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, row.out);
    }
}

TEST(HdbToolNote, ShowPrintsTheNoteWithoutTrailingBlanks) {
    testutil::ScratchDir dir;
    hdbpack::Database db;
    db.classes = {"C"};
    // The JID is negative, so "-3" on the command line must be read as a number and not as an
    // option. Only the blank at the very end may go: those after "line two" are followed by a line
    // break, where the trimming stops.
    db.objects = {hdbpack::makeObject(kind::Note, "C", "N", -3, "line one\r\nline two  \r\n ")};
    std::string path = dir.file("n.hdb");
    ASSERT_TRUE(hdbpack::build(db).write(path));
    auto r = testutil::run(dir, HDBTOOL_EXE, {"show", path, "-3"});
    EXPECT_EQ(r.status, 0);
    // Neither the database nor the note sets a font here, so the defaults are printed.
    EXPECT_EQ(r.out, "key\t_n-3\nfont\tArial\t10\ntext\nline one\r\nline two  \r\n");
}

TEST_F(HdbTool, StripFiltersStandardInputAsBytes) {
    // One input covers each case: the <b> tag vanishes, the jump leaves its label "Next page", and
    // the "<x" that is never closed stays. The byte E9 and the CR LF pass through unchanged, as
    // this command does not convert to UTF-8.
    auto r = tool({"strip"}, "a<b>c<jt=Next page,12>d\r\n\xE9<x");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "acNext paged\r\n\xE9<x");
}

TEST_F(HdbTool, ExitStatuses) {
    hdbpack::Image bad = hdbpack::build(hdbpack::Database{});
    // Points the class section at record 0, although records count from 1. The file opens without
    // trouble and is then refused for its content.
    auto h = orb::hdb::decodeHeader(bad.at(1));
    h.ClassFirst = h.ClassLast = 0;
    bad.put(1, h);
    std::string invalid = dir.file("bad.hdb");
    ASSERT_TRUE(bad.write(invalid));
    std::string empty = dir.write("empty.hdb", "");
    // Text read as a header gives section bounds far past the end of the file.
    std::string text = dir.write("passwd", [] {
        // Forty lines of 32 bytes make 1280 bytes, which is several records. The header can thus
        // be read in full, and the refusal has to come from its values and not from a short file.
        std::string lines;
        for (int i = 0; i < 40; ++i)
            lines += "root:x:0:0:root:/root:/bin/bash\n";
        return lines;
    }());

    // The single byte is no valid database. Whoever can read the file gets status 2 for its
    // content, and whoever cannot gets status 1 for failing to open it, so both outcomes can be
    // told apart.
    std::string unreadable = dir.write("locked.hdb", "x");
    ::chmod(unreadable.c_str(), 0);
    // Root reads it all the same, unless its capabilities were taken from it.
    const bool readable = std::ifstream(unreadable).is_open();

    // Status 2 means the file was read but is no database. Status 1 covers the rest: a file that
    // cannot be opened, a wrong command line, or a JID or row that the file does not hold.
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int status;
        // Only the start is compared, so a row can stop before a part that varies or that another
        // row already checks, as the negative keyword row does.
        std::string err; // expected start of standard error
        bool usage;      // the usage follows
    } rows[] = {
        {"rejected file", {"tree", invalid}, 2, "This is not a valid .HDB file!\n", false},
        {"empty file", {"info", empty}, 2, "This is not a valid .HDB file!\n", false},
        {"text file", {"info", text}, 2, "This is not a valid .HDB file!\n", false},
        {"text file in tree", {"tree", text}, 2, "This is not a valid .HDB file!\n", false},
        {"rejected file in show",
         {"show", invalid, "1"},
         2,
         "This is not a valid .HDB file!\n",
         false},
        // A file that cannot be opened is named with the system's reason.
        {"missing file",
         {"index", dir.file("none.hdb")},
         1,
         "hdbtool: cannot open " + dir.file("none.hdb") + ": No such file or directory\n",
         false},
        {"directory",
         {"keywords", dir.file("")},
         1,
         "hdbtool: cannot open " + dir.file("") + ": Is a directory\n",
         false},
        {"unreadable file",
         {"info", unreadable},
         readable ? 2 : 1,
         readable ? "This is not a valid .HDB file!\n"
                  : "hdbtool: cannot open " + unreadable + ": Permission denied\n",
         false},
        {"no command", {}, 1, "usage: hdbtool", true},
        {"unknown command", {"dump", path}, 1, "usage: hdbtool", true},
        {"missing argument", {"show", path}, 1, "usage: hdbtool", true},
        {"extra argument", {"tree", path, "x"}, 1, "usage: hdbtool", true},
        {"JID not a number", {"show", path, "12x"}, 1, "hdbtool: JID must be a whole number", true},
        // A JID or row the file does not hold is named; the viewer would show nothing new.
        {"JID not in the file",
         {"show", path, "999"},
         1,
         "hdbtool: " + path + " holds no object with JID 999\n",
         false},
        {"JID not in the file, laid out",
         {"layout", path, "-4"},
         1,
         "hdbtool: " + path + " holds no object with JID -4\n",
         false},
        {"JID not in the file, rendered",
         {"render", path, "13", dir.file("never.png")},
         1,
         "hdbtool: " + path + " holds no object with JID 13\n",
         false},
        {"JID not in the file, exported",
         {"export", path, "7", "--text", dir.file("never.txt")},
         1,
         "hdbtool: " + path + " holds no object with JID 7\n",
         false},
        {"keyword row past the list",
         {"topics", path, "2"},
         1,
         "hdbtool: " + path +
             " has no keyword row 2 (its keyword list has 2 rows, counted from 0)\n",
         false},
        {"negative keyword row",
         {"topics", path, "-1"},
         1,
         "hdbtool: " + path + " has no keyword row -1 ",
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture's tool() takes a braced list, which a vector cannot be turned into, so the
        // command line is put together here. Each argument is quoted, which keeps a path with
        // blanks in one piece.
        std::string cmd = testutil::quoted(HDBTOOL_EXE);
        for (const auto& a : row.args)
            cmd += " " + testutil::quoted(a);
        // Both output files are truncated by the shell for every row, so nothing of an earlier row
        // is left in them.
        cmd += " >" + testutil::quoted(dir.file("o")) + " 2>" + testutil::quoted(dir.file("e")) +
               " </dev/null";
        // The result is a wait status, not the exit code: on Linux an exit with 2 comes back as
        // 512. It has to be taken apart with the macros below.
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc));
        EXPECT_EQ(WEXITSTATUS(rc), row.status);
        std::string err = testutil::slurp(dir.file("e"));
        EXPECT_EQ(err.substr(0, row.err.size()), row.err);
        // Checked both ways: rows without the usage fail if it does appear, so a message about a
        // file is not buried under the list of commands.
        EXPECT_EQ(err.find("usage: hdbtool info FILE") != std::string::npos, row.usage) << err;
        EXPECT_EQ(testutil::slurp(dir.file("o")), "");
    }
    // The rendering and the export for an unknown JID must fail before they create their output
    // files.
    EXPECT_NE(::access(dir.file("never.png").c_str(), F_OK), 0);
    EXPECT_NE(::access(dir.file("never.txt").c_str(), F_OK), 0);
}

TEST_F(HdbTool, ExportWritesWhatTheSaveCommandsWrite) {
    hdbpack::Database db;
    db.classes = {"A"};
    // The text holds an accented letter, a jump, a bold pair and a line break, which the three
    // forms treat differently.
    db.objects = {hdbpack::makeObject(
        kind::Topic, "A", "Links", 3,
        rtf::write("Caf\xE9 <jt=the hall,2> and <b>bold<b>\r\nend", "Arial", 10))};
    const std::string file = dir.file("links.hdb");
    ASSERT_TRUE(hdbpack::build(db).write(file));

    auto rtfRun = tool({"export", file, "3", "--rtf", dir.file("out.rtf")});
    EXPECT_EQ(rtfRun.status, 0) << rtfRun.err;
    const std::string saved = testutil::slurp(dir.file("out.rtf"));
    EXPECT_TRUE(rtf::isRtf(saved));
    // Read back through the RTF reader, so the test does not depend on how the markup is written.
    // The tags are gone, and the jump leaves its label and one more blank, hence the two blanks
    // before "and".
    EXPECT_EQ(rtf::read(saved).text, "Caf\xE9 the hall  and bold\r\nend");

    auto textRun = tool({"export", file, "3", "--text", dir.file("out.txt")});
    EXPECT_EQ(textRun.status, 0) << textRun.err;
    // The same text as a plain file: UTF-8 in place of code page 1252, LF in place of CR LF, and a
    // newline at the end.
    EXPECT_EQ(testutil::slurp(dir.file("out.txt")), "Caf\xC3\xA9 the hall  and bold\nend\n");

    auto pdfRun = tool({"export", file, "3", "--pdf", dir.file("out.pdf")});
    EXPECT_EQ(pdfRun.status, 0) << pdfRun.err;
    // rfind with position 0 tests only the start of the string, so this asks whether the file
    // begins with the PDF signature.
    EXPECT_EQ(testutil::slurp(dir.file("out.pdf")).rfind("%PDF-", 0), 0u);
    auto bad = tool({"export", file, "3", "--ps", dir.file("out.ps")});
    EXPECT_EQ(bad.status, 1);
    // The folders on the way do not exist and are not created, so the write fails and the message
    // gives the path with the system's reason.
    auto unwritable = tool({"export", file, "3", "--text", dir.file("no/such/dir/out.txt")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(
        unwritable.err.rfind("hdbtool: cannot write " + dir.file("no/such/dir/out.txt") + ": ", 0),
        0u)
        << unwritable.err;
    EXPECT_NE(unwritable.err.find("No such file or directory"), std::string::npos)
        << unwritable.err;
}

// A disk that takes no more than a kilobyte (a file size limit stands in for the full disk):
// the message names the system's reason, and what was there before stays, for every form.
TEST_F(HdbTool, AnExportThatDoesNotFitSaysWhyAndKeepsTheOldFile) {
    hdbpack::Database db;
    db.classes = {"A"};
    // 8000 characters are far more than the limit lets through.
    db.objects = {hdbpack::makeObject(kind::Topic, "A", "Long", 3,
                                      rtf::write(std::string(8000, 'x'), "Arial", 10))};
    const std::string file = dir.file("long.hdb"), out = dir.file("out.txt");
    ASSERT_TRUE(hdbpack::build(db).write(file));
    for (const char* form : {"--text", "--pdf"}) {
        SCOPED_TRACE(form);
        // The temporary stream is flushed and closed at the end of this statement, so the old
        // content is on disk before the tool starts.
        std::ofstream(out) << "kept";
        // The PDF is drawn by Qt, which wants a runtime directory.
        const std::string cmd =
            "ulimit -f 1; trap '' XFSZ; XDG_RUNTIME_DIR=" + testutil::quoted(dir.path()) +
            " exec " + testutil::quoted(HDBTOOL_EXE) + " export " + testutil::quoted(file) + " 3 " +
            form + " " + testutil::quoted(out) + " 2>" + testutil::quoted(dir.file("err"));
        // The command is quoted a second time because it passes through two shells: the one
        // std::system starts and the sh that sets the limit. Setting the limit in that inner sh
        // keeps it away from the test program itself.
        const int rc = std::system(("sh -c " + testutil::quoted(cmd)).c_str());
        // An end by signal is turned into -1, which can never equal the expected status.
        EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 1);
        EXPECT_EQ(testutil::slurp(dir.file("err")),
                  "hdbtool: cannot write " + out + ": File too large\n");
        EXPECT_EQ(testutil::slurp(out), "kept");
        // An unfinished export would show up beside the target under its name plus a dot and a
        // suffix. The target itself has no such dot and does not match.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().rfind("out.txt.", 0), std::string::npos)
                << "a partial file was left: " << e.path();
    }
}

// An index that does not fit where it is kept: the message names the system's reason.
TEST_F(HdbTool, AFindWhoseIndexDoesNotFitSaysWhy) {
    hdbpack::Database db;
    db.classes = {"A"};
    db.objects = {hdbpack::makeObject(kind::Topic, "A", "Words", 3,
                                      rtf::write("some words to index", "Arial", 10))};
    const std::string file = dir.file("words.hdb"), cache = dir.file("cache");
    ASSERT_TRUE(hdbpack::build(db).write(file));
    // Going over a file size limit normally kills the process with SIGXFSZ. With the signal
    // ignored, the write fails with "File too large" instead, and the tool can report it. An
    // ignored signal stays ignored across exec, and exec makes the tool's status the shell's own.
    const std::string cmd = "ulimit -f 1; trap '' XFSZ; XDG_CACHE_HOME=" + testutil::quoted(cache) +
                            " exec " + testutil::quoted(HDBTOOL_EXE) + " find " +
                            testutil::quoted(file) + " words 2>" +
                            testutil::quoted(dir.file("err"));
    const int rc = std::system(("sh -c " + testutil::quoted(cmd)).c_str());
    // An index that cannot be built ends with 2, unlike an export that cannot be written, which
    // ends with 1.
    EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 2);
    // Xapian may wrap the system's words in its own account of the failed commit.
    const std::string err = testutil::slurp(dir.file("err"));
    // Only the fixed beginning is compared exactly; the system's reason is looked for anywhere in
    // the message further down.
    EXPECT_EQ(
        err.rfind("hdbtool: cannot build the index of " + file + " in " + cache + "/orb/find: ", 0),
        0u)
        << err;
    EXPECT_NE(err.find("File too large"), std::string::npos) << err;
}

// --help and --version answer on standard output with status 0; --help lists every command.
TEST_F(HdbTool, HelpAndVersion) {
    auto help = tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("usage: hdbtool COMMAND", 0), 0u) << help.out;
    // Three lines stand for the whole list. The leading newline and two blanks make sure that each
    // one starts a line and is not just mentioned inside another.
    for (const char* line :
         {"\n  info FILE\n", "\n  render FILE JID OUT.png [--width TWIPS]\n", "\n  --version "})
        EXPECT_NE(help.out.find(line), std::string::npos) << line;
    auto version = tool({"--version"});
    EXPECT_EQ(version.status, 0);
    // Taken from the shared version macro, so a new version number needs no change here.
    EXPECT_EQ(version.out, ORB_VERSION_TEXT("hdbtool"));
}

} // namespace
