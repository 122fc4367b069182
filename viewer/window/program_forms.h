// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's other forms as the main window sees them: the splash window that made it and
// the shutdown window that ends the program after it.
#include <memory>
#include <string>

#include "viewer/window/prepared_database.h"

namespace orb::window {

class ProgramForms {
  public:
    virtual ~ProgramForms() = default;
    // Stops the splash timer, then closes and destroys the splash window.
    virtual void UnloadSplash() = 0;
    // The program's command line: its arguments joined by single blanks.
    virtual std::string CommandLine() const = 0;
    // frmORBShutdown, not modal; it ends the program a little later.
    virtual void ShowShutdown() = 0;
    // Where what ORB remembers for its reader is kept; empty: nothing is kept.
    virtual std::string ReadingFolder() const = 0;
    // The database at dbPath as read while the splash waited, when it was and is still that
    // file; nullptr otherwise, and the window reads it itself.
    virtual std::unique_ptr<PreparedDatabase> ReadAheadFor(const std::string&) { return nullptr; }
};

} // namespace orb::window
