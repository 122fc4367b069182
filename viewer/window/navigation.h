// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening the selected object of the tree and the tree's commands: double-click, the pop-up
// menu, Forward and Backward through the classes in tree order, Previous through the history,
// folding and unfolding the classes. They work on the tree's node collection and reach the
// rest of the window through NavigationView, so they run without any window at all.
#include <cstdint>
#include <string>

#include "platform/forms/nodes.h"
#include "viewer/state/viewer_state.h"

namespace orb::window {

// The window's members that Backward and Forward step from, both 0 at start.
struct TreePosition {
    // Index in tvwAll.Nodes of the class being stepped through; below 2: none.
    std::int32_t mTreeParentIndex = 0;
    // 1-based position of the current object among that class's children.
    std::int32_t mTreeSiblingPos = 0;
};

// The main window as the tree commands see it.
class NavigationView {
  public:
    virtual ~NavigationView() = default;
    virtual void SetStatusText(const std::string& text) = 0; // stbORB.SimpleText
    virtual std::int32_t ScrollValue() const = 0;            // vsbVP.Value
    virtual void SetScrollValue(std::int32_t value) = 0;     // raises vsbVP_Change
    virtual double PageTop() const = 0;                      // picPA.Top, twips
    virtual void SetPageTop(double twips) = 0;
    virtual void GetTopic() = 0; // reads object gJID into txtEditor
    virtual void SDText() = 0;   // lays out the current topic on picPA
    virtual void SDNote(const std::string& title) = 0;
    // The attached-file branch, after GetTopic has read the object (gTopicText, gJID): the
    // temporary file, the program and the question before a program starts.
    virtual void OpenAttachment(const std::string& iconKey, const std::string& nodeText) = 0;
    virtual bool PageVisible() const = 0; // picPA.Visible
    virtual void FocusPage() = 0;         // picPA.SetFocus
    virtual bool TabVisible() const = 0;  // tabORB.Visible
    virtual void ShowTopics(std::int32_t iStart, std::int32_t flgStatus) = 0;
    // Tab 1 ("Contents") selected, tree shown, fraSearch hidden.
    virtual void ShowContents() = 0;
    // Pops up mnuObjectTree at x, y (twips, in the tree's coordinates).
    virtual void PopupObjectTree(int x, int y) = 0;
};

class TreeCommands {
  public:
    TreeCommands(forms::NodeCollection& nodes, state::ViewerState& g, NavigationView& view)
        : tvwAll(nodes), g(g), view_(view) {}

    // Opens the tree's selected node: records it in the history and, unless stepping, the
    // tree position; shows its path in the status bar; then shows the topic, pops up the note
    // or hands the attached file on. Root, class and keyword nodes are not opened. Failures
    // are silent.
    void OpenTopic();

    void tvwAll_DblClick();
    void tvwAll_MouseDown(int button, int shift, int x, int y);
    void mnuOpenObject_Click();
    void mnuCollapseClasses_Click();
    void mnuExpandClasses_Click();

    // One object forward or backward in tree order, from the counters in `position`. At
    // either end one press resets the position and opens nothing; an empty class costs one
    // press that opens the selected object again. Objects hanging straight under the root
    // belong to no class and are not stepped onto.
    void butForward_Click();
    void butBackward_Click();
    // One slot back in the history (never before slot 1) and shows that topic where it was
    // left.
    void butPrevious_Click();

    // Where Backward and Forward step from.
    TreePosition position;

  private:
    void foldClasses(std::int32_t flgStatus);
    void step(std::int64_t c, std::int64_t p);
    void reset(std::int64_t p);
    void select(forms::Node* node);

    forms::NodeCollection& tvwAll;
    state::ViewerState& g;
    NavigationView& view_;
};

} // namespace orb::window
