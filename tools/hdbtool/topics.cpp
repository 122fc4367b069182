// SPDX-License-Identifier: GPL-3.0-or-later
// topics: the titles the keyword search panel lists for a keyword row, sorted by the viewer's
// own list box.
#include <QApplication>

#include <ostream>

#include "platform/forms/listbox.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "tools/hdbtool/tool.h"
#include "viewer/window/search_logic.h"

namespace hdbtool {

int cmdTopics(const Args& a, Io& io) {
    std::int32_t row = 0;
    if (int rc = wholeNumberArg("ROW", a[1], row, io)) return rc;
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    if (row < 0 || static_cast<std::size_t>(row) >= db.model.keywordItems.size()) {
        io.err << "hdbtool: "
               << text::Arg(
                      text::Say("hdbtool", "%1 has no keyword row %2 (its keyword list has "
                                           "%3 rows, counted from 0)"),
                      {a[0], std::to_string(row), std::to_string(db.model.keywordItems.size())})
               << '\n';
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
