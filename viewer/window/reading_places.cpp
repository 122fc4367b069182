// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/reading_places.h"

#include <QMainWindow>

#include <algorithm>
#include <cmath>

#include "platform/files/files.h"
#include "platform/forms/twips.h"
#include "platform/services/services.h"
#include "platform/text/codepage.h"
#include "viewer/reading/zoom.h"
#include "viewer/window/frmorb.h"

namespace orb::window {
namespace {

std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isDatabaseFile(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return ext == ".hdb";
}

} // namespace

ReadingPlaces::ReadingPlaces(frmorb& f) : f_(f), recentItems_(f.mnuRecent) {}

void ReadingPlaces::Form_Load(const std::string& folder) {
    store_ = reading::Store(folder);
    for (const std::string& report : store_.Load())
        services::MsgBox(report, services::vbExclamation + services::vbOKOnly);
    // The first start of all keeps the window's designed place and size.
    if (const std::optional<reading::WindowPlace>& w = store_.Window()) {
        // The window's size is its frame's: what the desktop's frame adds, as far as it is
        // known before the window is shown, comes on top of the inner size kept.
        const QSize frame = f_.FrameExtra();
        f_.Move(w->Left, w->Top, w->Width + forms::pixelsToTwips(frame.width()),
                w->Height + forms::pixelsToTwips(frame.height()));
        // A hidden window hears of its size only when shown, after the first layout pass:
        // the bars take it now, so that pass already lays the window out at this size.
        f_.tbrORB.Align();
        f_.stbORB.Align();
        f_.sldORB.setMax(std::max(f_.sldORB.Max(), w->Slider));
        f_.sldORB.setValue(w->Slider);
        if (w->Maximized) f_.window()->setWindowState(Qt::WindowMaximized);
    }
    refreshRecent();
}

// The frame's place and the size inside it: the window manager's frame is not known before the
// window is shown, so the inner size is what comes back the same at the next start.
void ReadingPlaces::Form_Unload() {
    remember();
    const QMainWindow* w = f_.window();
    const bool maximized = w->isMaximized();
    const QRect inner = maximized ? w->normalGeometry() : w->geometry();
    // A maximised window keeps the place it had before: its inside there, and the frame
    // around it as far as the frame it has now tells.
    const QPoint frameOffset = w->geometry().topLeft() - w->frameGeometry().topLeft();
    const QPoint at = maximized ? inner.topLeft() - frameOffset : w->frameGeometry().topLeft();
    store_.SetWindow({forms::pixelsToTwips(at.x()), forms::pixelsToTwips(at.y()),
                      forms::pixelsToTwips(inner.width()), forms::pixelsToTwips(inner.height()),
                      f_.sldORB.Value(), maximized});
    store_.SavePlaces();
}

void ReadingPlaces::Form_FilesDropped(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        if (isDatabaseFile(p)) {
            f_.file.OpenDatabase(p);
            return;
        }
}

// Where the reader is in the open database, kept for it before another one is opened and at
// the end.
void ReadingPlaces::remember() {
    if (database_.empty()) return;
    const reading::Page* p = f_.go.History().CurrentPage();
    if (p && p->Database == database_) store_.SetLastTopic(database_, p->JID, p->Title, p->Scroll);
}

void ReadingPlaces::DatabaseLoaded() {
    remember();
    database_ = reading::CanonicalPath(f_.g.gDBFile.path());
    store_.Opened(database_);
    const reading::DatabasePlace* place = store_.Place(database_);
    setZoom(place ? place->Zoom : reading::kNormalZoom);
    store_.SavePlaces();
    refreshRecent();
    f_.bookmarks.Refresh();
}

void ReadingPlaces::PageShown(const reading::Page& page) {
    if (page.Database == database_ && !database_.empty())
        store_.SetLastTopic(database_, page.JID, page.Title, page.Scroll);
}

std::vector<reading::DatabasePlace> ReadingPlaces::OtherDatabases() const {
    std::vector<reading::DatabasePlace> out;
    for (const reading::DatabasePlace& d : store_.Recent())
        if (d.Path != database_) out.push_back(d);
    return out;
}

void ReadingPlaces::refreshRecent() {
    recentPaths_.clear();
    std::vector<MenuList::Entry> entries;
    for (const reading::DatabasePlace& d : OtherDatabases()) {
        const bool there = files::FileLen(d.Path).has_value();
        recentPaths_.push_back(d.Path);
        entries.push_back(
            {text::utf8ToCp1252(fileName(d.Path)) + (there ? "" : " " + tr8("(missing)")), there});
    }
    recentItems_.Set(entries, [this](std::size_t i) { mnuRecentItem_Click(i); });
    f_.mnuRecent.setEnabled(!entries.empty());
}

void ReadingPlaces::mnuRecentItem_Click(std::size_t index) {
    if (index < recentPaths_.size()) f_.file.OpenDatabase(recentPaths_[index]);
}

void ReadingPlaces::setZoom(int percent) {
    zoom_ = reading::ValidZoom(percent);
    f_.picPA.SetZoom(zoom_ / 100.0);
    if (!database_.empty()) store_.SetZoom(database_, zoom_);
    f_.mnuZoomIn.setEnabled(zoom_ < reading::kZoomSteps.back());
    f_.mnuZoomOut.setEnabled(zoom_ > reading::kZoomSteps.front());
}

// The page is laid out anew at the new size, its lines wrapped to the window again, with the
// part the reader was at still at the top.
void ReadingPlaces::applyZoom(int percent) {
    percent = reading::ValidZoom(percent);
    if (percent == zoom_) return;
    const double height = std::max(1.0, f_.picPA.Height());
    const double at = f_.vsbVP.Value() / height;
    setZoom(percent);
    f_.g.gLayoutBusy = state::False;
    f_.SDText();
    f_.vsbVP.setValue(std::clamp(static_cast<int>(std::lround(at * f_.picPA.Height())),
                                 f_.vsbVP.Min(), f_.vsbVP.Max()));
}

void ReadingPlaces::mnuZoomIn_Click() {
    applyZoom(reading::ZoomStep(zoom_, 1));
}

void ReadingPlaces::mnuZoomOut_Click() {
    applyZoom(reading::ZoomStep(zoom_, -1));
}

void ReadingPlaces::mnuZoomNormal_Click() {
    applyZoom(reading::kNormalZoom);
}

bool ReadingPlaces::ZoomWheel(int lines) {
    if (lines == 0) return true;
    applyZoom(reading::ZoomStep(zoom_, lines > 0 ? -1 : 1));
    return true;
}

} // namespace orb::window
