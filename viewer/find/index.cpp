// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/find/index.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xapian.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files/reason.h"
#include "platform/process/cores.h"
#include "platform/text/codepage.h"
#include "viewer/find/query_words.h"
#include "viewer/find/topics.h"

namespace orb::find {
namespace {

namespace fs = std::filesystem;

// Changing how documents are made must change this, so old indexes count as stale.
constexpr const char* kFormat = "orb-find 4";
// The index is a stub that names its shards, each a database of its own.
constexpr const char* kStubName = "XAPIANDB";
constexpr const char* kStampKey = "orb.stamp";
constexpr const char* kTitlePrefix = "S";
constexpr const char* kClassPrefix = "XC";
// A title word counts as this many words of text, a class name word as kClassWeight: a hit
// in a title ranks above the same hit in the text.
constexpr Xapian::termcount kTitleWeight = 6;
constexpr Xapian::termcount kClassWeight = 2;
// The snippet is chosen for its hits alone and the first good one is taken: weighing the
// other words of the text asks the index about each, which made a query of fifty results
// several times slower.
constexpr unsigned kSnippetFlags = 0;
// Bytes of text a snippet aims at.
constexpr std::size_t kSnippetLength = 180;
// A short prefix* in a large database stands for thousands of words, and a query of many
// of them for hundreds of thousands: the most frequent words of each, and no more than these
// in all, keep any query quick.
constexpr Xapian::termcount kMaxExpansion = 200;
constexpr Xapian::termcount kMaxExpandedTerms = 1000;
constexpr std::size_t kMaxPatternWords = 20000;
constexpr std::size_t kMaxPatterns = 32;
constexpr std::size_t kMaxQueryWords = 64;

// The document data: where its text lies, then class and title, so a result needs no
// database read but the text of its snippet.
std::string encodeData(const TopicText& t, const TextPlace& place) {
    std::string d;
    auto put = [&d](const void* p, std::size_t n) { d.append(static_cast<const char*>(p), n); };
    d.push_back(t.Kind);
    put(&t.JID, sizeof t.JID);
    put(&place.Offset, sizeof place.Offset);
    put(&place.Length, sizeof place.Length);
    const auto classLen = static_cast<std::uint32_t>(t.ClassName.size());
    put(&classLen, sizeof classLen);
    d += t.ClassName;
    d += t.Title;
    return d;
}

constexpr std::size_t kFixedData = 1 + 4 + 8 + 8 + 4;

bool decodeData(const std::string& d, Hit& hit, TextPlace& place) {
    if (d.size() < kFixedData) return false;
    const char* p = d.data();
    hit.Kind = place.Kind = *p++;
    std::memcpy(&hit.JID, p, 4), p += 4;
    std::memcpy(&place.Offset, p, 8), p += 8;
    std::memcpy(&place.Length, p, 8), p += 8;
    std::uint32_t classLen = 0;
    std::memcpy(&classLen, p, 4), p += 4;
    if (classLen > d.size() - kFixedData) return false;
    hit.ClassName.assign(p, classLen);
    hit.Title.assign(p + classLen, d.data() + d.size());
    return true;
}

// A snippet is one line: each run of line ends, tabs and blanks becomes one space.
std::string oneLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const bool blank = c == '\r' || c == '\n' || c == '\t' || c == ' ';
        if (!blank)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    return out;
}

std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Replaces the folder at dir by the complete one at built; the old index, if any, goes.
bool install(const std::string& built, const std::string& dir) {
    std::error_code ec;
    if (::rename(built.c_str(), dir.c_str()) == 0) return true;
    // A folder is there already: swap the two in one step, so a reader finds either the old
    // index or the new one, then remove the old.
    if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, dir.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(built, ec);
        return true;
    }
    fs::remove_all(dir, ec);
    return ::rename(built.c_str(), dir.c_str()) == 0;
}

void indexTopic(Xapian::TermGenerator& tg, const TopicText& t) {
    const std::string title = text::cp1252ToUtf8(t.Title);
    const std::string className = text::cp1252ToUtf8(t.ClassName);
    tg.index_text(title, 1, kTitlePrefix);
    tg.increase_termpos();
    tg.index_text(className, 1, kClassPrefix);
    tg.increase_termpos();
    tg.index_text(title, kTitleWeight);
    tg.increase_termpos();
    tg.index_text(className, kClassWeight);
    tg.increase_termpos();
    tg.index_text(text::cp1252ToUtf8(t.Text));
}

