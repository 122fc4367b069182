// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/find/topics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/rtf/rtf.h"
#include "platform/text/vbstring.h"
#include "viewer/hdb/loader.h"
#include "viewer/hdb/records.h"
#include "viewer/page/reading.h"
#include "viewer/state/viewer_state.h"

namespace orb::find {

namespace {

// The words alone: a tab or a button parts the words beside it like a blank.
class WordsOnly final : public page::TopicReader {
  public:
    // Reads topics and notes out of a database file and reduces their stored text to plain words.
    // TopicSource::open loads the database once, groups its index entries by JID and resolves
    // class names; read then takes one document by position, picks its entry and fetches the bytes
    // through ByteFile. A topic's text passes through the RTF reader and then the page reader,
    // which calls back into WordsOnly. The place that read hands out lets ByteFile::plainText
    // fetch the same text again later.
    std::string out;
    void Text(std::string_view t, const page::TextStyle&) override { out += t; }
    void Label(page::TagKind, std::string_view caption, std::string_view,
               const page::TextStyle&) override {
        out += caption;
    }
    void Button(page::TagKind, std::string_view) override { out += ' '; }
    void Picture(std::string_view) override {}
    void Tab(const page::TextStyle&) override { out += ' '; }
    void Rule(const page::TextStyle&) override {}
    void Shifted(std::string_view t, bool, const page::TextStyle&) override { out += t; }
    void Background(std::uint32_t) override {}
};

} // namespace

std::string ReaderText(std::string_view t) {
    WordsOnly words;
    words.out.reserve(t.size());
    page::ReadTopic(t, page::PageFont{}, words);
    return std::move(words.out);
}

std::string PlainText(char kind, std::string_view stored) {
    const std::string trimmed = text::RTrim(std::string(stored));
    // A note's text is used as stored, less its trailing blanks; other kinds are read as RTF.
    if (kind == 'n') return trimmed;
    return ReaderText(rtf::read(trimmed).text);
}

// ---- ByteFile

ByteFile::~ByteFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ByteFile::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    // Only a regular file is accepted, since its size is the bound for every later read.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    length_ = st.st_size;
    return true;
}

bool ByteFile::read(std::int64_t offset, std::int64_t length, std::string& out) const {
    // Checked before anything is allocated: a bogus length in a damaged entry costs nothing.
    if (!hasBytes(offset, length)) return false;
    out.resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    while (got < out.size()) {
        // pread may deliver less than asked, so the loop carries on from got. A return of 0 means
        // the file ends earlier than it did at opening, and fails like an error; out is then only
        // partly filled.
        const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got,
                                  static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool ByteFile::hasBytes(std::int64_t offset, std::int64_t length) const {
    // The order matters: once offset <= length_ holds, the subtraction cannot go negative, whereas
    // offset + length could overflow. In a file of 100 bytes, offset 90 allows a length of at most
    // 10.
    return fd_ >= 0 && offset >= 0 && length >= 0 && offset <= length_ &&
           length <= length_ - offset;
}

bool ByteFile::read(std::int64_t recno, files::Record& out) const {
    if (recno < 1) return false;
    std::string bytes;
    if (!read(files::RecordOffset(recno), files::kRecordLength, bytes)) return false;
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return true;
}

std::optional<std::string> ByteFile::plainText(const TextPlace& place) const {
    std::string bytes;
    if (!read(place.Offset, place.Length, bytes)) return std::nullopt;
    return PlainText(place.Kind, bytes);
}

// ---- TopicSource

bool TopicSource::open(const std::string& path) {
    state::ViewerState g;
    hdb::DbModel model;
    g.gDBPath = path;
    // file_ is opened beside gDBFile because g ends with this function, while read still needs the
    // file.
    if (!g.gDBFile.open(path) || !hdb::loadDatabase(g, model) || !file_.open(path)) return false;
    // Every entry of a JID, as GetTopic reads them; the document stands where its last one does.
    std::unordered_map<std::int32_t, std::size_t> documentOf;
    // Going backwards, the first meeting with a JID is its last entry, which fixes the document's
    // place; the reversals below restore file order. JIDs 7, 9, 7 give 9 with entry 2, then 7 with
    // entries 1 and 3.
    for (std::int64_t i = g.gIndexCount; i >= 1; --i) {
        const auto [it, first] = documentOf.emplace(g.gIndexJID[i], entries_.size());
        if (first) entries_.emplace_back();
        entries_[it->second].push_back(g.gIndexRecNo[i]);
    }
    std::reverse(entries_.begin(), entries_.end());
    for (std::vector<std::int32_t>& records : entries_)
        std::reverse(records.begin(), records.end());
    // Keys and captions here point into model, so this map must not outlive it.
    std::unordered_map<std::string_view, const std::string*> classNames;
    for (const hdb::TreeNode& n : model.nodes.named)
        if (n.ParentKey == hdb::kRootKey) classNames.emplace(n.Key, &n.Caption);
    for (const hdb::TreeNode& n : model.nodes) {
        // Only nodes directly below a class match; a document deeper in the tree gets no class
        // name.
        auto it = classNames.find(n.ParentKey);
        if (it != classNames.end()) classOf_.emplace(n.Key, *it->second);
    }
    return true;
}

std::optional<TopicText> TopicSource::read(std::size_t i, TextPlace* place) const {
    if (i >= entries_.size()) return std::nullopt;
    const hdb::TopicEntry chosen = hdb::TopicEntryOf(file_, entries_[i]);
    if (!chosen.complete || !chosen.text || !chosen.lastTopic) return std::nullopt;
    const hdb::HDBIndexEntry& entry = *chosen.text;
    const hdb::HDBTopic& topic = *chosen.lastTopic;
    // Comparing the whole string also ensures that Kind[0] exists below.
    if (topic.Kind != "t" && topic.Kind != "n") return std::nullopt;
    TextPlace where{topic.Kind[0], files::RecordOffset(entry.TextFirstRec), entry.TextLength};
    std::string bytes;
    if (!file_.read(where.Offset, where.Length, bytes)) return std::nullopt;
    TopicText t;
    t.JID = entry.JID;
    t.Kind = where.Kind;
    t.Title = text::Trim(topic.Title);
    // The prefix keeps a topic and a note of the same number apart; the spelling must equal the
    // tree's node keys.
    const std::string key = std::string(t.Kind == 't' ? "_t" : "_n") + text::LngStr(t.JID);
    if (auto it = classOf_.find(key); it != classOf_.end()) t.ClassName = it->second;
    t.Text = PlainText(t.Kind, bytes);
    // Written only on success, so the caller's place is untouched when nullopt is returned.
    if (place) *place = where;
    return t;
}

} // namespace orb::find
