// SPDX-License-Identifier: GPL-3.0-or-later
// A change made from code raises the control's change event, exactly once per actual change.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/listbox.h"
#include "platform/forms/richtextbox.h"
#include "qt_app.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// Changes controls through their setters, through the Qt widget underneath or by key events, and
// records the events that come back. Handlers are installed after the preparing calls, so the
// recorded lists hold only what the tested calls caused. Most setters act at once; the timer and
// the dialog also need the event loop to run. Each test has its own application guard and form.
class Events : public testing::Test {
  protected:
    // Declared before form, so it is constructed first and destroyed last; the widgets of the form
    // need the application throughout.
    AppGuard app;
    forms::Form form;
};

TEST_F(Events, ScrollBarValueFromCodeRaisesChange) {
    forms::VScrollBar vsb(&form);
    vsb.setMin(0);
    vsb.setMax(100);
    std::vector<int> seen;
    vsb.Change = [&] { seen.push_back(vsb.Value()); };
    vsb.setValue(7);
    vsb.setValue(7); // no change, no event
    vsb.setValue(0);
    EXPECT_EQ(seen, (std::vector<int>{7, 0}));
}

TEST_F(Events, ScrollBarMaxBelowValueMovesValueAndRaisesChange) {
    forms::VScrollBar vsb(&form);
    vsb.setMax(100);
    vsb.setValue(80);
    std::vector<int> seen;
    vsb.Change = [&] { seen.push_back(vsb.Value()); };
    // The value 80 no longer fits and is pulled down to 50, with one Change. The handler already
    // reads the new value.
    vsb.setMax(50);
    EXPECT_EQ(vsb.Value(), 50);
    EXPECT_EQ(seen, (std::vector<int>{50}));
    vsb.setMax(60); // growing leaves the value alone
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Events, ScrollBarRefusesStepsBelowOne) {
    forms::VScrollBar vsb(&form);
    ASSERT_TRUE(vsb.setLargeChange(10));
    // A refused step returns false and keeps the former one, here 10.
    EXPECT_FALSE(vsb.setLargeChange(0)); // H \ 300 for a page under 300 twips
    EXPECT_EQ(vsb.LargeChange(), 10);
    EXPECT_FALSE(vsb.setSmallChange(-1));
    EXPECT_EQ(vsb.SmallChange(), 1);
}

TEST_F(Events, SliderMaxBelowValueMovesItAndRaisesChangeInsideTheCall) {
    forms::Slider sld(&form);
    sld.setMax(7000);
    sld.setValue(2500);
    std::vector<int> seen;
    bool insideSetMax = false;
    // A Change delivered after setMax had returned would record -1, so the 2000 expected below
    // shows that the handler ran inside the call.
    sld.Change = [&] { seen.push_back(insideSetMax ? sld.Value() : -1); };
    insideSetMax = true;
    sld.setMax(2000); // the window became narrower than the slider's position
    insideSetMax = false;
    EXPECT_EQ(sld.Value(), 2000);
    EXPECT_EQ(seen, (std::vector<int>{2000}));
    EXPECT_FALSE(sld.setLargeChange(0));
}

TEST_F(Events, TextBoxTextFromCodeRaisesChange) {
    forms::TextBox txt(&form);
    std::vector<std::string> seen;
    txt.Change = [&] { seen.push_back(txt.Text()); };
    txt.setText("apple");
    txt.setText("apple");
    // Emptying the box is a change like any other, so an empty string is recorded between the two
    // texts.
    txt.setText("");
    EXPECT_EQ(static_cast<QLineEdit*>(txt.widget())->text(), "");
    // Goes past the setter straight to the widget, and must still reach both Text and Change.
    static_cast<QLineEdit*>(txt.widget())->insert("b"); // as typing does
    EXPECT_EQ(txt.Text(), "b");
    EXPECT_EQ(seen, (std::vector<std::string>{"apple", "", "b"}));
}

