// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/tabstrip.h"

#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QFrame>

#include <algorithm>

namespace forms {
namespace {
constexpr int kBorderPixels = 2;
}

TabStrip::TabStrip(Control* parent) : Control(new Hooked<QWidget>(), parent) {
    auto* outer = static_cast<Hooked<QWidget>*>(widget());
    auto* panel = new QFrame(outer);
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel_ = panel;
    bar_ = new QTabBar(outer);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    hookEvents(outer, false);
    // Adding the first tab makes the bar signal a change too; adding_ keeps that from reaching
    // Click.
    QObject::connect(bar_, &QTabBar::currentChanged, [this](int) {
        if (!adding_ && Click) Click();
    });
    place();
}

// The bar and tabs_ grow together, so a position means the same tab in both. The caption is
// converted before it is moved away, and place() follows because the bar's size hint has changed.
void TabStrip::AddTab(std::string caption, std::string key) {
    adding_ = true;
    bar_->addTab(text::toQString(caption));
    adding_ = false;
    tabs_.push_back({std::move(caption), std::move(key)});
    place();
}

int TabStrip::SelectedItem() const {
    // Qt gives -1 for an empty bar, which becomes 0.
    return bar_->currentIndex() + 1;
}

bool TabStrip::setSelectedItem(int index) {
    if (index < 1 || index > TabCount()) return false;
    bar_->setCurrentIndex(index - 1); // raises Click through currentChanged when it moves
    return true;
}

int TabStrip::rowTwips() const {
    return pixelsToTwips(bar_->sizeHint().height());
}

int TabStrip::borderTwips() const {
    return pixelsToTwips(kBorderPixels);
}

int TabStrip::ClientLeft() const {
    return left_ + borderTwips();
}
int TabStrip::ClientTop() const {
    return top_ + rowTwips() + borderTwips();
}
int TabStrip::ClientWidth() const {
    return std::max(0, width_ - 2 * borderTwips());
}
int TabStrip::ClientHeight() const {
    // One row and two borders come off: 3000 twips with a row of 360 and borders of 30 leave 2580.
    // A strip too small for them gives 0, not a negative height.
    return std::max(0, height_ - rowTwips() - 2 * borderTwips());
}

void TabStrip::place() {
    Control::place();
    QSize s = widget()->size();
    int row = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, std::min(s.width(), bar_->sizeHint().width()), row);
    // The panel starts one pixel up, under the bar's lower edge: with a row of 24 and a height of
    // 200 it runs from 23 for 177 pixels. Raising the bar keeps the tabs in front.
    panel_->setGeometry(0, row - 1, s.width(), std::max(0, s.height() - row + 1));
    bar_->raise();
}

} // namespace forms
