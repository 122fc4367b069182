#include "viewer/hdb/loader.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

#include "platform/text/vbstring.h"

namespace hdb {
namespace {

void rtrimInPlace(std::string& s) {
    auto i = s.find_last_not_of(' ');
    s.erase(i == std::string::npos ? 0 : i + 1);
}

// One section, read with a single byte read. Record numbers are 64-bit so that bounds like
// IndexFirst + IndexSpan cannot overflow; records past the end of the file are not there to
// read and are skipped all at once, however far the bounds reach.
class Section {
public:
    // False when the section is not empty but starts at 0 or below, or cannot be read.
    bool read(const vb::RecordFile& file, std::int64_t first, std::int64_t last) {
        first_ = first;
        count_ = 0;
        bytes_.clear();
        if (first > last) return true;
        if (first < 1) return false;
        const std::int64_t inFile = file.length() / static_cast<std::int64_t>(vb::kRecordLength);
        if (last > inFile) last = inFile;
        if (first > last) return true;
        count_ = last - first + 1;
        auto data = vb::ReadBytes(file.path(), (first - 1) * 128, count_ * 128);
        if (!data) return false;
        bytes_ = std::move(*data);
        return true;
    }
    std::int64_t count() const { return count_; }
    std::int64_t recno(std::int64_t k) const { return first_ + k; }
    // The type field at offset 0 that every section record starts with.
    std::int16_t type(std::int64_t k) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + k * 128;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    }
    vb::Record record(std::int64_t k) const {
        vb::Record r;
        std::memcpy(r.data(), bytes_.data() + k * 128, r.size());
        return r;
    }

private:
    std::int64_t first_ = 0, count_ = 0;
    std::string bytes_;
};

} // namespace

const char* objectKeyPrefix(std::int16_t t) {
    switch (t) {
    case kind::Topic: return "_t";
    case kind::Note: return "_n";
    case kind::Picture: return "_b";
    default: return t >= kind::Program && t <= kind::Archive ? "_t" : nullptr;
    }
}

const char* objectIcon(std::int16_t t) {
    switch (t) {
    case kind::Topic: return "closedtbook";
    case kind::Note: return "closednbook";
    case kind::Picture: return "bmp";
    case kind::Program: return "exe";
    case kind::Binary: return "bin";
    case kind::WebPage: return "htm";
    case kind::Pdf: return "pdf";
    case kind::Document: return "doc";
    case kind::Spreadsheet: return "xls";
    case kind::Archive: return "zip";
    default: return nullptr;
    }
}

bool loadDatabase(orb::ViewerState& g, DbModel& out) {
    out.nodes.clear();
    out.keywordItems.clear();
    g.gKeywords.assign(1, orb::KeywordEntry{});
    g.gIndexJID.assign(1, 0);
    g.gIndexRecNo.assign(1, 0);
    g.gIndexCount = 0;

    vb::Record rec;
    if (!g.gDBFile.read(1, rec)) return false;
    g.gHeader = decodeHeader(rec);
    const HDBHeader& h = g.gHeader;
    g.gFontName = vb::Trim(h.FontName);
    g.gFontSize = h.FontSize;

    Section classes, objects;
    if (!classes.read(g.gDBFile, h.ClassFirst, h.ClassLast)) return false;
    if (!objects.read(g.gDBFile, h.ObjectFirst, h.ObjectLast)) return false;

    // The key set points into the node keys, so the node vector must never reallocate.
    out.nodes.reserve(static_cast<std::size_t>(1 + classes.count() + objects.count()));
    std::unordered_set<std::string_view> keys;
    keys.reserve(out.nodes.capacity());
    auto addNode = [&](TreeNode&& n) {
        if (keys.count(n.Key)) return false;
        out.nodes.push_back(std::move(n));
        keys.insert(out.nodes.back().Key);
        return true;
    };

    addNode({kRootKey, g.gDBPath, kRootIcon, ""});

    for (std::int64_t k = 0; k < classes.count(); ++k) {
        if (classes.type(k) != kind::Class) continue;
        HDBClass c = decodeClass(classes.record(k));
        std::string key = "_c" + c.Name.substr(0, 44);
        rtrimInPlace(key);
        rtrimInPlace(c.Name);
        if (!addNode({std::move(key), std::move(c.Name), kClassIcon, kRootKey})) return false;
    }
    if (classes.count() > 0) g.gClass = decodeClass(classes.record(classes.count() - 1));

    for (std::int64_t k = 0; k < objects.count(); ++k) {
        const char* prefix = objectKeyPrefix(objects.type(k));
        if (!prefix) continue;
        HDBObject o = decodeObject(objects.record(k));
        std::string parent = "_c" + o.ClassName;
        rtrimInPlace(parent);
        if (!keys.count(parent)) continue;
        rtrimInPlace(o.Title);
        if (!addNode({prefix + vb::LngStr(o.JID), std::move(o.Title), objectIcon(o.ObjectType),
                      std::move(parent)}))
            return false;
    }
    if (objects.count() > 0) g.gObject = decodeObject(objects.record(objects.count() - 1));
    classes = Section();
    objects = Section();

    Section keywords;
    if (!keywords.read(g.gDBFile, h.KeywordFirst, h.KeywordLast)) return false;
    for (std::int64_t k = 0; k < keywords.count(); ++k) {
        if (keywords.type(k) != kind::Keyword) continue;
        HDBKeyword kw = decodeKeyword(keywords.record(k));
        rtrimInPlace(kw.Keyword);
        std::string word = kw.Keyword.substr(0, 14);
        word.resize(14, ' ');
        g.gKeywords.push_back({std::move(word), static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                                    static_cast<std::uint32_t>(kw.JID) & 0xFFFF))});
        out.keywordItems.push_back(std::move(kw.Keyword));
    }
    if (keywords.count() > 0) g.gKeyword = decodeKeyword(keywords.record(keywords.count() - 1));
    keywords = Section();

    Section index;
    if (!index.read(g.gDBFile, h.IndexFirst, std::int64_t(h.IndexFirst) + h.IndexSpan)) return false;
    for (std::int64_t k = 0; k < index.count(); ++k) {
        if (index.type(k) <= 0) continue;
        HDBIndexEntry e = decodeIndexEntry(index.record(k));
        g.gIndexJID.push_back(e.JID);
        g.gIndexRecNo.push_back(static_cast<std::int32_t>(index.recno(k)));
    }
    if (index.count() > 0) g.gIndexEntry = decodeIndexEntry(index.record(index.count() - 1));
    g.gIndexCount = static_cast<std::int32_t>(g.gIndexJID.size() - 1);

    g.gTopicText.clear();
    return true;
}

} // namespace hdb
