#pragma once
// Opening the selected object of the tree and the tree's commands: double-click, the pop-up
// menu, Forward and Backward through the classes in tree order, Previous through the history,
// folding and unfolding the classes. The main window owns the controls; it hands this code the
// tree itself and reaches everything else it owns (status bar, scroll bar, page, note window,
// tabs) through the callbacks of NavigationContext, so the commands run without the window.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/treeview.h"
#include "viewer/state/viewer_state.h"

namespace orb::window {

// The window's members that Backward and Forward step from, both 0 at start.
struct TreePosition {
    // Index in tvwAll.Nodes of the class being stepped through; below 2: none.
    std::int32_t mTreeParentIndex = 0;
    // 1-based position of the current object among that class's children.
    std::int32_t mTreeSiblingPos = 0;
};

// Filled by the window once; an empty callback does nothing (or reads as 0 / false).
struct NavigationContext {
    NavigationContext(forms::TreeView& tree, TreePosition& pos, state::ViewerState& state)
        : tvwAll(tree), position(pos), g(state) {}

    forms::TreeView& tvwAll;
    TreePosition& position;
    state::ViewerState& g;

    std::function<void(const std::string&)> setStatusText; // stbORB.SimpleText
    std::function<std::int32_t()> scrollValue;             // vsbVP.Value
    std::function<void(std::int32_t)> setScrollValue;      // raises vsbVP_Change
    std::function<double()> pageTop;                       // picPA.Top, twips
    std::function<void(double)> setPageTop;
    std::function<void()> getTopic; // GetTopic with the window's txtEditor
    std::function<void()> sdText;   // lays out the current topic on picPA
    std::function<void(const std::string& title)> sdNote;
    // The attached-file branch, after GetTopic has read the object (gTopicText, gJID). It owns
    // the temporary file, the program choice and the question before a program starts.
    std::function<void(const std::string& iconKey, const std::string& nodeText)> openAttachment;
    std::function<bool()> pageVisible; // picPA.Visible
    std::function<void()> focusPage;   // picPA.SetFocus
    // Empty: a database is open while g.gDBFile is.
    std::function<bool()> databaseOpen;

    std::function<bool()> tabVisible;                                            // tabORB.Visible
    std::function<void(std::int32_t iStart, std::int32_t flgStatus)> showTopics; // ShowTopics
    // Tab 1 ("Contents") selected, tree shown, fraSearch hidden.
    std::function<void()> showContents;
    // Pops up mnuObjectTree at x, y (twips, in the tree's coordinates).
    std::function<void(int x, int y)> popupObjectTree;
};

// Opens the tree's selected node: records it in the history and, unless stepping, the tree
// position; shows its path in the status bar; then shows the topic, pops up the note or hands
// the attached file on. Root, class and keyword nodes are not opened. Failures are silent.
void OpenTopic(NavigationContext& ctx);

void tvwAll_DblClick(NavigationContext& ctx);
void tvwAll_MouseDown(NavigationContext& ctx, int button, int shift, int x, int y);
void mnuOpenObject_Click(NavigationContext& ctx);
void mnuCollapseClasses_Click(NavigationContext& ctx);
void mnuExpandClasses_Click(NavigationContext& ctx);

// One object forward or backward in tree order, from the counters in ctx.position. At either
// end one press resets the position and opens nothing; an empty class costs one press that
// opens the selected object again. Objects hanging straight under the root belong to no class
// and are not stepped onto.
void butForward_Click(NavigationContext& ctx);
void butBackward_Click(NavigationContext& ctx);
// One slot back in the history (never before slot 1) and shows that topic where it was left.
void butPrevious_Click(NavigationContext& ctx);

} // namespace orb::window
