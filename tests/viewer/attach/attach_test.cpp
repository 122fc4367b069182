// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/attach.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>

#include "tests/support/test_services.h"
#include "tests/support/trusted_dir.h"
#include "tests/viewer/hdb/hdb_fixture.h"
#include "tools/hdbpack/builder.h"

namespace orb::page {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

struct NoEditor : orb::hdb::TopicEditor {
    void setTextRTF(const std::string&) override {}
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned ModeOf(const fs::path& p) {
    struct stat sb {};
    if (::lstat(p.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return 0;
    return sb.st_mode & 07777;
}

// What a started program wrote, once it has finished writing it (the start is not waited
// for): a minute at most, as a program can take long to start on a busy machine.
std::optional<std::string> AwaitFile(const fs::path& p) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        if (fs::exists(p)) {
            std::string text = Slurp(p);
            if (!text.empty() && text.back() == '\n') return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

constexpr std::int32_t kProgram = 5, kUntitled = 7, kDocument = 6;

class Attach : public hdbtest::HdbTest {
  protected:
    void SetUp() override {
        tmp = dir.path() + "tmp/";
        fs::create_directory(tmp);
        g.gTmpDir = tmp;
        g.gViewPath = trusted.program("opt/view");
        g.gHtmPath = trusted.program("opt/htm");
        g.gPdfPath = trusted.program("opt/pdf");
        g.gZipPath = trusted.program("opt/zip");
        fakes.clock->time = "10:11:56";
        fakes.messageBoxes->answer = services::vbYes;
    }

    // Class "Main": a titled program, an untitled one and a document, each stored as given.
    void loadDatabase(std::string program = "#!/bin/sh\nexit 0\n") {
        hdbpack::Database db;
        db.classes = {"Main"};
        db.objects = {
            hdbpack::makeObject(orb::hdb::kind::Program, "Main", "  Setup tool  ", kProgram,
                                program),
            hdbpack::makeObject(orb::hdb::kind::Program, "Main", "", kUntitled, "MZ untitled"),
            hdbpack::makeObject(orb::hdb::kind::Pdf, "Main", "Manual", kDocument,
                                std::string("%PDF\0bytes ", 11)),
        };
        ASSERT_TRUE(load(hdbpack::build(db)));
    }

    // Every file under the database's directory other than the database and tmp/ itself.
    std::vector<std::string> Written() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            const std::string rel = fs::relative(e.path(), dir.path()).string();
            if (rel != "test.hdb" && rel != "tmp") out.push_back(rel);
        }
        return out;
    }

    // The questions put to the reader, in order.
    std::vector<std::string> questions() const {
        std::vector<std::string> q;
        for (const auto& c : fakes.messageBoxes->calls)
            q.push_back(c.prompt);
        return q;
    }
    void answer(bool yes) { fakes.messageBoxes->answer = yes ? services::vbYes : services::vbNo; }

    // "/opt/view" of the tables: the same name in the folder of trusted programs.
    std::string program(const char* name) const { return trusted.path() + (name + 1); }

    std::string tmp;
    testsupport::TrustedDir trusted;
    testsupport::ScopedTestServices fakes;
    std::vector<services::ProgramStart>& started = fakes.programs->starts;
    NoEditor editor;
};

TEST_F(Attach, tree_names_and_programs_for_every_icon_key) {
    struct Case {
        const char* iconKey;
        const char* name;
        const char* program; // empty: the file itself
        unsigned mode;
    };
    const Case cases[] = {
        {"bmp", "orb56.bmp", "/opt/view", 0600}, {"doc", "orb56.doc", "/opt/view", 0600},
        {"exe", "orb56.exe", "", 0700},          {"htm", "orb56.htm", "/opt/htm", 0600},
        {"pdf", "orb56.pdf", "/opt/pdf", 0600},  {"txt", "orb56.txt", "/opt/view", 0600},
        {"wri", "orb56.wri", "/opt/view", 0600}, {"xls", "orb56.xls", "/opt/view", 0600},
        {"zip", "orb56.zip", "/opt/zip", 0600},  {"bin", "orb56", "/opt/view", 0600},
        {"PDF", "orb56", "/opt/view", 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconKey);
        fs::remove_all(tmp);
        fs::create_directory(tmp);
        started.clear();
        g.gTopicText = std::string("bytes \0 kept  ", 14);

        const AttachOutcome out = OpenAttachedFile(g, c.iconKey, "Node");

        const std::string file = tmp + c.name;
        EXPECT_EQ(out.file, file);
        EXPECT_EQ(Written(), std::vector<std::string>{std::string("tmp/") + c.name});
        EXPECT_EQ(Slurp(file), std::string("bytes \0 kept", 12)); // trailing spaces dropped
        EXPECT_EQ(ModeOf(file), c.mode);
        ASSERT_EQ(started.size(), 1u);
        if (*c.program) {
            EXPECT_EQ(started[0].program, program(c.program));
            EXPECT_THAT(started[0].arguments, ElementsAre(file));
        } else {
            EXPECT_EQ(started[0].program, file);
            EXPECT_THAT(started[0].arguments, IsEmpty());
        }
        EXPECT_EQ(started[0].window, services::ShellWindow::NormalFocus);
        EXPECT_EQ(out.asked, std::string(c.iconKey) == "exe");
    }
}

TEST_F(Attach, quick_view_routes_by_exact_lower_case_type) {
    loadDatabase();
    struct Case {
        const char* tag;
        const char* name;
        const char* program;
    };
    const Case cases[] = {
        {"htm6", "orb56.htm", "/opt/htm"},    {"pdf6", "orb56.pdf", "/opt/pdf"},
        {"zip  6", "orb56.zip", "/opt/zip"},  {"txt6", "orb56.txt", "/opt/view"},
        {"PDF6", "orb56.PDF", "/opt/view"},   {"exe6.4", "orb56.exe", "/opt/view"},
        {"a b&H6", "orb56.a b", "/opt/view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        fs::remove_all(tmp);
        fs::create_directory(tmp);
        started.clear();
        g.gJID = 0;

        const AttachOutcome out = butQV_Click(g, editor, c.tag);

        const std::string file = tmp + c.name;
        EXPECT_EQ(g.gJID, kDocument);
        EXPECT_EQ(out.file, file);
        EXPECT_EQ(Written(), std::vector<std::string>{std::string("tmp/") + c.name});
        EXPECT_EQ(Slurp(file), std::string("%PDF\0bytes ", 11)); // written as stored
        EXPECT_EQ(ModeOf(file), 0600u);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].program, program(c.program));
        EXPECT_THAT(started[0].arguments, ElementsAre(file));
        EXPECT_FALSE(out.asked); // a document is not a program: no question
    }
    EXPECT_THAT(questions(), IsEmpty());
}

TEST_F(Attach, buttons_that_do_nothing) {
    loadDatabase();
    struct Case {
        const char* name;
        bool start; // butAS, else butQV
        std::string tag;
    };
    const Case cases[] = {
        {"zero JID", false, "pdf0"},
        {"no JID", false, "pdf"},
        {"JID text reads as 0", false, "pdfsix"},
        {"negative JID", false, "pdf-6"},
        {"short tag", false, "pd"},
        {"quick view past 32 bits", false, "pdf2147483648"},
        {"start past 32 bits", true, "4294967302"},
        {"start far past 32 bits", true, "1e300"},
        {"type climbs out", false, "../6"},
        {"type holds a slash", false, "a/b6"},
        {"type holds dot dot", false, "..x6"},
        {"type holds NUL", false, std::string("p\0f6", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.gJID = 99;
        const AttachOutcome out =
            c.start ? butAS_Click(g, editor, c.tag) : butQV_Click(g, editor, c.tag);
        EXPECT_EQ(out.file, "");
        EXPECT_FALSE(out.started);
        EXPECT_THAT(Written(), IsEmpty());
        if (c.start) {
            EXPECT_EQ(g.gJID, 99); // a Tag past 32 bits leaves the state alone
        }
    }
    EXPECT_THAT(started, IsEmpty());
    EXPECT_THAT(questions(), IsEmpty());
}

TEST_F(Attach, start_button_asks_first_and_no_starts_nothing) {
    loadDatabase("#!/bin/sh\nexit 0\n  ");
    answer(false);
    AttachOutcome out = butAS_Click(g, editor, "5");
    EXPECT_TRUE(out.asked);
    EXPECT_THAT(questions(), ElementsAre("Start the program \"Setup tool\" attached to this "
                                         "database? It will run with your rights."));
    EXPECT_THAT(Written(), IsEmpty()); // nothing on disk to start later either
    EXPECT_THAT(started, IsEmpty());

    answer(true);
    out = butAS_Click(g, editor, " 5.2");
    const std::string file = tmp + "orb56.exe";
    EXPECT_TRUE(out.started);
    EXPECT_EQ(g.gJID, kProgram);
    EXPECT_EQ(Slurp(file), "#!/bin/sh\nexit 0\n  "); // the start button keeps every byte
    EXPECT_EQ(ModeOf(file), 0700u);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, file);
    EXPECT_THAT(started[0].arguments, IsEmpty());
}

TEST_F(Attach, question_names_the_object) {
    loadDatabase();
    butAS_Click(g, editor, "7");  // no title
    butAS_Click(g, editor, "5");  // then one with a title
    butAS_Click(g, editor, "42"); // no such object: the last title is not reused
    OpenAttachedFile(g, "exe", "  Tree tool ");
    OpenAttachedFile(g, "exe", "   ");
    const std::string tail = " this database? It will run with your rights.";
    EXPECT_THAT(questions(), ElementsAre("Start the attached program 7 of" + tail,
                                         "Start the program \"Setup tool\" attached to" + tail,
                                         "Start the attached program 42 of" + tail,
                                         "Start the program \"Tree tool\" attached to" + tail,
                                         "Start the attached program 42 of" + tail));
}

TEST_F(Attach, tree_program_refused_or_unanswered_writes_and_starts_nothing) {
    g.gTopicText = "MZ";
    answer(false);
    EXPECT_FALSE(OpenAttachedFile(g, "exe", "Tool").started);
    services::registry().messageBoxes = nullptr; // no one to ask: refused as well
    const AttachOutcome out = OpenAttachedFile(g, "exe", "Tool");
    EXPECT_FALSE(out.started);
    EXPECT_THAT(questions(), ElementsAre(HasSubstr("\"Tool\"")));
    EXPECT_THAT(Written(), IsEmpty());
    EXPECT_THAT(started, IsEmpty());
}

// With an empty temporary directory the program's path is a bare name, which a start would
// look up in PATH and so run some other "orb56.exe".
TEST_F(Attach, program_in_the_current_directory_is_started_by_its_path) {
    const fs::path before = fs::current_path();
    fs::current_path(tmp);
    g.gTmpDir.clear();
    g.gTopicText = "MZ";
    OpenAttachedFile(g, "exe", "Tool");
    fs::current_path(before);
    EXPECT_EQ(Slurp(tmp + "orb56.exe"), "MZ");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "./orb56.exe");
}

TEST_F(Attach, same_name_replaces_the_older_file_and_a_planted_link) {
    const fs::path victim = fs::path(dir.path()) / "victim";
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, tmp + "orb56.exe");
    fs::create_symlink(victim, tmp + "orb56.pdf");

