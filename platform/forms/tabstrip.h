// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tab strip: a row of tabs over a client area that other controls of the same container
// are placed on. Tabs are 1-based; selecting one, by the user or from code, raises Click.
#include "platform/forms/control.h"

#include <QTabBar>

#include <string>
#include <vector>

namespace forms {

class TabStrip : public Control {
  public:
    struct Tab {
        std::string Caption;
        std::string Key;
    };

    explicit TabStrip(Control* parent);

    // Appends a tab; the first one added becomes the selected one (without a Click).
    void AddTab(std::string caption, std::string key);
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    const Tab& Tabs(int index) const { return tabs_.at(static_cast<std::size_t>(index - 1)); }

    // 1-based; 0 without tabs.
    int SelectedItem() const;
    // Refused (false) outside 1..TabCount. Raises Click when the selection changes.
    bool setSelectedItem(int index);

    // The area below the tabs, in the container's twips: where the panels go.
    int ClientLeft() const;
    int ClientTop() const;
    int ClientWidth() const;
    int ClientHeight() const;

  private:
    void place() override;
    int rowTwips() const;
    int borderTwips() const;
    QTabBar* bar_;
    QWidget* panel_;
    std::vector<Tab> tabs_;
    bool adding_ = false;
};

} // namespace forms
