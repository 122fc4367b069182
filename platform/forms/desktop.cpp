// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop side of the services: message boxes, file and print dialogs, the pointer, the
// clipboard and ending the program, on Qt. They go into the registry when this library is loaded,
// so every program with windows has them without asking.
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

#include "platform/forms/commondialog.h"
#include "platform/forms/cursor.h"
#include "platform/forms/printing.h"
#include "platform/services/services.h"
#include "platform/text/qtext.h"

namespace forms {
namespace {

using namespace services;

// Each service is a class behind an interface, and the constant at the end hands one shared
// instance of each to the registry during static initialisation, when there may be no application
// object yet. The constructors therefore leave Qt alone, and the methods look for the application
// when called: dialogs need a QApplication, the pointer and the clipboard a QGuiApplication.
// Without it, dialogs answer as if cancelled, the clipboard reads as empty and setters leave the
// desktop untouched. Two services keep state between calls: the exit status and the pointer
// number.
bool haveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

class QtMessageBoxes : public MessageBoxes {
  public:
    int show(const std::string& prompt, int style, const std::string& title) override {
        if (!haveWidgets()) return CancellingAnswer(style);
        using B = QMessageBox::StandardButton;
        struct Set {
            B buttons[3];
            int results[3];
        };
        // Indexed by the low three bits of the style. Buttons and results run in parallel, and
        // their order also gives the default button its number.
        static const Set sets[] = {
            {{B::Ok, B::NoButton, B::NoButton}, {vbOK, 0, 0}},
            {{B::Ok, B::Cancel, B::NoButton}, {vbOK, vbCancel, 0}},
            {{B::Abort, B::Retry, B::Ignore}, {vbAbort, vbRetry, vbIgnore}},
            {{B::Yes, B::No, B::Cancel}, {vbYes, vbNo, vbCancel}},
            {{B::Yes, B::No, B::NoButton}, {vbYes, vbNo, 0}},
            {{B::Retry, B::Cancel, B::NoButton}, {vbRetry, vbCancel, 0}},
        };
        // The style packs several choices. For 0x124 the low bits give 4, the Yes and No set, and
        // bits 8 and 9 give 1, which makes No the default. Kinds 6 and 7 have no row and fall back
        // to a lone OK.
        int kind = style & 7;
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
        QPushButton* made[3] = {};
        for (int i = 0; i < 3; ++i)
            if (set.buttons[i] != B::NoButton) made[i] = box.addButton(set.buttons[i]);
        int def = (style >> 8) & 3;
        // A number past the buttons of this set is ignored, and Qt picks the default itself.
        if (def < 3 && made[def]) box.setDefaultButton(made[def]);
        box.exec();
        for (int i = 0; i < 3; ++i)
            if (made[i] && box.clickedButton() == made[i]) return set.results[i];
        return CancellingAnswer(style); // closed by the window manager
    }
};

class QtEnding : public Ending {
  public:
    void end(int status) override {
        // A failure is not lost to an ordinary end asked for around it (a signal's, say).
        status_ = std::max(status_, status);
        QCoreApplication* app = QCoreApplication::instance();
        // With no event loop to end, the process exits here and the call does not return.
        if (!app) std::exit(status_);
        // Ends the loops already running, nested ones such as an open dialog's included. The
        // queued call below reads status_ when it runs, so a higher status asked for in the
        // meantime still counts.
        QCoreApplication::exit(status_);
        // exit() does nothing before exec() starts; the queued exit ends that loop at once.
        QMetaObject::invokeMethod(
            app, [this] { QCoreApplication::exit(status_); }, Qt::QueuedConnection);
    }

  private:
    // The highest status asked for so far: end(2) followed by end(0) still exits with 2.
    int status_ = 0;
};

// The pointer shows over every window of the program.
class QtPointers : public Pointers {
  public:
    int mousePointer() const override { return pointer_; }
    void setMousePointer(int pointer) override {
        // Qt stacks override cursors, and this class keeps at most one of its own there. Going
        // from 11 to 2 takes the wait cursor off before the cross goes on, and 0 then leaves none.
        // The old state must be read before pointer_ is overwritten.
        const bool wasSet = pointer_ != vbDefault;
        pointer_ = pointer;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        if (wasSet) QGuiApplication::restoreOverrideCursor();
        if (pointer != vbDefault) QGuiApplication::setOverrideCursor(cursorFor(pointer));
    }

