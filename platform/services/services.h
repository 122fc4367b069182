// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the programs show the user or do to the world outside goes through one
// replaceable registry: message boxes, dialogs, the clipboard, the clock, starting programs,
// activating windows, the settings store, sounds, ending the process. Tests put doubles in
// its slots, so they never block on a modal window, never end the process and never touch the
// desktop. The library is shared, so a program and the libraries it loads see one registry.
//
// Each layer that can do a service for real (forms on Qt, process on POSIX, settings on
// QSettings) provides its default when its library is loaded. A slot nobody filled answers
// as a cancelled dialog would: no text, no program started, the cancelling button.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// MsgBox buttons and icons, combined by adding.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// The answer of a box closed without a button: Cancel, else No, else OK, as Escape gives.
int CancellingAnswer(int style);

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Texts are code page 1252. Returns a MsgBoxResult.
    virtual int show(const std::string& prompt, int style, const std::string& title) = 0;
};

class InputBoxes {
  public:
    virtual ~InputBoxes() = default;
    // Asks for a line of text, proposing `proposed`: what the reader confirmed, or nullopt
    // when they cancelled. Texts are code page 1252.
    virtual std::optional<std::string> show(const std::string& prompt, const std::string& title,
                                            const std::string& proposed) = 0;
};

class Ending {
  public:
    virtual ~Ending() = default;
    // Callers return right after it; the program ends as soon as control gets back to its
    // event loop (or at once when it has none), with the exit status, or with the highest one
    // asked for when it is asked to end more than once.
    virtual void end(int status) = 0;
};

class Pointers {
  public:
    virtual ~Pointers() = default;
    // Screen.MousePointer: the pointer shown over every window of the program.
    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
};

class ClipboardStore {
  public:
    virtual ~ClipboardStore() = default;
    // Code page 1252 text; "" when the clipboard holds no text.
    virtual std::string getText() = 0;
    virtual void setText(const std::string& text) = 0;
    // The text selected last, which the desktop pastes with the middle button (X11's primary
    // selection); where the desktop has none, nothing.
    virtual void setSelectionText(const std::string& text) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // The local time of day as "hh:mm:ss".
    virtual std::string timeOfDay() = 0;
};

// How a started program's window should appear. This desktop offers no way to hide another
// program's window, so Hide is recorded and otherwise treated like Normal.
enum class ShellWindow { NormalFocus, Hide };

struct ProgramStart {
    std::string program; // a path, or a bare name looked up in PATH
    std::vector<std::string> arguments;
    ShellWindow window = ShellWindow::NormalFocus;
    std::string workingDirectory; // empty: the caller's
    // The program file itself, open for reading, when the caller has it (-1: not): a binary is
    // then run from this descriptor, so what runs is the file that was opened, whatever the
    // name `program` has come to name since. A script still starts by its name, which is what
    // its interpreter reads. The caller keeps and closes the descriptor.
    int executable = -1;
};

class Programs {
  public:
    virtual ~Programs() = default;
    // Starts the program and does not wait for it; false when nothing could be started.
    virtual bool start(const ProgramStart& request) = 0;
    // Starts the program and waits until it ends: its exit status (-1 when it could not start
    // or was killed), and what it wrote on standard error in standardError.
    virtual int run(const ProgramStart& request, std::string& standardError) = 0;
};

class Windows {
  public:
    virtual ~Windows() = default;
    // Makes the top-level window titled exactly `title` the active one; false when there is
    // none or the desktop cannot do it.
    virtual bool activate(const std::string& title) = 0;
    // Sends the Enter key to the active window and waits until it was delivered.
    virtual bool sendEnter() = 0;
};

struct SettingValue {
    std::string app, section, key, value;
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // nullopt when the key was never saved.
    virtual std::optional<std::string> get(std::string_view app, std::string_view section,
                                           std::string_view key) = 0;
    // Stores the values in one write: all of them, or none when the store cannot be written.
    // "" when they are stored, else why not, in the system's words.
    virtual std::string save(const std::vector<SettingValue>& values) = 0;
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;    // empty: the dialog's own
    std::string fileName; // proposed name, or a pattern such as "*.hdb"
    // Filter pairs "description|pattern|description|pattern"; empty: every file.
    std::string filter;
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // The chosen path, or nullopt when the reader cancelled.
    virtual std::optional<std::string> show(const FileDialogRequest& request) = 0;
};

// Printing hands the toolkit's printer object around; its service is declared with the
// forms layer (platform/forms/printing.h), which knows that type.
class PrintDialogs;

class Sounds {
  public:
    virtual ~Sounds() = default;
    // Plays a desktop event sound by name ("MenuCommand"): with wait, returns when it has
    // played; without, at once. No sound, or no sound system, is not an error.
    virtual void play(const std::string& eventName, bool wait) = 0;
};

struct Registry {
    std::shared_ptr<MessageBoxes> messageBoxes;
    std::shared_ptr<InputBoxes> inputBoxes;
    std::shared_ptr<Ending> ending;
    std::shared_ptr<Pointers> pointers;
    std::shared_ptr<ClipboardStore> clipboard;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Programs> programs;
    std::shared_ptr<Windows> windows;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<FileDialogs> fileDialogs;
    std::shared_ptr<PrintDialogs> printDialogs;
    std::shared_ptr<Sounds> sounds;
};

// The one registry of the process.
Registry& registry();

// A layer's real implementation, put into its slot unless one is there already. Called by
// the layers when their libraries are loaded.
template <class T> bool provide(std::shared_ptr<T> Registry::*slot, std::shared_ptr<T> service) {
    auto& s = registry().*slot;
    if (!s) s = std::move(service);
    return true;
}

// The services as the programs call them. An empty slot gives the fallback described above.
int MsgBox(std::string_view prompt, int style = vbOKOnly, std::string_view title = {});
// Cancelled when no one can answer.
std::optional<std::string> InputBox(std::string_view prompt, std::string_view title = {},
                                    std::string_view proposed = {});
void End(int status = 0);
std::string TimeOfDay();

// The Screen object of the programs: Screen.setMousePointer(vbHourglass).
struct ScreenObject {
    int MousePointer() const;
    void setMousePointer(int pointer) const;
};
inline constexpr ScreenObject Screen{};

// The Clipboard object of the programs: Clipboard.GetText().
struct ClipboardObject {
    std::string GetText() const;
    void SetText(const std::string& text) const;
    void SetSelectionText(const std::string& text) const;
};
inline constexpr ClipboardObject Clipboard{};

} // namespace services
