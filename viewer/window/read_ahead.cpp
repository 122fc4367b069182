// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/read_ahead.h"

#include <sys/stat.h>

#include "viewer/state/invocation.h"

namespace orb::window {

namespace {

// What tells one state of a file from another: a file replaced or written since has another.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{}, ctime{};
    bool operator==(const Identity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

Identity IdentityOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

} // namespace

struct ReadAhead::Read {
    std::string file; // the spelling it was opened by
    Identity identity;
    std::unique_ptr<PreparedDatabase> database = std::make_unique<PreparedDatabase>();
};

ReadAhead::~ReadAhead() {
    if (read_.valid()) read_.wait();
}

void ReadAhead::Start(const std::string& dbPath) {
    if (read_.valid()) read_.wait();
    dbPath_ = dbPath;
    read_ = std::async(std::launch::async, [dbPath]() -> std::unique_ptr<Read> {
        auto r = std::make_unique<Read>();
        r->file = state::ResolvePathCase(dbPath);
        r->identity = IdentityOf(r->file);
        if (r->identity.size < 0 || hdb::readCandidate(dbPath, r->file, r->database->candidate) !=
                                        hdb::CandidateRead::Loaded)
            return nullptr;
        // Changed while it was read: what was read may be neither the old file nor the new.
        if (!(IdentityOf(r->file) == r->identity)) return nullptr;
        FillObjectTree(r->database->tree.emplace(), r->database->candidate.model);
        return r;
    });
}

std::unique_ptr<PreparedDatabase> ReadAhead::Take(const std::string& dbPath) {
    // A read of another file is not waited for here: it is of no use to this one.
    if (!read_.valid() || dbPath != dbPath_) return nullptr;
    std::unique_ptr<Read> r = read_.get();
    if (!r || state::ResolvePathCase(dbPath) != r->file || !(IdentityOf(r->file) == r->identity))
        return nullptr;
    return std::move(r->database);
}

} // namespace orb::window