    g.gTopicText = "first, a longer document";
    OpenAttachedFile(g, "pdf", "Manual");
    fakes.clock->time = "10:14:56"; // three minutes later: the same name
    g.gTopicText = "second";
    OpenAttachedFile(g, "pdf", "Manual");
    g.gTopicText = "MZ";
    OpenAttachedFile(g, "exe", "Tool");

    EXPECT_EQ(Slurp(victim), "keep");
    EXPECT_EQ(Slurp(tmp + "orb56.pdf"), "second");
    EXPECT_EQ(ModeOf(tmp + "orb56.pdf"), 0600u); // a regular file, no longer the link
    EXPECT_EQ(Slurp(tmp + "orb56.exe"), "MZ");
    EXPECT_EQ(ModeOf(tmp + "orb56.exe"), 0700u);
    EXPECT_THAT(Written(), UnorderedElementsAre("victim", "tmp/orb56.pdf", "tmp/orb56.exe"));
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].arguments, started[1].arguments);
}

// Another process renames its own program over "orb56.exe" at the moment of the start: the
// start carries the descriptor the program was written through, and that still reads what
// ORB wrote.
TEST_F(Attach, program_start_carries_the_file_written_not_its_name) {
    fakes.programs->atStart = [&](const services::ProgramStart& r) {
        // Beside the file it replaces: a rename never crosses file systems, and the
        // temporary folder may be one of its own.
        const fs::path planted = fs::path(r.program).parent_path() / "planted";
        std::ofstream(planted) << "#!/bin/sh\necho planted\n";
        fs::rename(planted, r.program);
    };
    g.gTopicText = "\x7f"
                   "ELF the attached program";
    const AttachOutcome out = OpenAttachedFile(g, "exe", "Tool");
    ASSERT_TRUE(out.started);
    EXPECT_EQ(Slurp(tmp + "orb56.exe"), "#!/bin/sh\necho planted\n"); // the name was taken over
    ASSERT_EQ(fakes.programs->executables.size(), 1u);
    EXPECT_EQ(fakes.programs->executables[0], "\x7f"
                                              "ELF the attached program");
    // Files for other programs are only named: they are data, never run themselves.
    g.gTopicText = "doc";
    OpenAttachedFile(g, "pdf", "Manual");
    EXPECT_EQ(fakes.programs->executables.back(), std::nullopt);
}

