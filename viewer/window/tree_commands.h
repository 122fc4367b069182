#pragma once
// The object tree's commands, the toolbar's stepping buttons and the page's link controls,
// attached to the main window's Commands once, when the window is made.
namespace orb::window {

class frmorb;

// Double-click and right-click on the tree, Open object, Collapse and Expand Classes,
// Backward, Previous, Forward and OpenTopic itself; also the link handlers below.
void attachTreeCommands(frmorb& f);

// The six link handlers of a page: jump labels and buttons, note labels, pictures, start and
// quick-view buttons (links.cpp).
void attachLinkCommands(frmorb& f);

} // namespace orb::window
