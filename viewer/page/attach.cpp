// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/page/attach.h"

#include <unistd.h>

#include <array>
#include <optional>

#include "platform/files/trust.h"
#include "platform/process/shell.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/state/jid.h"

namespace orb::page {

namespace {

struct TypeRow {
    std::string_view iconKey;
    std::string_view extension;
    AttachedProgram program;
};

constexpr std::array kTypes{
    TypeRow{"bmp", ".bmp", AttachedProgram::QuickViewer},
    TypeRow{"doc", ".doc", AttachedProgram::QuickViewer},
    TypeRow{"exe", ".exe", AttachedProgram::Itself},
    TypeRow{"htm", ".htm", AttachedProgram::Browser},
    TypeRow{"pdf", ".pdf", AttachedProgram::PdfReader},
    TypeRow{"txt", ".txt", AttachedProgram::QuickViewer},
    TypeRow{"wri", ".wri", AttachedProgram::QuickViewer},
    TypeRow{"xls", ".xls", AttachedProgram::QuickViewer},
    TypeRow{"zip", ".zip", AttachedProgram::Unzip},
};

bool confirmed(std::string_view name, std::int32_t jid, AttachOutcome& out) {
    out.asked = true;
    return services::MsgBox(StartQuestion(name, jid), kStartQuestionStyle) == services::vbYes;
}

// A bare name would be looked up in PATH and could start some other program.
std::string asProgramPath(std::string path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

// Writes the program 0700 and starts it; the reader has already said Yes. A binary runs from
// the descriptor it was written through, so a file renamed over its name in between is not
// what runs.
void writeAndStartProgram(const std::string& file, std::string_view bytes, AttachOutcome& out) {
    const int written = WriteReplacingKeepOpen(file, bytes, 0700);
    if (written < 0) return;
    out.file = file;
    services::ProgramStart start{asProgramPath(file), {}, services::ShellWindow::NormalFocus, {}};
    start.executable = written;
    out.started = process::Shell(start);
    ::close(written);
}

} // namespace

AttachedType AttachedFileType(std::string_view iconKey) {
    for (const TypeRow& row : kTypes)
        if (row.iconKey == iconKey) return {std::string(row.extension), row.program};
    return {};
}

std::string ProgramPath(const state::ViewerState& g, AttachedProgram program) {
    switch (program) {
    case AttachedProgram::QuickViewer:
        return g.gViewPath;
    case AttachedProgram::Browser:
        return g.gHtmPath;
    case AttachedProgram::PdfReader:
        return g.gPdfPath;
    case AttachedProgram::Unzip:
        return g.gZipPath;
    case AttachedProgram::Itself:
        break;
    }
    return {};
}

bool StartConfiguredProgram(state::ViewerState& g, const std::string& program,
                            const std::string& argument) {
    if (program.empty()) return false;
    const files::TrustCheck check = files::CheckTrusted(program, files::TrustFor::Run);
    if (!check.trusted()) {
        if (g.gRefusedPrograms.insert(program).second)
            services::MsgBox(RefusedProgramMessage(program, files::Describe(check)),
                             services::vbExclamation + services::vbOKOnly, "ORB");
        return false;
    }
    // Every folder on the way is the reader's or the system's, so the name still leads to the
    // file that was checked.
    return process::Shell(program, {argument});
}

std::string RefusedProgramMessage(const std::string& program, const std::string& why) {
    return text::Arg(text::Tr("orb::page", "The program \"%1\" was not started: %2. Run "
                                           "UMASetup again to choose a program that only you "
                                           "or the system can change."),
                     {program, why});
}

std::string StartQuestion(std::string_view name, std::int32_t jid) {
    if (name.empty())
        return text::Arg(text::Tr("orb::page", "Start the attached program %1 of this database? "
                                               "It will run with your rights."),
                         {text::LngStr(jid)});
    return text::Arg(text::Tr("orb::page", "Start the program \"%1\" attached to this "
                                           "database? It will run with your rights."),
                     {name});
}

bool SafeFileType(std::string_view type) {
    return type.find('/') == std::string_view::npos && type.find("..") == std::string_view::npos &&
           type.find('\0') == std::string_view::npos;
}

AttachOutcome OpenAttachedFile(state::ViewerState& g, std::string_view iconKey,
                               std::string_view nodeText) {
    AttachOutcome out;
    const AttachedType type = AttachedFileType(iconKey);
    // Written straight under its final name: the same safe replace as a rename would give,
    // with no moment at which the file sits under the bare name.
    const std::string file = TempFileName(g.gTmpDir, services::TimeOfDay(), type.extension);
    const std::string bytes = text::RTrim(g.gTopicText);
    if (type.program == AttachedProgram::Itself) {
        if (!confirmed(text::Trim(nodeText), g.gJID, out)) return out;
        writeAndStartProgram(file, bytes, out);
        return out;
    }
    if (!WriteReplacing(file, bytes)) return out;
    out.file = file;
    out.started = StartConfiguredProgram(g, ProgramPath(g, type.program), file);
    return out;
}

AttachOutcome butAS_Click(state::ViewerState& g, hdb::TopicEditor& editor, std::string_view tag) {
    AttachOutcome out;
    const std::optional<std::int32_t> jid = state::JIDFromText(tag);
    if (!jid) return out;
    g.gJID = *jid;
    hdb::GetTopic(g, editor);
    // With no entry for the JID the topic record is the previous object's: its title would
    // name the wrong thing.
    const std::string title = g.gIndexEntry.JID == *jid ? text::Trim(g.gTopic.Title) : "";
    if (!confirmed(title, *jid, out)) return out;
    writeAndStartProgram(TempFileName(g.gTmpDir, services::TimeOfDay(), ".exe"), g.gTopicText, out);
    return out;
}

AttachOutcome butQV_Click(state::ViewerState& g, hdb::TopicEditor& editor, std::string_view tag) {
    AttachOutcome out;
    // The Tag is the database author's text: a type like "/.." would put the file elsewhere.
    const std::string type = text::Left(tag, 3);
    if (!SafeFileType(type)) return out;
    const std::optional<std::int32_t> jid = state::JIDFromText(text::Mid(tag, 4));
    if (!jid) return out;
    g.gJID = *jid;
    if (*jid <= 0) return out;
    hdb::GetTopic(g, editor);
    const std::string file = TempFileName(g.gTmpDir, services::TimeOfDay(), "." + type);
    if (!WriteReplacing(file, g.gTopicText)) return out;
    out.file = file;
    const AttachedProgram program = type == "htm"   ? AttachedProgram::Browser
                                    : type == "pdf" ? AttachedProgram::PdfReader
                                    : type == "zip" ? AttachedProgram::Unzip
                                                    : AttachedProgram::QuickViewer;
    out.started = StartConfiguredProgram(g, ProgramPath(g, program), file);
    return out;
}

} // namespace orb::page
