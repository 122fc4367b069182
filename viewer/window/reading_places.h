// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window remembers for the reader (reading::Store): its geometry and the slider,
// saved at shutdown and taken again at the next start; per database the topic shown last with
// its scroll position and the zoom; the databases opened last, under File > Recent databases
// and on the start page; and the page's zoom itself (View menu, Ctrl with the wheel). A
// database dropped on the window opens as File > Open opens it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/text/qtext.h"
#include "viewer/reading/page_history.h"
#include "viewer/reading/store.h"
#include "viewer/window/menu_list.h"

namespace orb::window {

class frmorb;

class ReadingPlaces {
    Q_DECLARE_TR_FUNCTIONS(orb::window::ReadingPlaces)
    ORB_DECLARE_TR8

  public:
    explicit ReadingPlaces(frmorb& f);

    reading::Store& Store() { return store_; }
    // Reads what was remembered in `folder` (empty: nothing is remembered), says so when a
    // file had to be set aside, and puts the window where it was left.
    void Form_Load(const std::string& folder);
    // Remembers the window and where the reader is.
    void Form_Unload();
    void Form_FilesDropped(const std::vector<std::string>& paths);

    // The open database's canonical path; empty while none is open.
    const std::string& Database() const { return database_; }
    // A database was loaded: it heads the recent ones and takes its zoom.
    void DatabaseLoaded();
    // The page shows a topic of the open database.
    void PageShown(const reading::Page& page);

    void mnuRecentItem_Click(std::size_t index);
    void mnuZoomIn_Click();
    void mnuZoomOut_Click();
    void mnuZoomNormal_Click();
    // Ctrl with the wheel over the page: towards the reader zooms out, away zooms in.
    bool ZoomWheel(int lines);
    int Zoom() const { return zoom_; }
    // The databases opened last, without the open one.
    std::vector<reading::DatabasePlace> OtherDatabases() const;

  private:
    void remember();
    void setZoom(int percent);
    void applyZoom(int percent);
    void refreshRecent();

    frmorb& f_;
    reading::Store store_;
    std::string database_;
    int zoom_ = 100;
    std::vector<std::string> recentPaths_; // of the menu's items
    MenuList recentItems_;
};

} // namespace orb::window
