// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/find_commands.h"

#include <QRectF>

#include "viewer/find/index.h"
#include "viewer/window/frmorb.h"

namespace orb::window {

// Connects the find window with the page: a chosen result is opened, its hits are computed from
// the laid-out page, and stepping scrolls from one to the next. boxes_ and current_ hold the hits
// and the position among them, and marksKey_ ties them to one page. A layout of that page
// recomputes the boxes; a layout of another drops them.
FindCommands::FindCommands(frmorb& f) : cacheRoot(find::DefaultCacheRoot()), f_(f) {}

FindCommands::~FindCommands() = default;

void FindCommands::mnuFindText_Click() {
    if (!form_) form_ = std::make_unique<frmFind>(*this, f_, cacheRoot);
    form_->Open();
}

// F3 and Shift+F3 are the find bar's while it is open.
void FindCommands::mnuNextHit_Click() {
    if (f_.findBar.Open())
        f_.findBar.Step(1);
    else
        StepHit(1);
}

void FindCommands::mnuPreviousHit_Click() {
    if (f_.findBar.Open())
        f_.findBar.Step(-1);
    else
        StepHit(-1);
}

void FindCommands::DatabaseChanged() {
    if (form_) form_->DatabaseClosed();
    marksKey_.clear();
    matcher_ = {};
    boxes_.clear();
    current_ = -1;
    showMarks();
}

std::string FindCommands::DatabasePath() const {
    return f_.g.gDBFile.isOpen() ? f_.g.gDBFile.path() : std::string();
}

// As a jump label shows a topic, or a note label pops a note up: no entry in Previous's ring.
void FindCommands::ShowHit(const find::Hit& hit, const std::string& queryUtf8) {
    f_.g.gJID = hit.JID;
    f_.GetTopic();
    if (hit.Kind == 'n') {
        f_.Note().SDNote(hit.Title);
        return;
    }
    // Set before SDText, because PageLaidOut keeps hits only for the page whose key matches; the
    // matcher must be ready by then too.
    marksKey_ = f_.g.gCurrentKey;
    matcher_ = find::HitMatcher(queryUtf8);
    f_.topOfPage();
    f_.SDText();
    StepHit(1);
}

void FindCommands::PageLaidOut() {
    current_ = -1;
    if (marksKey_.empty() || f_.g.gCurrentKey != marksKey_) {
        // Forgetting the key means that coming back to the page later does not bring its marks
        // back.
        marksKey_.clear();
        boxes_.clear();
    } else {
        boxes_ = find::PageHits(f_.picPA.Ops(), f_.picPA.Metrics(), matcher_);
    }
    showMarks();
}

void FindCommands::StepHit(int step) {
    if (boxes_.empty()) return;
    // After a layout current_ is -1, so the step ShowHit makes starts from no current hit.
    current_ = find::StepHit(static_cast<int>(boxes_.size()), current_, step);
    const find::HitBox& box = boxes_[static_cast<std::size_t>(current_)];
    f_.vsbVP.setValue(find::ScrollValueFor(box, f_.vsbVP.Value(), f_.picVP.ScaleHeight(),
                                           f_.vsbVP.Max(), page::kScrollStepTwips));
    showMarks();
}

void FindCommands::showMarks() {
    std::vector<QRectF> rects;
    rects.reserve(boxes_.size());
    for (const find::HitBox& b : boxes_)
        rects.emplace_back(QPointF(b.X, b.Y), QPointF(b.X2, b.Y2));
    // Each hit has exactly one rectangle, so current_ serves as the mark's index as well.
    f_.picPA.SetMarks(std::move(rects), current_);
}

} // namespace orb::window
