// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/locations.h"

#include <array>

#include "platform/files/trust.h"
#include "platform/text/vbstring.h"

namespace setup {
namespace {

// Writes the batch text that scans the disk and turns the resulting listing into program
// locations. ListingItems splits the text, ScanListing matches each item against the rule table,
// and Candidates drops the finds that fail the trust check; LocationWrites separately lays out the
// five values for storing. None of them keeps state between calls. Rule names must be lower case,
// because they are searched for in a lower-cased item.
struct Rule {
    std::string_view name;
    Box box;
    std::string_view key;
};

// First match wins, so a line naming two programs counts for the one listed first.
constexpr std::array kRules{
    Rule{"acrord32.exe", Box::PDF, "pdf"},   Rule{"iexplore.exe", Box::Inet, "htm"},
    Rule{"netscape.exe", Box::Inet, "htm"},  Rule{"quikview.exe", Box::QV, "view"},
    Rule{"winzip32.exe", Box::Unzip, "zip"},
};

} // namespace

std::string BatchText() {
    const std::string crlf = "\r\n";
    return std::string("cd \\") + crlf + "dir /b/s *.exe >" + kListName + crlf + "exit";
}

std::vector<std::string> ListingItems(std::string_view listing) {
    std::vector<std::string> items;
    std::size_t i = 0;
    while (i < listing.size()) {
        while (i < listing.size() && listing[i] == ' ')
            ++i;
        // Without a separator find_first_of gives npos, which min cuts down to the size. For "a, "
        // the second pass skips the blank to i = 3 = size, and substr(3, 0) adds an empty item.
        const std::size_t end = std::min(listing.find_first_of(",\r\n", i), listing.size());
        items.emplace_back(listing.substr(i, end - i));
        i = end + 1;
        // CR LF is one line end, not an empty item between two.
        if (end < listing.size() && listing[end] == '\r' && i < listing.size() &&
            listing[i] == '\n')
            ++i;
    }
    return items;
}

std::vector<Found> ScanListing(std::string_view listing) {
    std::vector<Found> found;
    for (const std::string& item : ListingItems(listing)) {
        const std::string path = text::Trim(item);
        const std::string value = text::LCase(path);
        for (const Rule& rule : kRules) {
            if (value.find(rule.name) == std::string::npos) continue;
            found.push_back({rule.box, std::string(rule.key), value, path});
            break;
        }
    }
    return found;
}

std::vector<Found> Candidates(std::vector<Found> found) {
    std::erase_if(found, [](const Found& f) {
        // The path as listed is checked, not value: lower-casing could name a different file where
        // case matters.
        return !files::CheckTrusted(f.path, files::TrustFor::Run).trusted();
    });
    return found;
}

std::vector<SettingWrite> LocationWrites(const Locations& v) {
    std::vector<SettingWrite> writes;
    for (const char* app : {"KEL", "ORB"})
        for (const auto& [key, value] :
             {std::pair{"pdf", &v.pdf}, std::pair{"htm", &v.htm}, std::pair{"view", &v.view},
              std::pair{"zip", &v.zip}, std::pair{"tmp", &v.tmp}})
            writes.push_back({app, key, *value});
    return writes;
}

} // namespace setup