TEST_F(Events, ListIndexFromCodeRaisesClick) {
    forms::ListBox lst(&form);
    for (const char* s : {"a", "b", "c"})
        lst.AddItem(s);
    std::vector<int> seen;
    lst.Click = [&] { seen.push_back(lst.ListIndex()); };
    EXPECT_TRUE(lst.setListIndex(2));
    EXPECT_TRUE(lst.setListIndex(2));
    // -1 clears the selection and counts as a change, so Click is raised. With three items the
    // valid range is -1 to 2; 3 and -2 are refused without an event.
    EXPECT_TRUE(lst.setListIndex(-1));
    EXPECT_FALSE(lst.setListIndex(3));
    EXPECT_FALSE(lst.setListIndex(-2));
    EXPECT_EQ(seen, (std::vector<int>{2, -1}));
    EXPECT_EQ(lst.ListIndex(), -1);
}

TEST_F(Events, UserSelectionInTheWidgetRaisesClickToo) {
    forms::ListBox lst(&form);
    lst.AddItem("x");
    lst.AddItem("y");
    int clicks = 0;
    lst.Click = [&] { ++clicks; };
    // Selects in the view itself, as a mouse click would, without going through setListIndex.
    static_cast<QListView*>(lst.widget())->setCurrentIndex(lst.indexAt(1));
    EXPECT_EQ(lst.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, EditorContentFromCodeRaisesChange) {
    forms::RichTextBox txt(&form);
    int changes = 0;
    txt.Change = [&] { ++changes; };
    txt.setTextRTF("{\\rtf1 a}");
    // The same RTF again raises nothing, so three calls make two changes.
    txt.setTextRTF("{\\rtf1 a}");
    txt.setText("plain");
    EXPECT_EQ(changes, 2);
}

TEST_F(Events, TimerTicksWhileEnabledWithAnInterval) {
    forms::Timer tmr;
    int ticks = 0;
    tmr.Tick = [&] { ++ticks; };
    // Runs the event loop for the given time, since timer events are delivered only there. The 5
    // limits a single round to 5 ms, so that the elapsed time is looked at often.
    auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    pump(60); // Interval 0: a timer that never fires
    EXPECT_EQ(ticks, 0);
    // Setting an interval is enough to start it: the timer has not been enabled explicitly.
    tmr.setInterval(10);
    // Until it has ticked, however busy the machine; 20 s at most.
    QElapsedTimer ticking;
    ticking.start();
    while (ticks == 0 && ticking.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_GT(ticks, 0);
    tmr.setEnabled(false);
    // Taken after disabling, so ticks that came before do not count against the check.
    int stopped = ticks;
    pump(60);
    EXPECT_EQ(ticks, stopped);
    EXPECT_EQ(tmr.Interval(), 10);
}

// Enter presses the default button, or the button that has the focus; Escape the cancel one.
TEST_F(Events, EnterAndEscapeInADialog) {
    forms::Form dialog;
    forms::TextBox box(&dialog);
    forms::CommandButton ok(&dialog), other(&dialog), cancel(&dialog);
    std::string pressed;
    ok.Click = [&] { pressed += "ok "; };
    other.Click = [&] { pressed += "other "; };
    cancel.Click = [&] { pressed += "cancel "; };
    dialog.setDefaultButton(&ok);
    dialog.setCancelButton(&cancel);
    dialog.Show();
    dialog.widget()->activateWindow();
    // Sends the key to whichever widget has the focus, or to the dialog if none has. sendEvent
    // delivers before it returns, so the event may live on the stack; processEvents then handles
    // what the key queued.
    auto key = [&](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(
            QApplication::focusWidget() ? QApplication::focusWidget() : dialog.widget(), &press);
        QApplication::processEvents();
    };
    box.SetFocus();
    QApplication::processEvents();
    key(Qt::Key_Return);
    other.SetFocus();
    QApplication::processEvents();
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    // With the default button disabled, Enter in the text box presses nothing, so the last key
    // adds no word to pressed.
    ok.setEnabled(false);
    box.SetFocus();
    QApplication::processEvents();
    key(Qt::Key_Enter);
    EXPECT_EQ(pressed, "ok other cancel ");
}

} // namespace
