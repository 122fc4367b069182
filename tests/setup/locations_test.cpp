// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/locations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using setup::Box;

// Checks how a listing's text becomes the programs found in it. Each Case pairs a listing with the
// Find entries expected from ScanListing, compared one by one in order, and ListingItems is tested
// alone for the splitting.
struct Find {
    Box box;
    const char* key;
    const char* value;
};

struct Case {
    const char* name;
    const char* listing;
    std::vector<Find> finds; // in listing order
};

TEST(ScanListing, ItemsAndRulesInTheirOrder) {
    // A comma ends an item, so "/opt/Reader,Old/AcroRd32.exe" gives "old/acrord32.exe", in lower
    // case and without its front. Where one line names several programs, the order of the rules
    // decides, not the position: acrord32.exe wins though winzip32.exe stands before it.
    const Case cases[] = {
        {"iexplore_then_netscape",
         "C:\\IE4\\IExplore.exe\r\nC:\\Netscape\\Program\\NETSCAPE.EXE\r\n",
         {{Box::Inet, "htm", "c:\\ie4\\iexplore.exe"},
          {Box::Inet, "htm", "c:\\netscape\\program\\netscape.exe"}}},
        {"netscape_then_iexplore",
         "/opt/nn/netscape.exe\r\n/opt/ie/iexplore.exe\r\n",
         {{Box::Inet, "htm", "/opt/nn/netscape.exe"}, {Box::Inet, "htm", "/opt/ie/iexplore.exe"}}},
        {"name_anywhere_in_the_line",
         "/home/x/MyAcroRd32.exe\r\n/a/quikview.exe.bak\r\n",
         {{Box::PDF, "pdf", "/home/x/myacrord32.exe"}, {Box::QV, "view", "/a/quikview.exe.bak"}}},
        {"comma_splits_a_path",
         "/opt/Reader,Old/AcroRd32.exe\r\n",
         {{Box::PDF, "pdf", "old/acrord32.exe"}}},
        {"blanks_before_and_after",
         "   /opt/Quik View/QuikView.exe   \r\n  ,  /z/WinZip32.exe\r\n",
         {{Box::QV, "view", "/opt/quik view/quikview.exe"},
          {Box::Unzip, "zip", "/z/winzip32.exe"}}},
        {"first_rule_wins_in_a_line",
         "/x/winzip32.exe/acrord32.exe/iexplore.exe\r\n",
         {{Box::PDF, "pdf", "/x/winzip32.exe/acrord32.exe/iexplore.exe"}}},
        {"last_line_without_line_end",
         "/a/winzip32.exe\r\n/b/WinZip32.exe",
         {{Box::Unzip, "zip", "/a/winzip32.exe"}, {Box::Unzip, "zip", "/b/winzip32.exe"}}},
        {"lone_line_feeds",
         "/a/quikview.exe\n/b/acrord32.exe\n",
         {{Box::QV, "view", "/a/quikview.exe"}, {Box::PDF, "pdf", "/b/acrord32.exe"}}},
        {"nothing_known", "/usr/bin/evince\r\n/usr/bin/true\r\n\r\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<setup::Found> found = setup::ScanListing(c.listing);
        // Must stop the test on a mismatch, since the loop indexes both vectors by the same i.
        ASSERT_EQ(found.size(), c.finds.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].box, c.finds[i].box) << i;
            EXPECT_EQ(found[i].key, c.finds[i].key) << i;
            EXPECT_EQ(found[i].value, c.finds[i].value) << i;
        }
    }
}

TEST(ListingItems, EndAtLineEndsAndCommasAfterSkippedBlanks) {
    // Blanks are dropped before an item but kept after it, as in "a b "; ScanListing's values come
    // without them. The empty line yields an empty item, and the last item needs no line end.
    EXPECT_EQ(setup::ListingItems("  a b ,c\r\n\r\n d"),
              (std::vector<std::string>{"a b ", "c", "", "d"}));
}

} // namespace
