// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStandardPaths>

#include "viewer/find/index.h"

namespace orb::find {

// Joins the platform's generic cache location with a fixed subfolder; it creates no folder itself.
std::string DefaultCacheRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString() +
           "/orb/find";
}

} // namespace orb::find
