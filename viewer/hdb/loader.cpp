// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/hdb/loader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/text/vbstring.h"

namespace orb::hdb {
namespace {

void rtrimInPlace(std::string& s) {
    auto i = s.find_last_not_of(' ');
    s.erase(i == std::string::npos ? 0 : i + 1);
}

// Mostly blank fields (keywords are 110 wide) are trimmed eight bytes at a time.
std::string_view rtrimmed(std::string_view field) {
    const char* p = field.data();
    std::size_t n = field.size();
    constexpr std::uint64_t blanks = 0x2020202020202020ull;
    std::uint64_t word;
    while (n >= 8 && (std::memcpy(&word, p + n - 8, 8), word == blanks))
        n -= 8;
    while (n > 0 && p[n - 1] == ' ')
        --n;
    return {p, n};
}

// The records of one section, their fields read in place through the record layouts: a load
// touches tens of thousands of records, and decoding each into owned strings first would
// dominate it. It borrows the bytes it reads.
class SectionReader {
  public:
    SectionReader(const char* bytes, std::int64_t first, std::int64_t count)
        : bytes_(reinterpret_cast<const unsigned char*>(bytes)), first_(first), count_(count) {}

    std::int64_t count() const { return count_; }
    std::int64_t recno(std::int64_t k) const { return first_ + k; }

    template <Field F> std::int16_t int16(std::int64_t k) const { return int16At<F>(at(k)); }
    template <Field F> std::int32_t int32(std::int64_t k) const { return int32At<F>(at(k)); }
    // Without its trailing blanks.
    template <Field F> std::string_view text(std::int64_t k) const {
        return rtrimmed(textAt<F>(at(k)));
    }
    // The last record decoded by decode, as reading the records one by one into the state's
    // record buffer would leave it; into stays as it is when the section is empty.
    template <class T> void keepLast(T (*decode)(const files::Record&), T& into) const {
        if (count_ == 0) return;
        files::Record r;
        std::memcpy(r.data(), at(count_ - 1), r.size());
        into = decode(r);
    }

  private:
    const unsigned char* at(std::int64_t k) const {
        return bytes_ + static_cast<std::size_t>(k) * files::kRecordLength;
    }
    const unsigned char* bytes_;
    std::int64_t first_, count_;
};

// Reads sections of the database with a single read each, through the descriptor the
// database was opened and checked with, into a buffer that the sections share, so a reader
// lasts until the next section is read. Record numbers are 64-bit so that bounds like
// IndexFirst + IndexSpan cannot overflow; records past the end of the file are not there to
// read and are skipped all at once, however far the bounds reach.
class SectionFile {
  public:
    explicit SectionFile(const files::RecordFile& file)
        : inFile_(file.length() / static_cast<std::int64_t>(files::kRecordLength)), file_(file) {}

    // Records of first..last that lie in the file; -1 when the section is not empty but
    // starts at 0 or below, or past the end of the file, where none of it can be read: any
    // file of text has such bounds in its first record, read as numbers.
    std::int64_t countIn(std::int64_t first, std::int64_t last) const {
        if (first > last) return 0;
        if (first < 1 || first > inFile_) return -1;
        return std::min(last, inFile_) - first + 1;
    }
    // The section first..last, or nullopt when it is not valid or cannot be read.
    std::optional<SectionReader> read(std::int64_t first, std::int64_t last) {
        const std::int64_t count = countIn(first, last);
        if (count < 0) return std::nullopt;
        if (count == 0) return SectionReader(nullptr, first, 0);
        const auto bytes = static_cast<std::size_t>(count) * files::kRecordLength;
        if (bytes > capacity_) {
            buffer_ = std::make_unique_for_overwrite<char[]>(bytes);
            capacity_ = bytes;
        }
        if (!file_.readAt(files::RecordOffset(first), buffer_.get(), bytes)) return std::nullopt;
        return SectionReader(buffer_.get(), first, count);
    }

