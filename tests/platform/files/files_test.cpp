// SPDX-License-Identifier: GPL-3.0-or-later
// Opening files once: whatever stands at a name, a read neither waits on it nor reads
// anything but a regular file, and what was checked is what is read.
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/fifo_swaps.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using files::FinalLink;

TEST(Files, OnlyRegularFilesAreReadWhateverStandsAtTheName) {
    testsupport::ScratchDir dir{"orb-files-"};
    const std::string regular = dir.write("regular", "0123456789");
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.file("directory"));
    fs::create_symlink(regular, dir.file("link"));
    struct Row {
        const char* name;
        std::string path;
        FinalLink link;
        bool read;
    };
    const Row rows[] = {
        {"regular file", regular, FinalLink::Refuse, true},
        {"link followed where links are allowed", dir.file("link"), FinalLink::Follow, true},
        {"link refused where none is expected", dir.file("link"), FinalLink::Refuse, false},
        // A FIFO without a writer would hold a blocking open for good.
        {"FIFO", fifo, FinalLink::Follow, false},
        {"directory", dir.file("directory"), FinalLink::Follow, false},
        {"character device", "/dev/zero", FinalLink::Follow, false},
        {"missing", dir.file("missing"), FinalLink::Follow, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::optional<std::string> whole = files::ReadFile(r.path, r.link);
        const std::optional<std::string> part = files::ReadBytes(r.path, 2, 3, r.link);
        files::RecordFile db;
        const bool opened = db.open(r.path, r.link);
        EXPECT_EQ(whole.has_value(), r.read);
        EXPECT_EQ(part.has_value(), r.read);
        EXPECT_EQ(opened, r.read);
        if (!r.read) continue;
        EXPECT_EQ(*whole, "0123456789");
        EXPECT_EQ(*part, "234");
        EXPECT_EQ(db.length(), 10);
        EXPECT_EQ(db.readBytes(7, 3), "789");
        EXPECT_FALSE(db.readBytes(8, 3)) << "past the end";
        EXPECT_FALSE(db.readBytes(-1, 2));
    }
}

// The file opened is the file read: a name replaced after the open changes nothing.
TEST(Files, ARecordFileReadsWhatItOpenedNotWhatTheNameNamesLater) {
    testsupport::ScratchDir dir{"orb-files-"};
    const std::string path = dir.write("db", std::string(256, 'a'));
    files::RecordFile db;
    ASSERT_TRUE(db.open(path));
    const std::string other = dir.write("other", std::string(256, 'b'));
    ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
    files::Record rec;
    ASSERT_TRUE(db.read(2, rec));
    EXPECT_EQ(rec[0], 'a');
    EXPECT_EQ(db.readBytes(0, 2), "aa");
}

// A helper thread keeps swapping a FIFO and a regular file under one name while it is
// opened: a check by name followed by an open by name would sooner or later open the FIFO
// and wait for a writer that never comes (the test would then hang).
TEST(Files, AFifoSwappedInAfterAnyCheckIsNeitherWaitedOnNorRead) {
    testsupport::ScratchDir dir{"orb-files-"};
    const std::string name = dir.file("ORBTopic.dat");
    const int readRegular = testsupport::ReadAlongsideFifoSwaps(dir, name, "-jid7", [&] {
        const std::optional<std::string> text = files::ReadFile(name);
        if (text) {
            EXPECT_EQ(*text, "-jid7");
        }
        files::RecordFile db;
        if (db.open(name)) {
            EXPECT_EQ(db.readBytes(0, 5), "-jid7");
        }
        if (const std::optional<std::string> part = files::ReadBytes(name, 1, 3)) {
            EXPECT_EQ(*part, "jid");
        }
        return text.has_value();
    });
    EXPECT_GT(readRegular, 0);
}

} // namespace
