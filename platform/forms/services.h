#pragma once
// Everything the user sees or the outside world feels goes through a replaceable service, so
// tests never block on a modal window, never end the process and never touch the desktop's
// clipboard. Later layers add theirs (clock, dialogs) to Services.
#include <memory>
#include <string>
#include <string_view>

namespace forms {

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

// Mouse pointers by their number (MousePointer properties and Screen.MousePointer).
enum MousePointerKind : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizeAll = 5,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
};

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // Texts are code page 1252. Returns a MsgBoxResult.
    virtual int show(const std::string& prompt, int style, const std::string& title) = 0;
};

class EndService {
  public:
    virtual ~EndService() = default;
    // Callers return right after End(); the default quits the event loop (now, or as soon
    // as it starts) and leaves the process when there is no application object.
    virtual void end() = 0;
};

class ScreenService {
  public:
    virtual ~ScreenService() = default;
    int mousePointer() const { return pointer_; }
    // The default shows the pointer over every window of the application.
    virtual void setMousePointer(int pointer);

  protected:
    int pointer_ = vbDefault;
};

class ClipboardService {
  public:
    virtual ~ClipboardService() = default;
    // Code page 1252 text; "" when the clipboard holds no text.
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
};

struct Services {
    std::shared_ptr<MessageBoxService> messageBox;
    std::shared_ptr<EndService> end;
    std::shared_ptr<ScreenService> screen;
    std::shared_ptr<ClipboardService> clipboard;
};

// The process-wide registry; unset entries fall back to the defaults on first use.
Services& services();

int MsgBox(std::string_view prompt, int style = vbOKOnly, std::string_view title = {});
void End();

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
};
inline constexpr ClipboardObject Clipboard{};

} // namespace forms
