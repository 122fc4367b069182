#pragma once
// Starting other programs. A program gets its arguments as a vector, exactly as given: there
// is no shell in between, so no file name or setting can change what runs.
#include <functional>
#include <string>
#include <vector>

namespace process {

// How the started program's window should appear. This desktop offers no way to hide
// another program's window, so Hide is recorded and otherwise treated like Normal.
enum class ShellWindow { NormalFocus, Hide };

struct ShellRequest {
    std::string program; // a path, or a bare name looked up in PATH
    std::vector<std::string> arguments;
    ShellWindow window = ShellWindow::NormalFocus;
};

// Starts the program and does not wait for it. False when nothing could be started: an empty
// program, one that is not found or cannot be executed.
bool Shell(const std::string& program, const std::vector<std::string>& arguments,
           ShellWindow window = ShellWindow::NormalFocus);

// What Shell hands its requests to (after refusing an empty program). Tests put a recorder
// here instead of starting processes.
using ShellService = std::function<bool(const ShellRequest&)>;

// The real service: a detached process, reaped by nobody but the system.
bool StartDetached(const ShellRequest& request);

// Installs a service (an empty one restores StartDetached) and returns the one it replaces.
ShellService SetShellService(ShellService service);

// Puts a service in place for one scope.
class ScopedShellService {
  public:
    explicit ScopedShellService(ShellService service)
        : previous_(SetShellService(std::move(service))) {}
    ~ScopedShellService() { SetShellService(std::move(previous_)); }
    ScopedShellService(const ScopedShellService&) = delete;
    ScopedShellService& operator=(const ScopedShellService&) = delete;

  private:
    ShellService previous_;
};

} // namespace process
