// SPDX-License-Identifier: GPL-3.0-or-later
// export: what the viewer's save commands write for one topic, without a window or a dialog.
#include <QApplication>

#include <ostream>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/rtf/rtf.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "tools/hdbtool/tool.h"
#include "viewer/export/print.h"
#include "viewer/export/site.h"
#include "viewer/export/text.h"
#include "viewer/page/layout.h"
#include "viewer/render/fonts.h"

namespace hdbtool {
namespace {

// Databases of this many objects and more report their progress.
constexpr std::size_t kProgressFrom = 500;

} // namespace

// FILE JID --rtf OUT | --text OUT | --pdf OUT
int cmdExport(const Args& a, Io& io) {
    std::int32_t jid = 0;
    if (int rc = wholeNumberArg("JID", a[1], jid, io)) return rc;
    if (a[2] != "--rtf" && a[2] != "--text" && a[2] != "--pdf") {
        io.err << usageLine() << '\n';
        return kUsage;
    }
    Loaded db;
    if (int rc = openDatabase(a[0], db, io)) return rc;
    if (int rc = requireJID(db.g, jid, io)) return rc;
    orb::exporting::EditorContent content;
    db.g.gJID = jid;
    orb::hdb::GetTopic(db.g, content);
    const orb::page::PageFont font{db.g.gFontName, static_cast<double>(db.g.gFontSize)};
    if (a[2] == "--pdf") {
        const auto app = offscreenApplication();
        const orb::exporting::TopicToPrint topic{db.g, content.rtf, font,
                                                 text::RTrim(db.g.gTopic.Title)};
        if (const std::string why =
                orb::exporting::WritePdf(a[3], topic, orb::exporting::DatabaseAuthor(db.g));
            !why.empty()) {
            io.err << "hdbtool: " << cannotWrite(a[3], why) << '\n';
            return kUsage;
        }
        return kOk;
    }
    PlainTextEditor editor;
    editor.setTextRTF(content.rtf);
    std::string bytes;
    if (a[2] == "--rtf") {
        // The page's print zones, measured as the window measures them.
        const auto app = offscreenApplication();
        const double zone = orb::page::kPrintZoneColumns *
                            orb::render::MeasureFont(font, kScreenDpi).AverageCharWidth;
        bytes = orb::exporting::TopicRtf(editor.Text, font, zone);
    } else {
        bytes = orb::exporting::TopicText(editor.Text);
    }
    if (const int error = files::WriteWhole(a[3], bytes)) {
        io.err << "hdbtool: " << cannotWrite(a[3], files::ErrorText(error)) << '\n';
        return kUsage;
    }
    return kOk;
}

// FILE DIR
int cmdHtml(const Args& a, Io& io) {
    const auto app = offscreenApplication();
    std::size_t shown = 0;
    // A large database says how far it got, a line every twentieth of the way.
    const auto progress = [&](std::size_t done, std::size_t total) {
        if (total < kProgressFrom || done * 20 / total == shown) return;
        shown = done * 20 / total;
        io.err << "hdbtool: "
               << text::Arg(text::Say("hdbtool", "%1 of %2 objects written"),
                            {std::to_string(done), std::to_string(total)})
               << '\n';
    };
    return reportOutcome(orb::exporting::WriteSite(a[0], a[1], progress), io);
}

} // namespace hdbtool
