// SPDX-License-Identifier: GPL-3.0-or-later
// ORBinit's branches and the hand-over, against the real offscreen window.
#include <QBuffer>
#include <QImage>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/text/qtext.h"
#include "tests/viewer/window/window_fixture.h"
#include "viewer/state/handover.h"

namespace {

using hdbpack::makeObject;
using windowtest::WindowTest;
namespace kind = orb::hdb::kind;

hdbpack::Database sample(const std::string& word) {
    hdbpack::Database db;
    db.fontName = "Times New Roman";
    db.fontSize = 12;
    db.classes = {"Alpha", "Beta"};
    db.objects = {
        makeObject(kind::Topic, "Alpha", "Two", 2, "{\\rtf1 " + word + " two\\par}"),
        makeObject(kind::Topic, "Alpha", "Three", 3, "{\\rtf1 " + word + " three\\par}"),
        makeObject(kind::Topic, "Beta", "Seven", 7, "{\\rtf1 " + word + " seven\\par}"),
    };
    db.keywords = {{"alpha", 2}, {"seven", 7}};
    return db;
}

class ORBinit : public WindowTest {
  protected:
    std::string first = write("First.hdb", sample("first"));
    std::string second = write("Second.hdb", sample("second"));
};

TEST_F(ORBinit, LoadsTheDatabaseAndShowsTheTopic) {
    frm.ORBinit("-DB" + first + " -JID2");
    EXPECT_TRUE(frm.Visible());
    EXPECT_EQ(g.gDBPath, first);
    EXPECT_TRUE(g.gDBFile.isOpen()); // found although the request was lower-cased
    EXPECT_EQ(g.gCurrentKey, "_t2");
    EXPECT_EQ(pageText(), "first two");
    EXPECT_EQ(frm.tvwAll.Nodes.Count(), 1 + 2 + 3);
    EXPECT_EQ(frm.lstKeywords.ListCount(), 2);
    EXPECT_TRUE(frm.mnuSaveAsRTF.Enabled());
    EXPECT_TRUE(frm.picVP.Visible());
    // Classes folded, the root unfolded, and the shown topic's class opened to show it.
    EXPECT_TRUE(frm.tvwAll.Nodes.Item(1)->Expanded());
    EXPECT_FALSE(frm.tvwAll.Nodes.Item("_cBeta")->Expanded());
    EXPECT_TRUE(frm.tvwAll.Nodes.Item("_cAlpha")->Expanded());
    EXPECT_EQ(frm.Caption(), "orb");
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
}

TEST_F(ORBinit, SameDatabaseShowsAnotherTopicWithoutLoadingAgain) {
    frm.ORBinit("-db" + first + " -jid2");
    forms::Node* alpha = frm.tvwAll.Nodes.Item("_cAlpha");
    alpha->setExpanded(true); // a load would fold the classes again
    frm.vsbVP.setValue(4);
    frm.ORBinit("-jid3");
    EXPECT_EQ(pageText(), "first three");
    EXPECT_EQ(frm.tvwAll.Nodes.Item("_cAlpha"), alpha);
    EXPECT_TRUE(alpha->Expanded());
    EXPECT_EQ(frm.vsbVP.Value(), 0);
    EXPECT_EQ(frm.picPA.box().Top(), 0);
    // JID 1 on the same database loads it again.
    frm.ORBinit("-jid1");
    EXPECT_FALSE(frm.tvwAll.Nodes.Item("_cAlpha")->Expanded());
}

TEST_F(ORBinit, ClipboardTopicFontDependsOnWhetherTheDatabaseWasLoaded) {
    fakes.clipboard->text = "from the clipboard";
    frm.ORBinit("-db" + first + " -jid2");
    frm.ORBinit("-jid-1"); // same database: Arial 10
    EXPECT_EQ(g.gFontName, "Arial");
    EXPECT_EQ(g.gFontSize, 10);
    EXPECT_EQ(frm.txtEditor.Text(), "from the clipboard");
    ASSERT_FALSE(frm.picPA.Ops().empty());
    EXPECT_EQ(pageText(), "from the clipboard");
    EXPECT_EQ(frm.picPA.Ops().back().Font.Name, "Arial");

    frm.ORBinit("-db" + second + " -jid-1"); // another one: its header font
    EXPECT_EQ(g.gDBPath, second);
    EXPECT_EQ(g.gFontName, "Times New Roman");
    EXPECT_EQ(g.gFontSize, 12);
    EXPECT_EQ(pageText(), "from the clipboard");
    EXPECT_EQ(frm.picPA.Ops().back().Font.Size, 12);
}

TEST_F(ORBinit, FlagsWithoutADatabaseShowTheUsageMessage) {
    frm.tmrTextScan.setEnabled(true);
    frm.ORBinit("-JID5");
    EXPECT_TRUE(frm.Visible());
    EXPECT_FALSE(frm.tmrTextScan.Enabled());
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt,
              "Invalid combination of command line flags. Usage: <ORB "
              "-DBc:\\hdb\\example.hdb -JID2>  or something like  <ORB "
              "-DBc:\\hdb\\example.hdb -Kmykeyword>.");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbCritical + services::vbOKOnly);
    EXPECT_FALSE(g.gDBFile.isOpen());
    EXPECT_EQ(fakes.ending->count, 0);
}

