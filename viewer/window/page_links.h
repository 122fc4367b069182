// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's link controls: the window side of a layout (viewport, scroll bar, timers,
// pointers, message boxes and the six link control arrays), and what a click on a link does:
// show a topic, pop up a note, draw the page again or hand an attached file on. The controls'
// Tags carry the JIDs the layout gave them.
#include <QPixmap>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "viewer/page/controls.h"
#include "viewer/window/link_controls.h"

namespace orb::window {

class frmorb;

class PageLinks : public page::PageControls {
  public:
    explicit PageLinks(frmorb& f) : f_(f) {}

    // The hidden element-0 templates, made once with the window.
    void MakeTemplates();
    // Gives the elements in the viewport's part of the page their widgets and takes them from
    // the rest; after every layout, scroll and resize of the viewport.
    void ShowInView();

    // After a layout: a picture or button lower than the last drawn line still lies on the
    // page, and the scroll range reaches it; a page shorter than the viewport fills it.
    void FitPageToLinks();

    // The links a reader can reach, in the order the layout placed them (a label without a
    // caption shows nothing and is none).
    std::vector<LinkControl*> Reachable() const;
    // Counts every load, unload and placing of an element: a list of them made at another
    // count may hold elements that are gone.
    std::uint64_t Changes() const { return changes_; }

    // Tab and Shift+Tab on the page: the focus goes through the links in page order, those
    // out of view as well, each scrolled into view as it is reached. False at either end,
    // where the focus leaves the page as usual.
    bool picPA_TabKey(bool forward);

    // The clicks of the six arrays, with the index of the clicked element.
    void lblJT_Click(int Index);
    void lblJN_Click(int Index);
    void butJB_Click(int Index);
    void imgJP_Click(int Index);
    void butAS_Click(int Index);
    void butQV_Click(int Index);

    bool ViewportVisible() const override;
    double ViewportScaleWidth() const override;
    double ViewportScaleHeight() const override;
    void SetScrollMax(std::int32_t max) override;
    void SetFileScanEnabled(bool on) override;
    void SetTextScanEnabled(bool on) override;
    void SetMousePointer(int p) override;
    void SetScreenPointer(int p) override;
    void MsgBox(std::string_view text, page::MsgIcon icon) override;

    std::int32_t Count(page::LinkArray a) const override;
    bool Load(page::LinkArray a, std::int32_t index) override;
    void Unload(page::LinkArray a, std::int32_t index) override;
    void Place(page::LinkArray a, std::int32_t index, const page::LinkElement& e) override;
    bool LoadPicture(std::int32_t index, const std::string& path) override;

  private:
    LinkControlArray& array(page::LinkArray a) const;
    // Tag and Caption of a clicked element, for the work that follows the click.
    using Work = std::function<void(const std::string& tag, const std::string& caption)>;
    void afterClick(page::LinkArray a, int index, Work work);
    // Makes a Tag's JID gJID; false when it does not fit in 32 bits: the click does nothing.
    bool takeTagJID(const std::string& tag);
    void showTopic(const std::string& tag);

    frmorb& f_;
    std::uint64_t order_ = 0; // of the elements' loading, across the arrays
    std::uint64_t changes_ = 0;
    // The pictures of the current layout by their bytes: the tags that show one picture share
    // one decoded pixmap. Emptied when the layout's pictures are unloaded.
    std::unordered_map<std::string, QPixmap> pictures_;
};

} // namespace orb::window
