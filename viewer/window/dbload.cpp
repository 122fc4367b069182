// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the open database into the window: the object tree and the keyword list come from
// the loader's model; the tables go straight into the viewer state.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iterator>
#include <memory>

#include "platform/files/reason.h"
#include "platform/forms/cursor.h"
#include "platform/services/services.h"
#include "platform/text/codepage.h"
#include "platform/text/language.h"
#include "platform/text/translate.h"
#include "viewer/hdb/loader.h"
#include "viewer/state/invocation.h"
#include "viewer/window/frmorb.h"
#include "viewer/window/prepared_database.h"

namespace orb::window {

namespace {

// An object's key prefix and icon as places in the rows' tables.
struct RowKind {
    std::uint8_t prefix, image;
};
constexpr const char* kPrefixes[] = {"_t", "_n", "_b"};
constexpr std::int16_t kObjectTypes[] = {
    hdb::kind::Topic,       hdb::kind::Note,    hdb::kind::Picture, hdb::kind::Program,
    hdb::kind::Binary,      hdb::kind::WebPage, hdb::kind::Pdf,     hdb::kind::Document,
    hdb::kind::Spreadsheet, hdb::kind::Archive};

RowKind rowKind(std::int16_t type) {
    const auto image = std::find(std::begin(kObjectTypes), std::end(kObjectTypes), type);
    const std::string_view prefix = hdb::objectKeyPrefix(type);
    const auto at = std::find(std::begin(kPrefixes), std::end(kPrefixes), prefix);
    return {static_cast<std::uint8_t>(at - std::begin(kPrefixes)),
            static_cast<std::uint8_t>(image - std::begin(kObjectTypes))};
}

// One stretch of objects as rows of the tree, its titles handed over whole. A database holds
// a few kinds of object and up to millions of objects: each kind is looked up once.
forms::NodeRows objectRows(hdb::ObjectNodes& part) {
    forms::NodeRows rows;
    rows.prefixes.assign(std::begin(kPrefixes), std::end(kPrefixes));
    for (std::int16_t type : kObjectTypes)
        rows.images.emplace_back(hdb::objectIcon(type));
    rows.rows.reserve(part.nodes.size());
    std::int16_t lastType = 0;
    RowKind kind{};
    for (const hdb::ObjectNode& o : part.nodes) {
        if (o.ObjectType != lastType) {
            kind = rowKind(o.ObjectType);
            lastType = o.ObjectType;
        }
        rows.rows.push_back({static_cast<std::int32_t>(o.Parent + 1), o.JID, o.TitleLength,
                             kind.prefix, kind.image});
    }
    rows.texts = std::move(part.titles);
    return rows;
}

// Every stretch the loader's threads read, each made rows by a thread of its own.
std::vector<forms::NodeRows> objectRows(hdb::TreeNodes& nodes) {
    if (nodes.objects.size() == 1) return {objectRows(nodes.objects.front())};
    std::vector<std::future<forms::NodeRows>> made;
    for (hdb::ObjectNodes& part : nodes.objects)
        made.push_back(std::async(std::launch::async, [&part] { return objectRows(part); }));
    std::vector<forms::NodeRows> sets;
    for (auto& m : made)
        sets.push_back(m.get());
    return sets;
}

} // namespace

// The root and the classes one by one, then every object at once: a database can hold a
// million of them.
void FillObjectTree(forms::NodeCollection& nodes, hdb::DbModel& model) {
    for (const hdb::TreeNode& n : model.nodes.named) {
        if (n.ParentKey.empty())
            // The root is captioned with the file's path, which is UTF-8 where the tree shows
            // code page 1252: "Tür" would read "TÃ¼r".
            nodes.Add(n.Key, text::utf8ToCp1252(n.Caption), n.Icon);
        else
            nodes.Add(n.ParentKey, forms::tvwChild, n.Key, n.Caption, n.Icon);
    }
    nodes.AddRows(objectRows(model.nodes));
    model.nodes.clear();
}

void frmorb::applyModel(hdb::DbModel& model, forms::NodeCollection* tree) {
    if (tree)
        tvwAll.Nodes.Adopt(*tree);
    else
        FillObjectTree(tvwAll.Nodes, model);
    lstKeywords.AddItems(std::move(model.keywordItems));
}

namespace {
constexpr const char* kNotValid =
    QT_TRANSLATE_NOOP("orb::window::frmorb", "This is not a valid .HDB file!");
} // namespace

void frmorb::clearDatabaseViews() {
    findText.DatabaseChanged(); // an index build of the file loaded before stops
    tvwAll.setVisible(false);
    tvwAll.Nodes.Clear();
    lstKeywords.Clear();
    SetStatusText(""); // it named an object of the file that goes
}

void frmorb::showDatabase(hdb::DbModel& model, forms::NodeCollection* tree) {
    applyModel(model, tree);
    txtEditor.setSelFontName(g.gFontName);
    txtEditor.setSelFontSize(g.gFontSize);
    tvwAll.setVisible(true);
    g.gTopicText.clear();
    places.DatabaseLoaded();
    // The read's scratch, freed on the threads that read, would stay with the process for as
    // long as the database is shown.
    ::malloc_trim(0);
}

bool frmorb::orbDBLoad() {
    services::Screen.setMousePointer(forms::vbHourglass);
    clearDatabaseViews();
    hdb::DbModel model;
    if (!hdb::loadDatabase(g, model)) {
        services::Screen.setMousePointer(forms::vbDefault);
        // Said where a terminal or the session's log sees it too, with the file the box
        // leaves unnamed; and the program ends as having failed.
        std::fprintf(stderr, "orb: %s: %s\n", g.gDBFile.path().c_str(),
                     text::Say("orb::window::frmorb", kNotValid).c_str());
        g.gDBFile.close();
        g.gDBPath.clear();
        services::MsgBox(frmorb::tr8(kNotValid), services::vbCritical + services::vbOKOnly);
        services::End(EXIT_FAILURE);
        return false;
    }
    showDatabase(model);
    services::Screen.setMousePointer(forms::vbDefault);
    return true;
}

bool frmorb::loadNamedDatabase(bool keepOnFailure) {
    services::Screen.setMousePointer(forms::vbHourglass);
    std::unique_ptr<PreparedDatabase> next = forms_.ReadAheadFor(g.gDBPath);
    hdb::CandidateRead read = hdb::CandidateRead::Loaded;
    if (!next) {
        next = std::make_unique<PreparedDatabase>();
        read = hdb::readCandidate(g.gDBPath, state::ResolvePathCase(g.gDBPath), next->candidate);
    }
    if (read == hdb::CandidateRead::Loaded) {
        clearDatabaseViews();
        hdb::adoptCandidate(g, next->candidate);
        showDatabase(next->candidate.model, next->tree ? &*next->tree : nullptr);
        services::Screen.setMousePointer(forms::vbDefault);
        return true;
    }
    services::Screen.setMousePointer(forms::vbDefault);
    if (keepOnFailure) {
        services::MsgBox(frmorb::tr8(kNotValid), services::vbCritical + services::vbOKOnly);
        return false;
    }
    const std::string file = state::ResolvePathCase(g.gDBPath);
    g.gDBFile.close();
    if (read == hdb::CandidateRead::CannotOpen) {
        std::string why = files::WhyUnreadable(file);
        if (why.empty()) why = text::Say("orb::window::frmorb", "it is no regular file");
        std::fprintf(
            stderr, "orb: %s\n",
            text::Arg(text::Say("orb::window::frmorb", "cannot open %1: %2"), {file, why}).c_str());
        // A viewer that was never shown is shown, so a start with a wrong path does not
        // leave an invisible process behind.
        if (!Visible()) {
            Show();
            SetUI();
            start.Show();
        }
        return false;
    }
    std::fprintf(stderr, "orb: %s: %s\n", file.c_str(),
                 text::Say("orb::window::frmorb", kNotValid).c_str());
    g.gDBPath.clear();
    services::MsgBox(frmorb::tr8(kNotValid), services::vbCritical + services::vbOKOnly);
    services::End(EXIT_FAILURE);
    return false;
}

} // namespace orb::window
