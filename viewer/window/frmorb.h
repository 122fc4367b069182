#pragma once
// The main window: toolbar, splitter slider, the tab strip with the object tree and the search
// panel, the page in its viewport with the scroll bar, the hidden editor that carries the
// current topic, the status bar, the timers and the menus. The layout pass and the small
// handlers that keep it current live in frmorb.cpp; loading, the invocation, the page binding
// and the tree folding have files of their own. The commands behind the buttons and menus are
// attached through Commands by the files of their subsystem.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/bars.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/listbox.h"
#include "platform/forms/menu.h"
#include "platform/forms/richtextbox.h"
#include "platform/forms/tabstrip.h"
#include "platform/forms/treeview.h"
#include "viewer/hdb/loader.h"
#include "viewer/page/attach.h"
#include "viewer/state/viewer_state.h"
#include "viewer/window/frmnote.h"
#include "viewer/window/navigation.h"
#include "viewer/window/page_binding.h"
#include "viewer/window/softbutton.h"

namespace orb::window {

// The web site the Help menu links to.
inline constexpr const char* kWebSite = "www.orb-viewer.example";

class frmorb : public forms::Form {
  public:
    explicit frmorb(state::ViewerState& state);
    ~frmorb() override;

    state::ViewerState& g;

    // ---- the invocation and the timers (orbinit.cpp)
    void ORBinit(const std::string& loadDB);
    void tmrFileScan_Timer();
    void tmrTextScan_Timer();
    // Where the hand-over file is looked for; empty: the working directory.
    std::string handOverDir;

    // ---- the layout pass and its handlers (frmorb.cpp)
    void SetUI();
    void SetMenuStatus(std::int32_t flgStatus);
    void Form_Resize();
    void tabORB_Click();
    void sldORB_Change();
    void sldORB_GotFocus();
    void vsbVP_Change();
    void vsbVP_GotFocus();

    // ---- the database and the page (dbload.cpp, tree.cpp, page_binding.cpp)
    // False when the file was not valid: the message was shown and the program is ending.
    bool orbDBLoad();
    void ShowTopics(std::int32_t iStart, std::int32_t flgStatus);
    void GetTopic();
    void SDText();
    // picPA's top in twips, as vsbVP_Change and the callers that show a new topic set it.
    void setPageTop(int twips) { picPA.box().setTop(twips); }
    // A new page starts at its top, with the scroll bar there too.
    void topOfPage() {
        setPageTop(0);
        vsbVP.setValue(0);
    }

    // The handlers of the commands that later files attach; an empty one does nothing.
    struct Commands {
        std::function<void()> OpenTopic;
        std::function<void()> tvwAll_DblClick;
        std::function<void(int button, int shift, int x, int y)> tvwAll_MouseDown;
        std::function<void()> txtKeyword_Change, lstKeywords_Click, lstKeywords_DblClick;
        std::function<void()> lstTopicTitles_Click, butShowTopics_Click, butViewTopic_Click;
        std::function<void()> butOpen_Click, butSave_Click, butPrint_Click, butSearch_Click;
        std::function<void()> butBackward_Click, butPrevious_Click, butForward_Click;
        std::function<void()> mnuFileOpen_Click, mnuSaveAsRTF_Click, mnuSaveAsText_Click;
        std::function<void()> mnuPrintTopic_Click, mnuOpenObject_Click, mnuFind_Click;
        std::function<void()> mnuCollapseClasses_Click, mnuExpandClasses_Click;
        std::function<void()> mnuAboutORB_Click, www_Click;
        // The link arrays' clicks, with the index of the clicked element.
        std::function<void(int Index)> lblJT_Click, lblJN_Click, butJB_Click, butAS_Click,
            butQV_Click, imgJP_Click;
        // Closing the window; empty: close the database and end.
        std::function<void(bool& cancel)> Form_Unload;
    } cmd;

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
    forms::RichTextBox txtEditor;
    forms::StatusBar stbORB;
    forms::Timer tmrFileScan;
    forms::Timer tmrTextScan;

    // Link control arrays on picPA; element 0 is the hidden template.
    std::vector<std::unique_ptr<forms::Label>> lblJT, lblJN;
    std::vector<std::unique_ptr<forms::CommandButton>> butJB, butAS, butQV;
    std::vector<std::unique_ptr<forms::Image>> imgJP;

    forms::Menu mnuFile;
    forms::MenuItem mnuFileOpen, mnusepa, mnuSaveAsRTF, mnuSaveAsText, sepb, mnuPrintTopic, mnusepc,
        fileExit;
    forms::Menu mnuObjectTree;
    forms::MenuItem mnuOpenObject, sepf, mnuFind, sepe, mnuCollapseClasses, mnuExpandClasses;
    forms::Menu mnuHelp;
    forms::MenuItem mnuAboutORB, sepd, www;

    // The layout's view of the window, and the topic side of it.
    PageLinks links;
    EditorTopic topic;

    // ---- the tree commands and the links (tree_commands.cpp, links.cpp)
    // Where Backward and Forward step from.
    TreePosition treePosition;
    // The clock and the question asked before an attached program starts.
    page::AttachServices attachServices;
    // The note window, made on first use.
    frmNote& Note();

  private:
    std::unique_ptr<frmNote> note_;
    void makeControls();
    void wireEvents();
    void fileExit_Click();
    void Form_Unload(bool& cancel);
    // Applies a loaded database's tree and keyword list to the controls.
    void applyModel(const hdb::DbModel& model);
    // Calls a command handler when one is attached.
    template <class F, class... A> static void call(const F& f, A... a) {
        if (f) f(a...);
    }
};

} // namespace orb::window
