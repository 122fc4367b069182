// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/key_list.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/access/access.h"
#include "platform/text/qtext.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

void listMenu(const QMenu* menu, QStringList& lines) {
    for (const QAction* a : menu->actions()) {
        if (a->menu()) listMenu(a->menu(), lines);
        if (a->isSeparator() || a->shortcuts().isEmpty()) continue;
        QStringList keys;
        for (const QKeySequence& k : a->shortcuts())
            keys << k.toString(QKeySequence::NativeText);
        lines << keys.join(QStringLiteral(", ")) + QStringLiteral("\t") +
                     accessible::MenuItemName(a->text());
    }
}

} // namespace

std::string KeyList(const frmorb& f) {
    QStringList lines;
    for (const QAction* bar : f.window()->menuBar()->actions())
        if (bar->menu() && bar->isVisible()) listMenu(bar->menu(), lines);
    // Named in full: lupdate takes a function that returns std::string for a member of std and
    // would file the texts under a class "frmorb" that the program never asks.
    lines << orb::window::frmorb::tr("Shift+arrows, Shift+Home, Shift+End\tSelect on the page")
          << orb::window::frmorb::tr("Ctrl+wheel\tZoom the page")
          << orb::window::frmorb::tr("Tab, Shift+Tab\tThe links on the page; Space follows one")
          << orb::window::frmorb::tr("Page Up, Page Down, Home, End\tScroll the page")
          << orb::window::frmorb::tr("Enter, Shift+Enter\tNext and previous match in the find bar");
    return text::fromQString(lines.join(u'\n'));
}

} // namespace orb::window
