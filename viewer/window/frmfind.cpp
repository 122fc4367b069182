// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmfind.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include "platform/forms/twips.h"
#include "platform/text/codepage.h"
#include "platform/text/translate.h"

namespace orb::window {
namespace {

// Runs the window that searches the topics of a database through an index. Open() takes the
// database's path from the host and opens its index, or starts a background build that a timer
// polls until it ends. Typing restarts a short delay, after which runQuery() fills hits_ and the
// list together; showResult() hands the chosen hit to the host, which shows it on the page. index_
// is null until an index is open, and queries find nothing until then. Row numbers in the list are
// indexes into hits_, so the two must change together.
constexpr std::size_t kMaxResults = 50;
// The class name has to match the .hit rule in rowStyle, which gives the hits their colours.
constexpr const char* kMarkOpen = "<span class=\"hit\">";
constexpr const char* kMarkClose = "</span>";

// The row's colours come from the list's palette when it is painted, so a selected row and
// a dark theme stay readable; a hit is dark on yellow under any of them.
QString rowStyle(const QPalette& palette, bool selected) {
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor ground = palette.color(selected ? QPalette::Highlight : QPalette::Base);
    // Six parts text to four parts ground: black on white gives the grey #666666, and white on
    // black a light grey.
    const QColor dim = QColor::fromRgbF(0.6f * text.redF() + 0.4f * ground.redF(),
                                        0.6f * text.greenF() + 0.4f * ground.greenF(),
                                        0.6f * text.blueF() + 0.4f * ground.blueF());
    // A ground of less than half lightness counts as dark and gets the lighter green. A selected
    // row uses its plain text colour, since either green could be hard to read on the highlight.
    const bool darkGround = ground.lightnessF() < 0.5f;
    const QColor note = selected     ? text
                        : darkGround ? QColor(0x5f, 0xd3, 0x5f)
                                     : QColor(0, 0x70, 0);
    return QString(".hit { background-color: #ffd84d; color: #000000 } .cls { color: %1 } "
                   ".note { color: %2 }")
        .arg(dim.name(), note.name());
}

// Each result row is a little page of rich text: class and title, then the snippet.
class ResultDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Paints in two passes: the style draws the row itself, with its selection and focus, and then
    // a text document draws the words over it.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString html = o.text;
        // The markup is kept in html and taken out of the option, or the style would draw the tags
        // as plain text under the document.
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        const bool selected = o.state & QStyle::State_Selected;
        QTextDocument doc;
        doc.setDefaultFont(o.font);
        // The style sheet must be set before setHtml, because Qt applies it only to content set
        // afterwards.
        doc.setDefaultStyleSheet(rowStyle(o.palette, selected));
        doc.setTextWidth(o.rect.width() - 8);
        doc.setHtml(html);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Text without a class of its own, such as the title and the snippet, takes its colour
        // from this palette.
        ctx.palette.setColor(
            QPalette::Text, o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        ctx.clip = QRectF(0, 0, o.rect.width() - 8, o.rect.height() - 4);
        p->save();
        // Margins of 4 pixels at the sides and 2 above and below, hence the 8 and the 4 taken off
        // the size. After the move the clip is in the document's own coordinates, starting at 0,
        // 0.
        p->translate(o.rect.left() + 4, o.rect.top() + 2);
        p->setClipRect(ctx.clip);
        doc.documentLayout()->draw(p, ctx);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Three lines: the title, and two of snippet.
        return {option.rect.width(), QFontMetrics(option.font).lineSpacing() * 3 + 8};
    }
};

std::string escaped(const std::string& cp1252) {
    // The text becomes UTF-8 first because fromStdString reads UTF-8; escaping keeps a title such
    // as "a < b" from being taken for a tag.
    return QString::fromStdString(text::cp1252ToUtf8(cp1252)).toHtmlEscaped().toStdString();
}

// A row of the list as code page 1252 rich text, as list items are given. The class is named in
// full: lupdate takes a function that returns std::string for a member of std.
std::string resultRow(const find::Hit& h) {
    std::string html =
        "<b>" + escaped(h.Title.empty() ? orb::window::frmFind::tr8("(untitled)") : h.Title) +
        "</b>";
    if (!h.ClassName.empty())
        html += " &nbsp;<span class=\"cls\">" + escaped(h.ClassName) + "</span>";
    if (h.Kind == 'n')
        html += " <span class=\"note\">" + escaped(orb::window::frmFind::tr8("(note)")) + "</span>";
    // The snippet already carries the hit marks as tags, so it does not go through escaped(),
    // which would show them as text.
    html += "<br>" + find::SnippetHtml(h.Snippet, kMarkOpen, kMarkClose);
    // The row is put together in UTF-8 and converted once, at the end.
    return text::utf8ToCp1252(html);
}

// A row as a screen reader reads it: the words it shows, without the markup.
QString resultReadAs(const find::Hit& h) {
    QString s = h.Title.empty() ? frmFind::tr("(untitled)")
                                : QString::fromStdString(text::cp1252ToUtf8(h.Title));
    if (!h.ClassName.empty())
        s += QStringLiteral(", ") + QString::fromStdString(text::cp1252ToUtf8(h.ClassName));
    if (h.Kind == 'n') s += u' ' + frmFind::tr("(note)");
    // Reads, for example, "Title, Class (note): snippet"; the empty marks leave the hits unmarked.
    return s + QStringLiteral(": ") + QString::fromStdString(find::SnippetText(h.Snippet, "", ""));
}

// Built front to back: g++ 12 at -O2 warns (-Wrestrict) about inserting into the string.
std::string thousands(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5. The test on i keeps 123456 from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    return s;
}

} // namespace

