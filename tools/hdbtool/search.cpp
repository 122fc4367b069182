// SPDX-License-Identifier: GPL-3.0-or-later
// search and topics: the keyword search panel's results, with the viewer's own search code
// and its sorted list box.
#include <QApplication>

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
    const auto row = orb::window::SearchTyped(db.g, text::utf8ToCp1252(a[1]));
    if (row)
        io.out << *row << '\n';
    else
        io.out << "none\n";
    return kOk;
}

int cmdTopics(const Args& a, Io& io) {
    std::int32_t row = 0;
    if (int rc = wholeNumberArg("ROW", a[1], row, io)) return rc;
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    if (row < 0 || static_cast<std::size_t>(row) >= db.model.keywordItems.size()) {
        io.err << "hdbtool: " << a[0] << " has no keyword row " << row << " (its keyword list has "
               << db.model.keywordItems.size() << " rows, counted from 0)\n";
        return kNotFound;
    }
    const auto app = offscreenApplication();
    forms::ListBox lstTopicTitles(nullptr);
    lstTopicTitles.setSorted(true);
    // All at once, as the window adds them: one by one, each would shift the rows after it.
    std::vector<forms::ListBox::NewItem> items;
    for (auto& t : orb::window::TopicsOfKeywordRow(db.g, row))
        items.push_back({std::move(t.Title), t.TopicRecNo});
    lstTopicTitles.AddItems(std::move(items));
    for (int i = 0; i < lstTopicTitles.ListCount(); ++i)
        io.out << utf8(lstTopicTitles.List(i)) << '\t' << lstTopicTitles.ItemData(i) << '\n';
    return kOk;
}

} // namespace hdbtool
