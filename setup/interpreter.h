// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// kelcmd: the command interpreter that runs UMASetup's batch file. It knows the three
// commands that file uses, "cd", "dir" with /b and /s, and "exit", and runs in a process of
// its own, so a scan of the whole disk never holds up the window. Plain C++ and POSIX.
//
// Paths in a batch file are written with "\": a leading "\" is the root of the drive, which
// here is the directory named by $KELCMD_ROOT, or "/" when that is unset or empty. UMASetup
// reads the same variable for its own "\" and its children inherit it, so a test or a
// demonstration can point the whole scan at a tree of its own.
//
// Output goes only where the batch file is: a redirection names a file in the batch file's
// folder (UMASetup's private scan folder), whatever the current directory, so a scan of "\"
// writes nothing there and nothing that others can reach.
#include <cstdio>
#include <string>
#include <string_view>

namespace setup {

inline constexpr const char* kRootVariable = "KELCMD_ROOT";

// The directory "\" names, always ending in "/".
std::string RootDirectory();

// A name against a pattern of "*" (any run) and "?" (one byte), without regard to ASCII case.
bool PatternMatches(std::string_view name, std::string_view pattern);

// What "dir /b" writes: the names of the files in `dir` that match `pattern` or, with
// `subdirectories` ("/s"), the full path of every such file in `dir` and below it. Every
// line ends in CR LF. A directory's own files come before its subdirectories, both in name
// order (ASCII case folded, then bytes). Directories themselves are not listed, nor is
// anything whose name holds a line end, which would read as two lines. Links to
// directories are not followed, and the kernel's virtual file systems (proc, sys, dev, run
// and their kin) and directories that cannot be read are passed over without a word.
// Returns the number of lines written.
long ListMatching(const std::string& dir, std::string_view pattern, bool subdirectories,
                  std::FILE* out);

class Interpreter {
  public:
    // `root` is what "\" means; the current directory starts there too. Redirections write
    // into `outputDir`.
    Interpreter(std::string root, std::string outputDir);
    // Runs the lines of a batch text in order (CR LF, LF or CR between them) until "exit"
    // or the end. A line that fails is reported on stderr and the next one runs, as a
    // batch file goes on after a failed command.
    void run(std::string_view batch);
    const std::string& currentDirectory() const { return cwd_; }

  private:
    bool command(std::string_view line);
    bool cd(std::string_view argument);
    bool dir(std::string_view arguments);
    bool writeListing(const std::string& file, const std::string& directory,
                      const std::string& pattern, bool subdirectories);
    bool appendListing(const std::string& file, const std::string& directory,
                       const std::string& pattern, bool subdirectories);
    // A batch path on this file system: a leading "\" from the root, otherwise from the
    // current directory; "\" becomes "/".
    std::string resolve(std::string_view batchPath) const;

    std::string root_; // without a trailing "/", except for "/" itself
    std::string cwd_;  // likewise
    std::string outputDir_;
    bool exited_ = false;
};

// Runs the batch file at `path` (relative to the working directory) with "\" as `root`; its
// redirections write into the batch file's folder.
// While it runs the file is held with a shared lock, which is how UMASetup tells a scan
// still at work from one that has ended. False when the file cannot be read.
bool RunBatchFile(const std::string& path, const std::string& root);

// True while an interpreter runs the batch file at `path`.
bool BatchRunning(const std::string& path);

} // namespace setup
