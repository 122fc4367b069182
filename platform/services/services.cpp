// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/services.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace services {
namespace {

// Remembers the pointer so that reading it back works without a desktop.
class PlainPointers : public Pointers {
  public:
    int mousePointer() const override { return pointer_; }
    void setMousePointer(int pointer) override { pointer_ = pointer; }

  private:
    // Starts at 0, so that is what a read gives before anything has been set.
    int pointer_ = 0;
};

class LocalClock : public Clock {
  public:
    std::string timeOfDay() override {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        // Fills the caller's own tm, where std::localtime would hand back a buffer shared by the
        // whole process.
        localtime_r(&now, &tm);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
        return buf;
    }
};

// A copy of the slot, so the service outlives a replacement made while it runs (a modal
// window's event loop can run a test's clean-up).
template <class T, class Fallback> std::shared_ptr<T> use(std::shared_ptr<T> Registry::*slot) {
    auto& s = registry().*slot;
    // The fallback stays in the slot, so a pointer set through it can be read back by the next
    // call. From then on provide() finds the slot taken and leaves it alone.
    if (!s) s = std::make_shared<Fallback>();
    return s;
}

} // namespace

int CancellingAnswer(int style) {
    // The low three bits hold the button set; icon and default button are higher bits. vbYesNo +
    // vbQuestion + vbDefaultButton2 is 292, and 292 & 7 is 4, so the answer is vbNo.
    switch (style & 7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbOK;
    }
}

Registry& registry() {
    // Built on the first call, so a library that calls provide() while it loads finds it ready
    // whatever the order of static initialisation.
    static Registry r;
    return r;
}

int MsgBox(std::string_view prompt, int style, std::string_view title) {
    // Holding a share keeps the object alive if its slot is replaced while show() runs.
    std::shared_ptr<MessageBoxes> boxes = registry().messageBoxes;
    if (!boxes) return CancellingAnswer(style);
    return boxes->show(std::string(prompt), style, std::string(title));
}

std::optional<std::string> InputBox(std::string_view prompt, std::string_view title,
                                    std::string_view proposed) {
    std::shared_ptr<InputBoxes> boxes = registry().inputBoxes;
    // nullopt means cancelled; an empty string would read as a confirmed empty answer.
    if (!boxes) return std::nullopt;
    return boxes->show(std::string(prompt), std::string(title), std::string(proposed));
}

void End(int status) {
    std::shared_ptr<Ending> ending = registry().ending;
    // std::exit does not return, so the call below runs only with a filled slot, and then End can
    // return to its caller.
    if (!ending) std::exit(status);
    ending->end(status);
}

std::string TimeOfDay() {
    return use<Clock, LocalClock>(&Registry::clock)->timeOfDay();
}

int ScreenObject::MousePointer() const {
    return use<Pointers, PlainPointers>(&Registry::pointers)->mousePointer();
}

// Const because Screen is a constexpr object; the pointer itself is kept by the service in the
// registry.
void ScreenObject::setMousePointer(int pointer) const {
    use<Pointers, PlainPointers>(&Registry::pointers)->setMousePointer(pointer);
}

std::string ClipboardObject::GetText() const {
    std::shared_ptr<ClipboardStore> c = registry().clipboard;
    return c ? c->getText() : std::string();
}

void ClipboardObject::SetText(const std::string& text) const {
    // With an empty slot the text is dropped, and a later GetText gives "".
    if (std::shared_ptr<ClipboardStore> c = registry().clipboard) c->setText(text);
}

void ClipboardObject::SetSelectionText(const std::string& text) const {
    if (std::shared_ptr<ClipboardStore> c = registry().clipboard) c->setSelectionText(text);
}

} // namespace services
