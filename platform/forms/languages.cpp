// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/text/qtext.h"
#include "platform/text/translate.h"

namespace forms {
namespace {

// The texts of the code that knows no Qt, through the same translations.
std::string translate(const char* context, const char* source) {
    // Looked up as lupdate read it, in UTF-8; the texts of the code without Qt are code page
    // 1252, where only a few signs differ.
    return text::fromQString(
        QCoreApplication::translate(context, text::toQString(source).toUtf8().constData()));
}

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
    text::SetTranslator(&translate);
}

void InstallTranslations() {
    InstallTranslations(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" ORB_BIN_TO_DATADIR "/orb/translations"));
}

} // namespace forms
