// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What ORB decides before any window exists: the settings it reads once per process, where
// its temporary files go, whether this is the first run, and whether another viewer of the
// same user is running already (and where, so that a second start can hand its request over).
#include <memory>
#include <optional>
#include <string>

#include "platform/files/private_dir.h"
#include "viewer/state/viewer_state.h"

namespace orb::state {

// KEL/loc/view, read first: empty when the locations were never set up.
bool LocationsSetUp();

// The locations ORB reads next, in this order.
struct Locations {
    std::string tmp, view, htm, zip, pdf;
};
Locations ReadLocations();

// gTmpDir (with its trailing "/"), the program paths and gAppDir. An empty tmp setting
// would put the files into the root directory; they go to privateTmp instead, and so they do
// when the configured directory is not TrustedTempDir: programs are written there and then
// started by name. Returns what to tell the user then (one line for standard error), else "".
std::string ApplyLocations(ViewerState& g, const Locations& loc, const std::string& appDir,
                           const std::string& privateTmp);

// The configured temporary directory as ORB may use it, or "" when another user could change
// what it holds: it, and every directory above it, must belong to this user or root and must
// not be writable by group or others unless it has the sticky bit (which keeps others from
// renaming or replacing entries they do not own). An existing directory comes back as its real
// path, so no link in it can be turned elsewhere later; one that does not exist yet comes back
// as the real path of its nearest existing directory and the rest, when that one is trusted,
// since nobody else can then make it.
std::string TrustedTempDir(const std::string& dir);

// The runtime directory, the private temporary directory and its test, shared with the
// setup program, which proposes the same temporary directory.
using files::IsPrivateDir;
using files::PrivateTempDir;
using files::RuntimeDir;

// Whether the directory PrivateTempDir gave may go when this process ends, once ORB's files
// in it are gone: one made for this process alone (by mkdtemp) may; the shared "orb-<uid>"
// only while this process holds the instance lock, since without it another viewer of the
// same user may still be using it.
bool PrivateTempDirMayGo(const std::string& dir, bool holdsInstanceLock);
// Removes dir when it may go and is empty; anything left in it keeps it.
void RemovePrivateTempDir(const std::string& dir, bool holdsInstanceLock);

enum class StartPath {
    FirstRun, // say so, start the setup program, end
    HandOff,  // another viewer runs: give it the request through the loader, end
    Viewer,   // this process is the viewer
};
// The first-run test comes before the single-instance test.
StartPath DecideStart(bool locationsSetUp, bool anotherViewerRuns);

// Held by the running viewer for its whole life: an flock on a file in the runtime
// directory, which the kernel releases with the process, so a viewer that crashed leaves
// nothing stuck. The file names the viewer's working directory, where it looks for
// hand-overs.
class InstanceLock {
  public:
    struct Result {
        std::unique_ptr<InstanceLock> lock; // held by this process
        bool anotherViewer = false;         // the lock is held by a running viewer
    };
    // Takes the lock and writes workingDir into it. A lock file that cannot be opened at all
    // gives neither: this process then runs as a viewer without one.
    static Result Acquire(const std::string& runtimeDir, const std::string& workingDir);
    // The working directory the running viewer wrote; nullopt when there is none.
    static std::optional<std::string> RunningViewerDir(const std::string& runtimeDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace orb::state
