// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder watched for new entries (inotify, through Qt): a file dropped there is seen at
// once instead of at the next poll.
#include <functional>
#include <memory>
#include <string>

class QFileSystemWatcher;

namespace instance {

class FolderWatch {
  public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    // Calls changed, on the event loop's thread, each time an entry of folder is added,
    // removed or renamed. Replaces an earlier watch. False when the folder cannot be watched.
    bool Watch(const std::string& folder, std::function<void()> changed);

  private:
    std::unique_ptr<QFileSystemWatcher> watcher_;
};

} // namespace instance
