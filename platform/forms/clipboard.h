#pragma once
// Clipboard text, through a service tests replace (see ScopedTestClipboard).
#include <memory>
#include <string>

namespace forms {

class ClipboardService {
  public:
    virtual ~ClipboardService() = default;
    // Code page 1252 text; "" when the clipboard holds no text.
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
};

// The process-wide clipboard service; the default is the desktop's clipboard.
std::shared_ptr<ClipboardService>& clipboardService();

// The Clipboard object of the programs: Clipboard.GetText().
struct ClipboardObject {
    std::string GetText() const;
    void SetText(const std::string& text) const;
};
inline constexpr ClipboardObject Clipboard{};

// A clipboard of its own for a test, put back afterwards.
class RecordingClipboard : public ClipboardService {
  public:
    std::string text;
    int reads = 0;
    std::string GetText() override {
        ++reads;
        return text;
    }
    void SetText(const std::string& t) override { text = t; }
};

class ScopedTestClipboard {
  public:
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();
    ScopedTestClipboard() : saved_(clipboardService()) { clipboardService() = clipboard; }
    ~ScopedTestClipboard() { clipboardService() = saved_; }
    ScopedTestClipboard(const ScopedTestClipboard&) = delete;
    ScopedTestClipboard& operator=(const ScopedTestClipboard&) = delete;

  private:
    std::shared_ptr<ClipboardService> saved_;
};

} // namespace forms