// The parser leaves a capitalised word unstemmed, so "Printing" would miss "print"; readers
// type capitals without meaning exact forms. Only the operators keep their case.
std::string lowerWords(std::string_view q) {
    std::string out;
    out.reserve(q.size());
    std::size_t i = 0;
    while (i < q.size()) {
        if (!IsQueryWordByte(static_cast<unsigned char>(q[i]))) {
            out += q[i++];
            continue;
        }
        const std::size_t j = QueryWordEnd(q, i);
        const std::string word(q.substr(i, j - i));
        out += IsOperator(word) ? word : Xapian::Unicode::tolower(word);
        i = j;
    }
    return out;
}

// A query's cost grows with its words and with the words its patterns (word*) stand for, and
// more than linearly once there are hundreds: the query keeps its first kMaxQueryWords words
// and patterns, and of those only the first kMaxPatterns patterns stay patterns, the others
// read as the word before their "*". Returns the term prefixes the patterns expand from, as the
// parser reads them: the word as typed (lower case by now), after the prefix of a field named
// right before it. cut says whether the query lost anything.
std::vector<std::string> bounded(std::string& q, bool& cut) {
    std::vector<std::string> out;
    cut = false;
    std::size_t words = 0, lastEnd = 0;
    for (std::size_t i = 0; i < q.size();) {
        if (!IsQueryWordByte(static_cast<unsigned char>(q[i]))) {
            ++i;
            continue;
        }
        const std::size_t j = QueryWordEnd(q, i);
        const bool field = j < q.size() && q[j] == ':';
        if (!field && !IsOperator(std::string_view(q).substr(i, j - i))) {
            if (++words > kMaxQueryWords) {
                // After the last word kept: no operator is left hanging.
                q.resize(lastEnd);
                cut = true;
                break;
            }
            lastEnd = j < q.size() && q[j] == '*' ? j + 1 : j;
        }
        if (j < q.size() && q[j] == '*') {
            if (out.size() == kMaxPatterns) {
                q[j] = ' ';
                cut = true;
            } else {
                std::string prefix;
                if (i >= 6 && q.compare(i - 6, 6, "title:") == 0) prefix = kTitlePrefix;
                if (i >= 6 && q.compare(i - 6, 6, "class:") == 0) prefix = kClassPrefix;
                out.push_back(prefix + q.substr(i, j - i));
            }
        }
        i = j;
    }
    return out;
}

} // namespace

std::string Stamp::text() const {
    return std::string(kFormat) + "\n" + CanonicalPath + "\n" + std::to_string(Size) + "\n" +
           std::to_string(ModifiedNs);
}

