#include "viewer/hdb/loader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/text/vbstring.h"

namespace orb::hdb {
namespace {

void rtrimInPlace(std::string& s) {
    auto i = s.find_last_not_of(' ');
    s.erase(i == std::string::npos ? 0 : i + 1);
}

// The records of one section, read with a single read into a buffer that the sections share.
// Record numbers are 64-bit so that bounds like IndexFirst + IndexSpan cannot overflow;
// records past the end of the file are not there to read and are skipped all at once,
// however far the bounds reach.
class Sections {
  public:
    explicit Sections(const files::RecordFile& file)
        : inFile_(file.length() / static_cast<std::int64_t>(files::kRecordLength)),
          file_(std::fopen(file.path().c_str(), "rb")) {}
    ~Sections() {
        if (file_) std::fclose(file_);
    }
    Sections(const Sections&) = delete;
    Sections& operator=(const Sections&) = delete;

    // Records of first..last that lie in the file; -1 when the section is not empty but
    // starts at 0 or below.
    std::int64_t countIn(std::int64_t first, std::int64_t last) const {
        if (first > last) return 0;
        if (first < 1) return -1;
        return first > inFile_ ? 0 : std::min(last, inFile_) - first + 1;
    }
    // Makes first..last the current section. False when it is not valid or cannot be read.
    bool read(std::int64_t first, std::int64_t last) {
        first_ = first;
        count_ = countIn(first, last);
        if (count_ < 0) return false;
        if (count_ == 0) return true;
        const auto bytes = static_cast<std::size_t>(count_) * files::kRecordLength;
        if (bytes > capacity_) {
            buffer_ = std::make_unique_for_overwrite<char[]>(bytes);
            capacity_ = bytes;
        }
        return file_ && ::fseeko(file_, static_cast<off_t>((first - 1) * 128), SEEK_SET) == 0 &&
               std::fread(buffer_.get(), 1, bytes, file_) == bytes;
    }
    std::int64_t count() const { return count_; }
    std::int64_t recno(std::int64_t k) const { return first_ + k; }

