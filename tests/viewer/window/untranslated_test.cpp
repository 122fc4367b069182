// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the windows show goes through the translations, including one that lupdate never
// sees because it skips tr(): the windows are made and walked twice, under C and in German,
// and a text that reads the same both times was not translated, unless it is the database's
// own or on the list below. A process of its own: the translations stay installed for its life.
#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>

#include <map>
#include <set>

#include "loader/frmorbldr.h"
#include "orb_version.h"
#include "platform/forms/languages.h"
#include "setup/frmlocations.h"
#include "window_fixture.h"

namespace {

namespace kind = orb::hdb::kind;
using hdbpack::makeObject;

// The database's own texts, never translated: every word of them is left out of the walk.
hdbpack::Database database() {
    hdbpack::Database db;
    db.classes = {"Reading"};
    db.keywords = {{"lantern", 1}};
    db.objects = {
        makeObject(kind::Topic, "Reading", "Start", 1,
                   "{\\rtf1 First marker line\\par Go to <jt=the second topic,2>or read "
                   "<jn=a short note,3>\\par Back <jb=back,2>\\par}"),
        makeObject(kind::Topic, "Reading", "Second", 2, "{\\rtf1 Second topic\\par}"),
        makeObject(kind::Note, "Reading", "A note", 3, "Note line"),
    };
    return db;
}

// Texts that read the same in German, each for its reason.
const std::set<QString> kSameInGerman = {
    // The main window's title: orbldr finds the running viewer by it.
    "orb",
    // The product's and the programs' names, the titles of their windows.
    "ORB",
    "orbldr",
    "UMASetup",
    // The product's web site, and the file type.
    "www.orb-viewer.example",
    "HDB",
    // The same words in German.
    "OK",
    "Status",
    "Start",
    // About's copyright and licence.
    QString::fromUtf8("\u00A9 " ORB_COPYRIGHT ", GPLv3+"),
};

// One pass: every window of the programs made, filled and walked; the texts a person reads.
class Walk : public windowtest::WindowTest {
  public:
    void TestBody() override {}

    std::set<QString> texts() {
        const std::string file = write("reading.hdb", database());
        frm.ORBinit("-db" + file + " -jid1");
        frm.Show();
        frm.mnuFindText.setEnabled(true);
        frm.mnuFindText.PerformClick();
        frm.mnuAboutORB.PerformClick();
        setup::frmLocations setupWindow(dir.path());
        loader::frmORBLdr loaderWindow;
        std::set<QString> found;
        const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
        auto add = [&](QString s) {
            s.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
            s = s.trimmed();
            if (s.contains(words) && !s.contains(QString::fromStdString(dir.path())))
                found.insert(s);
        };
        auto addAction = [&](QAction* a) {
            add(a->text());
            add(a->toolTip() == QString(a->text()).remove('&') ? QString() : a->toolTip());
            add(a->statusTip());
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(a))
                add(i->text(QAccessible::Name));
        };
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->isWindow()) add(w->windowTitle());
            add(w->toolTip());
            add(w->statusTip());
            add(w->whatsThis());
            add(w->accessibleName());
            add(w->accessibleDescription());
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w)) {
                add(i->text(QAccessible::Name));
                add(i->text(QAccessible::Description));
            }
            if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
            if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
            if (auto* g = qobject_cast<QGroupBox*>(w)) add(g->title());
            if (auto* e = qobject_cast<QLineEdit*>(w)) add(e->placeholderText());
            if (auto* t = qobject_cast<QTabBar*>(w))
                for (int k = 0; k < t->count(); ++k) {
                    add(t->tabText(k));
                    add(t->tabToolTip(k));
                }
            if (auto* m = qobject_cast<QMenu*>(w)) add(m->title());
            for (QAction* a : w->actions())
                addAction(a);
        }
        return found;
    }
};

// The words of the database, as its texts give them.
std::set<QString> databaseWords() {
    std::set<QString> out;
    const hdbpack::Database db = database();
    auto add = [&](const std::string& s) {
        for (const QString& w : QString::fromStdString(s).split(
                 QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts))
            out.insert(w);
    };
    for (const auto& c : db.classes)
        add(c);
    for (const auto& k : db.keywords)
        add(k.word);
    for (const auto& o : db.objects) {
        add(o.title);
        add(o.content);
    }
    return out;
}

bool ofTheDatabase(const QString& text, const std::set<QString>& words) {
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[^A-Za-z]+")), Qt::SkipEmptyParts);
    for (const QString& p : parts)
        if (!words.count(p)) return false;
    return true;
}

TEST(Untranslated, every_text_of_the_windows_reads_otherwise_in_german) {
    windowtest::AppFirst app;
    QLocale::setDefault(QLocale::c());
    std::set<QString> english;
    {
        Walk walk;
        english = walk.texts();
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    forms::InstallTranslations(ORB_TRANSLATIONS_DIR);
    std::set<QString> german;
    {
        Walk walk;
        german = walk.texts();
    }
    // The walk saw the windows: the menus, the find window and the setup window, in both
    // languages.
    for (const char* shown :
         {"File", "Find text in topics", "Search for locations of usable programs"})
        ASSERT_TRUE(english.count(shown)) << shown << " not seen";
    for (const char* shown :
         {"Datei", "Text in Themen finden", "Suche nach den Orten verwendbarer Programme"})
        ASSERT_TRUE(german.count(QString::fromUtf8(shown))) << shown << " not seen";
    const std::set<QString> words = databaseWords();
    std::vector<QString> untranslated;
    for (const QString& t : english)
        if (german.count(t) && !kSameInGerman.count(t) && !ofTheDatabase(t, words))
            untranslated.push_back(t);
    QString list;
    for (const QString& t : untranslated)
        list += "\n    \"" + t + "\"";
    EXPECT_TRUE(untranslated.empty())
        << "texts the same under C and in German:" << list.toStdString();
}

} // namespace
