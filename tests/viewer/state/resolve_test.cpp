// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/state/invocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Asks ResolvePathCase for paths whose letters may differ in case from the names on disk, and
// expects either the real spelling or the request unchanged. Each case fills a fresh scratch
// directory, then asks with an absolute path or, if relative, from inside that directory. The
// table also fixes the choice among several matches: the exact name first, then byte order, with a
// return to the next match when a directory lacks the rest.
struct Case {
    const char* name;
    std::vector<std::string> files; // made under a fresh directory
    std::string request;            // under that directory, or relative: from inside it
    std::string found;
    bool relative = false;
};

// "/pod/.." thirty times over, where "pod" and "Pod" both exist: a search that tried every
// way down would try 2^30 of them.
std::string podDotDots(const std::string& prefix, const std::string& last) {
    // Each "/pod/.." leads back to where it began, so the result names the same place as prefix +
    // "/" + last.
    std::string p = prefix;
    for (int i = 0; i < 30; ++i)
        p += "/pod/..";
    return p + "/" + last;
}

// For "docs/a.hdb" the exact "docs" is entered first, holds no such file, and gives way to "DOCS"
// with "A.hdb". "B.hdb" comes before "b.HDB" because capitals have the lower byte values.
const Case kCases[] = {
    {"finds the file whose name differs only in case",
     {"Data/Tour.HDB"},
     "data/tour.hdb",
     "Data/Tour.HDB"},
    {"existing path is kept as it stands", {"a.hdb", "A.hdb"}, "a.hdb", "a.hdb"},
    {"exact component beats a case variant",
     {"data/Tour.hdb", "DATA/Tour.hdb"},
     "data/tour.hdb",
     "data/Tour.hdb"},
    {"several variants take the first in byte order", {"b.HDB", "B.hdb"}, "b.hdb", "B.hdb"},
    {"directory without the rest gives way to the next match",
     {"docs/other.hdb", "DOCS/A.hdb"},
     "docs/a.hdb",
     "DOCS/A.hdb"},
    {"file is no directory on the way", {"Sub", "SUB/x.hdb"}, "sub/x.hdb", "SUB/x.hdb"},
    // What the invocation lower-casing makes of "/CAFÉ/Ä.HDB": only the ASCII letters fold.
    {"multi-byte names match byte for byte",
     {"CAF\xc3\x89/\xc3\x84.HDB"},
     "caf\xc3\x89/\xc3\x84.hdb",
     "CAF\xc3\x89/\xc3\x84.HDB"},
    {"no match leaves the path unchanged",
     {"Data/Tour.HDB"},
     "data/missing.hdb",
     "data/missing.hdb"},
    {"a file on the way leaves the path unchanged",
     {"Data/Tour.HDB"},
     "data/tour.hdb/deeper",
     "data/tour.hdb/deeper"},
    {"relative path resolves against the working directory",
     {"Sub/Tour.hdb"},
     "sub/tour.hdb",
     "Sub/Tour.hdb",
     true},
    {"case variants that lead back to one place are tried once",
     {"perl/5.36.0/pod/a", "perl/5.36.0/Pod/b"},
     podDotDots("perl/5.36.0", "zz.hdb"),
     podDotDots("perl/5.36.0", "zz.hdb")},
    {"and the file after them is still found",
     {"perl/5.36.0/pod/a", "perl/5.36.0/Pod/b", "perl/5.36.0/ZZ.hdb"},
     podDotDots("perl/5.36.0", "zz.hdb"),
     podDotDots("perl/5.36.0", "ZZ.hdb")},
    {"relative path keeps its dot components",
     {"Sub/Tour.hdb"},
     "./sub/../sub/tour.hdb",
     "./Sub/../Sub/Tour.hdb",
     true},
};

TEST(ResolvePathCase, FindsTheNameOnDiskOrLeavesThePath) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir dir{"orb-resolve-"};
        for (const std::string& rel : c.files)
            dir.write(rel, "x");
        if (c.relative) {
            // The working directory belongs to the whole process, so it is put back before the
            // check and before the scratch directory goes.
            const fs::path before = fs::current_path();
            fs::current_path(dir.path());
            const std::string got = orb::state::ResolvePathCase(c.request);
            fs::current_path(before);
            EXPECT_EQ(got, c.found);
        } else {
            // Both sides carry the scratch directory, so its own name must come back unaltered
            // too.
            EXPECT_EQ(orb::state::ResolvePathCase(dir.file(c.request)), dir.file(c.found));
        }
    }
}

} // namespace
