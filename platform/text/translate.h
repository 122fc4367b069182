// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The programs' texts in the reader's language, for code that knows nothing of Qt: Tr looks a
// text up through the translator the window layer installs (forms::InstallTranslations), and
// without one, or without a translation, gives it as written. Texts are code page 1252 in and
// out, as the programs hold them. lupdate finds Tr("context", "text") as it finds
// QCoreApplication::translate.
#include <initializer_list>
#include <string>
#include <string_view>

namespace text {

// Marks a text for translation where it is defined (lupdate reads it as QT_TRANSLATE_NOOP);
// Tr(context, it) translates it where it is shown.
#define ORB_TEXT(context, text) text

using Translator = std::string (*)(const char* context, const char* source);
void SetTranslator(Translator translator);
std::string Tr(const char* context, const char* source);

// The text with "%1" ... "%9" replaced by the arguments, in one pass: an argument that holds
// "%2" is not replaced again. A translation may put them in another order.
std::string Arg(std::string_view text, std::initializer_list<std::string_view> args);

} // namespace text
