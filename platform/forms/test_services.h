/*
 * Keeps what each service was asked in public members, with no window, desktop clipboard or
 * process exit involved. A test creates a ScopedTestServices and runs its code, whose calls reach
 * the doubles through services(), then reads the members of the doubles.
 */
#pragma once
// Test doubles for the services: they record what the program asked for and answer with a
// preset value. ScopedTestServices installs them and puts the previous ones back.
#include "platform/forms/services.h"

#include <vector>

namespace forms {

class RecordingMessageBox : public MessageBoxService {
  public:
    struct Call {
        std::string prompt;
        int style;
        std::string title;
    };
    std::vector<Call> calls;
    // Given to every call until the test changes it.
    int answer = vbOK;
    int show(const std::string& prompt, int style, const std::string& title) override {
        calls.push_back({prompt, style, title});
        return answer;
    }
};

class RecordingEnd : public EndService {
  public:
    int count = 0;
    // Returns to the caller, so a test can go on and the count may pass one.
    void end() override { ++count; }
};

class RecordingScreen : public ScreenService {
  public:
    std::vector<int> history;
    void setMousePointer(int pointer) override {
        // mousePointer() is not virtual and reads this field, so it must be kept up to date here.
        pointer_ = pointer;
        history.push_back(pointer);
    }
};

class RecordingClipboard : public ClipboardService {
  public:
    std::string text;
    std::string GetText() override { return text; }
    void SetText(const std::string& t) override { text = t; }
};

class ScopedTestServices {
  public:
    std::shared_ptr<RecordingMessageBox> messageBox = std::make_shared<RecordingMessageBox>();
    std::shared_ptr<RecordingEnd> end = std::make_shared<RecordingEnd>();
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
    std::shared_ptr<RecordingClipboard> clipboard = std::make_shared<RecordingClipboard>();

    // The copy is taken before the body replaces the entries; services() has filled them by then,
    // so saved_ has no empty ones.
    ScopedTestServices() : saved_(services()) {
        services().messageBox = messageBox;
        services().end = end;
        services().screen = screen;
        services().clipboard = clipboard;
    }
    // Puts back all four entries at once, so nested scopes must end in reverse order.
    ~ScopedTestServices() { services() = saved_; }
    ScopedTestServices(const ScopedTestServices&) = delete;
    ScopedTestServices& operator=(const ScopedTestServices&) = delete;

  private:
    Services saved_;
};

} // namespace forms
