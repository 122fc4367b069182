// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/hdb/loader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/process/cores.h"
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

// Records of one chunk of a section, their fields read in place through the record layouts:
// a load touches up to millions of records, and decoding each into owned strings first would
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

  private:
    const unsigned char* at(std::int64_t k) const {
        return bytes_ + static_cast<std::size_t>(k) * files::kRecordLength;
    }
    const unsigned char* bytes_;
    std::int64_t first_, count_;
};

// Reads a section through the descriptor the database was opened and checked with, a chunk
// at a time into a buffer that stays in the processor's cache, in ascending record order.
// Record numbers are 64-bit so that bounds like IndexFirst + IndexSpan cannot overflow;
// records past the end of the file are not there to read and are skipped all at once,
// however far the bounds reach. One reader per thread.
class SectionFile {
  public:
    static constexpr std::int64_t kChunk = 2048; // records: 256 KiB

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
    // Hands the records of first..last to each(const SectionReader&) chunk by chunk, and then
    // keeps the last one (lastRecord). False when the section is not valid, a chunk cannot
    // be read or each returns false.
    template <class Each> bool read(std::int64_t first, std::int64_t last, Each&& each) {
        const std::int64_t count = countIn(first, last);
        haveLast_ = false;
        if (count < 0) return false;
        if (count == 0) return true;
        if (!buffer_)
            buffer_ = std::make_unique_for_overwrite<char[]>(kChunk * files::kRecordLength);
        for (std::int64_t done = 0; done < count;) {
            const std::int64_t n = std::min(kChunk, count - done);
            const auto bytes = static_cast<std::size_t>(n) * files::kRecordLength;
            if (!file_.readAt(files::RecordOffset(first + done), buffer_.get(), bytes))
                return false;
            if (!each(SectionReader(buffer_.get(), first + done, n))) return false;
            done += n;
            if (done == count)
                std::memcpy(last_.data(), buffer_.get() + bytes - last_.size(), last_.size());
        }
        haveLast_ = true;
        return true;
    }
    // The last record of the section read last, as reading the records one by one into the
    // state's record buffer would leave it; nullptr when the section was empty.
    const files::Record* lastRecord() const { return haveLast_ ? &last_ : nullptr; }

  private:
    std::int64_t inFile_;
    const files::RecordFile& file_;
    std::unique_ptr<char[]> buffer_;
    files::Record last_;
    bool haveLast_ = false;
};

// Object keys as (JID, prefix letter) in one ordered 64-bit value, never 0.
std::uint64_t objectKey(const ObjectNode& o) {
    return (std::uint64_t(std::uint32_t(o.JID) ^ 0x80000000u) << 8) |
           static_cast<unsigned char>(objectKeyPrefix(o.ObjectType)[1]);
}

// Whether no object key repeats. Authoring tools write objects in ascending JID order, and
// keys that keep ascending cannot repeat, so that is all there is to check then; otherwise an
// open-addressing set sized once, with no allocation per key.
bool objectKeysUnique(const std::vector<ObjectNodes>& parts) {
    std::uint64_t last = 0;
    std::size_t count = 0;
    bool ascending = true;
    for (const ObjectNodes& part : parts)
        for (const ObjectNode& o : part.nodes) {
            const std::uint64_t k = objectKey(o);
            ascending = ascending && k > last;
            last = k;
            ++count;
        }
    if (ascending) return true;
    std::size_t size = 16;
    while (size < count * 2)
        size *= 2;
    std::vector<std::uint64_t> slots(size, 0);
    const std::size_t mask = size - 1;
    for (const ObjectNodes& part : parts)
        for (const ObjectNode& o : part.nodes) {
            const std::uint64_t k = objectKey(o);
            for (std::size_t i = (k * 0x9E3779B97F4A7C15ull) >> 20 & mask;; i = (i + 1) & mask) {
                if (slots[i] == k) return false;
                if (slots[i] == 0) {
                    slots[i] = k;
                    break;
                }
            }
        }
    return true;
}

// The loader's threads: one a core this process may use (a CPU set or taskset gives fewer than
// the machine has), at most eight. On one core everything runs on the caller's thread, where
// threads of its own would only take turns.
std::int64_t threadsToUse() {
    return std::clamp<std::int64_t>(process::UsableCores(), 1, 8);
}
std::launch besideTheCaller(std::int64_t threads = threadsToUse()) {
    return threads > 1 ? std::launch::async : std::launch::deferred;
}