    // Fields are read in place, at the offsets of the record layouts: a load touches tens of
    // thousands of records, and decoding each into owned strings first would dominate it.
    // The type field at offset 0 starts every section record.
    std::int16_t type(std::int64_t k) const {
        const unsigned char* p = at(k, 0);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    }
    std::int32_t i32(std::int64_t k, std::size_t offset) const {
        const unsigned char* p = at(k, offset);
        return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                         (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
    }
    // Text field without its trailing blanks.
    std::string_view text(std::int64_t k, std::size_t offset, std::size_t n) const {
        const char* p = reinterpret_cast<const char*>(at(k, offset));
        // Mostly blank fields (keywords are 110 wide) are trimmed eight bytes at a time.
        constexpr std::uint64_t blanks = 0x2020202020202020ull;
        std::uint64_t word;
        while (n >= 8 && (std::memcpy(&word, p + n - 8, 8), word == blanks))
            n -= 8;
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return {p, n};
    }
    files::Record record(std::int64_t k) const {
        files::Record r;
        std::memcpy(r.data(), at(k, 0), r.size());
        return r;
    }

  private:
    const unsigned char* at(std::int64_t k, std::size_t offset) const {
        return reinterpret_cast<const unsigned char*>(buffer_.get()) + k * 128 + offset;
    }
    std::int64_t inFile_;
    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::int64_t first_ = 0, count_ = 0;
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

    Sections file(g.gDBFile);
    const std::int64_t objectLast = h.ObjectLast;
    const std::int64_t objectCount = file.countIn(h.ObjectFirst, objectLast);
    if (!file.read(h.ClassFirst, h.ClassLast) || objectCount < 0) return false;

    // Class keys are looked up by the name part (what follows "_c"), as views into the node
    // keys, so the node vector must never reallocate. Object keys never clash with class
    // keys and are told apart by prefix and JID alone.
    out.nodes.reserve(static_cast<std::size_t>(1 + file.count() + objectCount));
    std::unordered_map<std::string_view, std::size_t> classNodes;
    classNodes.reserve(static_cast<std::size_t>(1 + file.count()));

    out.nodes.push_back({kRootKey, g.gDBPath, kRootIcon, ""});
    classNodes.emplace(std::string_view(out.nodes.back().Key).substr(2), 0);

    for (std::int64_t k = 0; k < file.count(); ++k) {
        if (file.type(k) != kind::Class) continue;
        const std::string_view name = file.text(k, 2, 80);
        std::string key = "_c";
        key.append(name.substr(0, 44));
        rtrimInPlace(key);
        if (classNodes.count(std::string_view(key).substr(2))) return false;
        TreeNode& node = out.nodes.emplace_back();
        node.Key = std::move(key);
        node.Caption = name;
        node.Icon = kClassIcon;
        node.ParentKey = kRootKey;
        classNodes.emplace(std::string_view(node.Key).substr(2), out.nodes.size() - 1);
    }
    if (file.count() > 0) g.gClass = decodeClass(file.record(file.count() - 1));

    if (!file.read(h.ObjectFirst, objectLast)) return false;
    ObjectKeySet objectKeys(file.count());
    char jidText[16];
    std::string_view lastClass;
    std::size_t lastParent = 0;
    bool haveLast = false;
    for (std::int64_t k = 0; k < file.count(); ++k) {
        const std::int16_t type = file.type(k);
        const char* prefix = objectKeyPrefix(type);
        if (!prefix) continue;
        // Objects of one class usually stand together: try the previous object's class first.
        const std::string_view className = file.text(k, 2, 44);
        if (!haveLast || className != lastClass) {
            auto it = classNodes.find(className);
            if (it == classNodes.end()) continue;
            lastClass = it->first;
            lastParent = it->second;
            haveLast = true;
        }
        const std::int32_t jid = file.i32(k, 124);
        if (!objectKeys.insert(ObjectKeySet::key(prefix[1], jid))) return false;
        // Constructed whole rather than assigned field by field: a seventh fewer instructions
        // per load of a large database.
        jidText[0] = prefix[0];
        jidText[1] = prefix[1];
        const char* jidEnd = std::to_chars(jidText + 2, jidText + sizeof jidText, jid).ptr;
        const std::string& parentKey = out.nodes[lastParent].Key; // reserved: never moves
        out.nodes.push_back(
            TreeNode{std::string(jidText, static_cast<std::size_t>(jidEnd - jidText)),
                     std::string(file.text(k, 46, 78)), objectIcon(type), parentKey});
    }
    if (file.count() > 0) g.gObject = decodeObject(file.record(file.count() - 1));

    if (!file.read(h.KeywordFirst, h.KeywordLast)) return false;
    g.gKeywords.reserve(static_cast<std::size_t>(1 + file.count()));
    out.keywordItems.reserve(static_cast<std::size_t>(file.count()));
    for (std::int64_t k = 0; k < file.count(); ++k) {
        if (file.type(k) != kind::Keyword) continue;
        const std::string_view word = file.text(k, 2, 110);
        orb::state::KeywordEntry& entry = g.gKeywords.emplace_back();
        entry.Word.assign(word.substr(0, 14));
        entry.Word.resize(14, ' ');
        entry.JID = static_cast<std::int16_t>(
            static_cast<std::uint16_t>(static_cast<std::uint32_t>(file.i32(k, 112)) & 0xFFFF));
        out.keywordItems.emplace_back(word);
    }
    if (file.count() > 0) g.gKeyword = decodeKeyword(file.record(file.count() - 1));

    if (!file.read(h.IndexFirst, std::int64_t(h.IndexFirst) + h.IndexSpan)) return false;
    g.gIndexJID.reserve(static_cast<std::size_t>(1 + file.count()));
    g.gIndexRecNo.reserve(static_cast<std::size_t>(1 + file.count()));
    for (std::int64_t k = 0; k < file.count(); ++k) {
        if (file.type(k) <= 0) continue;
        g.gIndexJID.push_back(file.i32(k, 2));
        g.gIndexRecNo.push_back(static_cast<std::int32_t>(file.recno(k)));
    }
    if (file.count() > 0) g.gIndexEntry = decodeIndexEntry(file.record(file.count() - 1));
    g.gIndexCount = static_cast<std::int32_t>(g.gIndexJID.size() - 1);

    g.gTopicText.clear();
    return true;
}

} // namespace orb::hdb
