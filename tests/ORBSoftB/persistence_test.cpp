// SPDX-License-Identifier: GPL-3.0-or-later
// Properties as they are set, announced, saved and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/ORBSoftB/site.h"
#include "tests/support/pump.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_services.h"

namespace {

using namespace activex;
using softbtest::Button;
using softbtest::solidPicture;
using Names = std::vector<std::string>;

using testsupport::pumpUntil;

// Drives the button control inside a recording site and checks what its setters announce, what
// Save writes into a property bag and what a button built from such a bag holds. Addresses are
// mostly plain paths to small PNG files made here, and their pictures arrive only while events are
// processed. Tests therefore wait with pumpUntil for a picture that should come, and run a fixed
// number of event rounds where nothing should change. The site's list of changes keeps growing, so
// tests clear it just before the step they look at.
std::string pngFile(const testsupport::ScratchDir& dir, const std::string& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(10, 20, 30));
    const std::string path = dir.file(name);
    EXPECT_TRUE(img.save(QString::fromStdString(path), "PNG"));
    return path;
}

TEST(SoftCmdPersistence, SavingWritesEveryKeyInOrderWithExactlyOnePictureKey) {
    const Names rest = {"BackColor",    "Enabled",    "MaskColor",
                        "UseMaskColor", "PlaySounds", "ToolTipText"};
    Button b;
    PropertyBag withPicture;
    b.cmd->UserControl.Save(withPicture);
    Names expected = {"Picture"};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(withPicture.Names(), expected);

    testsupport::ScratchDir dir;
    // Saved straight afterwards without waiting for the download: the address alone decides which
    // of the two keys is written.
    b.cmd->setURLPicture(pngFile(dir, "p.png", 3, 3));
    PropertyBag withUrl;
    b.cmd->UserControl.Save(withUrl);
    // The address takes the picture's place at the front, and the other six keys keep their order.
    expected[0] = "URLPicture";
    EXPECT_EQ(withUrl.Names(), expected);
}

TEST(SoftCmdPersistence, AStoredDesignRoundTripsThroughTheBagsText) {
    Button b;
    b.cmd->setBackColor(0x00336699);
    b.cmd->setEnabled(VARIANT_FALSE);
    b.cmd->setMaskColor(0x00FF00FF);
    b.cmd->setUseMaskColor(VARIANT_TRUE);
    b.cmd->setPlaySounds(VARIANT_TRUE);
    b.cmd->setToolTipText("tip");
    PropertyBag saved;
    b.cmd->UserControl.Save(saved);
    // Going through the text form tests writing and parsing together, not just the values held in
    // memory.
    auto text = PropertyBag::FromContents(saved.Contents());
    ASSERT_TRUE(text);

    Button copy(30, 30, true, *text);
    EXPECT_EQ(copy.cmd->BackColor(), 0x00336699u);
    EXPECT_EQ(copy.cmd->Enabled(), VARIANT_FALSE);
    EXPECT_EQ(copy.cmd->MaskColor(), 0x00FF00FFu);
    EXPECT_EQ(copy.cmd->UseMaskColor(), VARIANT_TRUE);
    EXPECT_EQ(copy.cmd->PlaySounds(), VARIANT_TRUE);
    EXPECT_EQ(copy.cmd->ToolTipText(), "tip");
    ASSERT_TRUE(copy.cmd->Picture());
    // Compared by image, since a picture read back from text is an object of its own and need not
    // be the same pointer.
    EXPECT_EQ(copy.cmd->Picture()->Image(), b.cmd->Picture()->Image());
}

TEST(SoftCmdPersistence, AStoredAddressWinsOverAStoredPictureAndIsDownloaded) {
    testsupport::ScratchDir dir;
    PropertyBag bag;
    // The stored picture is 9 by 9 and the file 5 by 6, so the size shows which of them the button
    // ended up with.
    bag.WriteProperty("Picture", Variant(solidPicture(9, 9)));
    bag.WriteProperty("URLPicture", pngFile(dir, "u.png", 5, 6));
    Button b(30, 30, true, bag);
    EXPECT_FALSE(b.cmd->Picture()); // the stored picture was not read
    // An assertion, because the next line reads through the picture pointer.
    ASSERT_TRUE(pumpUntil([&] { return b.cmd->Picture() != nullptr; }));
    EXPECT_EQ(b.cmd->Picture()->Image().size(), QSize(5, 6));
    EXPECT_EQ(b.cmd->URLPicture(), dir.file("u.png")); // the address stays
}

TEST(SoftCmdPersistence, NewInstanceDefaults) {
    AppGuard app;
    softbtest::RecordingSite site;
    // Starts as true so that the false expected below can only come from the control itself.
    site.tabStop = true;
    orbsoftb::SoftCmd c;
    c.UserControl.setSite(&site);
    c.UserControl.InitNew();
    EXPECT_EQ(c.BackColor(), 0x8000000Fu);
    EXPECT_EQ(c.Enabled(), VARIANT_TRUE);
    EXPECT_EQ(c.UseMaskColor(), VARIANT_FALSE);
    EXPECT_EQ(c.MaskColor(), 0xFFFFFFu);
    EXPECT_FALSE(site.tabStop);
    EXPECT_EQ(c.UserControl.ScaleMode(), vbPixels);
    EXPECT_EQ(c.ToolTipText(), "");
}

