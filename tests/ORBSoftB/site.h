// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A container for one button in a test: ambient and extender values to set, and a record of
// the events and property announcements the button makes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ORBSoftB/softcmd.h"
#include "platform/activex/control.h"
#include "platform/activex/errors.h"
#include "tests/platform/forms/qt_app.h"

namespace softbtest {

class RecordingSite : public activex::ControlSite {
  public:
    bool userMode = true;
    bool tabStop = false, tabStopFails = false;
    std::string toolTip = "extender tip";
    std::vector<std::string> events, changes;
    std::function<void(const std::string&)> onEvent;

    bool AmbientUserMode() override { return userMode; }
    activex::Picture AmbientPalette() override { return nullptr; }
    std::string AmbientDisplayName() override { return "butTest"; }
    bool ExtenderTabStop() override {
        if (tabStopFails) activex::Raise(activex::errNotSupported);
        return tabStop;
    }
    void setExtenderTabStop(bool t) override { tabStop = t; }
    std::string ExtenderToolTipText() override { return toolTip; }
    void OnPropertyChanged(std::string_view name) override { changes.emplace_back(name); }
    void OnEvent(const activex::MemberDesc& event, std::span<activex::Variant>) override {
        events.emplace_back(event.name);
        if (onEvent) onEvent(events.back());
    }
};

// A solid bitmap picture of w x h pixels.
inline activex::Picture solidPicture(int w, int h, QRgb colour = qRgb(0, 0, 0)) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return activex::StdPicture::FromImage(img);
}

// A button with stored properties read (so at run time it has its tooltip and subclass), of
// size w x h, showing a picture.
struct Button {
    AppGuard app;
    RecordingSite site;
    std::unique_ptr<orbsoftb::SoftCmd> cmd;
    explicit Button(int w = 30, int h = 30, bool userMode = true,
                    activex::PropertyBag bag = defaultBag()) {
        site.userMode = userMode;
        cmd = std::make_unique<orbsoftb::SoftCmd>();
        cmd->UserControl.setSite(&site);
        cmd->UserControl.setExtent(w, h);
        cmd->UserControl.Load(bag);
        site.events.clear();
        site.changes.clear();
    }
    static activex::PropertyBag defaultBag() {
        activex::PropertyBag bag;
        bag.WriteProperty("Picture", activex::Variant(solidPicture(4, 4)));
        return bag;
    }
    activex::HWND hwnd() const { return cmd->UserControl.hWnd(); }
};

} // namespace softbtest
