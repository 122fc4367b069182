// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation library: Qt's translator over the programs' translations, for programs
// that load Qt only when a text is to be translated (text::SpeakReadersLanguage). Loaded
// by name; its one entry has no C++ name mangling.
#include "platform/text/translate.h"

namespace text {

inline constexpr const char* kTranslatorLibrary = "liborb_translator.so";
inline constexpr const char* kTranslatorEntry = "orb_translator_load";

} // namespace text

// The programs' translation for the locale ("orb_<language>.qm" from dir) as a translator for
// text::Tr, or nullptr where there is none.
extern "C" text::Translator orb_translator_load(const char* dir);