// Reads first..last of a section in stretches, each by a thread of its own into a Part of
// its own, when the section is large enough for that to pay: a database can hold a million
// records in a section. read(SectionFile&, first, last, Part&) reads one stretch. The parts
// come back in section order, with the section's last record in `last`; nullopt when a
// stretch could not be read.
template <class Part, class Read>
std::optional<std::vector<Part>>
readInParts(const files::RecordFile& file, std::int64_t first, std::int64_t last,
            std::int64_t perThread, std::optional<files::Record>& lastRecord, Read&& read) {
    SectionFile probe(file);
    const std::int64_t count = probe.countIn(first, last);
    if (count < 0) return std::nullopt;
    const std::int64_t cores = threadsToUse();
    const std::int64_t parts =
        std::clamp<std::int64_t>(count / std::max<std::int64_t>(perThread, 1), 1, cores);
    std::vector<Part> out(static_cast<std::size_t>(parts));
    auto readPart = [&](std::int64_t p) {
        SectionFile own(file);
        // The last stretch reaches to the section's end, however far past the file that lies.
        const std::int64_t from = first + p * count / parts;
        const std::int64_t to = p == parts - 1 ? last : first + (p + 1) * count / parts - 1;
        const bool ok = read(own, from, to, out[std::size_t(p)]);
        if (ok && p == parts - 1 && own.lastRecord()) lastRecord = *own.lastRecord();
        return ok;
    };
    std::vector<std::future<bool>> others;
    for (std::int64_t p = 0; p + 1 < parts; ++p)
        others.push_back(std::async(besideTheCaller(cores), readPart, p));
    bool ok = readPart(parts - 1);
    for (auto& f : others)
        ok = f.get() && ok;
    if (!ok) return std::nullopt;
    return out;
}

// Class nodes by the name part of their key (what follows "_c"), as views into the named
// nodes' keys, so that vector must never reallocate while the map is in use.
using ClassNodes = std::unordered_map<std::string_view, std::size_t>;

// Each adds one section. False when the section cannot be read or would repeat a tree key.
bool addClasses(SectionFile& file, const HDBHeader& h, orb::state::ViewerState& g, DbModel& out,
                ClassNodes& classNodes) {
    using layout::Class;
    const bool read = file.read(h.ClassFirst, h.ClassLast, [&](const SectionReader& section) {
        for (std::int64_t k = 0; k < section.count(); ++k) {
            if (section.int16<Class.RecordType>(k) != kind::Class) continue;
            const std::string_view name = section.text<Class.Name>(k);
            // An object names its class in as many characters as it has room for.
            std::string key = "_c";
            key.append(name.substr(0, layout::Object.ClassName.size));
            rtrimInPlace(key);
            if (classNodes.count(std::string_view(key).substr(2))) return false;
            TreeNode& node = out.nodes.named.emplace_back();
            node.Key = std::move(key);
            node.Caption = name;
            node.Icon = kClassIcon;
            node.ParentKey = kRootKey;
            classNodes.emplace(std::string_view(node.Key).substr(2), out.nodes.named.size() - 1);
        }
        return true;
    });
    if (const files::Record* r = file.lastRecord()) g.gClass = decodeClass(*r);
    return read;
}

// Object keys never clash with class keys and are told apart by prefix and JID alone.
bool addObjects(const files::RecordFile& file, const HDBHeader& h, std::int64_t perThread,
                const ClassNodes& classNodes, orb::state::ViewerState& g, DbModel& out) {
    using layout::Object;
    auto read = [&](SectionFile& own, std::int64_t first, std::int64_t last, ObjectNodes& part) {
        // Reserved for the longest titles: the pages that no title reaches are never touched.
        const auto most =
            static_cast<std::size_t>(std::max<std::int64_t>(own.countIn(first, last), 0));
        part.nodes.reserve(most);
        part.titles.reserve(most * Object.Title.size);
        std::string_view lastClass;
        std::size_t lastParent = 0;
        bool haveLast = false;
        return own.read(first, last, [&](const SectionReader& section) {
            for (std::int64_t k = 0; k < section.count(); ++k) {
                const std::int16_t type = section.int16<Object.ObjectType>(k);
                if (!objectKeyPrefix(type)) continue;
                // Objects of one class usually stand together: try the previous object's
                // class first.
                const std::string_view className = section.text<Object.ClassName>(k);
                if (!haveLast || className != lastClass) {
                    auto it = classNodes.find(className);
                    if (it == classNodes.end()) continue;
                    lastClass = it->first;
                    lastParent = it->second;
                    haveLast = true;
                }
                const std::string_view title = section.text<Object.Title>(k);
                part.nodes.push_back({section.int32<Object.JID>(k),
                                      static_cast<std::uint32_t>(lastParent), type,
                                      static_cast<std::uint8_t>(title.size())});
                part.titles.append(title);
            }
            return true;
        });
    };
    std::optional<files::Record> last;
    auto parts = readInParts<ObjectNodes>(file, h.ObjectFirst, h.ObjectLast, perThread, last, read);
    if (!parts) return false;
    if (last) g.gObject = decodeObject(*last);
    out.nodes.objects = std::move(*parts);
    return objectKeysUnique(out.nodes.objects);
}