// A configured program that someone else could have changed or planted does not run. The
// reader is told which path was refused and why, once per program in a session, and what to
// do about it; the attached file is written all the same, for a program that passes.
TEST_F(Attach, untrusted_configured_program_is_not_started_and_the_reader_is_told_once) {
    loadDatabase();
    testsupport::ScratchDir shared{"orb-planted-"};
    const std::string planted = shared.write("acrord32.exe", "#!/bin/sh\n");
    ::chmod(planted.c_str(), 0755);
    g.gPdfPath = planted;
    g.gViewPath = trusted.write("group/viewer", "#!/bin/sh\n", 0755);
    ::chmod(trusted.file("group").c_str(), 0775);
    g.gTopicText = "doc";

    EXPECT_FALSE(OpenAttachedFile(g, "pdf", "Manual").started);
    EXPECT_FALSE(butQV_Click(g, editor, "pdf6").started);
    EXPECT_FALSE(OpenAttachedFile(g, "txt", "Notes").started);
    EXPECT_FALSE(OpenAttachedFile(g, "txt", "Notes").started);
    EXPECT_THAT(started, IsEmpty());
    const std::string tmpFolder = fs::canonical(fs::temp_directory_path()).string();
    EXPECT_THAT(
        questions(),
        ElementsAre(RefusedProgramMessage(planted, tmpFolder + " is a shared folder that "
                                                               "every user can add to"),
                    RefusedProgramMessage(g.gViewPath, trusted.file("group") +
                                                           " can be changed by the members of its "
                                                           "group")));
    EXPECT_THAT(questions()[0], HasSubstr("Run UMASetup again"));
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 2u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbExclamation);
    EXPECT_THAT(Written(), UnorderedElementsAre("tmp/orb56.pdf", "tmp/orb56.txt"));

    // Mended by the reader: the program passes and runs.
    ::chmod(trusted.file("group").c_str(), 0755);
    EXPECT_TRUE(OpenAttachedFile(g, "txt", "Notes").started);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, g.gViewPath);
}

