// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's locale chooses the translations: none under C, where the texts read as
// written; under German the programs' own file from the folder given, and Qt's for its
// dialogs.
#include "platform/forms/languages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#include "platform/text/translate.h"
#include "tests/support/scratch_dir.h"

namespace {

// One entry, "Open...." of the main window, in German.
constexpr const char* kTs = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context><name>orb::window::frmorb</name>
<message><source>&amp;Open....</source><translation>Ö&amp;ffnen....</translation></message>
</context>
</TS>
)";

QString open() {
    return QCoreApplication::translate("orb::window::frmorb", "&Open....");
}
QString cancel() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

TEST(Languages, the_locale_chooses_the_programs_and_qts_translations) {
    int argc = 1;
    char name[] = "test_languages";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    testsupport::ScratchDir dir{"orb-languages-"};
    dir.write("orb_de.ts", kTs);
    const QString ts = QString::fromStdString(dir.file("orb_de.ts"));
    const QString qm = QString::fromStdString(dir.file("orb_de.qm"));
    ASSERT_EQ(QProcess::execute(ORB_LRELEASE, {"-silent", ts, "-qm", qm}), 0);
    const QString folder = QString::fromStdString(dir.path());

    QLocale::setDefault(QLocale::c());
    forms::InstallTranslations(folder);
    EXPECT_EQ(open(), "&Open....");
    EXPECT_EQ(text::Tr("orb::window::frmorb", "&Open...."), "&Open....");
    EXPECT_EQ(cancel(), "Cancel");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    forms::InstallTranslations(folder);
    EXPECT_EQ(open(), QString::fromUtf8("Ö&ffnen...."));
    EXPECT_EQ(cancel(), "Abbrechen");
    // The code without Qt reads through the same translations, in code page 1252.
    EXPECT_EQ(text::Tr("orb::window::frmorb", "&Open...."), "\xD6&ffnen....");
    EXPECT_EQ(text::Tr("orb::window::frmorb", "Not translated"), "Not translated");
}

} // namespace