std::optional<Stamp> StampOf(const std::string& dbPath) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(dbPath, ec);
    if (ec) return std::nullopt;
    struct stat st {};
    if (::stat(canonical.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{canonical.string(), st.st_size,
                 std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string IndexDir(const Stamp& stamp, const std::string& root) {
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(fnv1a(stamp.CanonicalPath)));
    return (fs::path(root) / name).string();
}

namespace {

// Xapian holds the postings of the documents added since the last commit in trees in memory,
// and adding a document costs more the more they hold; a commit merges them into what the
// database has, which costs more the more it has. So a shard is built in pieces of this many
// documents, each committed once into an empty database of its own, and the pieces are then
// compacted into the shard, which only copies their postings across in order. Against
// shards built whole (committed every 2,500 documents) pieces of 250 documents of about 1 kB
// took a fifth less CPU in all, the compaction included, and pieces of 100 a third less;
// smaller ones saved little more, for more files.
constexpr std::size_t kPieceDocuments = 100;
// A compaction holds each of its parts open, three files each: no more than this many at once.
constexpr std::size_t kMaxPieces = 40;

// The first reason a build failed, from whichever of its threads met it.
class Failure {
  public:
    void set(std::string why) {
        std::lock_guard g(m_);
        if (!failed_.exchange(true)) why_ = std::move(why);
    }
    bool failed() const { return failed_.load(std::memory_order_relaxed); }
    std::string why() const {
        std::lock_guard g(m_);
        return why_;
    }

  private:
    mutable std::mutex m_;
    std::atomic<bool> failed_{false};
    std::string why_;
};

// The system's words for what went wrong, where Xapian has them ("No space left on device").
std::string reasonOf(const Xapian::Error& e) {
    const char* system = e.get_error_string();
    return system && *system ? system : e.get_msg();
}

// Documents first..last of source into a new database at path, committed once, with the
// stamp when one is given; false on cancel or failure.
bool buildPiece(const TopicSource& source, std::size_t first, std::size_t last,
                const std::string& path, const std::string* stamp, const std::atomic<bool>& cancel,
                Failure& failure, Progress* progress) {
    try {
        // The piece is this build's own and thrown away unless complete: nothing is synced,
        // and blocks are changed in place, as no reader needs the revision before. Queries
        // never ask a document for its terms, so none are kept per document.
        Xapian::WritableDatabase db(path, Xapian::DB_CREATE_OR_OVERWRITE |
                                              Xapian::DB_BACKEND_GLASS | Xapian::DB_NO_SYNC |
                                              Xapian::DB_DANGEROUS | Xapian::DB_NO_TERMLIST);
        // Xapian's reference counts are not atomic: each thread has its own stemmer.
        Xapian::TermGenerator tg;
        tg.set_stemmer(Xapian::Stem(kStemLanguage));
        tg.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
        for (std::size_t i = first; i < last; ++i) {
            if (cancel.load(std::memory_order_relaxed) || failure.failed()) return false;
            TextPlace place;
            if (const std::optional<TopicText> t = source.read(i, &place)) {
                Xapian::Document doc;
                tg.set_document(doc);
                indexTopic(tg, *t);
                doc.set_data(encodeData(*t, place));
                db.add_document(doc);
            }
            if (progress) progress->done.fetch_add(1, std::memory_order_relaxed);
        }
        if (cancel.load(std::memory_order_relaxed)) return false;
        if (stamp) db.set_metadata(kStampKey, *stamp);
        db.commit();
        db.close();
        return true;
    } catch (const Xapian::Error& e) {
        failure.set(reasonOf(e));
        return false;
    }
}

// The parts into one database at path, in their order, so the documents keep their numbers
// as if they had been added to it one by one; the parts go.
bool compactParts(const std::vector<std::string>& parts, const std::string& path,
                  Failure& failure) {
    try {
        Xapian::Database all;
        for (const std::string& part : parts)
            all.add_database(Xapian::Database(part, Xapian::DB_BACKEND_GLASS));
        all.compact(path, Xapian::DB_BACKEND_GLASS);
        all.close();
    } catch (const Xapian::Error& e) {
        failure.set(reasonOf(e));
        return false;
    }
    std::error_code ec;
    for (const std::string& part : parts)
        fs::remove_all(part, ec);
    return true;
}

// Term generation and posting lists cost far more than reading: the documents are split
// into consecutive runs, one shard each, built from pieces on every core. The shards are
// searched together as they are, never merged into one: a merge would keep one core busy
// for a good part of the build, and could not be stopped on the way. Each shard costs
// every query something, more so its patterns (prefix*), so there are no more than cores.
std::size_t shardCount(std::size_t documents, std::size_t cores) {
    // Every core builds, the window's too: the builders run below its priority. Small
    // databases are not worth the shards.
    return std::max<std::size_t>(1, std::min(cores, documents / 2000));
}

// A build thread gives way to the window's thread (and to anything else the user runs), so
// typing and scrolling stay quick while all cores build.
void belowWindowPriority() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

// How a build is laid out. Every core builds pieces, in document order, until none is left.
// A shard of more pieces than one compaction takes is compacted from runs of them, each
// compacted from its pieces. Whoever completes the last part of a run or a shard compacts it,
// while the others go on with the next pieces.
struct BuildPlan {
    struct Part {
        std::string path;
        std::size_t parent = SIZE_MAX;
        std::vector<std::string> children;
        std::size_t first = 0, last = 0; // the documents of a piece
    };
    std::vector<Part> parts;
    std::vector<std::size_t> pieces; // parts that are pieces, in document order
};

// The parts of n documents in as many consecutive shards as there are paths, shard k made at
// shardPaths[k].
BuildPlan planBuild(std::size_t n, const std::vector<std::string>& shardPaths) {
    BuildPlan plan;
    // A part of one child is that child: it is built in place.
    auto add = [&plan](std::string path, std::size_t parent, std::size_t first, std::size_t last) {
        plan.parts.push_back({std::move(path), parent, {}, first, last});
        if (parent != SIZE_MAX) plan.parts[parent].children.push_back(plan.parts.back().path);
        return plan.parts.size() - 1;
    };
    const std::size_t shards = shardPaths.size();
    for (std::size_t k = 0; k < shards; ++k) {
        const std::size_t first = k * n / shards, docs = (k + 1) * n / shards - first;
        const std::size_t count =
            std::max<std::size_t>(1, (docs + kPieceDocuments - 1) / kPieceDocuments);
        const std::size_t runs = (count + kMaxPieces - 1) / kMaxPieces;
        const std::string& shardPath = shardPaths[k];
        const std::size_t shard = count == 1 ? SIZE_MAX : add(shardPath, SIZE_MAX, 0, 0);
        for (std::size_t r = 0; r < runs; ++r) {
            const std::string runPath = runs == 1 ? shardPath : shardPath + "." + std::to_string(r);
            const std::size_t run = runs == 1 ? shard : add(runPath, shard, 0, 0);
            const std::size_t from = r * count / runs, to = (r + 1) * count / runs;
            for (std::size_t j = from; j < to; ++j)
                plan.pieces.push_back(
                    add(count == 1 ? shardPath : runPath + "-" + std::to_string(j), run,
                        first + j * docs / count, first + (j + 1) * docs / count));
        }
    }
    return plan;
}

// Every part of plan, on `workers` threads below the window's priority; the first piece carries
// stampText. A cancel or a failure (said in failure) stops every thread at its next piece.
void buildParts(const BuildPlan& plan, std::size_t workers, const TopicSource& source,
                const std::string& stampText, const std::atomic<bool>& cancel, Failure& failure,
                Progress* progress) {
    const std::vector<BuildPlan::Part>& parts = plan.parts;
    std::vector<std::atomic<std::size_t>> unbuilt(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        unbuilt[i] = parts[i].children.size();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (std::size_t w = workers; w > 0; --w)
        threads.emplace_back([&] {
            belowWindowPriority();
            for (std::size_t i; (i = next++) < plan.pieces.size();) {
                const BuildPlan::Part& piece = parts[plan.pieces[i]];
                if (!buildPiece(source, piece.first, piece.last, piece.path,
                                i == 0 ? &stampText : nullptr, cancel, failure, progress))
                    return;
                for (std::size_t up = piece.parent; up != SIZE_MAX && --unbuilt[up] == 0;
                     up = parts[up].parent)
                    if (cancel || failure.failed() ||
                        !compactParts(parts[up].children, parts[up].path, failure))
                        return;
            }
        });
    for (std::thread& t : threads)
        t.join();
}

// One build of a database's index at a time, across the processes of the user: whoever has
// the lock builds, the others wait for it and then use what it built. The kernel lets go of
// it with its process, so a build that crashed holds nobody up.
class BuildLock {
  public:
    explicit BuildLock(const std::string& dir) {
        fd_ = ::open((dir + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) error_ = errno;
    }
    ~BuildLock() {
        if (fd_ >= 0) ::close(fd_); // and with it the lock
    }
    BuildLock(const BuildLock&) = delete;
    BuildLock& operator=(const BuildLock&) = delete;
    // Waits for the lock; false when it cannot be had or the build is cancelled meanwhile.
    bool take(const std::atomic<bool>& cancel) {
        if (fd_ < 0) return false;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error_ = errno;
                return false;
            }
            if (cancel) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // Why the lock could not be had; 0 when it was not refused.
    int error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

// What builds before this one left behind when they were cancelled or their process ended:
// while the lock is held no other build of the database runs.
void removeLeftovers(const std::string& dir) {
    const fs::path d(dir);
    const std::string prefix = d.filename().string() + ".build-";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(d.parent_path(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) fs::remove_all(e.path(), ec);
}

} // namespace

BuildStatus BuildIndex(const std::string& dbPath, const std::string& root,
                       const std::atomic<bool>& cancel, Progress* progress, std::string* why) {
    auto failed = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return BuildStatus::Failed;
    };
    const std::optional<Stamp> stamp = StampOf(dbPath);
    if (!stamp) return failed(files::WhyUnreadable(dbPath));
    const std::string dir = IndexDir(*stamp, root);
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) return failed(ec.message());
    BuildLock lock(dir);
    if (!lock.take(cancel))
        return cancel ? BuildStatus::Cancelled : failed(files::ErrorText(lock.error()));
    // Another build may have made it while this one waited.
    if (Index::Open(dbPath, root)) return BuildStatus::Built;
    removeLeftovers(dir);

    TopicSource source;
    if (!source.open(stamp->CanonicalPath)) return failed(files::WhyUnreadable(dbPath));
    if (progress) {
        progress->done = 0;
        progress->total = source.count();
    }
    static std::atomic<unsigned> serial{0};
    const fs::path work =
        dir + ".build-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fs::create_directories(work, ec);
    if (ec) return failed(ec.message());
    auto abandon = [&](BuildStatus s) {
        fs::remove_all(work, ec);
        return s;
    };

    const std::size_t cores = static_cast<std::size_t>(process::UsableCores());
    const std::size_t n = source.count(), shards = shardCount(n, cores);
    std::vector<std::string> names, paths;
    for (std::size_t k = 0; k < shards; ++k) {
        names.push_back("part" + std::to_string(k));
        paths.push_back((work / names.back()).string());
    }
    const BuildPlan plan = planBuild(n, paths);
    Failure failure;
    // The stamp goes with the first shard, where the stub's database reads it.
    buildParts(plan, std::min(cores, plan.pieces.size()), source, stamp->text(), cancel, failure,
               progress);
    if (cancel) return abandon(BuildStatus::Cancelled);
    if (failure.failed()) return abandon(failed(failure.why()));
    {
        std::ofstream stub(work / kStubName);
        for (const std::string& name : names)
            stub << "glass " << name << '\n';
        if (!stub.flush()) return abandon(failed(files::ErrorText(errno)));
    }
    if (!install(work.string(), dir)) return abandon(failed(files::ErrorText(errno)));
    return BuildStatus::Built;
}

// ---- snippets

namespace {

// The entities Xapian writes when it escapes a snippet.
std::string unescaped(std::string_view s) {
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        bool replaced = false;
        if (s[i] == '&')
            for (const auto& [name, c] : entities)
                if (s.substr(i, name.size()) == name) {
                    out += c;
                    i += name.size() - 1;
                    replaced = true;
                    break;
                }
        if (!replaced) out += s[i];
    }
    return out;
}

std::string marked(std::string_view s, std::string_view open, std::string_view close) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == kMarkOpen)
            out += open;
        else if (c == kMarkClose)
            out += close;
        else
            out += c;
    }
    return out;
}

} // namespace