// ---- ProgressBar

ProgressBar::ProgressBar(forms::Control* parent) : Control(new QProgressBar(), parent) {
    static_cast<QProgressBar*>(widget())->setTextVisible(true);
}

void ProgressBar::setRange(int max) {
    // With a maximum of 0, Qt shows a busy indicator instead of a percentage, which suits a build
    // whose total is not yet known.
    static_cast<QProgressBar*>(widget())->setRange(0, max);
}

void ProgressBar::setValue(int value) {
    static_cast<QProgressBar*>(widget())->setValue(value);
}

int ProgressBar::Value() const {
    return static_cast<QProgressBar*>(widget())->value();
}

int ProgressBar::Max() const {
    return static_cast<QProgressBar*>(widget())->maximum();
}

// ---- frmFind

frmFind::frmFind(FindHost& host, forms::Form& owner, std::string cacheRoot)
    : lblFindWhat(this), txtFindText(this), lblFindStatus(this), prgFindIndex(this),
      lstFindResults(this), host_(host), owner_(owner), cacheRoot_(std::move(cacheRoot)) {
    // A tool window of the viewer: above it, and gone with it.
    window()->setParent(owner.window(), Qt::Window);
    // Must come before wireEvents, which connects the actions created here.
    makeControls();
    wireEvents();
}

frmFind::~frmFind() {
    // The timers stop first, so no tick can start a query or look at the build while the window is
    // being taken down.
    tmrFindDelay.setEnabled(false);
    tmrIndexPoll.setEnabled(false);
    build_.Cancel();
}

void frmFind::makeControls() {
    setCaption(tr8("Find text in topics"));
    Move(2400, 1500, 7200, 6600);
    lblFindWhat.Move(120, 120, 6000, 255);
    lblFindWhat.setCaption(tr8("Find topics that contain:"));
    lblFindWhat.setBuddy(txtFindText);
    txtFindText.Move(120, 400, 6840, 315);
    lblFindStatus.Move(120, 800, 6840, 255);
    lblFindStatus.setCaption("");
    prgFindIndex.Move(120, 1080, 6840, 255);
    prgFindIndex.setVisible(false);
    prgFindIndex.setAccessibleName(tr("Indexing progress"));
    lstFindResults.Move(120, 1440, 6840, 4500);
    // Sorting would break the match between a row's number and its place in hits_.
    lstFindResults.setSorted(false);
    lstFindResults.setAccessibleName(tr("Topics found"));
    auto* list = static_cast<QListView*>(lstFindResults.widget());
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new ResultDelegate(list));
    // Holds because sizeHint depends on the font and not on the row's text; the view can then
    // measure one row for all.
    list->setUniformItemSizes(true);
    list->setWordWrap(true);
    tmrFindDelay.setInterval(150);
    tmrFindDelay.setEnabled(false);
    tmrIndexPoll.setInterval(100);
    tmrIndexPoll.setEnabled(false);
    // F3 and Shift+F3 step through the hits on the page from here too.
    nextHit_ = new QAction(window());
    nextHit_->setShortcut(QKeySequence(Qt::Key_F3));
    previousHit_ = new QAction(window());
    previousHit_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    window()->addAction(nextHit_);
    window()->addAction(previousHit_);
    // Escape closes the window, as its close box does.
    close_ = new QAction(window());
    close_->setShortcut(QKeySequence(Qt::Key_Escape));
    window()->addAction(close_);
}

