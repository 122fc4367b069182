// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/language.h"

#include <dlfcn.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

#include "orb_version.h"
#include "platform/files/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/translate.h"
#include "platform/text/translator.h"

namespace text {
namespace {

// "de_DE.UTF-8" -> "de"; "C.UTF-8" -> "C".
std::string_view languageOf(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool isSourceLanguage(std::string_view locale) {
    const std::string_view language = languageOf(locale);
    return language.empty() || language == "C" || language == "POSIX" || language == "en";
}

// The library stands beside the program in the build tree, in the programs' folder of
// private libraries once installed; the translations in share/orb/translations beside bin/.
Translator loadTranslator() {
    const std::string dir = files::ProgramDirectory();
    for (const std::string& path :
         {dir + "/" + kTranslatorLibrary, dir + "/" ORB_BIN_TO_LIBDIR "/" + kTranslatorLibrary}) {
        if (::access(path.c_str(), F_OK) != 0) continue;
        void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // Without it the texts read as written.
        if (!lib) return nullptr;
        auto load = reinterpret_cast<Translator (*)(const char*)>(::dlsym(lib, kTranslatorEntry));
        const std::string translations = dir + "/" ORB_BIN_TO_DATADIR "/orb/translations";
        return load ? load(translations.c_str()) : nullptr;
    }
    return nullptr;
}

std::string translateOnDemand(const char* context, const char* source) {
    static const Translator translator = loadTranslator();
    return translator ? translator(context, source) : std::string(source);
}

} // namespace

bool WantsTranslation() {
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        // Qt goes down the list to the first language it has a translation for.
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (!isSourceLanguage(rest.substr(0, colon))) return true;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
        return false;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return !isSourceLanguage(value);
    return false;
}

void SpeakReadersLanguage() {
    if (!WantsTranslation()) return;
    // The system's own reasons (strerror) in that language too, where the system has it;
    // numbers and the rest keep the C locale's forms.
    std::setlocale(LC_MESSAGES, "");
    SetTranslator(&translateOnDemand);
}

std::string VersionText(std::string_view program) {
    return std::string(program) + " " ORB_VERSION "\n" +
           Arg(Say("command line",
                   "Copyright (C) %1\n"
                   "License GPL-3.0-or-later: GNU GPL version 3 or later "
                   "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n"),
               {ORB_COPYRIGHT});
}

std::string HelpOptions() {
    return Say("command line", "  --help     show this text\n"
                               "  --version  show the program's version\n");
}

std::string Say(const char* context, const char* source) {
    return cp1252ToUtf8(Tr(context, source));
}

} // namespace text
