// SPDX-License-Identifier: GPL-3.0-or-later
// hdbpack MANIFEST.json OUT.hdb: builds a database file from its readable source.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "orb_version.h"
#include "platform/process/command_line.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "tools/hdbpack/builder.h"
#include "tools/hdbpack/manifest.h"

namespace {

// Runs the command: chooses the message language, answers a help or version request, and otherwise
// needs exactly a manifest and an output path. The manifest is read and built fully in memory
// before the output is opened, so a manifest error leaves an existing output file as it was.
// Errors reported here go to standard error with status 1.
constexpr const char* kUsage = ORB_TEXT("hdbpack", "usage: hdbpack MANIFEST.json OUT.hdb\n");

constexpr const char* kAbout = ORB_TEXT(
    "hdbpack",
    "usage: hdbpack MANIFEST.json OUT.hdb\n"
    "Builds an ORB topic database from a JSON manifest and the topic, note and attached\n"
    "files it names (paths relative to the manifest's folder). Texts are UTF-8 and are stored\n"
    "in code page 1252; a character that code page cannot hold is refused.\n");
constexpr const char* kClosing = ORB_TEXT(
    "hdbpack",
    "Exit status: 0 written, 1 wrong arguments, a faulty manifest or a file that cannot be\n"
    "read or written. See hdbpack(1).\n");

} // namespace

int main(int argc, char** argv) {
    // Comes before the first message is looked up, since the language has to be chosen by then.
    text::SpeakReadersLanguage();
    if (process::AnswerHelpOrVersion(argc, argv, "hdbpack", kAbout, kClosing)) return 0;
    if (argc != 3) {
        std::fputs(text::Say("hdbpack", kUsage).c_str(), stderr);
        return 1;
    }
    try {
        hdbpack::Image img = hdbpack::build(hdbpack::readManifestFile(argv[1]));
        if (!img.write(argv[2])) {
            // Copied before the translation calls below, which could change errno.
            const std::string why = std::strerror(errno);
            std::fprintf(
                stderr, "hdbpack: %s\n",
                text::Arg(text::Say("hdbpack", "cannot write %1: %2"), {argv[2], why}).c_str());
            return 1;
        }
    } catch (const hdbpack::ManifestError& e) {
        std::fprintf(stderr, "hdbpack: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
