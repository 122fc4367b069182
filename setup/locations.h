// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What UMASetup does without its windows: the batch file that lists the disk's programs,
// reading that listing into program locations, and the settings that OK writes.
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr const char* kBatchName = "kelvreg.bat";
inline constexpr const char* kListName = "kelvreg.txt";
// The interpreter that runs the batch file, installed beside UMASetup.
inline constexpr const char* kInterpreterName = "kelcmd";

// The batch file's bytes: three lines with CR LF between them and none after the last.
std::string BatchText();

// The listing's items as a sequential read gives them: an item ends at a line end or a
// comma, and the blanks before it are skipped.
std::vector<std::string> ListingItems(std::string_view listing);

// The text boxes the listing fills.
enum class Box { PDF, Inet, QV, Unzip };

struct Found {
    Box box;
    std::string key;   // the settings key: pdf, htm, view, zip
    std::string value; // the item, trimmed and lower-cased
    std::string path;  // the item, trimmed: the file as it was listed
};

// Every item that names one of the programs, in listing order: for each, the first rule in
// order acrord32.exe, iexplore.exe, netscape.exe, quikview.exe, winzip32.exe whose name
// occurs anywhere in it. Later finds for a box replace earlier ones.
std::vector<Found> ScanListing(std::string_view listing);

// The finds whose file the reader may run (files::CheckTrusted): a program another user
// could change or plant, one under a folder others can write (such as /tmp), and a relative
// or garbled line are no candidates, whatever they are called.
std::vector<Found> Candidates(std::vector<Found> found);

// The five locations as the window holds them.
struct Locations {
    std::string pdf, htm, view, zip, tmp;
};

struct SettingWrite {
    std::string app, key, value; // section "loc"
};

// What OK stores, in order: pdf, htm, view, zip, tmp under KEL, then the same under ORB.
std::vector<SettingWrite> LocationWrites(const Locations& values);

} // namespace setup
