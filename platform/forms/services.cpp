/*
 * Supplies the Qt side of message boxes, program end, clipboard and mouse pointer, and the
 * functions that programs call to reach them. Each such call goes through services(), which fills
 * empty entries with the Qt defaults, so a replacement takes effect from the next call on. The Qt
 * classes check for an application object first and have an answer ready for when there is none.
 */
#include "platform/forms/services.h"

#include "platform/forms/cursor.h"
#include "platform/text/qtext.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>

#include <cstdlib>

namespace forms {
namespace {

class QtMessageBox : public MessageBoxService {
  public:
    // The style is a sum of three parts: buttons in the low three bits, icon in 0x70, default
    // button in bits 8 and 9. For example 4 + 32 + 256 = 292 gives Yes and No, the question icon,
    // and No as the default.
    int show(const std::string& prompt, int style, const std::string& title) override {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return vbOK;
        using B = QMessageBox::StandardButton;
        struct Set {
            B buttons[3];
            int results[3];
        };
        // Indexed by the button part of the style, so the order must follow vbOKOnly (0) to
        // vbRetryCancel (5). A button and its result share a position.
        static const Set sets[] = {
            {{B::Ok, B::NoButton, B::NoButton}, {vbOK, 0, 0}},
            {{B::Ok, B::Cancel, B::NoButton}, {vbOK, vbCancel, 0}},
            {{B::Abort, B::Retry, B::Ignore}, {vbAbort, vbRetry, vbIgnore}},
            {{B::Yes, B::No, B::Cancel}, {vbYes, vbNo, vbCancel}},
            {{B::Yes, B::No, B::NoButton}, {vbYes, vbNo, 0}},
            {{B::Retry, B::Cancel, B::NoButton}, {vbRetry, vbCancel, 0}},
        };
        int kind = style & 7;
        // The mask also lets 6 and 7 through; they get the plain OK box.
        const Set& set = sets[kind <= 5 ? kind : 0];
        QMessageBox box;
        box.setText(text::toQString(prompt));
        box.setWindowTitle(title.empty() ? QCoreApplication::applicationName()
                                         : text::toQString(title));
        switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        // Null marks a place without a button; the later loops rely on that.
        QPushButton* made[3] = {};
        for (int i = 0; i < 3; ++i)
            if (set.buttons[i] != B::NoButton) made[i] = box.addButton(set.buttons[i]);
        int def = (style >> 8) & 3;
        // A default that names no button, such as the third of Yes and No, is ignored and the
        // choice is left to Qt.
        if (def < 3 && made[def]) box.setDefaultButton(made[def]);
        box.exec();
        for (int i = 0; i < 3; ++i)
            if (made[i] && box.clickedButton() == made[i]) return set.results[i];
        // Closed by the window manager: the cancelling answer, as Escape gives.
        for (int r : {vbCancel, vbNo, vbOK})
            for (int i = 0; i < 3; ++i)
                if (set.results[i] == r && made[i]) return r;
        return vbOK;
    }
};

class QtEnd : public EndService {
  public:
    void end() override {
        QCoreApplication* app = QCoreApplication::instance();
        // std::exit does not return, so the lines below have an application.
        if (!app) std::exit(0);
        QCoreApplication::exit(0);
        // exit() does nothing before exec() starts; the queued quit ends that loop at once.
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

class QtClipboard : public ClipboardService {
  public:
    std::string GetText() override {
        // The clipboard needs a GUI application; without one the text reads as empty.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
        return text::fromQString(QGuiApplication::clipboard()->text());
    }
    void SetText(const std::string& text) override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        QGuiApplication::clipboard()->setText(text::toQString(text));
    }
};

} // namespace

// Qt stacks override cursors, and this keeps at most one entry of its own there: going from
// hourglass to arrow takes the old one off before putting the new one on. The number is stored
// even without an application, so mousePointer() still reports it.
void ScreenService::setMousePointer(int pointer) {
    bool wasSet = pointer_ != vbDefault;
    pointer_ = pointer;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (wasSet) QGuiApplication::restoreOverrideCursor();
    if (pointer != vbDefault) QGuiApplication::setOverrideCursor(cursorFor(pointer));
}

Services& services() {
    static Services s;
    // Checked on every call, so an entry set back to null gets a new default.
    if (!s.messageBox) s.messageBox = std::make_shared<QtMessageBox>();
    if (!s.end) s.end = std::make_shared<QtEnd>();
    if (!s.screen) s.screen = std::make_shared<ScreenService>();
    if (!s.clipboard) s.clipboard = std::make_shared<QtClipboard>();
    return s;
}

int MsgBox(std::string_view prompt, int style, std::string_view title) {
    // The copied pointer keeps the service alive until show() returns, even if the registry entry
    // is replaced while the box is open.
    auto box = services().messageBox;
    return box->show(std::string(prompt), style, std::string(title));
}

void End() {
    auto end = services().end;
    end->end();
}

int ScreenObject::MousePointer() const {
    return services().screen->mousePointer();
}
void ScreenObject::setMousePointer(int pointer) const {
    auto screen = services().screen;
    screen->setMousePointer(pointer);
}

std::string ClipboardObject::GetText() const {
    auto clipboard = services().clipboard;
    return clipboard->GetText();
}
void ClipboardObject::SetText(const std::string& text) const {
    auto clipboard = services().clipboard;
    clipboard->SetText(text);
}

} // namespace forms