void frmFind::wireEvents() {
    Resize = [this] { Form_Resize(); };
    Unload = [this](bool& cancel) { Form_Unload(cancel); };
    txtFindText.Change = [this] { txtFindText_Change(); };
    txtFindText.KeyDown = [this](int key, int shift) { return txtFindText_KeyDown(key, shift); };
    tmrFindDelay.Tick = [this] { tmrFindDelay_Timer(); };
    tmrIndexPoll.Tick = [this] { tmrIndexPoll_Timer(); };
    lstFindResults.DblClick = [this] { lstFindResults_DblClick(); };
    lstFindResults.KeyDown = [this](int key, int shift) {
        return lstFindResults_KeyDown(key, shift);
    };
    QObject::connect(nextHit_, &QAction::triggered, [this] { nextHit_Triggered(); });
    QObject::connect(previousHit_, &QAction::triggered, [this] { previousHit_Triggered(); });
    QObject::connect(close_, &QAction::triggered, [this] { close_Triggered(); });
}

void frmFind::Open() {
    const std::string path = host_.DatabasePath();
    // For the same database the index and the results are kept. The path is assigned after this
    // call because DatabaseClosed clears it.
    if (path != dbPath_) DatabaseClosed();
    dbPath_ = path;
    // Beside the viewer, so the topics it opens are not hidden behind it.
    if (!placed_) {
        PlaceBeside(owner_);
        // Placed only once, so that later openings keep the position the user gave the window.
        placed_ = true;
    }
    Show();
    window()->raise();
    window()->activateWindow();
    txtFindText.SetFocus();
    // A build stopped by closing the window is started anew here; one still running is left alone.
    if (!dbPath_.empty() && !index_ && !Indexing()) startIndex();
}

// Takes the window back to having no database, but leaves the words typed. With dbPath_ empty, the
// next Open() with a database sees a change and starts afresh.
void frmFind::DatabaseClosed() {
    build_.Cancel();
    tmrIndexPoll.setEnabled(false);
    prgFindIndex.setVisible(false);
    index_.reset();
    hits_.clear();
    lstFindResults.Clear();
    lblFindStatus.setCaption("");
    dbPath_.clear();
}

void frmFind::startIndex() {
    // An index that can be opened at once is used straight away; otherwise one is built and the
    // poll timer opens it when it is done.
    index_ = find::Index::Open(dbPath_, cacheRoot_);
    if (index_) {
        runQuery();
        return;
    }
    build_.Start(dbPath_, cacheRoot_);
    prgFindIndex.setRange(0);
    prgFindIndex.setValue(0);
    prgFindIndex.setVisible(true);
    lblFindStatus.setCaption(tr8("Indexing the topics of this database..."));
    tmrIndexPoll.setEnabled(true);
}

void frmFind::runQuery() {
    hits_.clear();
    lstFindResults.Clear();
    // While the index is being built the list stays empty and the status keeps its progress text;
    // tmrIndexPoll_Timer runs the query once the index is there.
    if (!index_) return;
    const std::string query = text::cp1252ToUtf8(txtFindText.Text());
    bool capped = false;
    hits_ = index_->Search(query, kMaxResults, &capped);
    for (const find::Hit& h : hits_) {
        lstFindResults.AddItem(resultRow(h));
        lstFindResults.setItemData(lstFindResults.NewIndex(), h.JID);
        lstFindResults.setItemAccessibleText(lstFindResults.NewIndex(), resultReadAs(h));
    }
    // A query that is empty or all spaces is told apart first, or it would be reported as words
    // not found. Further down, 50 hits read as "the best 50", since there may be more, and 49 as a
    // plain count.
    if (query.find_first_not_of(' ') == std::string::npos)
        lblFindStatus.setCaption(text::Arg(tr8("%1 topics and notes can be searched."),
                                           {thousands(index_->DocumentCount())}));
    else if (hits_.empty())
        lblFindStatus.setCaption(tr8("No topic contains these words."));
    else if (hits_.size() == 1)
        lblFindStatus.setCaption(tr8("1 topic found. Double-click it to show it."));
    else
        lblFindStatus.setCaption(
            text::Arg(hits_.size() == kMaxResults
                          ? tr8("The best %1 topics found. Double-click one to show it.")
                          : tr8("%1 topics found. Double-click one to show it."),
                      {std::to_string(hits_.size())}));
    if (capped && !query.empty())
        lblFindStatus.setCaption(lblFindStatus.Caption() + " " +
                                 tr8("Only part of the query was looked for: its first 64 "
                                     "words, and some of the words each * stands for."));
}

void frmFind::showResult(int row) {
    // Covers a list with nothing selected, where the row is -1, and Enter with no results, where
    // it is 0.
    if (row < 0 || row >= static_cast<int>(hits_.size())) return;
    host_.ShowHit(hits_[static_cast<std::size_t>(row)], text::cp1252ToUtf8(txtFindText.Text()));
}

