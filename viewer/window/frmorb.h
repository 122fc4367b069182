// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: toolbar, splitter slider, the tab strip with the object tree and the search
// panel, the page in its viewport with the scroll bar, the hidden editor that carries the
// current topic, the status bar, the timers and the menus. The window owns one object per
// subsystem (tree commands, search, the page's links) whose handlers carry the design's names;
// wireEvents connects every control to its handler, and the window offers the subsystems the
// views they need of it (NavigationView, SearchView). The layout pass and its small handlers
// live in frmorb.cpp; loading, the invocation and the page binding have files of their own.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/forms/bars.h"
#include "platform/forms/commondialog.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menu.h"
#include "platform/forms/richtextbox.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/treeview.h"
#include "platform/instance/application_bus.h"
#include "platform/instance/folder_watch.h"
#include "platform/text/qtext.h"
#include "viewer/hdb/loader.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/bookmark_commands.h"
#include "viewer/window/file_commands.h"
#include "viewer/window/find_bar.h"
#include "viewer/window/find_commands.h"
#include "viewer/window/frmnote.h"
#include "viewer/window/go_commands.h"
#include "viewer/window/link_controls.h"
#include "viewer/window/navigation.h"
#include "viewer/window/page_binding.h"
#include "viewer/window/page_links.h"
#include "viewer/window/page_reader.h"
#include "viewer/window/page_selection.h"
#include "viewer/window/program_forms.h"
#include "viewer/window/reading_places.h"
#include "viewer/window/search.h"
#include "viewer/window/softbutton.h"
#include "viewer/window/start_view.h"