  private:
    std::int64_t inFile_;
    const files::RecordFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
};

// Object keys as (prefix letter, JID) packed into 64 bits, never 0: an open-addressing set
// sized once for the section, with no allocation per key.
class ObjectKeySet {
  public:
    explicit ObjectKeySet(std::int64_t most) {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(most) * 2)
            size *= 2;
        slots_.assign(size, 0);
    }
    static std::uint64_t key(char prefixLetter, std::int32_t jid) {
        return (std::uint64_t(static_cast<unsigned char>(prefixLetter)) << 32) | std::uint32_t(jid);
    }
    // False when the key is there already.
    bool insert(std::uint64_t k) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = (k * 0x9E3779B97F4A7C15ull) >> 20 & mask;; i = (i + 1) & mask) {
            if (slots_[i] == k) return false;
            if (slots_[i] == 0) {
                slots_[i] = k;
                return true;
            }
        }
    }

  private:
    std::vector<std::uint64_t> slots_;
};

// Class nodes by the name part of their key (what follows "_c"), as views into the node
// keys, so the node vector must never reallocate while the map is in use.
using ClassNodes = std::unordered_map<std::string_view, std::size_t>;

// Each adds one section, given straight from SectionFile::read: the reader lives for the
// call, and the next read reuses its bytes. False when the section cannot be read or would
// repeat a tree key.
bool addClasses(const std::optional<SectionReader>& section, orb::state::ViewerState& g,
                DbModel& out, ClassNodes& classNodes) {
    using layout::Class;
    if (!section) return false;
    for (std::int64_t k = 0; k < section->count(); ++k) {
        if (section->int16<Class.RecordType>(k) != kind::Class) continue;
        const std::string_view name = section->text<Class.Name>(k);
        // An object names its class in as many characters as it has room for.
        std::string key = "_c";
        key.append(name.substr(0, layout::Object.ClassName.size));
        rtrimInPlace(key);
        if (classNodes.count(std::string_view(key).substr(2))) return false;
        TreeNode& node = out.nodes.emplace_back();
        node.Key = std::move(key);
        node.Caption = name;
        node.Icon = kClassIcon;
        node.ParentKey = kRootKey;
        classNodes.emplace(std::string_view(node.Key).substr(2), out.nodes.size() - 1);
    }
    section->keepLast(decodeClass, g.gClass);
    return true;
}

// Object keys never clash with class keys and are told apart by prefix and JID alone.
bool addObjects(const std::optional<SectionReader>& section, const ClassNodes& classNodes,
                orb::state::ViewerState& g, DbModel& out) {
    using layout::Object;
    if (!section) return false;
    ObjectKeySet objectKeys(section->count());
    char jidText[16];
    std::string_view lastClass;
    std::size_t lastParent = 0;
    bool haveLast = false;
    for (std::int64_t k = 0; k < section->count(); ++k) {
        const std::int16_t type = section->int16<Object.ObjectType>(k);
        const char* prefix = objectKeyPrefix(type);
        if (!prefix) continue;
        // Objects of one class usually stand together: try the previous object's class first.
        const std::string_view className = section->text<Object.ClassName>(k);
        if (!haveLast || className != lastClass) {
            auto it = classNodes.find(className);
            if (it == classNodes.end()) continue;
            lastClass = it->first;
            lastParent = it->second;
            haveLast = true;
        }
        const std::int32_t jid = section->int32<Object.JID>(k);
        if (!objectKeys.insert(ObjectKeySet::key(prefix[1], jid))) return false;
        // Constructed whole rather than assigned field by field: a seventh fewer instructions
        // per load of a large database.
        jidText[0] = prefix[0];
        jidText[1] = prefix[1];
        const char* jidEnd = std::to_chars(jidText + 2, jidText + sizeof jidText, jid).ptr;
        const std::string& parentKey = out.nodes[lastParent].Key; // reserved: never moves
        out.nodes.push_back(
            TreeNode{std::string(jidText, static_cast<std::size_t>(jidEnd - jidText)),
                     std::string(section->text<Object.Title>(k)), objectIcon(type), parentKey});
    }
    section->keepLast(decodeObject, g.gObject);
    return true;
}

