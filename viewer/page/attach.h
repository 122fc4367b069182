// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Attached files: a database object written to gTmpDir as "orb" + the two digits of the
// current seconds + its type's extension, then handed to the program the settings name for
// that type, or started itself when it is a program. Reached from the object tree and from
// the start and quick-view buttons of a page.
#include <string>
#include <string_view>

#include "platform/services/services.h"
#include "viewer/hdb/topic.h"
#include "viewer/page/tempfile.h"
#include "viewer/state/viewer_state.h"

namespace orb::page {

enum class AttachedProgram { QuickViewer, Itself, Browser, PdfReader, Unzip };

struct AttachedType {
    std::string extension; // with its dot; empty for a type outside the table
    AttachedProgram program = AttachedProgram::QuickViewer;
};

// By the tree node's icon key.
AttachedType AttachedFileType(std::string_view iconKey);

// The settings path of the program; empty for Itself.
std::string ProgramPath(const state::ViewerState& g, AttachedProgram program);

// The question asked before a program is started: a program from the database would run
// with the reader's rights. An empty name reads as "the attached program" and the JID.
std::string StartQuestion(std::string_view name, std::int32_t jid);
// Yes/No with No as the default, so a stray Enter starts nothing.
inline constexpr int kStartQuestionStyle =
    services::vbYesNo + services::vbQuestion + services::vbDefaultButton2;

// Starts a program the settings name (the quick viewer, the browser, the PDF reader, the
// unzip program) with one argument, once it has passed the trust check: a program that
// another user could change or have planted is not started, and the reader is told which path
// was refused and why, once per program and session, with the way out. An empty path starts
// nothing and says nothing. True when the program was started.
bool StartConfiguredProgram(state::ViewerState& g, const std::string& program,
                            const std::string& argument);
// What the reader is told about a refused program.
std::string RefusedProgramMessage(const std::string& program, const std::string& why);

// A quick-view type that keeps the file in gTmpDir: no "/", no "..", no NUL.
bool SafeFileType(std::string_view type);

// What a path did; the window ignores it (every failure is silent), tests read it.
struct AttachOutcome {
    std::string file; // the path written; empty when nothing was written
    bool asked = false;
    bool started = false;
};

// The tree's attached-file branch, after the caller has read object gJID with GetTopic:
// writes gTopicText without its trailing spaces under the type's name and starts the type's
// program with the file's path. An "exe" is written 0700 and started itself, only when the
// reader says Yes to the question naming nodeText; on No, or a closed box, nothing is written.
AttachOutcome OpenAttachedFile(state::ViewerState& g, std::string_view iconKey,
                               std::string_view nodeText);

// The start button, with its Tag: reads the object, asks (naming the object's title), writes
// it 0700 as "orbNN.exe" and starts it. A Tag whose value does not fit in 32 bits does nothing.
AttachOutcome butAS_Click(state::ViewerState& g, hdb::TopicEditor& editor, std::string_view tag);

// The quick-view button, with its Tag: three characters of type, then the JID. Writes
// "orbNN." + type and gives it to the type's program. A JID of 0 or less, one that does not
// fit in 32 bits or a type that would leave gTmpDir does nothing.
AttachOutcome butQV_Click(state::ViewerState& g, hdb::TopicEditor& editor, std::string_view tag);

} // namespace orb::page