TEST_F(Attach, empty_program_path_writes_but_starts_nothing) {
    loadDatabase();
    g.gPdfPath.clear();
    g.gViewPath.clear();
    g.gTopicText = "doc";
    EXPECT_FALSE(OpenAttachedFile(g, "pdf", "Manual").started);
    EXPECT_FALSE(OpenAttachedFile(g, "bin", "Blob").started);
    EXPECT_FALSE(butQV_Click(g, editor, "pdf6").started);
    EXPECT_THAT(started, IsEmpty());
    EXPECT_THAT(Written(), UnorderedElementsAre("tmp/orb56.pdf", "tmp/orb56"));
}

// The real process start: a script stands in for the PDF reader and records its arguments,
// and an attached shell script is started as the program. The temporary directory's name
// holds what a shell would act on, so any shell in between would show.
class AttachStart : public Attach {
  protected:
    void SetUp() override {
        Attach::SetUp();
        started.clear();
        services::registry().programs = fakes.real().programs;
        tmp = dir.path() + "t m'p $(touch x);/";
        fs::create_directory(tmp);
        g.gTmpDir = tmp;
        record = dir.path() + "args.txt";
        g.gPdfPath =
            trusted.write("reader.sh",
                          "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '[%s]\\n' "
                          "\"$a\"; done > '" +
                              record + ".part' && mv '" + record + ".part' '" + record + "'\n",
                          0700);
    }
    std::string record;
};