void frmFind::Form_Resize() {
    // Leaves 120 twips on either side. A window too narrow for that keeps its last layout, height
    // included.
    const int w = ScaleWidth() - 240, h = ScaleHeight();
    if (w < 600) return;
    txtFindText.setWidth(w);
    lblFindStatus.setWidth(w);
    prgFindIndex.setWidth(w);
    lstFindResults.setWidth(w);
    // The list reaches down to 120 twips above the bottom: with its top at 1440 and a height of
    // 6000 it gets 4440.
    if (h > lstFindResults.Top() + 600) lstFindResults.setHeight(h - lstFindResults.Top() - 120);
}

// Closing stops a build and keeps the window for the next time; nothing half built stays.
void frmFind::Form_Unload(bool& cancel) {
    // Refusing the unload keeps the form alive, so its index and results are there when it is
    // opened again.
    cancel = true;
    build_.Cancel();
    tmrIndexPoll.setEnabled(false);
    prgFindIndex.setVisible(false);
    // Without an index the status may still speak of indexing, which has just been stopped; with
    // one, it describes results that are kept.
    if (!index_) lblFindStatus.setCaption("");
    // The window's position is in pixels and the form's in twips; it is taken over before hiding
    // so that the form reopens there.
    setLeft(forms::pixelsToTwips(window()->x()));
    setTop(forms::pixelsToTwips(window()->y()));
    Hide();
}

void frmFind::txtFindText_Change() {
    // Turning the timer off and on restarts its 150 milliseconds, so the query runs when typing
    // pauses and not at every key.
    tmrFindDelay.setEnabled(false);
    tmrFindDelay.setEnabled(true);
}

bool frmFind::txtFindText_KeyDown(int keyCode, int) {
    if (keyCode == forms::vbKeyDown && lstFindResults.ListCount() > 0) {
        lstFindResults.SetFocus();
        // A row selected earlier stays selected; otherwise the first one is taken.
        if (lstFindResults.ListIndex() < 0) lstFindResults.setListIndex(0);
        return true;
    }
    if (keyCode == forms::vbKeyReturn) {
        // Enter searches at once. Left running, the timer would repeat the query and clear the
        // list after the result was shown.
        tmrFindDelay.setEnabled(false);
        runQuery();
        showResult(lstFindResults.ListIndex() >= 0 ? lstFindResults.ListIndex() : 0);
        return true;
    }
    return false;
}

void frmFind::tmrFindDelay_Timer() {
    // Makes the timer fire once per pause in typing.
    tmrFindDelay.setEnabled(false);
    runQuery();
}

void frmFind::tmrIndexPoll_Timer() {
    const find::Progress& p = build_.progress();
    // Both figures are read once, so the bar and the text in one tick show the same numbers.
    const std::size_t total = p.total, done = p.done;
    prgFindIndex.setRange(static_cast<int>(total));
    prgFindIndex.setValue(static_cast<int>(done));
    switch (build_.state()) {
    case find::BackgroundBuild::State::Running:
        // All topics can be done while the build is still running, as the index has yet to be put
        // together. With a total of 0 the first message stays.
        if (total > 0 && done == total)
            lblFindStatus.setCaption(tr8("Putting the index together..."));
        else if (total > 0)
            lblFindStatus.setCaption(text::Arg(tr8("Indexing the topics: %1 of %2..."),
                                               {thousands(done), thousands(total)}));
        // Only a running build leaves the timer on; the other states go on to the end of the poll
        // below.
        return;
    case find::BackgroundBuild::State::Built:
        // A finished build may still fail to open. index_ is then null, and the failure is
        // reported below.
        index_ = find::Index::Open(dbPath_, cacheRoot_);
        break;
    case find::BackgroundBuild::State::Idle:
    case find::BackgroundBuild::State::Cancelled:
    case find::BackgroundBuild::State::Failed:
        break;
    }
    tmrIndexPoll.setEnabled(false);
    prgFindIndex.setVisible(false);
    if (index_)
        runQuery();
    else if (const std::string& why = build_.failure(); !why.empty())
        lblFindStatus.setCaption(
            text::Arg(tr8("The topics of this database could not be indexed: %1."), {why}));
    else
        lblFindStatus.setCaption(tr8("The topics of this database could not be indexed."));
}

void frmFind::close_Triggered() {
    window()->close();
}

void frmFind::lstFindResults_DblClick() {
    showResult(lstFindResults.ListIndex());
}

bool frmFind::lstFindResults_KeyDown(int keyCode, int) {
    // Other keys are reported as not handled, so the list can use them for moving about.
    if (keyCode != forms::vbKeyReturn) return false;
    showResult(lstFindResults.ListIndex());
    return true;
}

void frmFind::nextHit_Triggered() {
    // Goes straight to the host's StepHit, so it moves through the search hits without asking
    // whether the find bar is open, as the menu commands do.
    host_.StepHit(1);
}

void frmFind::previousHit_Triggered() {
    host_.StepHit(-1);
}

} // namespace orb::window