namespace orb::window {

// The web site the Help menu links to.
inline constexpr const char* kWebSite = "www.orb-viewer.example";

class frmorb : public forms::Form,
               public instance::RequestSink,
               private NavigationView,
               private SearchView {
    Q_DECLARE_TR_FUNCTIONS(orb::window::frmorb)
    ORB_DECLARE_TR8

  public:
    frmorb(state::ViewerState& state, ProgramForms& forms);
    ~frmorb() override;

    state::ViewerState& g;

    // The window's load: the splash goes, then the command line is carried out.
    void Form_Load();

    // ---- the invocation and the timers (orbinit.cpp)
    void ORBinit(const std::string& loadDB);
    void tmrFileScan_Timer();
    // A request of another start, from the session bus: carried out in turn, then the window
    // is brought forward with the request's token.
    void TakeRequest(instance::Request request) override;
    void tmrTextScan_Timer();
    // Where the hand-over file is looked for; empty: the working directory.
    std::string handOverDir;

    // ---- the layout pass and its handlers (frmorb.cpp)
    void SetUI() override;
    void SetMenuStatus(std::int32_t flgStatus);
    void Form_Resize();
    void tabORB_Click();
    void sldORB_Change();
    void sldORB_GotFocus();
    void vsbVP_Change();
    void vsbVP_GotFocus();
    // Reading with the wheel and the keys: the page scrolls as its scroll bar does. Enter and
    // every other key do nothing here.
    bool picVP_MouseWheel(int lines, int shift);
    void picVP_Resize();
    bool picVP_KeyDown(int keyCode, int shift);
    bool txtKeyword_KeyDown(int keyCode, int shift);
    bool lstKeywords_KeyDown(int keyCode, int shift);

    // ---- the database and the page (dbload.cpp, tree.cpp, orbinit.cpp)
    // False when the file was not valid: the message was shown and the program is ending.
    bool orbDBLoad();
    // ORBinit's load of gDBPath, read beside the open database before that one is closed.
    // False when it could not be loaded: with keepOnFailure the open database stays as it was
    // after the message; otherwise it goes as on a first start (the window shown for a path
    // that cannot be opened, the end of the program for a file that is no database).
    bool loadNamedDatabase(bool keepOnFailure);
    void ShowTopics(std::int32_t iStart, std::int32_t flgStatus) override;
    void GetTopic() override;
    void SDText() override;
    // picPA's top in twips, as vsbVP_Change and the callers that show a new topic set it.
    void setPageTop(int twips) {
        picPA.box().setTop(twips);
        links.ShowInView();
    }
    // Scrolls the page so that its part from `top` (twips), `height` tall, is in view.
    void BringIntoView(int top, int height);
    // A new page starts at its top, with the scroll bar there too.
    void topOfPage() {
        setPageTop(0);
        vsbVP.setValue(0);
    }
    // The note window, made on first use.
    frmNote& Note();

    // ---- controls, in the order they are made (a container before what it holds)
    forms::ImageList ilsOff95;
    forms::Toolbar tbrORB;
    std::unique_ptr<SoftButton> butOpen, butSave, butPrint, butSearch, butBackward, butPrevious,
        butForward;
    forms::Slider sldORB;
    forms::TabStrip tabORB;
    forms::TreeView tvwAll;
    forms::Frame fraSearch;
    forms::Label lblTypeSearchW;
    forms::TextBox txtKeyword;
    forms::ListBox lstKeywords;
    forms::Label lblSelTopic;
    forms::ListBox lstTopicTitles;
    forms::CommandButton butShowTopics;
    forms::CommandButton butViewTopic;
    forms::PictureBox picVP;
    PagePicture picPA;
    forms::VScrollBar vsbVP;
    // The find bar under the page (find_bar.h), hidden until Ctrl+F.
    forms::Frame fraFindBar;
    forms::Label lblFindPage;
    forms::TextBox txtFindPage;
    forms::CommandButton butFindPrevious, butFindNext;
    forms::Label lblFindCount;
    forms::CommandButton butFindClose;
    forms::RichTextBox txtEditor;
    forms::StatusBar stbORB;
    forms::Timer tmrFileScan;
    forms::Timer tmrTextScan;
    forms::CommonDialog dlgORB;

    // Link control arrays on picPA; element 0 is the hidden template. Their elements are
    // widgets only while they are in view (link_controls.h).
    LinkControlArray lblJT{page::LinkArray::lblJT}, lblJN{page::LinkArray::lblJN};
    LinkControlArray butJB{page::LinkArray::butJB}, butAS{page::LinkArray::butAS},
        butQV{page::LinkArray::butQV};
    LinkControlArray imgJP{page::LinkArray::imgJP};

    forms::Menu mnuFile;
    forms::MenuItem mnuFileOpen;
    forms::Menu mnuRecent; // the databases opened last (reading_places.h)
    forms::MenuItem mnusepa, mnuSaveAsRTF, mnuSaveAsText, mnuExportPDF, sepb, mnuPrintTopic,
        mnusepc, fileExit;
    // The page's text: copy what is selected, select it all, find in it.
    forms::Menu mnuEdit;
    forms::MenuItem mnuCopy, mnuSelectAll, sepEdit, mnuFindInPage;
    forms::Menu mnuView;
    forms::MenuItem mnuZoomIn, mnuZoomOut, mnuZoomNormal;
    forms::Menu mnuObjectTree;
    forms::MenuItem mnuOpenObject, sepf, mnuFind, mnuFindText, mnuNextHit, mnuPreviousHit, sepe,
        mnuCollapseClasses, mnuExpandClasses;
    // Back and Forward over the pages shown (go_commands.h), then the toolbar's steps through
    // the objects, in a menu too so that the keyboard has them.
    forms::Menu mnuGo;
    forms::MenuItem mnuGoBack, mnuGoForward;
    forms::Menu mnuHistory;
    forms::MenuItem sepg, mnuBackward, mnuForward, mnuPrevious;
    // Then the open database's bookmarks (bookmark_commands.h).
    forms::Menu mnuBookmarks;
    forms::MenuItem mnuAddBookmark, mnuRenameBookmark, mnuDeleteBookmark, sepk;
    forms::Menu mnuHelp;
    forms::MenuItem mnuAboutORB, sepd, www;
    // The page's context menu (not in the menu bar).
    forms::Menu mnuPage;
    forms::MenuItem mnuPageCopy, mnuPageSelectAll, mnuCopyLinkCaption;

    // ---- the subsystems, each with the handlers of its controls
    TreeCommands tree;          // navigation.cpp
    SearchCommands search;      // search.cpp
    FileCommands file;          // file_commands.cpp: open, save, print, About, the web link
    PageLinks links;            // page_links.cpp: the layout's controls and the link clicks
    EditorTopic topic;          // page_binding.cpp: txtEditor as the layout reads it
    FindCommands findText;      // find_commands.cpp: find text in topics, hits on the page
    PageSelection selection;    // page_selection.cpp: select and copy on the page
    PageReader reader;          // page_reader.cpp: the page as a screen reader reads it
    FindBar findBar;            // find_bar.cpp: find in the page
    ReadingPlaces places;       // reading_places.cpp: what is remembered, recent databases, zoom
    StartView start;            // start_view.cpp: the page where no topic is
    GoCommands go;              // go_commands.cpp: where the reader is and has been
    BookmarkCommands bookmarks; // bookmark_commands.cpp

  private:
    void makeControls();
    void wireEvents();
    void fileExit_Click();
    void Form_Unload(bool& cancel);
    // Applies a loaded database's tree and keyword list to the controls; the tree made from
    // it already, when one is given.
    void applyModel(hdb::DbModel& model, forms::NodeCollection* tree);
    // The tree and lists emptied before a load, and filled from the loaded database after.
    void clearDatabaseViews();
    // The selected tab's panel, and only it.
    void showTabPanel();
    void showDatabase(hdb::DbModel& model, forms::NodeCollection* tree = nullptr);
    // The command line has been carried out: later requests come from other starts.
    bool started_ = false;
    bool initRunning_ = false;
    // Requests of other starts, in the order they came, and whether one is being carried
    // out: a message box it shows runs an event loop, in which the next must only queue.
    struct Pending {
        instance::Request request;
        bool activate = false;
    };
    std::deque<Pending> requests_;
    bool takingRequests_ = false;
    void queueRequest(instance::Request request, bool activate);
    void runRequests();
    // The hand-over file's folder: a file put there is taken at once, not at the next tick.
    instance::FolderWatch handOverWatch_;

    // NavigationView
    void SetStatusText(const std::string& text) override;
    std::int32_t ScrollValue() const override;
    void SetScrollValue(std::int32_t value) override;
    double PageTop() const override;
    void SetPageTop(double twips) override;
    void SDNote(const std::string& title) override;
    void OpenAttachment(const std::string& iconKey, const std::string& nodeText) override;
    bool PageVisible() const override;
    void FocusPage() override;
    bool TabVisible() const override;
    void ShowContents() override;
    void PopupObjectTree(int x, int y) override;

    // SearchView
    std::string KeywordText() const override;
    std::string SelectedKeyword() const override;
    int KeywordRow() const override;
    void SetKeywordRow(int row) override;
    void ClearTitles() override;
    void AddTitles(std::vector<TopicTitle> titles) override;
    int TitleRow() const override;
    std::int32_t TitleItemData(int row) const override;
    int InnerWidth() const override { return ScaleWidth(); }
    std::int32_t SliderValue() const override;
    void SetSliderValue(std::int32_t value) override;
    void StartPageTimer() override;
    void ShowSearchPanel() override;

    ProgramForms& forms_;
    std::unique_ptr<frmNote> note_;
};

} // namespace orb::window
