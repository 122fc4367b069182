// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for what may be run or loaded as the reader, as a table of what a second user
// could plant or change, and the descriptor that keeps what was checked.
#include "platform/files/trust.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/trusted_dir.h"

namespace {

namespace fs = std::filesystem;
using files::Distrust;
using files::TrustFor;

// Builds real files, folders and links with chosen owners and modes, then compares the verdict on
// each with the expected reason and the path blamed for it. Each Row is one such case, and its
// last two fields default to the current user and to running, so a row names them only where it
// differs. The second test follows a descriptor past a replacement of its file, and the third
// checks the wording of the reasons without touching the disk.
struct Row {
    const char* name;
    std::string path;
    Distrust problem;
    std::string at; // where the problem is; "" for none, or anywhere
    uid_t reader = ::getuid();
    TrustFor use = TrustFor::Run;
};

TEST(Trust, WhatARunOrALoadAccepts) {
    testsupport::TrustedDir trusted;
    testsupport::ScratchDir shared{"orb-trust-"}; // under the shared temporary folder
    // Names are appended to base directly, so the path has to end in a slash.
    const std::string base = trusted.path();
    const std::string program = trusted.program("bin/viewer");
    fs::create_symlink(program, base + "link");
    fs::create_symlink("bin/viewer", base + "relative-link");
    fs::create_directory(base + "sub");

    const std::string planted = trusted.program("foreign/viewer");
    // The user returned here is the reader in the row for this file, so owner and reader differ in
    // that row.
    const uid_t reader = testsupport::GiveToAnotherUser(planted);
    // Root checks the planted file; anyone else is refused at the first folder of their own.
    const std::string foreignAt = ::geteuid() == 0 ? planted : "";

    // The two modes differ in one respect each: 0775 lets the group write but not others, 0757
    // others but not the group. Each file therefore has a single reason to be refused.
    const std::string groupFile = trusted.write("group-file", "#!/bin/sh\n", 0775);
    const std::string othersFile = trusted.write("others-file", "#!/bin/sh\n", 0757);
    // The program itself is left alone and only its folder is opened to the group, so the row
    // expects the folder, not the file, as the place of the problem.
    const std::string inGroupFolder = trusted.program("group/viewer");
    ::chmod((base + "group").c_str(), 0775);
    // Mode 01777 is writable by everyone as well as sticky; the row expects Sticky as the reason.
    const std::string inSticky = trusted.program("sticky/viewer");
    ::chmod((base + "sticky").c_str(), 01777);
    const std::string inShared = shared.write("viewer", "#!/bin/sh\n");
    ::chmod(inShared.c_str(), 0755);
    fs::create_symlink(inShared, base + "link-to-shared");
    // Made canonical so that it can equal the resolved path in the result even where the temporary
    // folder is reached through a link.
    const std::string tmp = fs::canonical(fs::temp_directory_path()).string();
    // Mode 0644 has no execute bit. The same file is thus refused for Run and accepted for Load,
    // which the last two rows show.
    const std::string library = trusted.write("libthing.so", "ELF", 0644);
    const std::string fifo = base + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Following this link leads back to it without end, so the check has to give up after a number
    // of links.
    fs::create_symlink(base + "loop", base + "loop");

    const Row rows[] = {
        {"the_trusted_file_itself", program, Distrust::None, ""},
        {"a_link_to_the_trusted_file", base + "link", Distrust::None, ""},
        {"a_relative_link_and_dot_dot", base + "sub/../relative-link", Distrust::None, ""},
        {"system_program_through_the_bin_link", "/bin/sh", Distrust::None, ""},
        {"owned_by_another_user", planted, Distrust::ForeignOwner, foreignAt, reader},
        {"group_writable", groupFile, Distrust::GroupWritable, groupFile},
        {"writable_by_everyone", othersFile, Distrust::OthersWritable, othersFile},
        {"in_a_group_writable_folder", inGroupFolder, Distrust::GroupWritable, base + "group"},
        {"under_a_sticky_folder", inSticky, Distrust::Sticky, base + "sticky"},
        {"under_the_shared_temporary_folder", inShared, Distrust::Sticky, tmp},
        {"a_trusted_link_to_a_file_under_tmp", base + "link-to-shared", Distrust::Sticky, tmp},
        {"relative", "bin/viewer", Distrust::Relative, "bin/viewer"},
        {"with_a_newline", base + "y\n/viewer", Distrust::ControlCharacter, base + "y\n/viewer"},
        {"missing", base + "missing", Distrust::Unreachable, base + "missing"},
        {"a_folder", base + "sub", Distrust::NotRegular, base + "sub"},
        {"a_fifo", fifo, Distrust::NotRegular, fifo},
        {"a_link_to_itself", base + "loop", Distrust::TooManyLinks, base + "loop"},
        {"not_executable_to_run", library, Distrust::NotExecutable, library},
        {"not_executable_to_load", library, Distrust::None, "", ::getuid(), TrustFor::Load},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const files::TrustCheck c = files::CheckTrusted(r.path, r.use, r.reader);
        EXPECT_EQ(c.problem, r.problem) << files::Describe(c);
        EXPECT_EQ(c.trusted(), r.problem == Distrust::None);
        // An empty place in a refused row means that the place depends on who runs the test, so
        // only the reason is compared.
        if (r.problem != Distrust::None && !r.at.empty()) {
            EXPECT_EQ(c.at, r.at);
            EXPECT_NE(files::Describe(c).find(r.at), std::string::npos) << files::Describe(c);
        }
    }
}

TEST(Trust, TheDescriptorKeepsTheFileThatWasChecked) {
    testsupport::TrustedDir trusted;
    const std::string lib = trusted.write("libthing.so", "checked", 0644);
    int fd = -1;
    ASSERT_TRUE(files::OpenTrusted(lib, TrustFor::Load, fd).trusted());
    ASSERT_GE(fd, 0);
    // Replaced after the check: what the descriptor reaches is still the checked file.
    const std::string other = trusted.write("other.so", "swapped", 0644);
    // rename puts another inode under the name; the open descriptor stays on the old one.
    ASSERT_EQ(::rename(other.c_str(), lib.c_str()), 0);
    struct stat held {
    }, now{};
    ASSERT_EQ(::fstat(fd, &held), 0);
    ASSERT_EQ(::stat(lib.c_str(), &now), 0);
    // The descriptor keeps the old inode alive, so its number cannot be reused and the two must
    // differ.
    EXPECT_NE(held.st_ino, now.st_ino);
    // Both texts are seven bytes long, so it is the inode comparison that tells the files apart.
    EXPECT_EQ(held.st_size, 7);
    ::close(fd);

    const std::string shared = trusted.write("shared.so", "x", 0666);
    // Starts from a value that looks like a descriptor, to show that a refusal overwrites it with
    // -1 and the caller is not left with a stale number.
    fd = 5;
    EXPECT_EQ(files::OpenTrusted(shared, TrustFor::Load, fd).problem, Distrust::OthersWritable);
    EXPECT_EQ(fd, -1);
}

TEST(Trust, ReasonsNameTheOwnerAndTheSystemsError) {
    files::TrustCheck c{Distrust::ForeignOwner, "/home/bob/bin/viewer", 0, 0};
    // The owner is printed as a number, the form in which the result carries it.
    c.owner = 4242424;
    EXPECT_EQ(files::Describe(c),
              "/home/bob/bin/viewer belongs to user 4242424, who can change it");
    // The third field is an errno value, and its system text becomes the reason.
    EXPECT_EQ(files::Describe({Distrust::Unreachable, "/opt/x", ENOENT, 0}),
              "/opt/x: No such file or directory");
    EXPECT_EQ(files::Describe({Distrust::Sticky, "/tmp", 0, 0}),
              "/tmp is a shared folder that every user can add to");
    // A default result has no problem, so there is nothing to describe.
    EXPECT_EQ(files::Describe({}), "");
}

} // namespace
