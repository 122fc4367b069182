// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page ORB shows where no topic is: an overview it writes in the topics' own tag language,
// so the page lays it out, wraps, selects, finds and reads it as any topic. With a database
// open: its name and copyright lines, its classes, the topic to continue reading at, its
// bookmarks and the databases opened before; with none, how to open one and those databases.
// Each link's JID is the number of its action here, from 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/translate.h"

namespace orb::reading {

// What the start page tells of; texts in code page 1252, paths as the system names them.
struct StartFacts {
    std::string Database; // the open database's file; empty: none is open
    std::vector<std::string> Copyright;
    std::vector<std::string> Classes;
    struct Topic {
        std::string Title;
        std::int32_t JID = 0;
        std::int32_t Scroll = 0;
    };
    std::optional<Topic> Continue;
    std::vector<Topic> Bookmarks;
    std::vector<std::string> Recent; // other databases, the one opened last first
};

struct StartAction {
    enum class Kind { Class, Topic, Database };
    Kind What = Kind::Topic;
    std::string Name;     // the class, or the database's path
    std::int32_t JID = 0; // the topic
    std::int32_t Scroll = 0;
    bool operator==(const StartAction&) const = default;
};

struct StartPage {
    std::string Tagged; // CR LF line ends, as the editor gives a topic
    std::vector<StartAction> Actions;
};

StartPage MakeStartPage(const StartFacts& facts);

// The start page's texts, as the reader sees them.
inline constexpr const char* kContinueReading = ORB_TEXT("orb::reading", "Continue reading: ");
inline constexpr const char* kHowToOpen =
    "Open a database with File \x9B Open (Ctrl+O), or drop a .hdb file on this window.";
// lupdate reads its sources as UTF-8: kHowToOpen as its translation is looked up.
inline constexpr const char* kHowToOpenSource =
    ORB_TEXT("orb::reading",
             "Open a database with File › Open (Ctrl+O), or drop a .hdb file on this window.");

} // namespace orb::reading
