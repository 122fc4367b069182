// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database the command line names, read on threads of their own while the splash window
// waits its 2000 ms, and its object tree made, so the main window shows it that much sooner.
// Nothing is shown or changed meanwhile; the main window's load takes what was read, when it
// still is the file it opens, and reads the file itself otherwise.
#include <future>
#include <memory>
#include <string>

#include "viewer/window/prepared_database.h"

namespace orb::window {

class ReadAhead {
  public:
    ReadAhead() = default;
    ~ReadAhead(); // waits for a read that runs
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Starts reading the database at dbPath (as the invocation names it).
    void Start(const std::string& dbPath);
    // The database read for dbPath, waited for; nullptr when none was read for it, it did
    // not load, or the file has changed or been replaced since. Taken once.
    std::unique_ptr<PreparedDatabase> Take(const std::string& dbPath);

  private:
    struct Read;
    std::string dbPath_;
    std::future<std::unique_ptr<Read>> read_;
};

} // namespace orb::window
