// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/instance/folder_watch.h"

#include <QFileSystemWatcher>

namespace instance {

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() = default;

bool FolderWatch::Watch(const std::string& folder, std::function<void()> changed) {
    // Dropping the earlier watcher also ends its connection, even if the new folder then can't be
    // watched.
    watcher_ = std::make_unique<QFileSystemWatcher>();
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged,
                     [changed = std::move(changed)](const QString&) { changed(); });
    // An empty folder means the working directory: "" is watched as ".".
    return watcher_->addPath(QString::fromStdString(folder.empty() ? "." : folder));
}

} // namespace instance
