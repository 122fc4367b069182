// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program-wide state every window and procedure of the viewer shares. One instance lives
// for the whole process and is never reset; everything starts as 0, False or empty.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "viewer/hdb/records.h"

namespace orb::state {

// Booleans of the state are 32-bit with True = -1, as the handlers compare them.
using VBool = std::int32_t;
constexpr VBool True = -1;
constexpr VBool False = 0;

struct HistoryEntry {
    std::int32_t JID = 0;
    std::int32_t ScrollValue = 0;
    std::int32_t PageTop = 0;
};

struct KeywordEntry {
    std::string Word; // 14 characters, blank-padded
    std::int16_t JID = 0;
};

constexpr int kHistorySlots = 100;

struct ViewerState {
    files::RecordFile gDBFile; // a database is open exactly while this is open
    std::string gDBPath;
    std::int32_t gJID = 0; // -1: clipboard text shown as a topic; 0: nothing
    std::string gCurrentKey;
    std::string gOpenKey;
    std::string gTopicText;
    std::string gNoteText;
    std::string gFontName;
    std::int32_t gFontSize = 0;
    std::int32_t gCharWidth = 0;
    VBool gLayoutBusy = False;
    VBool gResizePending = False;
    VBool gStepping = False;

    // Slots 1..100; element 0 is unused so indices read as in the handlers.
    std::array<HistoryEntry, kHistorySlots + 1> gHistory{};
    std::int32_t gHistoryTop = 0;

    // 1-based like the handlers: element 0 is unused. No fixed capacity: a file with more
    // than 32000 entries or keywords loads whole.
    std::vector<std::int32_t> gIndexJID{0};
    std::vector<std::int32_t> gIndexRecNo{0};
    std::int32_t gIndexCount = 0;
    std::vector<KeywordEntry> gKeywords{KeywordEntry{}};

    std::string gTmpDir; // ends with '/'
    std::string gViewPath, gHtmPath, gPdfPath, gZipPath;
    std::string gAppDir; // ends with '/'
    // Configured programs refused to start this session; each is told about once.
    std::set<std::string> gRefusedPrograms;

    std::string gHandOver;
    std::int32_t gHandOverLen = 0;

    // The record read last of each kind; later readers rely on what was left here.
    hdb::HDBHeader gHeader;
    hdb::HDBInfoLine gInfoLine;
    hdb::HDBClass gClass;
    hdb::HDBObject gObject;
    hdb::HDBKeyword gKeyword;
    hdb::HDBIndexEntry gIndexEntry;
    hdb::HDBTopic gTopic;
};

} // namespace orb::state