// The table and the list are made as long as the section first and filled in place, each
// thread its own stretch of them: gathered from the threads afterwards, a million entries
// took longer to move than to read. Records of another kind leave gaps, closed at the end.
bool addKeywords(const files::RecordFile& file, const HDBHeader& h, std::int64_t perThread,
                 orb::state::ViewerState& g, DbModel& out) {
    using layout::Keyword;
    const std::int64_t records = SectionFile(file).countIn(h.KeywordFirst, h.KeywordLast);
    if (records < 0) return false;
    const auto count = static_cast<std::size_t>(records);
    // Two million strings to make before the threads start: the list's beside the table's.
    auto listMade = std::async(besideTheCaller(), [&] { out.keywordItems.resize(count); });
    g.gKeywords.resize(1 + count);
    listMade.get();
    std::vector<std::uint8_t> gap(count, 0);
    struct Part {
        std::size_t gaps = 0;
    };
    auto read = [&](SectionFile& own, std::int64_t first, std::int64_t last, Part& part) {
        return own.read(first, last, [&](const SectionReader& section) {
            for (std::int64_t k = 0; k < section.count(); ++k) {
                const auto at = static_cast<std::size_t>(section.recno(k) - h.KeywordFirst);
                if (section.int16<Keyword.RecordType>(k) != kind::Keyword) {
                    gap[at] = 1;
                    ++part.gaps;
                    continue;
                }
                const std::string_view word = section.text<Keyword.Keyword>(k);
                orb::state::KeywordEntry& entry = g.gKeywords[1 + at];
                entry.Word.assign(word.substr(0, 14));
                entry.Word.resize(14, ' ');
                entry.JID = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                    static_cast<std::uint32_t>(section.int32<Keyword.JID>(k)) & 0xFFFF));
                out.keywordItems[at].assign(word);
            }
            return true;
        });
    };
    std::optional<files::Record> last;
    auto parts = readInParts<Part>(file, h.KeywordFirst, h.KeywordLast, perThread, last, read);
    if (!parts) return false;
    if (last) g.gKeyword = decodeKeyword(*last);
    std::size_t gaps = 0;
    for (const Part& p : *parts)
        gaps += p.gaps;
    if (gaps > 0) {
        std::size_t to = 0;
        for (std::size_t at = 0; at < count; ++at) {
            if (gap[at]) continue;
            if (to != at) {
                g.gKeywords[1 + to] = std::move(g.gKeywords[1 + at]);
                out.keywordItems[to] = std::move(out.keywordItems[at]);
            }
            ++to;
        }
        g.gKeywords.resize(1 + to);
        out.keywordItems.resize(to);
    }
    return true;
}

