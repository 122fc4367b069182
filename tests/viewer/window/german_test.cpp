// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in German, from the translations the build makes, as a German locale chooses
// them: the menus and the toolbar, a message box, the find window, the setup window, the
// reader's view of them, and Qt's own dialog texts beside them. A process of its own: the
// translations stay installed for its life.
#include <QAccessible>
#include <QLocale>

#include "platform/forms/languages.h"
#include "platform/text/codepage.h"
#include "platform/text/translate.h"
#include "setup/frmlocations.h"
#include "viewer/reading/start_page.h"
#include "viewer/window/key_list.h"
#include "window_fixture.h"

namespace {

// Code page 1252, as the forms hold their texts.
std::string cp(const char* utf8) {
    return text::fromQString(QString::fromUtf8(utf8));
}

struct German {
    German() {
        windowtest::AppFirst();
        static const bool installed = [] {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            forms::InstallTranslations(ORB_TRANSLATIONS_DIR);
            return true;
        }();
        (void)installed;
    }
};

class InGerman : public German, public windowtest::WindowTest {};

TEST_F(InGerman, the_menus_and_the_toolbar_speak_german) {
    EXPECT_EQ(frm.mnuFile.Caption(), "&Datei");
    EXPECT_EQ(frm.mnuFileOpen.Caption(), cp("Ö&ffnen...."));
    EXPECT_EQ(frm.mnuObjectTree.Caption(), "&Objektbaum");
    EXPECT_EQ(frm.mnuFindText.Caption(), "&Text in Themen finden....");
    EXPECT_EQ(frm.www.Caption(), "www.orb-viewer.example &besuchen");
    EXPECT_EQ(frm.butSave->ToolTipText(), "Speichert das aktuelle Thema als RTF-Datei.");
    EXPECT_EQ(frm.lblTypeSearchW.Caption(), "Suchen nach:");
    EXPECT_EQ(frm.tabORB.Tabs(1).Caption, "Inhalt");
    // A screen reader hears them in German too, without the dots.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(frm.mnuFileOpen.action())->text(QAccessible::Name),
        QString::fromUtf8("Öffnen"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(frm.butOpen->widget())->text(QAccessible::Name),
              QString::fromUtf8("Öffnen"));
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(frm.txtKeyword.widget())->text(QAccessible::Name),
        "Suchen nach");
    // The window keeps the title the loader finds it by.
    EXPECT_EQ(frm.Caption(), "orb");
}

TEST_F(InGerman, a_message_box_speaks_german) {
    dir.write("notes.hdb", "not a database at all, only some words that fill a record or two "
                           "of what a database would hold");
    frm.ORBinit("-db" + lower(dir.file("notes.hdb")));
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, cp("Dies ist keine gültige .HDB-Datei!"));
}

TEST_F(InGerman, the_find_window_speaks_german) {
    frm.mnuFindText.setEnabled(true);
    frm.mnuFindText.PerformClick();
    ASSERT_TRUE(frm.findText.Form());
    orb::window::frmFind& find = *frm.findText.Form();
    EXPECT_EQ(find.Caption(), "Text in Themen finden");
    EXPECT_EQ(find.lblFindWhat.Caption(), "Themen finden, die Folgendes enthalten:");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(find.lstFindResults.widget())
                  ->text(QAccessible::Name),
              "Gefundene Themen");
}

// The keys About lists: the menus' own and the page's, these written out for the list.
TEST_F(InGerman, the_key_list_speaks_german) {
    const std::string keys = orb::window::KeyList(frm);
    EXPECT_NE(keys.find(cp("Strg+F\tAuf der Seite suchen")), std::string::npos) << keys;
    EXPECT_NE(keys.find(cp("Strg+Mausrad\tDie Seite vergrößern oder verkleinern")),
              std::string::npos)
        << keys;
    EXPECT_NE(keys.find(cp("Eingabe, Umschalt+Eingabe\tNächster und vorheriger Treffer in der "
                           "Suchleiste")),
              std::string::npos)
        << keys;
    for (const char* english : {"Ctrl+", "Shift+", "Scroll the page", "Select on the page"})
        EXPECT_EQ(keys.find(english), std::string::npos) << english << " in:\n" << keys;
}

TEST_F(InGerman, the_setup_window_and_the_code_without_qt_speak_german) {
    setup::frmLocations setupWindow(dir.path());
    EXPECT_EQ(setupWindow.Caption(), "Suche nach den Orten verwendbarer Programme");
    EXPECT_EQ(setupWindow.butBrowseQV.Caption(), "Durchsuchen");
    EXPECT_EQ(text::Tr("orb::page", "Missing <l>"), "<l> fehlt");
    // A text of code page 1252 beyond ASCII, found as lupdate read it.
    EXPECT_EQ(text::cp1252ToUtf8(orb::reading::kHowToOpen), orb::reading::kHowToOpenSource);
    EXPECT_EQ(text::Tr("orb::reading", orb::reading::kHowToOpen),
              cp("Öffnen Sie eine Datenbank mit Datei › Öffnen (Strg+O), oder ziehen Sie eine "
                 ".hdb-Datei auf dieses Fenster."));
    // Qt's own texts, as its dialogs show them.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}

} // namespace
