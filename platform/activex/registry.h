// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls by programmatic identifier. A per-user registry file
// ($XDG_DATA_HOME/orb/controls.ini) maps an identifier to its class identifier and library;
// a library's DllRegisterServer writes its entry and DllUnregisterServer removes it.
// CreateControl loads the registered library, or, when the identifier is not registered or
// its library cannot be used, lib<Name>.so (Name: the identifier up to its ".") from the
// program's directory and the directories added here, and makes the control through
// DllGetClassObject and the class factory. A registry entry is outside input that picks code
// to run, so its library is opened once and checked as opened (files::OpenTrusted: a regular
// file of the user's or root's, in folders nobody else can change) and loaded through that
// descriptor. Libraries stay loaded for the life of the process.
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

// Where an unregistered control's library is looked for, after the program's directory.
void AddControlDirectory(const std::string& directory);

// A new control object (one reference, for the caller to Release), or nullptr, and then, in
// whyNot, why no library could make it.
IControl* CreateControl(std::string_view progId, std::string* whyNot = nullptr);

} // namespace activex
