// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace forms {
namespace {

void load(const QString& name, const QString& dir) {
    // Owned by the application, which outlives every window that reads through it.
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QLocale(), name, QStringLiteral("_"), dir))
        QCoreApplication::installTranslator(t);
    else
        delete t;
}

} // namespace

void InstallTranslations(const QString& dir) {
    if (!QCoreApplication::instance()) return;
    load(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    load(QStringLiteral("orb"), dir);
}

void InstallTranslations() {
    InstallTranslations(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" ORB_BIN_TO_DATADIR "/orb/translations"));
}

} // namespace forms