bool addIndex(SectionFile& file, const HDBHeader& h, orb::state::ViewerState& g) {
    using layout::IndexEntry;
    const std::int64_t last = std::int64_t(h.IndexFirst) + h.IndexSpan;
    const std::int64_t most = std::max<std::int64_t>(file.countIn(h.IndexFirst, last), 0);
    g.gIndexJID.reserve(static_cast<std::size_t>(1 + most));
    g.gIndexRecNo.reserve(static_cast<std::size_t>(1 + most));
    const bool read = file.read(h.IndexFirst, last, [&](const SectionReader& section) {
        for (std::int64_t k = 0; k < section.count(); ++k) {
            if (section.int16<IndexEntry.EntryType>(k) <= 0) continue;
            g.gIndexJID.push_back(section.int32<IndexEntry.JID>(k));
            g.gIndexRecNo.push_back(static_cast<std::int32_t>(section.recno(k)));
        }
        return true;
    });
    if (const files::Record* r = file.lastRecord()) g.gIndexEntry = decodeIndexEntry(*r);
    g.gIndexCount = static_cast<std::int32_t>(g.gIndexJID.size() - 1);
    return read;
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

std::size_t TreeNodes::size() const {
    std::size_t n = named.size();
    for (const ObjectNodes& part : objects)
        n += part.nodes.size();
    return n;
}

void TreeNodes::clear() {
    named.clear();
    objects.clear();
}

TreeNodes::const_iterator::const_iterator(const TreeNodes* nodes, std::size_t at)
    : nodes_(nodes), at_(at) {
    settle();
}

void TreeNodes::const_iterator::settle() {
    while (at_ >= nodes_->named.size() && part_ < nodes_->objects.size() &&
           inPart_ == nodes_->objects[part_].nodes.size()) {
        ++part_;
        inPart_ = 0;
        title_ = 0;
    }
}

TreeNode TreeNodes::const_iterator::operator*() const {
    if (at_ < nodes_->named.size()) return nodes_->named[at_];
    const ObjectNodes& part = nodes_->objects[part_];
    const ObjectNode& o = part.nodes[inPart_];
    char key[16] = {};
    const char* prefix = objectKeyPrefix(o.ObjectType);
    key[0] = prefix[0];
    key[1] = prefix[1];
    const char* end = std::to_chars(key + 2, key + sizeof key, o.JID).ptr;
    return TreeNode{std::string(key, static_cast<std::size_t>(end - key)),
                    part.titles.substr(title_, o.TitleLength), objectIcon(o.ObjectType),
                    nodes_->named[o.Parent].Key};
}

TreeNodes::const_iterator& TreeNodes::const_iterator::operator++() {
    if (at_ >= nodes_->named.size()) {
        title_ += nodes_->objects[part_].nodes[inPart_].TitleLength;
        ++inPart_;
    }
    ++at_;
    settle();
    return *this;
}

bool loadDatabase(orb::state::ViewerState& g, DbModel& out, std::int64_t recordsPerThread) {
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
    if (classCount < 0) return false;
    // Room for every named node up front, for the views ClassNodes keeps.
    out.nodes.named.reserve(static_cast<std::size_t>(1 + classCount));
    ClassNodes classNodes;
    classNodes.reserve(static_cast<std::size_t>(1 + classCount));
    out.nodes.named.push_back({kRootKey, g.gDBPath, kRootIcon, ""});
    classNodes.emplace(std::string_view(out.nodes.named.back().Key).substr(2), 0);

    // The keywords and the index need nothing of the tree, and a large database holds as
    // many of each as it holds objects: they are read beside it, each by a thread of its own
    // that writes its own part of the state.
    auto keywords = std::async(besideTheCaller(),
                               [&] { return addKeywords(g.gDBFile, h, recordsPerThread, g, out); });
    auto index = std::async(besideTheCaller(), [&] {
        SectionFile own(g.gDBFile);
        return addIndex(own, h, g);
    });
    const bool tree = addClasses(file, h, g, out, classNodes) &&
                      addObjects(g.gDBFile, h, recordsPerThread, classNodes, g, out);
    const bool keywordsRead = keywords.get();
    if (!index.get() || !keywordsRead || !tree) return false;

    g.gTopicText.clear();
    return true;
}

CandidateRead readCandidate(const std::string& dbPath, const std::string& file, Candidate& out) {
    out.state.gDBPath = dbPath;
    if (!out.state.gDBFile.open(file)) return CandidateRead::CannotOpen;
    if (!loadDatabase(out.state, out.model)) {
        out.state.gDBFile.close();
        return CandidateRead::NotValid;
    }
    return CandidateRead::Loaded;
}

void adoptCandidate(orb::state::ViewerState& g, Candidate& c) {
    orb::state::ViewerState& n = c.state;
    g.gDBFile.swap(n.gDBFile);
    n.gDBFile.close();
    g.gIndexJID = std::move(n.gIndexJID);
    g.gIndexRecNo = std::move(n.gIndexRecNo);
    g.gIndexCount = n.gIndexCount;
    g.gKeywords = std::move(n.gKeywords);
    g.gFontName = std::move(n.gFontName);
    g.gFontSize = n.gFontSize;
    g.gHeader = n.gHeader;
    g.gClass = n.gClass;
    g.gObject = n.gObject;
    g.gKeyword = n.gKeyword;
    g.gIndexEntry = n.gIndexEntry;
    g.gTopicText.clear();
}

} // namespace orb::hdb