TEST_F(ORBinit, InvalidFileShowsTheMessageAndEnds) {
    const std::string bad = dir.path() + "bad.hdb";
    std::ofstream(bad, std::ios::binary) << std::string(300, '\0'); // every section bound 0
    frm.ORBinit(bad);
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "This is not a valid .HDB file!");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbCritical);
    EXPECT_EQ(fakes.ending->count, 1);
    EXPECT_EQ(fakes.ending->status, 1); // failed
    EXPECT_EQ(g.gDBPath, "");
    EXPECT_FALSE(g.gDBFile.isOpen());
    EXPECT_EQ(fakes.pointers->mousePointer(), 0); // the default pointer
}

TEST_F(ORBinit, BarePathKeepsTheJidShown) {
    frm.ORBinit("-db" + first + " -jid7");
    frm.ORBinit("  " + second + "  ");
    EXPECT_EQ(g.gDBPath, second);
    EXPECT_EQ(g.gJID, 7);
    EXPECT_EQ(pageText(), "second seven");
}

// The file manager hands over the path as it is, blanks, "-" and letters beyond ASCII and
// all: the file opens, and the tree's root shows the path as written.
TEST_F(ORBinit, FileManagersPathOpensAndTheRootShowsIt) {
    std::filesystem::create_directories(dir.path() + "my docs");
    const std::string path = dir.path() + "my docs/x-ray T\xC3\xBCr -k.hdb";
    ASSERT_TRUE(hdbpack::build(sample("tour")).write(path));
    frm.ORBinit(path);
    EXPECT_TRUE(g.gDBFile.isOpen());
    ASSERT_NE(frm.tvwAll.Nodes.Item(1), nullptr);
    const QString root = text::toQString(frm.tvwAll.Nodes.Item(1)->Text());
    EXPECT_EQ(root, QString::fromUtf8(g.gDBPath.c_str()));
    EXPECT_TRUE(root.endsWith(QString::fromUtf8("my docs/x-ray t\xC3\xBCr -k.hdb")))
        << root.toStdString();
    EXPECT_EQ(frm.tvwAll.Nodes.Count(), 6); // root, two classes, three topics
}

TEST_F(ORBinit, KeywordOpensTheSearchPanelInsteadOfATopic) {
    frm.ORBinit(""); // running already, so the inner width is the shown window's
    QApplication::processEvents();
    frm.ORBinit("-db" + first + " -jid2 -kAlpha");
    EXPECT_EQ(g.gJID, 0);
    EXPECT_EQ(frm.txtKeyword.Text(), "alpha");
    EXPECT_TRUE(frm.fraSearch.Visible());
    EXPECT_FALSE(frm.tvwAll.Visible());
    EXPECT_EQ(frm.tabORB.SelectedItem(), 2);
    EXPECT_EQ(frm.sldORB.Value(), frm.ScaleWidth() / 2);
    // No topic is shown: the start page is.
    EXPECT_TRUE(frm.start.Showing());
    EXPECT_EQ(pageText().rfind("First", 0), 0u);
}

TEST_F(ORBinit, BlankTextOnlyShowsAndArrangesTheWindow) {
    frm.ORBinit("   ");
    EXPECT_TRUE(frm.Visible());
    EXPECT_TRUE(frm.tabORB.Visible());
    EXPECT_EQ(g.gDBPath, "");
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
}

