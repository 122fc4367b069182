// SPDX-License-Identifier: GPL-3.0-or-later
// hdbtool html: a database as a static web site. Every local link and picture resolves, every
// topic and note is reachable from the contents, the database's texts are escaped, and a site
// written again replaces the one before as a whole.
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "tests/tools/scratch.h"
#include "tools/hdbpack/builder.h"

namespace {

namespace fs = std::filesystem;
namespace kind = orb::hdb::kind;
using hdbpack::makeObject;

// The local addresses a page's href and src attributes name, resolved against its folder.
std::vector<fs::path> localLinks(const fs::path& page) {
    // The raw string needs its re delimiter, because the pattern itself holds a bracket followed
    // by a quote, which would end a plain one. Only attributes in double quotes are found.
    static const std::regex attribute(R"re((?:href|src)="([^"]*)")re");
    // Kept in a variable because the regex iterators point into it while the loop runs.
    const std::string html = testutil::slurp(page.string());
    std::vector<fs::path> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute);
         it != std::sregex_iterator(); ++it) {
        std::string target = (*it)[1];
        // Embedded data and jumps within the same page name no file to look for.
        if (target.rfind("data:", 0) == 0 || target.rfind("#", 0) == 0) continue;
        EXPECT_EQ(target.find("://"), std::string::npos)
            << page << " leads off the site: " << target;
        // A query or fragment is not part of the file name: "t1.html#top" becomes "t1.html". With
        // neither, find_first_of gives npos and the whole target stays.
        target = target.substr(0, target.find_first_of("?#"));
        // Normalised so that one file has one spelling. A path such as "files/../t1.html" would
        // otherwise not equal the "t1.html" found by walking the folder, and the sets below would
        // differ.
        out.push_back((page.parent_path() / target).lexically_normal());
    }
    return out;
}

// Runs the real tool as its own process and judges it by exit status, error output and the files
// it leaves. Each test has a scratch folder of its own.
class Site : public ::testing::Test {
  protected:
    testutil::Result html(const std::string& hdb, const std::string& folder) {
        return testutil::run(dir, HDBTOOL_EXE, {"html", hdb, folder});
    }
    testutil::ScratchDir dir;
};

TEST_F(Site, every_link_and_picture_resolves_and_every_page_is_reachable) {
    const fs::path site = dir.file("tour");
    const auto r = html(TOUR_HDB, site.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // pages is what lies on disk, reached what can be clicked to from the contents. The start page
    // is put in reached by hand, as it may have no link to itself.
    std::set<fs::path> pages, reached{site / "index.html"};
    std::vector<fs::path> todo{site / "index.html"};
    for (const auto& e : fs::recursive_directory_iterator(site)) {
        if (e.path().extension() != ".html") continue;
        pages.insert(e.path());
        // Links are checked on each page found on disk, so a broken one shows even on a page that
        // nothing leads to.
        for (const fs::path& to : localLinks(e.path()))
            EXPECT_TRUE(fs::is_regular_file(to)) << e.path() << " leads to " << to;
    }
    // A page goes on the list only when insert reports it as new, so pages that link to each other
    // in a circle do not keep the walk going.
    while (!todo.empty()) {
        const fs::path p = todo.back();
        todo.pop_back();
        for (const fs::path& to : localLinks(p))
            if (to.extension() == ".html" && reached.insert(to).second) todo.push_back(to);
    }
    // Equality works both ways: a page that nothing leads to fails, and so does a link to a page
    // that is not there.
    EXPECT_EQ(reached, pages);
    // One page per topic and note, named by JID; pictures and attached files beside them.
    for (const char* f :
         {"t1.html", "t13.html", "t30.html", "n101.html", "n102.html", "keywords.html",
          "search.html", "search-index.js", "search.js", "style.css", "pictures/b201.png",
          "files/a31.exe", "files/a36.zip", "files/a37.bin"})
        EXPECT_TRUE(fs::is_regular_file(site / f)) << f;
    // Being there is not enough: the picture must also decode.
    EXPECT_FALSE(QImage(QString::fromStdString((site / "pictures/b201.png").string())).isNull());

    const std::string links = testutil::slurp((site / "t13.html").string());
    EXPECT_NE(links.find("<a class=\"jt\" href=\"t1.html\">Jump labels</a> are blue"),
              std::string::npos);
    // A note opens in place, its text there without a script.
    EXPECT_NE(links.find("popovertarget=\"note-102-1\">Note labels</button>"), std::string::npos);
    EXPECT_NE(links.find("Notes are short plain texts"), std::string::npos);
    EXPECT_NE(links.find("<img src=\"pictures/b201.png\""), std::string::npos);
    // Attached files download; nothing on the site runs them.
    const std::string index = testutil::slurp((site / "index.html").string());
    EXPECT_NE(index.find("<a href=\"files/a31.exe\" download=\"a31.exe\">A small program</a>"),
              std::string::npos);
    // Matched across the line break, so the topic must be the first entry of its class and the
    // class must start out unfolded.
    EXPECT_NE(index.find("<details open><summary>Getting started</summary><ul>\n"
                         "<li class=\"topic\"><a href=\"t1.html\">Welcome to ORB</a></li>"),
              std::string::npos);
    const std::string rules = testutil::slurp((site / "t12.html").string());
    EXPECT_NE(rules.find("<span class=\"ta\" style=\"tab-size:"), std::string::npos);
    EXPECT_NE(rules.find("<span class=\"hl\""), std::string::npos);
    const std::string search = testutil::slurp((site / "search-index.js").string());
    EXPECT_NE(search.find("\"literal\":["), std::string::npos);
}

// Titles, class names, captions, keywords and texts are the database's, shown as text.
TEST_F(Site, the_database_texts_are_escaped) {
    hdbpack::Database db;
    // E9 is an accented e in the database's single-byte text. The page must hold it as UTF-8, the
    // two bytes C3 A9 looked for below.
    db.info = {"Caf\xE9 <i>guide</i>", "", ""};
    db.classes = {"Rooms & <b>more</b>"};
    // The first title holds all five characters that matter in HTML: both angle brackets, the
    // ampersand and both kinds of quote.
    db.objects = {
        makeObject(kind::Topic, "Rooms & <b>more</b>", "<script>alert(\"x\")</script> & 'q'", 1,
                   "{\\rtf1 See <jt=\"quoted\" & <i,2> and <l><script>alert(1)</script><l>.\\par}"),
        makeObject(kind::Topic, "Rooms & <b>more</b>", "Two", 2, "{\\rtf1 two\\par}"),
        makeObject(kind::Note, "Rooms & <b>more</b>", "A </span> note", 5, "a < b & c"),
    };
    db.keywords = {{"<img src=x onerror=alert(1)>", 1}};
    const std::string hdb = dir.file("escape.hdb");
    ASSERT_TRUE(hdbpack::build(db).write(hdb));
    const fs::path site = dir.file("escaped");
    const auto r = html(hdb, site.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The pages are joined so that one search covers every place a text may be repeated, such as
    // headings, lists and links.
    std::string all;
    for (const auto& e : fs::directory_iterator(site))
        if (e.path().extension() == ".html") all += testutil::slurp(e.path().string());
    // These three would also pass if the texts were simply left out, so the checks after them look
    // for the escaped forms.
    EXPECT_EQ(all.find("<script>alert"), std::string::npos);
    EXPECT_EQ(all.find("<img src=x"), std::string::npos);
    EXPECT_EQ(all.find("<b>more"), std::string::npos);
    const std::string index = testutil::slurp((site / "index.html").string());
    // Text escaped twice fails here too, as its ampersand would be followed by "amp;" and not by
    // "lt;".
    EXPECT_NE(index.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;"),
              std::string::npos);
    EXPECT_NE(index.find("<h1>Caf\xC3\xA9 &lt;i&gt;guide&lt;/i&gt;</h1>"), std::string::npos);
    const std::string page = testutil::slurp((site / "t1.html").string());
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // The label runs up to the comma, quotes and bracket included, and the 2 after it becomes the
    // address t2.html.
    EXPECT_NE(page.find("<a class=\"jt\" href=\"t2.html\">&quot;quoted&quot; &amp; &lt;i</a>"),
              std::string::npos);
    EXPECT_NE(testutil::slurp((site / "n5.html").string()).find("a &lt; b &amp; c"),
              std::string::npos);
    EXPECT_NE(testutil::slurp((site / "keywords.html").string())
                  .find("&lt;img src=x onerror=alert(1)&gt;"),
              std::string::npos);
}

TEST_F(Site, a_site_written_again_replaces_the_one_before_whole) {
    const fs::path site = dir.file("again");
    ASSERT_EQ(html(TOUR_HDB, site.string()).status, 0);
    // Planted inside the finished site: if the second run only wrote over its own pages, this file
    // would survive.
    dir.write("again/stale.html", "from before");
    ASSERT_EQ(html(TOUR_HDB, site.string()).status, 0);
    EXPECT_FALSE(fs::exists(site / "stale.html"));
    EXPECT_TRUE(fs::exists(site / "index.html"));
    // Nothing is left beside it.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().rfind(".", 0), 0u) << e.path();

    // A folder of anything else is never touched.
    dir.write("mine/notes.txt", "my own file");
    // The folder above held a strange file as well and was still replaced. This one differs in
    // that it holds no site at all.
    const auto refused = html(TOUR_HDB, dir.file("mine"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("hdbtool: " + dir.file("mine") + ": it holds files that"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(testutil::slurp(dir.file("mine/notes.txt")), "my own file");
    // Input that is no database ends with status 2, apart from the 1 of a refused folder, so a
    // caller can tell the two cases from each other.
    EXPECT_EQ(html(dir.write("junk.hdb", "junk"), dir.file("junk")).status, 2);
}

// A large database says how far it has got, now and then; a small one says nothing.
TEST_F(Site, a_large_database_reports_its_progress) {
    hdbpack::Database db;
    db.classes = {"Many"};
    // k is both the number in the title and the JID, so the last topic must become t600.html.
    for (int k = 1; k <= 600; ++k)
        db.objects.push_back(makeObject(kind::Topic, "Many", "Topic " + std::to_string(k), k,
                                        "{\\rtf1 topic " + std::to_string(k) + "\\par}"));
    const std::string hdb = dir.file("many.hdb");
    ASSERT_TRUE(hdbpack::build(db).write(hdb));
    const auto r = html(hdb, dir.file("many"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Counts the progress messages by their common ending; searching on from at + 1 finds each one
    // once.
    std::size_t lines = 0;
    for (std::size_t at = r.err.find(" objects written\n"); at != std::string::npos;
         at = r.err.find(" objects written\n", at + 1))
        ++lines;
    // Between 10 and 20 messages for 600 objects is about one for every 30 to 60. The bounds leave
    // the exact step open but rule out one message per object.
    EXPECT_GE(lines, 10u);
    EXPECT_LE(lines, 20u);
    // The last message must give the full count, so the report does not stop short of the end.
    EXPECT_NE(r.err.find("hdbtool: 600 of 600 objects written\n"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir.file("many/t600.html")));
    const auto small = html(TOUR_HDB, dir.file("tour"));
    EXPECT_EQ(small.err.find("objects written"), std::string::npos) << small.err;
}

} // namespace
