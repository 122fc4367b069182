// SPDX-License-Identifier: GPL-3.0-or-later
// The start page's contents: what it tells of with a database open and without one, laid out
// by the page itself, and the action behind each of its links.
#include "viewer/reading/start_page.h"

#include <gtest/gtest.h>

#include "tests/viewer/page/page_fixture.h"

namespace orb::page {
namespace {

using reading::MakeStartPage;
using reading::StartAction;
using reading::StartFacts;

// Builds the start page from a set of facts, lays it out through the page fixture and compares the
// text as read, the links and the actions behind them. MakeStartPage yields both the tagged text
// and the list of actions, and a link's tag is the place of its action in that list, counted from
// 1. The two must therefore come from the same call, which is why the fixture keeps the last page
// made.
class StartPageLayout : public Page {
  protected:
    // The start page as the page lays it out and reads it, and its links' captions and JIDs.
    std::string layOut(const StartFacts& facts) {
        page_ = MakeStartPage(facts);
        Lay(page_.Tagged, 20000);
        return pa.Reading().Text();
    }
    std::vector<std::pair<std::string, std::string>> links() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [index, e] : frm.Loaded(LinkArray::lblJT))
            out.emplace_back(e.Caption, e.Tag);
        return out;
    }
    reading::StartPage page_;
};

TEST_F(StartPageLayout, WithADatabaseItTellsOfItAndLinksToWhereToGo) {
    StartFacts f;
    // The name holds something shaped like a tag, which must be shown as text; the folder and the
    // extension are left off.
    f.Database = "/home/me/guides/house <1>.hdb";
    // The empty middle line is dropped, and the comma in the last one is shown unchanged.
    f.Copyright = {"(c) 2026 Someone", "", "All rights, reserved"};
    // In a link's caption a comma would end the argument and ">" would end the tag, so look-alikes
    // stand in for them: \x82 and \x9B in code page 1252.
    f.Classes = {"Heating", "Garden, front"};
    f.Continue = StartFacts::Topic{"Boiler > settings", 12, 30};
    f.Bookmarks = {{"Pump", 5, 0}};
    f.Recent = {"/srv/other.hdb"};
    const std::string text = layOut(f);
    EXPECT_EQ(text, "house <1>\n"
                    "(c) 2026 Someone\n"
                    "All rights, reserved\n"
                    "\n"
                    "Continue reading: Boiler \x9B settings \n"
                    "\n"
                    "Classes\n"
                    "Heating \n"
                    "Garden\x82 front \n"
                    "\n"
                    "Bookmarks\n"
                    "Pump \n"
                    "\n"
                    "Recent databases\n"
                    "other.hdb   /srv\n");
    EXPECT_EQ(links(),
              (std::vector<std::pair<std::string, std::string>>{{"Boiler \x9B settings", "1"},
                                                                {"Heating", "2"},
                                                                {"Garden\x82 front", "3"},
                                                                {"Pump", "4"},
                                                                {"other.hdb", "5"}}));
    // The actions carry the real names: "Garden, front" keeps its comma here although its caption
    // shows the look-alike, so the class can still be found by name. Tag "3" leads to the third
    // entry.
    EXPECT_EQ(page_.Actions,
              (std::vector<StartAction>{{StartAction::Kind::Topic, "", 12, 30},
                                        {StartAction::Kind::Class, "Heating"},
                                        {StartAction::Kind::Class, "Garden, front"},
                                        {StartAction::Kind::Topic, "", 5, 0},
                                        {StartAction::Kind::Database, "/srv/other.hdb"}}));
    EXPECT_TRUE(frm.messages.empty()); // no literal block left open, no severe error
}

TEST_F(StartPageLayout, WithoutADatabaseItSaysHowToOpenOne) {
    StartFacts f;
    // With no recent databases either, the page is just the heading and the hint, with no empty
    // sections.
    EXPECT_EQ(layOut(f), std::string("ORB\n") + reading::kHowToOpen + "\n");
    f.Recent = {"/a/one.hdb", "/b/two.hdb"};
    const std::string text = layOut(f);
    EXPECT_NE(text.find("Recent databases\none.hdb   /a\ntwo.hdb   /b"), std::string::npos);
    // One action for each recent database; the hint adds none.
    EXPECT_EQ(page_.Actions.size(), 2u);
    EXPECT_EQ(text.find("Classes"), std::string::npos);
}

} // namespace
} // namespace orb::page