TEST_F(AttachStart, reader_gets_the_file_path_as_its_one_argument) {
    loadDatabase();
    const AttachOutcome out = butQV_Click(g, editor, "pdf6");
    ASSERT_TRUE(out.started);
    const auto args = AwaitFile(record);
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, "[" + g.gPdfPath + "]\n[" + tmp + "orb56.pdf]\n");
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "x"));
}

TEST_F(AttachStart, attached_program_runs_after_yes) {
    const std::string ran = dir.path() + "ran.txt";
    loadDatabase("#!/bin/sh\necho \"$#\" > '" + ran + "'\n");
    const AttachOutcome out = butAS_Click(g, editor, "5");
    ASSERT_TRUE(out.started);
    EXPECT_EQ(AwaitFile(ran), "0\n"); // started with no arguments
    ASSERT_EQ(questions().size(), 1u);
}

// The attached program gets the standard three descriptors and nothing of the viewer's: the
// open database in particular stays the viewer's. (ls lists its own, and the fourth is the
// directory it reads.)
TEST_F(AttachStart, attached_program_sees_only_the_standard_descriptors) {
    const std::string listing = dir.path() + "fds.txt";
    loadDatabase("#!/bin/sh\nls /proc/self/fd > '" + listing + ".part'\nmv '" + listing +
                 ".part' '" + listing + "'\n");
    ASSERT_TRUE(g.gDBFile.isOpen());
    ASSERT_TRUE(butAS_Click(g, editor, "5").started);
    EXPECT_EQ(AwaitFile(listing), "0\n1\n2\n3\n");
}

// The real start, with another process renaming a script of its own over the attached
// program just before it runs: the attached binary runs all the same, from the descriptor it
// was written through, and it gets the standard three descriptors only.
TEST_F(AttachStart, attached_binary_runs_from_what_was_written) {
    class RenamedOver : public services::Programs {
      public:
        RenamedOver(std::shared_ptr<services::Programs> real, std::string planted)
            : real_(std::move(real)), planted_(std::move(planted)) {}
        bool start(const services::ProgramStart& r) override {
            fs::rename(planted_, r.program);
            return real_->start(r);
        }
        int run(const services::ProgramStart& r, std::string& errors) override {
            return real_->run(r, errors);
        }

      private:
        std::shared_ptr<services::Programs> real_;
        std::string planted_;
    };
    const std::string report = dir.path() + "report.txt";
    const std::string planted = dir.path() + "planted";
    std::ofstream(planted) << "#!/bin/sh\necho planted > '" << report << "'\n";
    fs::permissions(planted, fs::perms::owner_all);
    services::registry().programs = std::make_shared<RenamedOver>(fakes.real().programs, planted);
    ::setenv("ORB_START_REPORT", report.c_str(), 1);
    loadDatabase(Slurp(ORB_START_REPORT_PROGRAM));
    const AttachOutcome out = butAS_Click(g, editor, "5");
    ::unsetenv("ORB_START_REPORT");
    ASSERT_TRUE(out.started);
    EXPECT_EQ(AwaitFile(report), "ran 0 1 2\n");
}

TEST_F(AttachStart, missing_program_is_not_started) {
    g.gPdfPath = trusted.file("no-such-reader");
    g.gTopicText = "doc";
    const AttachOutcome out = OpenAttachedFile(g, "pdf", "Manual");
    EXPECT_EQ(out.file, tmp + "orb56.pdf");
    EXPECT_FALSE(out.started);
    EXPECT_THAT(questions(), ElementsAre(HasSubstr("No such file or directory")));
}

} // namespace
} // namespace orb::page
