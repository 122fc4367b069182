// SPDX-License-Identifier: GPL-3.0-or-later
// layout and render: a topic laid out by the viewer's own layout and painted by its renderer,
// without a window.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/rtf/rtf.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "tools/hdbtool/tool.h"
#include "viewer/export/topic_layout.h"
#include "viewer/page/layout.h"
#include "viewer/page/layout_json.h"
#include "viewer/render/fonts.h"
#include "viewer/render/paint.h"

namespace hdbtool {
namespace {

constexpr int kDefaultWidth = 5055;

struct PageRequest {
    std::string file;
    std::int32_t jid = 0;
    std::string out;
    int width = kDefaultWidth;
};

// FILE JID [OUT] [--width TWIPS]
bool parse(const Args& a, std::size_t positional, PageRequest& r, Io& io) {
    std::vector<std::string> pos;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--width") {
            std::int32_t w = 0;
            if (i + 1 >= a.size() || !wholeNumber(a[i + 1], w) || w < 1) {
                io.err << "hdbtool: "
                       << text::Say("hdbtool", "--width takes a positive number of twips") << '\n'
                       << usageLine() << '\n';
                return false;
            }
            r.width = w;
            ++i;
        } else {
            pos.push_back(a[i]);
        }
    }
    if (pos.size() != positional) {
        io.err << usageLine() << '\n';
        return false;
    }
    r.file = pos[0];
    if (wholeNumberArg("JID", pos[1], r.jid, io)) return false;
    if (positional > 2) r.out = pos[2];
    return true;
}

} // namespace

// The tool has no display of its own: fonts need an application object, offscreen, that lives
// only as long as the command (a test may bring its own).
std::unique_ptr<QApplication> offscreenApplication() {
    static int argc = 1;
    static char name[] = "hdbtool";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return nullptr;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QApplication>(argc, argv);
}

namespace {

// Loads the file and lays JID out on a page whose viewport is r.width twips wide inside, as
// the viewer's window would; then hands the page to `after`.
template <class After> int layOut(const PageRequest& r, Io& io, After after) {
    Loaded db;
    if (int rc = openDatabase(r.file, db, io)) return rc;
    orb::state::ViewerState& g = db.g;
    if (int rc = requireJID(g, r.jid, io)) return rc;
    const auto app = offscreenApplication();
    orb::exporting::TempDir tmp;
    g.gTmpDir = tmp.path();
    orb::page::TableMetrics metrics(
        [](const orb::page::PageFont& f) { return orb::render::MeasureFont(f, kScreenDpi); });
    orb::exporting::EditorContent editor;
    g.gJID = r.jid;
    orb::hdb::GetTopic(g, editor);
    // The editor holds the text now; the stored bytes would only add to a large topic's cost.
    std::string().swap(g.gTopicText);
    orb::exporting::LaidOutTopic out(metrics);
    orb::exporting::LayOut(g, std::move(editor.rtf),
                           {g.gFontName, static_cast<double>(g.gFontSize)}, r.width, metrics, out);
    // The page said it in the reader's language, as its message box does.
    const std::string tooLarge = text::Tr("orb::page", orb::page::kTopicTooLarge.data());
    for (const auto& m : out.links.messages)
        if (m.Text == tooLarge)
            io.err << "hdbtool: "
                   << text::Arg(text::Say("hdbtool", "topic %1: %2"),
                                {std::to_string(r.jid), utf8(m.Text)})
                   << '\n';
    return after(g, out.page, out.links);
}

} // namespace

int cmdLayout(const Args& a, Io& io) {
    PageRequest r;
    if (!parse(a, 2, r, io)) return kUsage;
    return layOut(r, io,
                  [&](const orb::state::ViewerState& g, const orb::page::RecordingSurface& page,
                      const orb::render::RecordedLinks& links) {
                      orb::page::WriteLayoutJson(io.out, g, page, links);
                      io.out << '\n';
                      return kOk;
                  });
}

int cmdRender(const Args& a, Io& io) {
    PageRequest r;
    if (!parse(a, 3, r, io)) return kUsage;
    return layOut(r, io,
                  [&](const orb::state::ViewerState&, const orb::page::RecordingSurface& page,
                      const orb::render::RecordedLinks& links) {
                      const QImage img = orb::render::PageImage(page, links, kScreenDpi / 1440.0);
                      QByteArray png;
                      QBuffer buffer(&png);
                      buffer.open(QIODevice::WriteOnly);
                      int error = img.save(&buffer, "PNG") ? 0 : EFBIG; // too large a picture
                      if (!error)
                          error = files::WriteWhole(
                              r.out, std::string_view(png.constData(), std::size_t(png.size())));
                      if (error) {
                          io.err << "hdbtool: " << cannotWrite(r.out, files::ErrorText(error))
                                 << '\n';
                          return kUsage;
                      }
                      return kOk;
                  });
}

} // namespace hdbtool
