// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control made by its programmatic identifier and placed on a form like any other: the
// extender the container wraps around it (geometry in twips, Name, TabStop, ToolTipText) and
// the site it offers the control (run-time ambient properties, no palette). The control's
// events arrive in ObjectEvent with their name and arguments, by reference; its own
// properties are reached by name.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/activex/control.h"
#include "platform/forms/control.h"

namespace activex {

class ControlExtender : public forms::Control, private ControlSite {
  public:
    ControlExtender(forms::Control* parent, std::string_view progId, std::string name);
    ~ControlExtender() override;

    // False when no library could make the control; the extender then stays empty, and
    // WhyNotCreated says why.
    bool Created() const { return object_ != nullptr; }
    const std::string& WhyNotCreated() const { return whyNot_; }
    IControl* object() const { return object_; }
    const std::string& Name() const { return name_; }

    // The control's persistence: new defaults, or a stored design.
    bool InitNew();
    bool Load(const PropertyBag& bag);
    bool Save(PropertyBag& bag);

    std::optional<Variant> property(std::string_view name) const;
    // A picture is set by reference, anything else by value.
    bool setProperty(std::string_view name, const Variant& value);

    bool TabStop() const { return tabStop_; }
    void setTabStop(bool tabStop);

    // The left mouse button went down on the control and is held there (not after the
    // pointer left it); MouseHeldChange follows it.
    bool MouseHeld() const { return held_; }
    std::function<void()> MouseHeldChange;
    // A left click in the middle of the control, given to its window as the mouse gives it;
    // the control is left as the pointer leaving it leaves it.
    void ClickAsMouse();

    std::function<void(std::string_view name, std::span<Variant> args)> ObjectEvent;
    std::function<void(std::string_view name)> ObjectPropertyChanged;

  protected:
    void place() override;

  private:
    bool AmbientUserMode() override { return true; }
    Picture AmbientPalette() override { return nullptr; }
    std::string AmbientDisplayName() override { return name_; }
    bool ExtenderTabStop() override { return tabStop_; }
    void setExtenderTabStop(bool tabStop) override { setTabStop(tabStop); }
    std::string ExtenderToolTipText() override { return ToolTipText(); }
    void OnPropertyChanged(std::string_view name) override;
    void OnEvent(const MemberDesc& event, std::span<Variant> args) override;

    void setHeld(bool held);

    IControl* object_ = nullptr;
    std::string name_;
    std::string whyNot_;
    bool tabStop_ = true;
    bool held_ = false;
    std::unique_ptr<QObject> heldWatcher_;
};

} // namespace activex
