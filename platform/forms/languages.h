// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader's language: the programs' own translations and Qt's (the buttons and texts of
// its dialogs), chosen by the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). Under C or an
// English locale none is loaded and every text reads as written.
#include <QString>

namespace forms {

// Loads the translations for the locale: the programs' "orb_<language>.qm" from dir, and
// Qt's own from where Qt keeps them. Call once, after the application object was made and
// before the first window is.
void InstallTranslations(const QString& dir);
// The same, from where an installed or built program keeps its data: the folder
// share/orb/translations beside its own bin/.
void InstallTranslations();

} // namespace forms
