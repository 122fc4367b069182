// SPDX-License-Identifier: GPL-3.0-or-later
// The inspecting commands: one line per record, fields separated by a TAB.
#include <istream>
#include <iterator>
#include <ostream>

#include "platform/text/vbstring.h"
#include "tools/hdbtool/tool.h"

namespace hdbtool {

// Gets its values from the state openDatabase fills. As in the other commands here that load a
// file, a nonzero status from openDatabase has already been reported and becomes the exit status
// unchanged.
int cmdInfo(const Args& a, Io& io) {
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    io.out << "font\t" << utf8(db.g.gFontName) << '\t' << db.g.gFontSize << '\n';
    // Read as the About box reads them; a line the file does not hold shows empty.
    for (int n = 1; n <= 3; ++n) {
        files::Record r;
        std::string text;
        if (db.g.gDBFile.read(6 + n, r)) text = text::Trim(orb::hdb::decodeInfoLine(r).Text);
        io.out << "line\t" << n << '\t' << utf8(text) << '\n';
    }
    return kOk;
}

int cmdTree(const Args& a, Io& io) {
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    std::size_t index = 0;
    for (const auto& n : db.model.nodes) {
        // The root's caption is the path as given, already in this platform's encoding.
        std::string caption = n.Key == orb::hdb::kRootKey ? n.Caption : utf8(n.Caption);
        io.out << ++index << '\t' << utf8(n.Key) << '\t' << n.Icon << '\t' << utf8(n.ParentKey)
               << '\t' << caption << '\n';
    }
    return kOk;
}

int cmdKeywords(const Args& a, Io& io) {
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    for (std::size_t row = 0; row < db.model.keywordItems.size(); ++row) {
        // Rows count from 0 while gKeywords is read from 1, so row 0 pairs with gKeywords[1]. The
        // printed row is the ROW that cmdTopics accepts.
        const auto& k = db.g.gKeywords[row + 1];
        io.out << row << '\t' << utf8(k.Word) << '\t' << k.JID << '\t'
               << utf8(db.model.keywordItems[row]) << '\n';
    }
    return kOk;
}

int cmdIndex(const Args& a, Io& io) {
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    for (std::int32_t i = 1; i <= db.g.gIndexCount; ++i) {
        auto at = static_cast<std::size_t>(i);
        io.out << i << '\t' << db.g.gIndexJID[at] << '\t' << db.g.gIndexRecNo[at] << '\n';
    }
    return kOk;
}

int cmdShow(const Args& a, Io& io) {
    std::int32_t jid = 0;
    // Parsed before the file is opened, so a malformed JID is reported without loading a database.
    if (int rc = wholeNumberArg("JID", a[1], jid, io)) return rc;
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    if (int rc = requireJID(db.g, jid, io)) return rc;
    PlainTextEditor editor;
    // GetTopic takes no JID argument; the choice reaches it through gJID, which must therefore be
    // set first.
    db.g.gJID = jid;
    orb::hdb::GetTopic(db.g, editor);
    io.out << "key\t" << utf8(db.g.gCurrentKey) << '\n';
    io.out << "font\t" << utf8(db.g.gFontName) << '\t' << db.g.gFontSize << '\n';
    io.out << "text\n";
    // Kind decides where the text is: "t" in the editor, as plain text made from RTF, "n" in
    // gNoteText, anything else in gTopicText. It is written without utf8() and without a closing
    // newline.
    const std::string& text = db.g.gTopic.Kind == "t"   ? editor.Text
                              : db.g.gTopic.Kind == "n" ? db.g.gNoteText
                                                        : db.g.gTopicText;
    io.out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return kOk;
}

int cmdStrip(const Args&, Io& io) {
    // Stream buffer iterators keep whitespace that >> would skip. The extra parentheses stop this
    // from parsing as a function declaration.
    std::string text((std::istreambuf_iterator<char>(io.in)), std::istreambuf_iterator<char>());
    std::string stripped = orb::hdb::StripTags(std::string_view(text));
    io.out.write(stripped.data(), static_cast<std::streamsize>(stripped.size()));
    return kOk;
}

} // namespace hdbtool