TEST(SoftCmdProperties, EachPutAnnouncesItsName) {
    Button b;
    b.cmd->setToolTipText("x");
    b.cmd->setPlaySounds(VARIANT_TRUE);
    b.cmd->setMaskColor(1);
    b.cmd->setUseMaskColor(VARIANT_TRUE);
    b.cmd->setBackColor(2);
    b.cmd->setEnabled(VARIANT_TRUE);
    b.cmd->setPicture(solidPicture(2, 2));
    // The comparison covers order and count, so a setter that announced twice, or under another
    // name, would fail here.
    EXPECT_EQ(b.site.changes, (Names{"ToolTipText", "PlaySounds", "MaskColor", "UseMaskColor",
                                     "BackColor", "Enabled", "Picture"}));
}

TEST(SoftCmdProperties, APictureAssignedAfterAnAddressEmptiesItAndOutlivesItsDownload) {
    testsupport::ScratchDir dir;
    Button b;
    b.cmd->setURLPicture(pngFile(dir, "late.png", 7, 7));
    // Drops what setting the address announced, leaving only the changes made by setPicture.
    b.site.changes.clear();
    const Picture mine = solidPicture(3, 3);
    b.cmd->setPicture(mine);
    EXPECT_EQ(b.cmd->URLPicture(), "");
    // Emptying the address is announced as a change of its own, ahead of the picture.
    EXPECT_EQ(b.site.changes, (Names{"URLPicture", "Picture"}));
    // There is no event to wait for when nothing should happen, so the download gets twenty rounds
    // in which it could still arrive.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(b.cmd->Picture(), mine); // the older address's download does not land
}

TEST(SoftCmdProperties, TheSameAddressDoesNothingAndAnEmptyOneRemovesThePicture) {
    testsupport::ScratchDir dir;
    Button b;
    const std::string url = pngFile(dir, "a.png", 4, 4);
    b.cmd->setURLPicture(url);
    // The button already has a picture, so a null check would succeed at once; only the 4 by 4
    // size shows that the download has landed.
    ASSERT_TRUE(pumpUntil([&] { return b.cmd->Picture()->Image().size() == QSize(4, 4); }));
    b.site.changes.clear();
    b.cmd->setURLPicture(url);
    EXPECT_TRUE(b.site.changes.empty());
    // Unlike a download, removal takes effect within the call, so no events are processed before
    // the checks.
    b.cmd->setURLPicture("");
    EXPECT_FALSE(b.cmd->Picture());
    EXPECT_EQ(b.site.changes, (Names{"URLPicture", "Picture"}));
}

TEST(SoftCmdProperties, AnUnreadableAddressLeavesThePicture) {
    testsupport::ScratchDir dir;
    Button b;
    const Picture before = b.cmd->Picture();
    // Two ways to fail: a file that exists but holds no image, and an address of a kind the
    // control does not load. Neither may disturb the picture already shown.
    b.cmd->setURLPicture(dir.write("not.png", "no image here"));
    b.cmd->setURLPicture("gopher://nowhere/x.png");
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(b.cmd->Picture(), before);
}

TEST(SoftCmdProperties, RefusedAndEmptyPictures) {
    testsupport::ScratchDir dir;
    // Installed before the buttons are made, so a message box is recorded in calls instead of
    // waiting for someone to close it.
    testsupport::ScopedTestServices fakes;
    Button run;
    const Picture before = run.cmd->Picture();
    run.cmd->setPicture(StdPicture::Metafile(100, 100));
    EXPECT_EQ(run.cmd->Picture(), before);
    EXPECT_TRUE(fakes.messageBoxes->calls.empty()); // silent at run time
    EXPECT_TRUE(run.site.changes.empty());

    Button design(30, 30, false);
    design.cmd->setPicture(StdPicture::Metafile(100, 100));
    // The list was empty after the run-time button's refusal, so this one entry belongs to the
    // design-time button.
    ASSERT_EQ(fakes.messageBoxes->calls.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes->calls[0].title, "butTest");
    EXPECT_EQ(fakes.messageBoxes->calls[0].style, services::vbOKOnly);

    // A picture with no bitmap behind it is not refused like the metafile: it counts as no picture
    // and clears the button.
    run.cmd->setPicture(StdPicture::FromBitmap(nullptr)); // handle 0
    EXPECT_FALSE(run.cmd->Picture());
    run.cmd->setUseMaskColor(VARIANT_TRUE); // nothing to draw, no error
    EXPECT_EQ(run.cmd->UseMaskColor(), VARIANT_TRUE);
}

TEST(SoftCmdProperties, BooleansAreNormalisedToTrue) {
    Button b;
    // VARIANT_TRUE is -1, so 5 and 2 must be converted on the way in. Kept as they are, they would
    // count as true in a test for non-zero but fail a comparison with VARIANT_TRUE.
    b.cmd->setPlaySounds(5);
    b.cmd->setUseMaskColor(2);
    EXPECT_EQ(b.cmd->PlaySounds(), VARIANT_TRUE);
    EXPECT_EQ(b.cmd->UseMaskColor(), VARIANT_TRUE);
}

} // namespace