// A request to the running viewer that names no database it can load costs the reader
// nothing: the message, and the open database with its tree, page and history stay, so the
// next request of the same file still shows its topics.
TEST_F(ORBinit, BadRequestToTheRunningViewerKeepsTheOpenDatabase) {
    const std::string fifo = dir.path() + "fifo.hdb";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string invalid = dir.path() + "bad.hdb";
    std::ofstream(invalid, std::ios::binary) << std::string(300, '\0');
    const std::string rows[][2] = {
        {"a file that is not there", lower(dir.path() + "gone.hdb")},
        {"a file that is no database", lower(invalid)},
        {"an endless device", "/dev/zero"},
        {"a FIFO, which would hold an open", lower(fifo)},
        {"a file of the process's memory", "/proc/self/mem"},
    };
    frm.ORBinit("-db" + first + " -jid2");
    frm.ORBinit("-jid7");
    const auto historyTop = g.gHistoryTop;
    for (const auto& [name, path] : rows) {
        SCOPED_TRACE(name);
        fakes.messageBoxes->calls.clear();
        frm.ORBinit("-db" + path + " -jid3");
        ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
        EXPECT_EQ(fakes.messageBoxes->calls[0].prompt, "This is not a valid .HDB file!");
        EXPECT_EQ(fakes.ending->count, 0);
        EXPECT_EQ(g.gDBPath, first);
        EXPECT_EQ(g.gJID, 7);
        EXPECT_TRUE(g.gDBFile.isOpen());
        EXPECT_EQ(frm.tvwAll.Nodes.Count(), 6);
        EXPECT_EQ(pageText(), "first seven");
        EXPECT_EQ(g.gHistoryTop, historyTop);
    }
    frm.ORBinit("-jid2");
    EXPECT_EQ(pageText(), "first two");
}

TEST_F(ORBinit, StartWithAPathThatCannotBeOpenedStillShowsTheWindow) {
    frm.ORBinit("-db" + lower(dir.path() + "gone.hdb") + " -jid3");
    EXPECT_TRUE(frm.Visible());
    EXPECT_FALSE(g.gDBFile.isOpen());
}

class HandOver : public ORBinit {
  protected:
    std::string handOverFile() const {
        return dir.path() + std::string(orb::state::kHandOverFileName);
    }
    void put(const std::string& bytes) const {
        std::ofstream(handOverFile(), std::ios::binary) << bytes;
    }
};

TEST_F(HandOver, TimerPicksUpTheFileAndShowsTheTopic) {
    frm.ORBinit("-db" + first + " -jid2");
    frm.tmrFileScan.setEnabled(true);
    put("-jid7");
    ASSERT_TRUE(pumpUntil([&] { return pageText() == "first seven"; })) << pageText();
    EXPECT_FALSE(std::filesystem::exists(handOverFile()));
    EXPECT_EQ(g.gJID, 7);
    EXPECT_EQ(g.gHandOverLen, 0);
}

// The folder is watched: a file put there is taken at once, long before the next tick.
TEST_F(HandOver, FileIsTakenAsSoonAsItArrives) {
    frm.ORBinit("-db" + first + " -jid2");
    frm.tmrFileScan.setInterval(60000); // no tick comes in time
    frm.tmrFileScan.setEnabled(true);
    frm.Form_Load();
    put("-jid7");
    // Half the interval at most, however busy the machine: the tick cannot have taken it.
    ASSERT_TRUE(pumpUntil([&] { return pageText() == "first seven"; }, 30000)) << pageText();
    EXPECT_FALSE(std::filesystem::exists(handOverFile()));
}

// A request that comes while another one's message box is open waits for it, then is
// carried out: none is lost, none runs inside another.
TEST_F(HandOver, RequestsComingDuringAMessageBoxWaitTheirTurn) {
    frm.ORBinit("-db" + first + " -jid2");
    std::vector<std::string> seen;
    fakes.messageBoxes->onShow = [&](const std::string&) {
        frm.TakeRequest({"-jid7", ""});
        seen.push_back(pageText());
    };
    frm.TakeRequest({"-db" + lower(dir.path() + "gone.hdb"), ""});
    EXPECT_EQ(seen, std::vector<std::string>{"first two"});
    EXPECT_EQ(pageText(), "first seven");
    EXPECT_EQ(g.gDBPath, first);
}

