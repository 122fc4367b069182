// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Doubles for every service: they record what the program asked for and answer with a preset
// value. ScopedTestServices puts them all in the registry for one scope and the previous
// services back afterwards, so no test shows a window, starts a program, ends the process or
// touches the user's settings or clipboard.
#include <unistd.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/services/services.h"

namespace testsupport {

class RecordingMessageBoxes : public services::MessageBoxes {
  public:
    struct Call {
        std::string prompt;
        int style;
        std::string title;
    };
    std::vector<Call> calls;
    int answer = services::vbOK;
    // Runs while the box is up, as the event loop of a real one lets other things happen.
    std::function<void(const std::string& prompt)> onShow;
    int show(const std::string& prompt, int style, const std::string& title) override {
        calls.push_back({prompt, style, title});
        if (onShow) onShow(prompt);
        return answer;
    }
};

// Answers each input box with the next of `answers` (nullopt: cancelled); cancels when none
// is left.
class ScriptedInputBoxes : public services::InputBoxes {
  public:
    struct Call {
        std::string prompt, title, proposed;
    };
    std::vector<Call> calls;
    std::vector<std::optional<std::string>> answers;
    std::optional<std::string> show(const std::string& prompt, const std::string& title,
                                    const std::string& proposed) override {
        calls.push_back({prompt, title, proposed});
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

class RecordingEnding : public services::Ending {
  public:
    int count = 0;
    int status = -1; // of the last end
    void end(int s) override {
        ++count;
        status = s;
    }
};

class RecordingPointers : public services::Pointers {
  public:
    std::vector<int> history;
    int mousePointer() const override { return pointer_; }
    void setMousePointer(int pointer) override {
        pointer_ = pointer;
        history.push_back(pointer);
    }

  private:
    int pointer_ = 0;
};

class MemoryClipboard : public services::ClipboardStore {
  public:
    std::string text;
    std::string selection; // the primary selection
    std::string getText() override { return text; }
    void setText(const std::string& t) override { text = t; }
    void setSelectionText(const std::string& t) override { selection = t; }
};

// The real time of day unless a test sets one.
class SetClock : public services::Clock {
  public:
    explicit SetClock(std::shared_ptr<services::Clock> real) : real_(std::move(real)) {}
    std::string time; // "hh:mm:ss"; empty: the real time
    std::string timeOfDay() override {
        if (!time.empty() || !real_) return time;
        return real_->timeOfDay();
    }

  private:
    std::shared_ptr<services::Clock> real_;
};

class RecordingPrograms : public services::Programs {
  public:
    std::vector<services::ProgramStart> starts;
    // Per start, what its executable descriptor reads (what would run from it); nullopt for a
    // start without one. The descriptor itself is closed once the start is over.
    std::vector<std::optional<std::string>> executables;
    // Runs first at every start, as another process acting at that moment would.
    std::function<void(const services::ProgramStart&)> atStart;
    bool result = true; // what start answers
    bool start(const services::ProgramStart& r) override {
        if (atStart) atStart(r);
        starts.push_back(r);
        executables.push_back(r.executable >= 0 ? readAll(r.executable) : std::nullopt);
        return result;
    }
    // A run is recorded as a start; it answers with these.
    int exitStatus = 0;
    std::string standardError;
    int run(const services::ProgramStart& r, std::string& errors) override {
        if (!start(r)) return -1;
        errors = standardError;
        return exitStatus;
    }

  private:
    static std::optional<std::string> readAll(int fd) {
        std::string bytes;
        char buf[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(fd, buf, sizeof buf, at);
            if (n < 0) return std::nullopt;
            if (n == 0) return bytes;
            bytes.append(buf, static_cast<std::size_t>(n));
            at += n;
        }
    }
};

class RecordingWindows : public services::Windows {
  public:
    std::vector<std::string> activated; // titles asked for
    int enters = 0;
    bool found = true; // whether a window with the title exists
    bool activate(const std::string& title) override {
        activated.push_back(title);
        return found;
    }
    bool sendEnter() override {
        ++enters;
        return found;
    }
};

class MemorySettings : public services::SettingsStore {
  public:
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
    std::vector<std::string> writes; // "app/section/key=value", in order
    std::vector<std::string> reads;  // "app/section/key", in order
    bool writable = true;
    std::optional<std::string> get(std::string_view app, std::string_view section,
                                   std::string_view key) override {
        reads.push_back(std::string(app) + "/" + std::string(section) + "/" + std::string(key));
        auto it = values.find(name(app, section, key));
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    // The reason a store that is not writable gives.
    std::string failure = "No space left on device";
    std::string save(const std::vector<services::SettingValue>& batch) override {
        if (!writable) return failure;
        for (const services::SettingValue& v : batch) {
            values[name(v.app, v.section, v.key)] = v.value;
            writes.push_back(v.app + "/" + v.section + "/" + v.key + "=" + v.value);
        }
        return {};
    }
    void set(std::string_view app, std::string_view section, std::string_view key,
             std::string_view value) {
        values[name(app, section, key)] = std::string(value);
    }

  private:
    static std::tuple<std::string, std::string, std::string>
    name(std::string_view app, std::string_view section, std::string_view key) {
        auto lower = [](std::string_view s) {
            std::string r(s);
            for (char& c : r)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            return r;
        };
        return {lower(app), lower(section), lower(key)};
    }
};

// Answers each file dialog with the next of `answers` (nullopt: cancelled); cancels when
// none is left.
class ScriptedFileDialogs : public services::FileDialogs {
  public:
    std::vector<services::FileDialogRequest> requests;
    std::vector<std::optional<std::string>> answers;
    std::optional<std::string> show(const services::FileDialogRequest& r) override {
        requests.push_back(r);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

class RecordingSounds : public services::Sounds {
  public:
    std::vector<std::string> played;
    std::vector<bool> waited; // for each sound played, whether the caller waited for its end
    void play(const std::string& eventName, bool wait) override {
        played.push_back(eventName);
        waited.push_back(wait);
    }
};

class ScopedTestServices {
  public:
    std::shared_ptr<RecordingMessageBoxes> messageBoxes = std::make_shared<RecordingMessageBoxes>();
    std::shared_ptr<ScriptedInputBoxes> inputBoxes = std::make_shared<ScriptedInputBoxes>();
    std::shared_ptr<RecordingEnding> ending = std::make_shared<RecordingEnding>();
    std::shared_ptr<RecordingPointers> pointers = std::make_shared<RecordingPointers>();
    std::shared_ptr<MemoryClipboard> clipboard = std::make_shared<MemoryClipboard>();
    std::shared_ptr<SetClock> clock;
    std::shared_ptr<RecordingPrograms> programs = std::make_shared<RecordingPrograms>();
    std::shared_ptr<RecordingWindows> windows = std::make_shared<RecordingWindows>();
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<ScriptedFileDialogs> fileDialogs = std::make_shared<ScriptedFileDialogs>();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();

    ScopedTestServices() : saved_(services::registry()) {
        services::TimeOfDay(); // the real clock is made, to be kept behind the double
        clock = std::make_shared<SetClock>(services::registry().clock);
        services::Registry& r = services::registry();
        r.messageBoxes = messageBoxes;
        r.inputBoxes = inputBoxes;
        r.ending = ending;
        r.pointers = pointers;
        r.clipboard = clipboard;
        r.clock = clock;
        r.programs = programs;
        r.windows = windows;
        r.settings = settings;
        r.fileDialogs = fileDialogs;
        r.sounds = sounds;
        r.printDialogs = nullptr; // cancelled, unless a test puts a printer in
    }
    ~ScopedTestServices() { services::registry() = saved_; }
    // The services that were in place before, for a test that wants one of them for real.
    const services::Registry& real() const { return saved_; }
    ScopedTestServices(const ScopedTestServices&) = delete;
    ScopedTestServices& operator=(const ScopedTestServices&) = delete;

  private:
    services::Registry saved_;
};

} // namespace testsupport
