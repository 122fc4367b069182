// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The find window: words typed at the top find every topic and note that holds them, best
// first, each with its class, title and a snippet with the hits marked. The first search of
// a database builds its index in the background with a progress bar; the window stays
// usable meanwhile. It is never modal.
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/listbox.h"
#include "platform/text/qtext.h"
#include "viewer/find/background.h"
#include "viewer/find/index.h"

class QAction;

namespace orb::window {

// What the find window needs of the viewer.
class FindHost {
  public:
    virtual ~FindHost() = default;
    // The open database file; empty when none is open.
    virtual std::string DatabasePath() const = 0;
    // Shows a result on the page (or a note in its window) with the query's hits marked.
    virtual void ShowHit(const find::Hit& hit, const std::string& queryUtf8) = 0;
    // To the next (1) or previous (-1) hit on the page.
    virtual void StepHit(int step) = 0;
};

// The bar that shows how far the index has come.
class ProgressBar : public forms::Control {
  public:
    explicit ProgressBar(forms::Control* parent);
    void setRange(int max);
    void setValue(int value);
    int Value() const;
    int Max() const;
};

class frmFind : public forms::Form {
    Q_DECLARE_TR_FUNCTIONS(orb::window::frmFind)
    ORB_DECLARE_TR8

  public:
    // cacheRoot: where indexes are kept (find::DefaultCacheRoot() for the user's).
    frmFind(FindHost& host, forms::Form& owner, std::string cacheRoot);
    ~frmFind() override;

    // Shows the window for the database open now, building its index when it has none.
    void Open();
    // The database is about to close or change: a build stops, results go.
    void DatabaseClosed();
    // The results shown, best first.
    const std::vector<find::Hit>& Results() const { return hits_; }
    bool Indexing() const { return build_.state() == find::BackgroundBuild::State::Running; }

    forms::Label lblFindWhat;
    forms::TextBox txtFindText;
    forms::Label lblFindStatus;
    ProgressBar prgFindIndex;
    forms::ListBox lstFindResults;
    forms::Timer tmrFindDelay; // a query runs when the typing pauses
    forms::Timer tmrIndexPoll; // watches the background build

  private:
    void makeControls();
    void wireEvents();
    void Form_Resize();
    void Form_Unload(bool& cancel);
    void txtFindText_Change();
    bool txtFindText_KeyDown(int keyCode, int shift);
    void tmrFindDelay_Timer();
    void tmrIndexPoll_Timer();
    void lstFindResults_DblClick();
    bool lstFindResults_KeyDown(int keyCode, int shift);
    void nextHit_Triggered();
    void previousHit_Triggered();
    void close_Triggered();

    void startIndex();
    void runQuery();
    void showResult(int row);

    FindHost& host_;
    forms::Form& owner_;
    bool placed_ = false; // beside the owner on the first opening, then where the reader left it
    std::string cacheRoot_;
    std::string dbPath_;
    find::BackgroundBuild build_;
    std::unique_ptr<find::Index> index_;
    std::vector<find::Hit> hits_;
    QAction* nextHit_ = nullptr;
    QAction* previousHit_ = nullptr;
    QAction* close_ = nullptr; // Escape
};

} // namespace orb::window