TEST_F(HandOver, EmptyFileStaysAndNothingChanges) {
    frm.ORBinit("-db" + first + " -jid2");
    put("");
    frm.tmrFileScan_Timer();
    frm.tmrFileScan_Timer();
    EXPECT_TRUE(std::filesystem::exists(handOverFile()));
    EXPECT_EQ(pageText(), "first two");
    EXPECT_EQ(g.gJID, 2);
}

TEST_F(HandOver, PageTimerArrangesAfterAResizeAndLaysOutOnce) {
    frm.ORBinit("-db" + first + " -jid2");
    g.gResizePending = orb::state::True;
    g.gLayoutBusy = orb::state::False;
    frm.tmrTextScan.setEnabled(true);
    frm.tmrTextScan_Timer();
    EXPECT_EQ(g.gResizePending, orb::state::False);
    EXPECT_FALSE(frm.tmrTextScan.Enabled());
    EXPECT_EQ(pageText(), "first two");
    // Held back: the tick arranges nothing and lays nothing out.
    frm.txtEditor.setText("changed");
    g.gLayoutBusy = orb::state::True;
    frm.tmrTextScan_Timer();
    EXPECT_EQ(pageText(), "first two");
}

} // namespace

namespace {

class Page : public WindowTest {
  protected:
    std::string open(const std::string& rtf) {
        hdbpack::Database db;
        db.classes = {"Alpha"};
        db.objects = {makeObject(kind::Topic, "Alpha", "Page", 2, rtf)};
        return write("Page.hdb", db);
    }
};

TEST_F(Page, LinkLabelsAreRealControlsOnThePageAndReportTheirIndex) {
    frm.ORBinit("-db" + open("{\\rtf1 See <jt=R&D notes,7> and <jn=this,9> now.\\par}") + " -jid2");
    ASSERT_EQ(static_cast<std::size_t>(frm.lblJT.Count()), 2u);
    ASSERT_EQ(static_cast<std::size_t>(frm.lblJN.Count()), 2u);
    orb::window::LinkControl& jt = *frm.lblJT(1);
    ASSERT_NE(jt.control(), nullptr) << "in view: a widget on the page";
    EXPECT_FALSE(frm.lblJT(0)->Visible()); // the template
    EXPECT_TRUE(jt.Visible());
    EXPECT_EQ(jt.Caption(), "R&D notes");
    EXPECT_EQ(static_cast<QLabel*>(jt.widget())->text(), "R&D notes"); // "&" as is
    EXPECT_EQ(jt.Tag(), "7");
    EXPECT_EQ(jt.ForeColor(), 0xC00000u);
    EXPECT_EQ(frm.lblJN(1)->ForeColor(), 0x00C000u);
    EXPECT_EQ(frm.lblJN(1)->Caption(), "this ");
    EXPECT_TRUE(jt.FontUnderline());
    EXPECT_EQ(jt.MousePointer(), 14);
    EXPECT_EQ(jt.Parent(), &frm.picPA.box());
    EXPECT_GT(jt.Left(), 0);
    std::vector<int> clicked;
    frm.lblJN.Click = [&](int index) { clicked.push_back(index); };
    if (frm.lblJN(1)->Click) frm.lblJN(1)->Click();
    EXPECT_EQ(clicked, (std::vector<int>{1}));
    // The next layout unloads them.
    frm.ORBinit("-jid2");
    EXPECT_EQ(frm.links.Count(orb::page::LinkArray::lblJT), 2);
}

// Forty tags of one 4000 x 4000 picture (a small PNG file, 64 MB of pixels once decoded)
// hold one decoded copy between them, not forty; another picture has its own.
TEST_F(Page, TagsOfOnePictureShareOneDecodedCopy) {
    auto png = [](int size, Qt::GlobalColor colour) {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    };
    hdbpack::Database db;
    db.classes = {"Alpha"};
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 40; ++i)
        rtf += "<sp=p,7>x ";
    db.objects = {makeObject(kind::Topic, "Alpha", "Page", 2, rtf + "<sp=q,8>\\par}"),
                  makeObject(kind::Picture, "Alpha", "Big", 7, png(4000, Qt::darkCyan)),
                  makeObject(kind::Picture, "Alpha", "Small", 8, png(30, Qt::red))};
    frm.ORBinit("-db" + write("Pictures.hdb", db) + " -jid2");
    ASSERT_EQ(frm.links.Count(orb::page::LinkArray::imgJP), 42);
    const qint64 shared = frm.imgJP(1)->Picture().cacheKey();
    for (int i = 1; i <= 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frm.imgJP(i)->Picture().cacheKey(), shared);
        EXPECT_EQ(frm.imgJP(i)->Picture().width(), 4000);
    }
    EXPECT_NE(frm.imgJP(41)->Picture().cacheKey(), shared);
    EXPECT_EQ(frm.imgJP(41)->Picture().width(), 30);
    EXPECT_TRUE(fakes.messageBoxes->calls.empty());
}

