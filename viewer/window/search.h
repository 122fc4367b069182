#pragma once
// The search panel's commands on the main window: the toolbar's search button, the type-ahead
// search as txtKeyword changes, the titles of a keyword and the topic of a title.
namespace orb::window {

class frmorb;

// Attaches butSearch_Click, mnuFind_Click, txtKeyword_Change, lstKeywords_DblClick,
// butShowTopics_Click, lstTopicTitles_Click and butViewTopic_Click to the window's commands.
// The menu's "Search for keywords...." does what the search button does.
void attachSearchCommands(frmorb& f);

} // namespace orb::window