std::string SnippetText(std::string_view snippet, std::string_view open, std::string_view close) {
    return marked(unescaped(snippet), open, close);
}

std::string SnippetHtml(std::string_view snippet, std::string_view open, std::string_view close) {
    return marked(snippet, open, close);
}

// ---- queries

struct Index::Impl {
    Xapian::Database db;
    ByteFile file;
};

Index::Index(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Index::~Index() = default;

std::unique_ptr<Index> Index::Open(const std::string& dbPath, const std::string& root) {
    const std::optional<Stamp> stamp = StampOf(dbPath);
    if (!stamp) return nullptr;
    auto impl = std::make_unique<Impl>();
    try {
        impl->db = Xapian::Database((fs::path(IndexDir(*stamp, root)) / kStubName).string(),
                                    Xapian::DB_BACKEND_STUB);
        if (impl->db.get_metadata(kStampKey) != stamp->text()) return nullptr;
        // A look at the tables a query reads: a damaged index fails here, not in a search.
        if (impl->db.get_doccount() > 0) {
            Xapian::PostingIterator first = impl->db.postlist_begin("");
            impl->db.get_document(*first).get_data();
        }
    } catch (const Xapian::Error&) {
        return nullptr;
    }
    // The text of the snippets comes from the file the stamp was taken of.
    if (!impl->file.open(stamp->CanonicalPath)) return nullptr;
    return std::unique_ptr<Index>(new Index(std::move(impl)));
}

std::size_t Index::DocumentCount() const {
    return impl_->db.get_doccount();
}

std::vector<Hit> Index::Search(std::string_view queryUtf8, std::size_t limit, bool* capped) const {
    std::vector<Hit> hits;
    if (capped) *capped = false;
    if (limit == 0) return hits;
    std::string q = lowerWords(queryUtf8);
    try {
        // The patterns share the words a query may stand for.
        bool cut = false;
        const std::vector<std::string> wildcards = bounded(q, cut);
        const Xapian::termcount each =
            wildcards.empty()
                ? kMaxExpansion
                : std::clamp<Xapian::termcount>(
                      kMaxExpandedTerms / static_cast<Xapian::termcount>(wildcards.size()), 1,
                      kMaxExpansion);
        // Choosing a pattern's most frequent words looks at every word it matches, in every
        // shard; past kMaxPatternWords in all, the patterns take their first words in
        // alphabetical order instead, which costs no more than the words taken.
        std::size_t matched = 0;
        for (const std::string& prefix : wildcards) {
            Xapian::termcount words = 0;
            for (auto t = impl_->db.allterms_begin(prefix);
                 t != impl_->db.allterms_end(prefix) && matched <= kMaxPatternWords; ++t) {
                ++words;
                ++matched;
            }
            // Past the bound some pattern has more words than its share.
            if (words > each || matched > kMaxPatternWords) cut = true;
            if (matched > kMaxPatternWords) break;
        }
        if (capped) *capped = cut;
        const int mode = matched > kMaxPatternWords ? Xapian::Query::WILDCARD_LIMIT_FIRST
                                                    : Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT;
        Xapian::QueryParser qp;
        qp.set_database(impl_->db);
        qp.set_stemmer(QueryStemmer());
        qp.set_stemming_strategy(Xapian::QueryParser::STEM_SOME);
        qp.set_default_op(Xapian::Query::OP_AND);
        qp.add_prefix("title", kTitlePrefix);
        qp.add_prefix("class", kClassPrefix);
        qp.set_max_expansion(each, mode);
        Xapian::Query query;
        try {
            query = qp.parse_query(
                q, Xapian::QueryParser::FLAG_PHRASE | Xapian::QueryParser::FLAG_WILDCARD |
                       Xapian::QueryParser::FLAG_BOOLEAN | Xapian::QueryParser::FLAG_LOVEHATE);
        } catch (const Xapian::QueryParserError&) {
            query = qp.parse_query(q, 0);
        }
        if (query.empty()) return hits;
        Xapian::Enquire enquire(impl_->db);
        enquire.set_query(query);
        enquire.set_weighting_scheme(Xapian::BM25Weight());
        const Xapian::MSet mset = enquire.get_mset(0, static_cast<Xapian::doccount>(limit));
        for (Xapian::MSetIterator it = mset.begin(); it != mset.end(); ++it) {
            Hit hit;
            TextPlace place;
            if (!decodeData(it.get_document().get_data(), hit, place)) continue;
            hit.Rank = static_cast<int>(hits.size()) + 1;
            const std::optional<std::string> text = impl_->file.plainText(place);
            hit.Snippet =
                mset.snippet(oneLine(text::cp1252ToUtf8(text.value_or(""))), kSnippetLength,
                             QueryStemmer(), kSnippetFlags, std::string(1, kMarkOpen),
                             std::string(1, kMarkClose), "\xE2\x80\xA6");
            hits.push_back(std::move(hit));
        }
    } catch (const Xapian::Error&) {
        hits.clear();
        if (capped) *capped = false;
    }
    return hits;
}

} // namespace orb::find