// A long topic of link buttons: the elements are values, widgets only where the viewport
// shows the page. Scrolling brings widgets to the elements that come into view and takes
// them from those that leave it; a click on one that came into view works as any other.
TEST_F(Page, OnlyTheLinksInViewHaveWidgetsAndScrollingBringsTheOthers) {
    constexpr int kLines = 300;
    std::string rtf = "{\\rtf1 ";
    for (int line = 1; line <= kLines; ++line)
        rtf += "<jb=x,3> line " + std::to_string(line) + "\\par ";
    hdbpack::Database db;
    db.classes = {"Alpha"};
    db.objects = {makeObject(kind::Topic, "Alpha", "Page", 2, rtf + "}"),
                  makeObject(kind::Topic, "Alpha", "Target", 3, "{\\rtf1 target\\par}")};
    frm.ORBinit("-db" + write("Long.hdb", db) + " -jid2");
    ASSERT_EQ(frm.butJB.Count(), kLines + 1);
    auto withWidgets = [&] {
        std::vector<int> have;
        for (int i = 1; i <= kLines; ++i)
            if (frm.butJB(i)->control()) have.push_back(i);
        return have;
    };
    std::vector<int> shown = withWidgets();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 1);
    EXPECT_LT(shown.size(), 40u) << "a viewport's worth, not the page's";
    // Without a widget an element still has everything the layout gave it.
    const orb::window::LinkControl& last = *frm.butJB(kLines);
    EXPECT_EQ(last.control(), nullptr);
    EXPECT_EQ(last.Tag(), "3");
    EXPECT_TRUE(last.Visible());
    EXPECT_GT(last.Top(), frm.picVP.ScaleHeight());

    // The last line at the viewport's top.
    frm.vsbVP.setValue(last.Top() / orb::page::kScrollStepTwips);
    QApplication::processEvents();
    shown = withWidgets();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), kLines);
    EXPECT_GT(shown.front(), 1);
    EXPECT_LT(shown.size(), 40u);
    // The widget sits where the element is, in the part of the page the viewport shows.
    QWidget* button = frm.butJB(kLines)->control()->widget();
    EXPECT_TRUE(button->isVisible());
    const QPoint inViewport = button->mapTo(frm.picVP.widget(), QPoint(0, 0));
    EXPECT_GE(inViewport.y(), 0);
    EXPECT_LT(inViewport.y(), frm.picVP.widget()->height());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        button->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QApplication::processEvents();
    EXPECT_EQ(pageText(), "target");
    EXPECT_EQ(frm.vsbVP.Value(), 0);
    EXPECT_EQ(frm.butJB.Count(), 1); // the new page has none
}

TEST_F(Page, TopicThatFailsTwiceReloadsOnceAndReportsOnce) {
    frm.ORBinit("-db" + open("{\\rtf1 fine <b never closed\\par}") + " -jid2");
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].prompt.rfind(
                  "This Topic contains severe errors and cannot be displayed correctly.", 0),
              0u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbCritical);
    EXPECT_EQ(fakes.ending->count, 0);
    EXPECT_TRUE(g.gDBFile.isOpen());
    EXPECT_EQ(frm.tvwAll.Nodes.Count(), 3); // loaded again by the retry, still whole
    EXPECT_EQ(pageText(), "fine");
    EXPECT_TRUE(frm.tmrFileScan.Enabled());
}

} // namespace
