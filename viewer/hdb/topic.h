// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shared text procedures: reading an object's stored text, removing the tags of a
// topic's text for print and export, and cleaning up the temporary files.
#include <string>
#include <string_view>

#include "viewer/state/viewer_state.h"

namespace orb::hdb {

// What GetTopic needs of the hidden rich text box that holds the current topic.
struct TopicEditor {
    virtual ~TopicEditor() = default;
    virtual void setTextRTF(const std::string& rtf) = 0;
};

// Reads the stored text of g.gJID (the last index entry for it wins) into g.gTopicText and
// makes it the current topic (editor, gCurrentKey, page font) or note (gNoteText). With no
// matching entry the text and topic record of the previous call are used again. Any failure
// ends it silently, keeping what was set so far.
void GetTopic(orb::state::ViewerState& g, TopicEditor& editor);

// The text without tags; a jump tag leaves its caption.
std::string StripTags(std::string_view text);
inline void StripTags(orb::state::ViewerState& g) {
    g.gTopicText = StripTags(std::string_view(g.gTopicText));
}

// Deletes gTmpDir's "orb" + two characters files, with or without an extension.
void KillTempFiles(const orb::state::ViewerState& g);

} // namespace orb::hdb
