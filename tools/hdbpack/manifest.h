// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readable source of a database: a JSON manifest naming the header font, the three
// information lines, the classes, the objects with their contents, the keywords and the index.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/hdbpack/builder.h"

namespace hdbpack {

// What is wrong with a manifest, worded for the person who wrote it.
struct ManifestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "topic", "note", "picture", "program", "file", "web", "pdf", "document", "spreadsheet",
// "archive"; nullopt for any other name.
std::optional<std::int16_t> typeByName(std::string_view name);

// Texts in the manifest and in topic and note files are UTF-8 and are stored in code page
// 1252. Topic files ending in ".rtf" are stored as they are; any other topic source is tag
// language text, wrapped into RTF in the topic's font. Other contents are stored byte for
// byte, and so is any file an object marks "raw" (a topic or note kept in code page 1252).
// An object's "kind" sets its HDBTopic Kind. Relative paths resolve against baseDir. Throws
// ManifestError.
Database readManifest(std::string_view json, const std::string& baseDir);
Database readManifestFile(const std::string& path);

} // namespace hdbpack
