/*
 * Carries text between the programs and the desktop's clipboard through one replaceable service.
 * ClipboardObject fetches the current service on each call, so a replacement takes effect at once.
 */
#include "platform/forms/clipboard.h"

#include "platform/text/qtext.h"

#include <QClipboard>
#include <QGuiApplication>

namespace forms {
namespace {

class QtClipboard : public ClipboardService {
  public:
    std::string GetText() override {
        // Qt's clipboard needs a running QGuiApplication; without one, reading gives "" and
        // writing does nothing.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
        return vb::fromQString(QGuiApplication::clipboard()->text());
    }
    void SetText(const std::string& text) override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        QGuiApplication::clipboard()->setText(vb::toQString(text));
    }
};

} // namespace

std::shared_ptr<ClipboardService>& clipboardService() {
    static std::shared_ptr<ClipboardService> s = std::make_shared<QtClipboard>();
    return s;
}

std::string ClipboardObject::GetText() const {
    // The copied pointer keeps the service alive during the call, even if the slot is reassigned.
    auto c = clipboardService();
    return c ? c->GetText() : std::string();
}

void ClipboardObject::SetText(const std::string& text) const {
    auto c = clipboardService();
    if (c) c->SetText(text);
}

} // namespace forms
