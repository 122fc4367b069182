// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the programs say on the command line (help, version, diagnostics on standard error),
// in the reader's language, before a window exists or in a program that has none. Under C,
// POSIX or an English locale nothing is loaded, so the texts read as written at no cost; in
// another language the first text said loads the translation library that comes with the
// programs (Qt's translator over the programs' translations), and only then.
#include <string>
#include <string_view>

namespace text {

// Whether the locale asks for a language other than the texts' own: the first of LANGUAGE's
// list, LC_ALL, LC_MESSAGES and LANG that is set, as Qt chooses translations, names one.
bool WantsTranslation();

// Makes Tr speak the reader's language as above. Call first thing in main; a window
// layer that installs translations of its own (forms::InstallTranslations) takes over.
void SpeakReadersLanguage();

// What --version prints: "PROGRAM VERSION", then the copyright and the licence.
std::string VersionText(std::string_view program);
// The lines of --help that tell of --help and --version.
std::string HelpOptions();

// Tr for the terminal: the translation in UTF-8 (Tr's texts are code page 1252).
std::string Say(const char* context, const char* source);

} // namespace text
