// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls by programmatic identifier. A per-user registry file
// ($XDG_DATA_HOME/orb/controls.ini) maps an identifier to its class identifier and library;
// a library's DllRegisterServer writes its entry and DllUnregisterServer removes it.
// CreateControl loads the registered library, or, when the identifier is not registered,
// lib<Name>.so (Name: the identifier up to its ".") from the program's directory and the
// directories added here, and makes the control through DllGetClassObject and the class
// factory. A registry entry is outside input that picks code to run, so it is used only
// when it names a regular file owned by the user or root that neither group nor others may
// write. Libraries stay loaded for the life of the process.
#include <optional>
#include <string>
#include <string_view>

#include "platform/activex/com.h"
#include "platform/activex/control.h"

namespace activex {

struct ControlEntry {
    CLSID clsid;
    std::string library;
};

std::string ControlRegistryPath();
bool RegisterControl(std::string_view progId, const CLSID& clsid, const std::string& library);
bool UnregisterControl(std::string_view progId);
std::optional<ControlEntry> LookupControl(std::string_view progId);

// A regular file, owned by the user or root, not writable by group or others.
bool IsTrustedLibrary(const std::string& path);

// Where an unregistered control's library is looked for, after the program's directory.
void AddControlDirectory(const std::string& directory);

// A new control object (one reference, for the caller to Release), or nullptr.
IControl* CreateControl(std::string_view progId);

} // namespace activex