  private:
    int pointer_ = vbDefault;
};

class QtInputBoxes : public InputBoxes {
  public:
    std::optional<std::string> show(const std::string& prompt, const std::string& title,
                                    const std::string& proposed) override {
        if (!haveWidgets()) return std::nullopt;
        bool ok = false;
        const QString answer = QInputDialog::getText(
            QApplication::activeWindow(),
            title.empty() ? QCoreApplication::applicationName() : text::toQString(title),
            text::toQString(prompt), QLineEdit::Normal, text::toQString(proposed), &ok);
        // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can
        // tell the two apart.
        if (!ok) return std::nullopt;
        return text::fromQString(answer);
    }
};

class QtClipboard : public ClipboardStore {
  public:
    std::string getText() override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
        return text::fromQString(QGuiApplication::clipboard()->text());
    }
    void setText(const std::string& t) override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        QGuiApplication::clipboard()->setText(text::toQString(t));
    }
    void setSelectionText(const std::string& t) override {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        QClipboard* c = QGuiApplication::clipboard();
        // The selection is the X11 kind, pasted with the middle button; where the platform has
        // none, the call does nothing.
        if (c->supportsSelection()) c->setText(text::toQString(t), QClipboard::Selection);
    }
};

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)".
QString qtFilter(const std::string& filter) {
    // For example, "Text|*.txt;*.log|All|*" becomes "Text (*.txt *.log);;All (*)", since Qt
    // separates patterns with spaces.
    const QStringList parts = QString::fromUtf8(filter).split(u'|');
    QStringList out;
    // Takes whole pairs only: a last description without a pattern is dropped, and an empty filter
    // gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

// The desktop's own dialogs where it offers them (through its portal or its theme).
class QtFileDialogs : public FileDialogs {
  public:
    std::optional<std::string> show(const FileDialogRequest& r) override {
        if (!haveWidgets()) return std::nullopt;
        QString filter = qtFilter(r.filter);
        QString proposed = QString::fromUtf8(r.fileName);
        // A pattern for a name lists the files it matches, as a filter would.
        if (proposed.contains(u'*') || proposed.contains(u'?')) {
            // Placed ahead of the caller's filters so that the dialog starts with it: "*.bak"
            // becomes "*.bak (*.bak)". The name is then cleared, as a pattern is no file to
            // propose.
            const QString own = proposed + QStringLiteral(" (") + proposed + u')';
            filter = filter.isEmpty() ? own : own + QStringLiteral(";;") + filter;
            proposed.clear();
        }
        const QString title = QString::fromUtf8(r.title);
        const QString chosen = r.kind == FileDialogRequest::Kind::Open
                                   ? QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                                  title, proposed, filter)
                                   : QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                                  title, proposed, filter);
        // Qt reports a cancelled dialog as an empty name.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen.toStdString();
    }
};

class QtPrintDialogs : public PrintDialogs {
  public:
    bool show(QPrinter& printer, int flags) override {
        if (!haveWidgets()) return false;
        // The dialog works on the caller's printer itself, so the choices are found there after a
        // true return.
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        // The two flags work in opposite senses: page ranges are offered unless their flag is set,
        // a selection only when its flag is.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, (flags & cdlPDNoPageNums) == 0);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, (flags & cdlPDSelection) != 0);
        printer.setPrintRange((flags & cdlPDSelection) ? QPrinter::Selection : QPrinter::AllPages);
        return dialog.exec() == QDialog::Accepted;
    }
};

// Exists for the side effect of its initialiser; the value itself is not read. The && chain stops
// at the first provide() that returns false, leaving the services after it unregistered.
[[maybe_unused]] const bool provided =
    provide<MessageBoxes>(&Registry::messageBoxes, std::make_shared<QtMessageBoxes>()) &&
    provide<InputBoxes>(&Registry::inputBoxes, std::make_shared<QtInputBoxes>()) &&
    provide<Ending>(&Registry::ending, std::make_shared<QtEnding>()) &&
    provide<Pointers>(&Registry::pointers, std::make_shared<QtPointers>()) &&
    provide<ClipboardStore>(&Registry::clipboard, std::make_shared<QtClipboard>()) &&
    provide<FileDialogs>(&Registry::fileDialogs, std::make_shared<QtFileDialogs>()) &&
    provide<PrintDialogs>(&Registry::printDialogs, std::make_shared<QtPrintDialogs>());

} // namespace
} // namespace forms
