// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/translator.h"

#include <QLocale>
#include <QTranslator>

#include "platform/text/qtext.h"

namespace {

// Made once and kept for the life of the process, as the texts it gives are.
QTranslator* translator = nullptr;

std::string translate(const char* context, const char* source) {
    // Looked up as lupdate read it, in UTF-8; the texts are code page 1252.
    const QString found =
        translator->translate(context, text::toQString(source).toUtf8().constData());
    return found.isEmpty() ? std::string(source) : text::fromQString(found);
}

} // namespace

extern "C" __attribute__((visibility("default"))) text::Translator
orb_translator_load(const char* dir) {
    if (!translator) {
        auto* t = new QTranslator;
        if (!t->load(QLocale(), QStringLiteral("orb"), QStringLiteral("_"),
                     QString::fromUtf8(dir))) {
            delete t;
            return nullptr;
        }
        translator = t;
    }
    return &translate;
}
