// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user settings store: values by application, section and key. The store is the
// SettingsStore service; its default keeps one INI file, $XDG_CONFIG_HOME/orb/settings.ini
// (~/.config/orb/settings.ini by default). Names compare without regard to ASCII case, so
// "ORB" and "orb" name one application. Values are this platform's text (UTF-8), since what
// the programs keep here are paths.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/services.h"

namespace settings {

// "" (or the given default) when the key was never saved.
std::string GetSetting(std::string_view appName, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {});
// False when the store cannot be written.
bool SaveSetting(std::string_view appName, std::string_view section, std::string_view key,
                 std::string_view value);
// Every value in one write of the store, which is written whole beside the old one and
// renamed into its place: either all are stored or none is. "" when they are, else the
// system's reason ("No space left on device").
std::string SaveSettings(const std::vector<services::SettingValue>& values);
// The file behind the default store, for messages and tests.
std::string SettingsFile();

} // namespace settings
