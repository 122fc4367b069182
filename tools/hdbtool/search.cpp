// search and topics: the keyword search panel's results, with the viewer's own search code
// and its sorted list box.
#include <QApplication>

#include <charconv>
#include <ostream>

#include "platform/forms/listbox.h"
#include "platform/text/codepage.h"
#include "tools/hdbtool/tool.h"
#include "viewer/window/search_logic.h"

namespace hdbtool {

int cmdSearch(const Args& a, Io& io) {
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    // Typed text arrives as UTF-8; the keyword table is code page 1252.
    const auto row = orb::SearchTyped(db.g, vb::utf8ToCp1252(a[1]));
    if (row)
        io.out << *row << '\n';
    else
        io.out << "none\n";
    return kOk;
}

int cmdTopics(const Args& a, Io& io) {
    int row = 0;
    const std::string& s = a[1];
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), row);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        io.err << "hdbtool: ROW must be a whole number, not \"" << s << "\"\n"
               << usageLine() << '\n';
        return kUsage;
    }
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    const auto app = offscreenApplication();
    forms::ListBox lstTopicTitles(nullptr);
    lstTopicTitles.setSorted(true);
    for (const auto& t : orb::TopicsOfKeywordRow(db.g, row)) {
        lstTopicTitles.AddItem(t.Title);
        lstTopicTitles.setItemData(lstTopicTitles.NewIndex(), t.TopicRecNo);
    }
    for (int i = 0; i < lstTopicTitles.ListCount(); ++i)
        io.out << utf8(lstTopicTitles.List(i)) << '\t' << lstTopicTitles.ItemData(i) << '\n';
    return kOk;
}

} // namespace hdbtool
