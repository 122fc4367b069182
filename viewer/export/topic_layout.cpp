// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/topic_layout.h"

#include <stdlib.h>

#include <filesystem>

namespace orb::exporting {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "orb-export-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::int32_t DocumentTopic::GetLineFromChar(std::int64_t pos) const {
    const page::PageFont font{g_.gFontName, static_cast<double>(g_.gFontSize)};
    return page::EditorLineFromChar(doc_, font, editorWidth_, pos, metrics_);
}

void DocumentTopic::orbDBLoad() {
    hdb::DbModel model;
    hdb::loadDatabase(g_, model);
}

void DocumentTopic::setTextRTF(const std::string& rtf) {
    doc_ = rtf::isRtf(rtf) ? rtf::read(rtf) : rtf::Document{rtf::normalizeLineEnds(rtf), {}};
}

ScratchState::ScratchState(const state::ViewerState& from) {
    // The file the state has open, by the name it was opened under: the state's own path may
    // be the request's lower-cased spelling of it.
    g.gDBPath = from.gDBFile.isOpen() ? from.gDBFile.path() : from.gDBPath;
    if (!from.gDBFile.isOpen() || !g.gDBFile.open(g.gDBPath)) g.gDBFile.close();
    g.gIndexJID = from.gIndexJID;
    g.gIndexRecNo = from.gIndexRecNo;
    g.gIndexCount = from.gIndexCount;
    g.gFontName = from.gFontName;
    g.gFontSize = from.gFontSize;
    g.gTmpDir = tmp_.path();
}

void LayOut(state::ViewerState& g, std::string rtf, const page::PageFont& font, double width,
            const page::FontMetrics& metrics, LaidOutTopic& out) {
    DocumentTopic topic(g, metrics, kEditorWidth);
    topic.setTextRTF(rtf);
    std::string().swap(rtf); // the editor holds it now: no second copy of a long topic
    g.gFontName = font.Name;
    g.gFontSize = static_cast<std::int32_t>(font.Size);
    g.gLayoutBusy = state::False;
    out.links.viewportScaleWidth = width;
    page::PageContext ctx{g, out.page, out.links, topic};
    page::SDText(ctx);
}

} // namespace orb::exporting
