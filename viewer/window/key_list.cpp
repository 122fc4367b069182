// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/key_list.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "platform/text/qtext.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

// "&Open...." reads "Open", "Zoom &in" reads "Zoom in".
QString plainCaption(QString caption) {
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    while (caption.endsWith(u'.'))
        caption.chop(1);
    return caption;
}

void listMenu(const QMenu* menu, QStringList& lines) {
    for (const QAction* a : menu->actions()) {
        if (a->menu()) listMenu(a->menu(), lines);
        if (a->isSeparator() || a->shortcuts().isEmpty()) continue;
        QStringList keys;
        for (const QKeySequence& k : a->shortcuts())
            keys << k.toString(QKeySequence::NativeText);
        lines << keys.join(QStringLiteral(", ")) + QStringLiteral("\t") + plainCaption(a->text());
    }
}

} // namespace

std::string KeyList(const frmorb& f) {
    QStringList lines;
    for (const QAction* bar : f.window()->menuBar()->actions())
        if (bar->menu() && bar->isVisible()) listMenu(bar->menu(), lines);
    lines << QStringLiteral("Shift+arrows, Shift+Home, Shift+End\tSelect on the page")
          << QStringLiteral("Ctrl+wheel\tZoom the page")
          << QStringLiteral("Tab, Shift+Tab\tThe links on the page; Space follows one")
          << QStringLiteral("Page Up, Page Down, Home, End\tScroll the page")
          << QStringLiteral("Enter, Shift+Enter\tNext and previous match in the find bar");
    return text::fromQString(lines.join(u'\n'));
}

} // namespace orb::window
