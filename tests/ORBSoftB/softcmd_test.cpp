// SPDX-License-Identifier: GPL-3.0-or-later
// The button on screen: the mouse table, states and their drawing, sounds, the tooltip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QToolTip>

#include "ORBSoftB/modtooltip.h"
#include "platform/activex/colour.h"
#include "tests/ORBSoftB/site.h"
#include "tests/support/pump.h"
#include "tests/support/test_services.h"

namespace {

using namespace activex;
using orbsoftb::SoftCmd;
using softbtest::Button;
using Flags = SoftCmd::Flags;

// Sends mouse and window messages straight to a button's handle and checks what they leave behind:
// state, interaction flags, mouse capture, reported events, sounds, drawn pixels and tooltip text.
// The tests share a few constant steps, which send replays in order, so each message acts on the
// state left by the one before. Mouse capture and the tooltip window outlast a single message,
// which is why tests that leave a hover running release the capture at the end. The tooltip tests
// also count on every earlier button being gone when they start.
struct Step {
    UINT msg;
    WPARAM keys;
    int x, y;
};
constexpr Step moveIn{WM_MOUSEMOVE, 0, 5, 5};
// x = 40 lies beyond the default width of 30 while y stays within the height, so the pointer
// leaves across one edge only.
constexpr Step moveOut{WM_MOUSEMOVE, 0, 40, 5};
constexpr Step downIn{WM_LBUTTONDOWN, MK_LBUTTON, 5, 5};
// The key mask of a button-up message lists what is still held after the release, hence 0 and not
// MK_LBUTTON.
constexpr Step upIn{WM_LBUTTONUP, 0, 5, 5};
// MK_LBUTTON in the mask is what tells a drag from a plain move: a drag out keeps the hover and
// the capture, while moveOut with mask 0 ends both.
constexpr Step dragOut{WM_MOUSEMOVE, MK_LBUTTON, 40, 5};
constexpr Step dragIn{WM_MOUSEMOVE, MK_LBUTTON, 6, 6};
constexpr Step upOut{WM_LBUTTONUP, 0, 40, 5};

// SendMessageA returns only after the window procedure has handled the message, so a test may read
// the button's state on the next line without running an event loop. MAKELPARAM packs x into the
// low word and y into the high word, as client coordinates.
void send(Button& b, const Step& s) {
    SendMessageA(b.hwnd(), s.msg, s.keys, MAKELPARAM(s.x, s.y));
}

// One message sequence and what must hold after its last step. The events are the full list in
// order, so an extra event fails a row just as a lost one does.
struct Row {
    const char* name;
    std::vector<Step> steps;
    std::int16_t state;
    Flags flags; // hover, pressed, pressedOutside, hasFocus, popUpRaised
    // Whether the button's window holds the mouse capture at the end. In the table this agrees
    // with the hover flag row by row, since the capture is what lets a hovering button see the
    // pointer leave.
    bool captured;
    std::vector<std::string> events;
};

TEST(SoftCmdMouse, EventSequencesLeaveTheStatesFlagsAndEventsOfTheTable) {
    // The first row traces as follows: moveIn gives PopUp and MouseMove, downIn gives MouseDown,
    // dragOut gives MouseMove, and upOut gives MouseUp with no Click and ends the hover. When the
    // release falls inside, Click comes before MouseUp. A press with no hover before it gets its
    // PopUp last, after MouseUp.
    const Row rows[] = {
        {"press, leave, release outside: no click, hover over",
         {moveIn, downIn, dragOut, upOut},
         orbsoftb::StateFlat,
         {false, false, false, false, false},
         false,
         {"PopUp", "MouseMove", "MouseDown", "MouseMove", "MouseUp"}},
        {"press, leave, come back, release: a click",
         {moveIn, downIn, dragOut, dragIn, upIn},
         orbsoftb::StateRaised,
         {true, false, false, false, true},
         true,
         {"PopUp", "MouseMove", "MouseDown", "MouseMove", "MouseMove", "Click", "MouseUp"}},
        {"leaving while held draws raised and keeps the press outside",
         {moveIn, downIn, dragOut},
         orbsoftb::StateRaised,
         {true, false, true, false, true},
         true,
         {"PopUp", "MouseMove", "MouseDown", "MouseMove"}},
        {"coming back while held draws sunken",
         {moveIn, downIn, dragOut, dragIn},
         orbsoftb::StateSunken,
         {true, true, false, false, true},
         true,
         {"PopUp", "MouseMove", "MouseDown", "MouseMove", "MouseMove"}},
        {"the right button does not press",
         {moveIn, {WM_RBUTTONDOWN, MK_RBUTTON, 5, 5}, {WM_RBUTTONUP, 0, 5, 5}},
         orbsoftb::StateRaised,
         {true, false, false, false, true},
         true,
         {"PopUp", "MouseMove", "MouseDown", "MouseUp"}},
        {"moving with the left button held starts no hover",
         {{WM_MOUSEMOVE, MK_LBUTTON, 5, 5}},
         orbsoftb::StateFlat,
         {false, false, false, false, false},
         false,
         {"MouseMove"}},
        {"the move that ends a hover is not reported",
         {moveIn, moveOut},
         orbsoftb::StateFlat,
         {false, false, false, false, false},
         false,
         {"PopUp", "MouseMove"}},
        {"a click keeps the PopUp already raised",
         {moveIn, downIn, upIn, moveIn, downIn, upIn},
         orbsoftb::StateRaised,
         {true, false, false, false, true},
         true,
         {"PopUp", "MouseMove", "MouseDown", "Click", "MouseUp", "MouseMove", "MouseDown", "Click",
          "MouseUp"}},
        {"a new hover after leaving raises PopUp again",
         {moveIn, moveOut, moveIn},
         orbsoftb::StateRaised,
         {true, false, false, false, true},
         true,
         {"PopUp", "MouseMove", "PopUp", "MouseMove"}},
        {"the far edge counts as inside",
         {{WM_MOUSEMOVE, 0, 30, 30}},
         orbsoftb::StateRaised,
         {true, false, false, false, true},
         true,
         {"PopUp", "MouseMove"}},
        {"a press without a hover first still clicks and then hovers",
         {downIn, upIn},
         orbsoftb::StateRaised,
         {true, false, false, false, true},
         true,
         {"MouseDown", "Click", "MouseUp", "PopUp"}},
        {"cancel mode ends hover and press",
         {moveIn, downIn, {WM_CANCELMODE, 0, 0, 0}},
         orbsoftb::StateFlat,
         {false, false, false, false, false},
         false,
         {"PopUp", "MouseMove", "MouseDown"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new button for each row starts flat with an empty event list, so no row depends on the
        // one before it.
        Button b;
        b.cmd->UserControl.widget()->show();
        for (const Step& s : r.steps)
            send(b, s);
        EXPECT_EQ(b.cmd->State(), r.state);
        EXPECT_EQ(b.cmd->InteractionFlags(), r.flags);
        // Must be read before the ReleaseCapture below, which would make the rows that expect a
        // capture fail.
        EXPECT_EQ(GetCapture() == b.hwnd(), r.captured);
        EXPECT_EQ(b.site.events, r.events);
        // Rows that end in a hover still hold the capture here; letting go keeps it from reaching
        // the next row's button.
        ReleaseCapture();
    }
}

// The four arguments are the button, the shift state, x and y. MK_LBUTTON arrives as button 1 and
// MK_SHIFT as shift state 1, both 16-bit integers, and the position (7, 9) arrives as
// single-precision floats.
TEST(SoftCmdMouse, EventArgumentsArriveUnchanged) {
    Button b;
    std::vector<Variant> seen;
    struct Site : softbtest::RecordingSite {
        std::vector<Variant>* seen;
        void OnEvent(const MemberDesc& e, std::span<Variant> args) override {
            // The span only views the caller's arguments, so they are copied out before the
            // handler returns.
            if (e.name == "MouseDown") seen->assign(args.begin(), args.end());
        }
    } site;
    site.seen = &seen;
    // The button was loaded with its own recording site; from here on its events go to this one
    // instead.
    b.cmd->UserControl.setSite(&site);
    SendMessageA(b.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(7, 9));
    // Asserted rather than expected, because the lines below index the vector and would read past
    // its end if no event had come.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Variant(std::int16_t(1)));
    EXPECT_EQ(seen[1], Variant(std::int16_t(1)));
    EXPECT_EQ(seen[2], Variant(7.0f));
    EXPECT_EQ(seen[3], Variant(9.0f));
    ReleaseCapture();
}

// Checks which sounds play and that one hover and one click make exactly one of each. Sounds and
// events land in two separate lists here; the next test ties their order together.
TEST(SoftCmdSounds, ClickSoundBeforeClickAndPopUpSoundAfterPopUp) {
    testsupport::ScopedTestServices fakes;
    Button b;
    b.cmd->setPlaySounds(VARIANT_TRUE);
    std::vector<std::string> order;
    // MouseMove, MouseDown and MouseUp arrive as well and are left out, so that the list holds
    // just the two events that have a sound.
    b.site.onEvent = [&](const std::string& e) {
        if (e == "Click" || e == "PopUp") order.push_back(e);
    };
    send(b, moveIn);
    send(b, downIn);
    send(b, upIn);
    EXPECT_EQ(fakes.sounds->played, (std::vector<std::string>{"MenuPopup", "MenuCommand"}));
    // Neither holds up the window until it has played.
    EXPECT_EQ(fakes.sounds->waited, (std::vector<bool>{false, false}));
    EXPECT_EQ(order, (std::vector<std::string>{"PopUp", "Click"}));

    // This button's property bag holds only a picture and its sounds are never switched on, so the
    // same three steps must play nothing.
    Button quiet;
    // Both buttons report to the same fakes, so the first button's two sounds have to go before
    // the check for silence.
    fakes.sounds->played.clear();
    send(quiet, moveIn);
    send(quiet, downIn);
    send(quiet, upIn);
    EXPECT_TRUE(fakes.sounds->played.empty());
    ReleaseCapture();
}

// Samples the number of sounds played from inside the event handler, which fixes the order between
// sound and event. PopUp sees 0, then MenuPopup makes it 1, then MenuCommand makes it 2, and only
// then does Click arrive.
TEST(SoftCmdSounds, TheClickSoundHasStartedWhenClickArrives) {
    testsupport::ScopedTestServices fakes;
    Button b;
    b.cmd->setPlaySounds(VARIANT_TRUE);
    std::size_t soundsAtClick = 0, soundsAtPopUp = 0;
    b.site.onEvent = [&](const std::string& e) {
        if (e == "Click") soundsAtClick = fakes.sounds->played.size();
        if (e == "PopUp") soundsAtPopUp = fakes.sounds->played.size();
    };
    send(b, moveIn);
    send(b, downIn);
    send(b, upIn);
    EXPECT_EQ(soundsAtPopUp, 0u); // MenuPopup comes after PopUp
    EXPECT_EQ(soundsAtClick, 2u); // MenuCommand before Click
    ReleaseCapture();
}

// ---- drawing

gdi::COLORREF pixel(const Button& b, int x, int y) {
    // Reads the image behind the button's device context, not the screen. A QRgb keeps red in the
    // high colour byte and a COLORREF keeps it in the low one, so the channels are repacked to
    // compare directly with GetSysColor values. Black is 0 in the result.
    const QRgb p = gdi::DCImage(b.cmd->UserControl.hDC()).pixel(x, y);
    return gdi::RGB(qRed(p), qGreen(p), qBlue(p));
}

// The top left pixel stands for the whole edge: highlight means raised, shadow means sunken, and
// the face colour means no edge. A flat button shows an edge only at design time.
TEST(SoftCmdDrawing, EdgeByStateAndUserMode) {
    Button run(30, 30, true), design(30, 30, false);
    gdi::COLORREF face = 0;
    // The high bit marks an OLE colour as a system colour index, here 15 for the button face,
    // which has to be translated before it can be compared with a pixel.
    ASSERT_EQ(OleTranslateColor(0x8000000F, nullptr, &face), S_OK);
    const gdi::COLORREF light = gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT);
    const gdi::COLORREF shadow = gdi::GetSysColor(gdi::COLOR_BTNSHADOW);
    // With equal colours the cases below could not tell a raised edge from a bare face or from a
    // sunken edge.
    ASSERT_NE(face, light);
    ASSERT_NE(light, shadow);
    // The three run-time cases share one button, so their order matters: flat must come before any
    // message, and the press in the third case acts on a button that is already hovered.
    struct Case {
        const char* name;
        Button* b;
        std::vector<Step> steps;
        gdi::COLORREF topLeft;
    } cases[] = {
        {"flat at run time: no edge", &run, {}, face},
        {"raised under the pointer", &run, {moveIn}, light},
        {"sunken while pressed", &run, {downIn}, shadow},
        {"flat at design time: a raised edge", &design, {}, light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& s : c.steps)
            send(*c.b, s);
        c.b->cmd->UserControl.setExtent(30, 31); // a resize draws the state last drawn
        EXPECT_EQ(pixel(*c.b, 0, 0), c.topLeft);
    }
    ReleaseCapture();
}

// On a 10 x 10 button the picture's offset is (10 - 4) / 2 = 3, so it covers pixels 3 to 6 in both
// directions when raised and 4 to 7 when sunken. The press therefore clears (3, 3) and blackens
// (7, 7).
TEST(SoftCmdDrawing, SunkenMovesThePictureOnePixelDownRight) {
    Button b(10, 10);
    // A 4 x 4 black picture centred at (3, 3).
    send(b, moveIn);
    EXPECT_EQ(pixel(b, 3, 3), 0u);
    EXPECT_NE(pixel(b, 7, 7), 0u);
    send(b, downIn);
    EXPECT_EQ(b.cmd->State(), orbsoftb::StateSunken);
    EXPECT_NE(pixel(b, 3, 3), 0u);
    EXPECT_EQ(pixel(b, 7, 7), 0u);
    ReleaseCapture();
}

// The hook counts changes to the window's device context. Drawing the face, edge and picture there
// one after another would raise the count by more than one per state and could show as flicker.
TEST(SoftCmdDrawing, EveryStateChangeIsOneBlockCopyToTheWindow) {
    Button b;
    int copies = 0;
    gdi::SetDCChangedHook(b.cmd->UserControl.hDC(), [&] { ++copies; });
    send(b, moveIn);
    EXPECT_EQ(copies, 1);
    send(b, downIn);
    EXPECT_EQ(copies, 2);
    ReleaseCapture();
}

// The offset is half the spare space, with a half rounded to the even neighbour. 30 - 5 = 25 gives
// 12.5 and so 12, while 30 - 7 = 23 gives 11.5 and also 12; cutting off would give 11 there, and
// rounding up would give 13 for the first. A picture larger than the button gets a negative
// offset: (10 - 14) / 2 = -2.
TEST(SoftCmdDrawing, PictureIsCentredWithHalvesToEven) {
    struct Case {
        int client, picture, offset;
    } cases[] = {{30, 5, 12}, {30, 7, 12}, {31, 4, 14}, {29, 4, 12}, {10, 14, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.client) + " " + std::to_string(c.picture));
        Button b(c.client, c.client);
        b.cmd->setPicture(softbtest::solidPicture(c.picture, c.picture));
        EXPECT_EQ(b.cmd->PictureRect().left, c.offset);
        EXPECT_EQ(b.cmd->PictureRect().top, c.offset);
        // The right side is exclusive, one past the last picture column, so it equals the offset
        // plus the full width.
        EXPECT_EQ(b.cmd->PictureRect().right, c.offset + c.picture);
    }
}

// Disabling in the middle of a hover has to drop the hover and the capture too, or a disabled
// button would go on taking the mouse. The picture's black pixels turn to the shadow colour.
TEST(SoftCmdDrawing, DisabledGreysThePictureAndEndsAHover) {
    Button b(10, 10);
    send(b, moveIn);
    ASSERT_TRUE(b.cmd->InteractionFlags().hover);
    b.cmd->setEnabled(VARIANT_FALSE);
    EXPECT_EQ(b.cmd->State(), orbsoftb::StateDisabled);
    EXPECT_FALSE(b.cmd->InteractionFlags().hover);
    EXPECT_NE(GetCapture(), b.hwnd());
    EXPECT_EQ(b.cmd->Enabled(), VARIANT_FALSE);
    EXPECT_FALSE(b.cmd->UserControl.widget()->isEnabled());
    EXPECT_EQ(pixel(b, 3, 3), gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    b.cmd->setEnabled(VARIANT_TRUE);
    // Enabling does not bring the earlier hover back: the button returns flat, with the picture in
    // its own colours.
    EXPECT_EQ(b.cmd->State(), orbsoftb::StateFlat);
    EXPECT_EQ(pixel(b, 3, 3), 0u);
}

TEST(SoftCmdFocus, FocusRaisesOnlyATabStopAndKeepsItRaisedAfterTheHover) {
    Button b;
    // Set before the focus arrives, since the button is raised by focus only when its container
    // reports a tab stop.
    b.site.tabStop = true;
    b.cmd->UserControl.widget()->setFocusPolicy(Qt::StrongFocus);
    b.cmd->UserControl.widget()->show();
    b.cmd->UserControl.widget()->activateWindow();
    b.cmd->UserControl.widget()->setFocus();
    QCoreApplication::processEvents();
    // Some window systems, headless ones among them, never give a test window the focus; the test
    // is then skipped, because the checks below would say nothing about the button.
    if (!b.cmd->UserControl.widget()->hasFocus()) GTEST_SKIP() << "no focus on this platform";
    EXPECT_TRUE(b.cmd->InteractionFlags().hasFocus);
    EXPECT_EQ(b.cmd->State(), orbsoftb::StateRaised);
    send(b, moveIn);
    // This ends the hover, which would leave a button without focus flat.
    send(b, moveOut);
    EXPECT_EQ(b.cmd->State(), orbsoftb::StateRaised); // the focus keeps it raised
}

// ---- tooltip

// The text the button gives the tooltip window when asked.
std::string askedTip(Button& b) {
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = orbsoftb::g_hWndToolTip;
    info.hdr.code = TTN_NEEDTEXTA;
    // A handler may fill the szText buffer or point lpszText at a string of its own. Starting with
    // lpszText on the buffer lets the return below tell which happened and read the right one.
    info.lpszText = info.szText;
    SendMessageA(b.hwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return info.lpszText == info.szText ? std::string(info.szText) : std::string(info.lpszText);
}

// The first non-empty own text is a one-way switch. Setting an empty text before it changes
// nothing, but setting one after it shows an empty tip and does not fall back to the extender's.
TEST(SoftCmdToolTip, ExtenderTipUntilANonEmptyOwnTip) {
    Button b;
    EXPECT_EQ(askedTip(b), "extender tip");
    b.cmd->setToolTipText("");
    EXPECT_EQ(askedTip(b), "extender tip");
    b.cmd->setToolTipText("mine");
    EXPECT_EQ(askedTip(b), "mine");
    b.cmd->setToolTipText("");
    EXPECT_EQ(askedTip(b), ""); // its own, now empty, from then on
}

TEST(SoftCmdToolTip, RelayedMovesShowTheTipThroughTheToolkit) {
    Button b;
    b.cmd->UserControl.widget()->show();
    send(b, moveIn);
    // Asks for the tip at once, so the test need not wait out the hover delay.
    SendMessageA(orbsoftb::g_hWndToolTip, TTM_POPUP, 0, 0);
    EXPECT_EQ(QToolTip::text(), "extender tip");
    send(b, downIn); // a press hides it
    // The toolkit hides its tip label from the event loop, so the press alone is not enough and
    // events have to be pumped.
    testsupport::pumpUntil([] { return !QToolTip::isVisible(); });
    EXPECT_FALSE(QToolTip::isVisible());
    ReleaseCapture();
}

// Follows the shared tooltip window through its life: the first loaded run-time button makes it,
// further ones count themselves in, and the last to go destroys it.
TEST(SoftCmdToolTip, OneWindowPerThreadUntilTheLastButtonGoes) {
    // Holds only if every button of the earlier tests has been destroyed; one left over would keep
    // the window alive and spoil the counts below.
    ASSERT_FALSE(orbsoftb::g_bToolTipCreated);
    HWND first = nullptr;
    {
        auto a = std::make_unique<Button>();
        first = orbsoftb::g_hWndToolTip;
        ASSERT_TRUE(IsWindow(first));
        {
            Button b;
            EXPECT_EQ(orbsoftb::g_hWndToolTip, first);
            EXPECT_EQ(orbsoftb::g_lInstances, 2);
            // A new instance neither subclasses nor counts, and going takes nothing away.
            softbtest::RecordingSite site;
            auto fresh = std::make_unique<SoftCmd>();
            fresh->UserControl.setSite(&site);
            // InitNew stands for a control just placed in a container, as against Load, which
            // reads stored properties. Only the loaded path swaps in the tooltip's window
            // procedure.
            fresh->UserControl.InitNew();
            EXPECT_EQ(GetWindowLongA(fresh->UserControl.hWnd(), GWL_WNDPROC),
                      reinterpret_cast<LONG_PTR>(&UserControl::SurfaceWndProc));
            fresh.reset();
            // Still a and b. If the fresh control had counted itself out without having counted
            // itself in, this would be 1, and the window would go too early.
            EXPECT_EQ(orbsoftb::g_lInstances, 2);
        }
        EXPECT_TRUE(IsWindow(first));
        EXPECT_EQ(GetWindowLongA(a->hwnd(), GWL_WNDPROC),
                  reinterpret_cast<LONG_PTR>(&orbsoftb::ToolTipWndProc));
    }
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(orbsoftb::g_bToolTipCreated);
    Button later;
    EXPECT_TRUE(IsWindow(orbsoftb::g_hWndToolTip));
    // The later button gets a newly made window, not the stale handle of the destroyed one.
    EXPECT_NE(orbsoftb::g_hWndToolTip, first);
}

// Loading with user mode off must leave the window procedure alone as well as make no tooltip
// window.
TEST(SoftCmdToolTip, DesignTimeButtonsMakeNoTooltip) {
    ASSERT_FALSE(orbsoftb::g_bToolTipCreated);
    Button b(30, 30, false);
    EXPECT_FALSE(orbsoftb::g_bToolTipCreated);
    EXPECT_EQ(GetWindowLongA(b.hwnd(), GWL_WNDPROC),
              reinterpret_cast<LONG_PTR>(&UserControl::SurfaceWndProc));
}

} // namespace
