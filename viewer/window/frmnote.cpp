// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/window/frmnote.h"

#include "platform/forms/colour.h"
#include "platform/forms/twips.h"
#include "platform/text/qtext.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>

namespace orb::window {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kSystemWindowFrame = 0x80000006;

// The platform's forms have no deactivation event and no border of their own once the
// title bar is gone; this watches the note's window for the one and paints the other.
class NoteWatcher : public QObject {
  public:
    NoteWatcher(QWidget* window, QWidget* client, std::function<void()> deactivated)
        : window_(window), client_(client), deactivated_(std::move(deactivated)) {
        window_->installEventFilter(this);
        client_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window_ && e->type() == QEvent::WindowDeactivate && deactivated_) deactivated_();
        if (o == client_ && e->type() == QEvent::Paint) {
            // The background is filled before the paint event; the labels are drawn after
            // it and stand well inside, so the border is never covered.
            QPainter p(client_);
            p.setPen(forms::toQColor(kSystemWindowFrame).value_or(Qt::black));
            p.drawRect(client_->rect().adjusted(0, 0, -1, -1));
        }
        return false;
    }

  private:
    QWidget* window_;
    QWidget* client_;
    std::function<void()> deactivated_;
};

// Qt breaks lines at LF only, so a lone CR would run two lines into one; every line end of
// a stored text (CR LF, LF or CR) becomes one LF.
std::string lineBreaksAsLF(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

frmNote::frmNote(state::ViewerState& g, forms::Form& owner) : frmNote(g, owner.window()) {}

frmNote::frmNote(state::ViewerState& g, QWidget* owner)
    : lblNoteTitle(this), lblNoteText(this), g_(g), owner_(owner) {
    // A tool window has no task bar entry; without a frame there is no title bar to drag.
    // The owner keeps it above itself and deletes it with itself.
    window()->setParent(owner, Qt::Tool | Qt::FramelessWindowHint);
    window()->setWindowModality(Qt::NonModal);
    window()->setAutoFillBackground(true);
    container()->setAutoFillBackground(true);
    {
        QPalette p = container()->palette();
        p.setColor(QPalette::Window, Qt::white);
        container()->setPalette(p);
        window()->setPalette(p);
    }
    Move(0, 0, 7635, 1575);

    lblNoteTitle.Move(240, 180, 0, 0);
    lblNoteTitle.setUseMnemonic(false);
    lblNoteTitle.setWordWrap(false);
    lblNoteTitle.setBackColor(kWhite);
    lblNoteTitle.setForeColor(forms::kSystemWindowText);
    lblNoteTitle.setFontName("MS Sans Serif");
    lblNoteTitle.setFontSize(9.75);
    lblNoteTitle.setFontBold(true);
    lblNoteTitle.setAutoSize(true);

    lblNoteText.Move(240, 660, 0, 0);
    lblNoteText.setUseMnemonic(false);
    lblNoteText.setWordWrap(false);
    lblNoteText.setBackColor(kWhite);
    lblNoteText.setAutoSize(true);

    watcher_ = std::make_unique<NoteWatcher>(window(), container(), [this] { Form_Deactivate(); });
    // The note takes the focus as it comes up, so a screen reader reads it then.
    container()->setFocusPolicy(Qt::ClickFocus);
    accessible::Tie(container(), this);
}

frmNote::~frmNote() = default;

void frmNote::SDNote(const std::string& title) {
    lblNoteTitle.setCaption(title);
    lblNoteText.setCaption(lineBreaksAsLF(g_.gNoteText));
    container()->setAccessibleName(text::toQString(title).trimmed());
    caret_ = 0;
    selection_ = {0, 0};
    accessible::TextChanged(container());
    // The title does not widen the window: a long one is cut at the edge.
    setWidth(lblNoteText.Width() + 500);
    setHeight(lblNoteText.Top() + lblNoteText.Height() + 250);
    if (!shownOnce_) {
        centreOnOwner();
        shownOnce_ = true;
    }
    Show();
    window()->activateWindow();
    container()->setFocus(Qt::PopupFocusReason);
}

void frmNote::Form_Deactivate() {
    // Hidden, not unloaded: the next note comes up where this one was.
    Hide();
}

void frmNote::centreOnOwner() {
    QRect area;
    if (owner_)
        area = owner_->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    int left = forms::pixelsToTwips(area.x());
    int top = forms::pixelsToTwips(area.y());
    int width = forms::pixelsToTwips(area.width());
    int height = forms::pixelsToTwips(area.height());
    setLeft(left + (width - Width()) / 2);
    setTop(top + (height - Height()) / 2);
}

// ---- the note as a screen reader reads it

std::vector<frmNote::NoteLine> frmNote::lines() const {
    std::vector<NoteLine> out;
    int offset = 0;
    for (const forms::Label* l : {&lblNoteTitle, &lblNoteText}) {
        const QStringList parts = text::toQString(l->Caption()).split(u'\n');
        for (int i = 0; i < parts.size(); ++i) {
            out.push_back({l, i, offset, offset + int(parts[i].size())});
            offset += int(parts[i].size()) + 1; // and the line end
        }
    }
    return out;
}

QString frmNote::AccessibleText() const {
    return text::toQString(lblNoteTitle.Caption()) + u'\n' + text::toQString(lblNoteText.Caption());
}

QRect frmNote::AccessibleCharacterRect(int offset) const {
    for (const NoteLine& l : lines()) {
        if (offset < l.from || offset > l.to) continue;
        const QWidget* w = l.label->widget();
        const QFontMetrics fm(w->font());
        const QString line = text::toQString(l.label->Caption()).split(u'\n').value(l.line);
        const int column = offset - l.from;
        // The line end is a narrow box after the line's last character.
        const int width = column < line.size() ? fm.horizontalAdvance(line.at(column)) : 1;
        return {w->x() + fm.horizontalAdvance(line.left(column)),
                w->y() + l.line * fm.lineSpacing(), width, fm.height()};
    }
    return {};
}

int frmNote::AccessibleOffsetAt(const QPoint& point) const {
    for (const NoteLine& l : lines()) {
        const QWidget* w = l.label->widget();
        const QFontMetrics fm(w->font());
        const int top = w->y() + l.line * fm.lineSpacing();
        if (point.y() < top || point.y() >= top + fm.lineSpacing()) continue;
        const QString line = text::toQString(l.label->Caption()).split(u'\n').value(l.line);
        for (int column = 0; column < line.size(); ++column)
            if (point.x() < w->x() + fm.horizontalAdvance(line.left(column + 1)))
                return point.x() < w->x() ? -1 : l.from + column;
        return -1;
    }
    return -1;
}

accessible::TextRun frmNote::AccessibleRunAt(int offset) const {
    const int titleEnd = int(text::toQString(lblNoteTitle.Caption()).size()) + 1;
    const bool title = offset < titleEnd;
    const QWidget* w = (title ? lblNoteTitle : lblNoteText).widget();
    return {title ? 0 : titleEnd, title ? titleEnd : int(AccessibleText().size()), w->font(),
            w->palette().color(QPalette::WindowText)};
}

void frmNote::SetAccessibleCaret(int offset) {
    caret_ = std::clamp(offset, 0, int(AccessibleText().size()));
    selection_ = {caret_, caret_};
    accessible::CaretMoved(container());
}

void frmNote::SetAccessibleSelection(int from, int to) {
    const int n = int(AccessibleText().size());
    selection_ = std::minmax(std::clamp(from, 0, n), std::clamp(to, 0, n));
    accessible::SelectionChanged(container());
}

} // namespace orb::window
