// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find text in topics: the Object tree menu's command that opens the find window, showing a
// result on the page with its hits marked, and F3 / Shift+F3 through those hits.
#include <memory>
#include <string>
#include <vector>

#include "viewer/find/page_hits.h"
#include "viewer/window/frmfind.h"

namespace orb::window {

class frmorb;

class FindCommands : public FindHost {
  public:
    explicit FindCommands(frmorb& f);
    ~FindCommands() override;

    void mnuFindText_Click();
    void mnuNextHit_Click();
    void mnuPreviousHit_Click();
    // Another database is about to be loaded: a build for the old one stops.
    void DatabaseChanged();
    // After every layout of the page: the hits of the shown result, on the page as it is
    // now laid out; another object's page has none.
    void PageLaidOut();

    // FindHost
    std::string DatabasePath() const override;
    void ShowHit(const find::Hit& hit, const std::string& queryUtf8) override;
    void StepHit(int step) override;

    // The find window, made on first use; null before.
    frmFind* Form() const { return form_.get(); }
    const std::vector<find::HitBox>& Hits() const { return boxes_; }
    int CurrentHit() const { return current_; }
    // Where indexes are kept; the user's cache unless a test says otherwise.
    std::string cacheRoot;

  private:
    void showMarks();

    frmorb& f_;
    std::unique_ptr<frmFind> form_;
    std::string marksKey_; // the page the hits belong to
    find::HitMatcher matcher_;
    std::vector<find::HitBox> boxes_;
    int current_ = -1;
};

} // namespace orb::window