bool addKeywords(const std::optional<SectionReader>& section, orb::state::ViewerState& g,
                 DbModel& out) {
    using layout::Keyword;
    if (!section) return false;
    g.gKeywords.reserve(static_cast<std::size_t>(1 + section->count()));
    out.keywordItems.reserve(static_cast<std::size_t>(section->count()));
    for (std::int64_t k = 0; k < section->count(); ++k) {
        if (section->int16<Keyword.RecordType>(k) != kind::Keyword) continue;
        const std::string_view word = section->text<Keyword.Keyword>(k);
        orb::state::KeywordEntry& entry = g.gKeywords.emplace_back();
        entry.Word.assign(word.substr(0, 14));
        entry.Word.resize(14, ' ');
        entry.JID = static_cast<std::int16_t>(static_cast<std::uint16_t>(
            static_cast<std::uint32_t>(section->int32<Keyword.JID>(k)) & 0xFFFF));
        out.keywordItems.emplace_back(word);
    }
    section->keepLast(decodeKeyword, g.gKeyword);
    return true;
}

bool addIndex(const std::optional<SectionReader>& section, orb::state::ViewerState& g) {
    using layout::IndexEntry;
    if (!section) return false;
    g.gIndexJID.reserve(static_cast<std::size_t>(1 + section->count()));
    g.gIndexRecNo.reserve(static_cast<std::size_t>(1 + section->count()));
    for (std::int64_t k = 0; k < section->count(); ++k) {
        if (section->int16<IndexEntry.EntryType>(k) <= 0) continue;
        g.gIndexJID.push_back(section->int32<IndexEntry.JID>(k));
        g.gIndexRecNo.push_back(static_cast<std::int32_t>(section->recno(k)));
    }
    section->keepLast(decodeIndexEntry, g.gIndexEntry);
    g.gIndexCount = static_cast<std::int32_t>(g.gIndexJID.size() - 1);
    return true;
}

} // namespace

const char* objectKeyPrefix(std::int16_t t) {
    switch (t) {
    case kind::Topic:
        return "_t";
    case kind::Note:
        return "_n";
    case kind::Picture:
        return "_b";
    default:
        return t >= kind::Program && t <= kind::Archive ? "_t" : nullptr;
    }
}

const char* objectIcon(std::int16_t t) {
    switch (t) {
    case kind::Topic:
        return "closedtbook";
    case kind::Note:
        return "closednbook";
    case kind::Picture:
        return "bmp";
    case kind::Program:
        return "exe";
    case kind::Binary:
        return "bin";
    case kind::WebPage:
        return "htm";
    case kind::Pdf:
        return "pdf";
    case kind::Document:
        return "doc";
    case kind::Spreadsheet:
        return "xls";
    case kind::Archive:
        return "zip";
    default:
        return nullptr;
    }
}

bool loadDatabase(orb::state::ViewerState& g, DbModel& out) {
    out.nodes.clear();
    out.keywordItems.clear();
    g.gKeywords.assign(1, orb::state::KeywordEntry{});
    g.gIndexJID.assign(1, 0);
    g.gIndexRecNo.assign(1, 0);
    g.gIndexCount = 0;

    files::Record rec;
    if (!g.gDBFile.read(1, rec)) return false;
    g.gHeader = decodeHeader(rec);
    const HDBHeader& h = g.gHeader;
    g.gFontName = text::Trim(h.FontName);
    g.gFontSize = h.FontSize;

    SectionFile file(g.gDBFile);
    const std::int64_t classCount = file.countIn(h.ClassFirst, h.ClassLast);
    const std::int64_t objectCount = file.countIn(h.ObjectFirst, h.ObjectLast);
    if (classCount < 0 || objectCount < 0) return false;
    // Room for every node up front, for the views ClassNodes keeps.
    out.nodes.reserve(static_cast<std::size_t>(1 + classCount + objectCount));
    ClassNodes classNodes;
    classNodes.reserve(static_cast<std::size_t>(1 + classCount));
    out.nodes.push_back({kRootKey, g.gDBPath, kRootIcon, ""});
    classNodes.emplace(std::string_view(out.nodes.back().Key).substr(2), 0);

    if (!addClasses(file.read(h.ClassFirst, h.ClassLast), g, out, classNodes) ||
        !addObjects(file.read(h.ObjectFirst, h.ObjectLast), classNodes, g, out) ||
        !addKeywords(file.read(h.KeywordFirst, h.KeywordLast), g, out) ||
        !addIndex(file.read(h.IndexFirst, std::int64_t(h.IndexFirst) + h.IndexSpan), g))
        return false;

    g.gTopicText.clear();
    return true;
}

} // namespace orb::hdb
