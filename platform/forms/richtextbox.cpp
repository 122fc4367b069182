// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/richtextbox.h"

#include "platform/files/files.h"
#include "platform/forms/colour.h"
#include "platform/forms/twips.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

#include <QTextCursor>

#include <cmath>

namespace forms {

// The editor never takes typing, so content changes only through the setters. widgetStale_ stays
// false here because an empty widget already matches an empty document.
RichTextBox::RichTextBox(Control* parent) : Control(new Hooked<QTextEdit>(), parent) {
    auto* e = static_cast<Hooked<QTextEdit>*>(widget());
    hookEvents(e, false);
    e->setReadOnly(true);
    e->setAcceptRichText(false);
    // Gives TextRTF() a valid document before any content is set; the size is rounded to whole
    // points.
    rtf_ = rtf::write({}, selFontName_, static_cast<int>(std::lround(selFontSize_)));
}

RichTextBox::~RichTextBox() = default;

// Both setters end here with the RTF and its parsed form as a matching pair. The comparison comes
// before the move, which would leave nothing to compare, and Change comes last, so a handler reads
// the new content.
void RichTextBox::replaceContent(std::string rtf, rtf::Document doc) {
    bool changed = rtf != rtf_;
    rtf_ = std::move(rtf);
    doc_ = std::move(doc);
    widgetStale_ = true;
    if (Visible()) syncWidget();
    if (changed && Change) Change();
}

void RichTextBox::setTextRTF(std::string rtf) {
    if (rtf::isRtf(rtf)) {
        // Parsed first, since the move below empties the string.
        rtf::Document doc = rtf::read(rtf);
        replaceContent(std::move(rtf), std::move(doc));
    } else {
        setText(std::move(rtf));
    }
}

void RichTextBox::setText(std::string text) {
    // Leaving the runs empty is what tells fill() to use the selection font throughout.
    rtf::Document doc{rtf::normalizeLineEnds(text), {}};
    std::string written =
        rtf::write(doc.text, selFontName_, static_cast<int>(std::lround(selFontSize_)));
    replaceContent(std::move(written), std::move(doc));
}

void RichTextBox::setSelFontName(std::string name) {
    selFontName_ = std::move(name);
}

void RichTextBox::setSelFontSize(double points) {
    // Zero or less keeps the size already set.
    if (points <= 0) return;
    selFontSize_ = points;
}

bool RichTextBox::setRightMargin(int twips) {
    if (twips < 0) return false;
    rightMargin_ = twips;
    return true;
}

bool RichTextBox::SaveFile(const std::string& path, int format) const {
    // Not QSaveFile: on a full disk it put the file in place empty and said it was saved.
    return files::WriteWhole(path, format == 1 ? text::cp1252ToUtf8(doc_.text) : rtf_) == 0;
}

bool RichTextBox::SelPrint(QPrinter& printer) const {
    // Built from doc_ rather than the widget, which may be stale while hidden.
    QTextDocument doc;
    fill(doc);
    doc.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

void RichTextBox::setVisible(bool visible) {
    Control::setVisible(visible);
    if (visible) syncWidget();
}

void RichTextBox::syncWidget() {
    if (!widgetStale_ || !widget()) return;
    widgetStale_ = false;
    // fill() inserts at the start of the document, so old content has to go first.
    edit()->clear();
    fill(*edit()->document());
}

void RichTextBox::fill(QTextDocument& doc) const {
    QTextCursor cur(&doc);
    auto piece = [](std::string_view s) {
        QString q = text::toQString(s);
        q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return q;
    };
    if (doc_.runs.empty()) {
        QTextCharFormat fmt;
        fmt.setFont(makeFont(selFontName_, selFontSize_));
        cur.insertText(piece(doc_.text), fmt);
        return;
    }
    // Run offsets count the CR LF pairs, so each piece is cut before its line ends are changed: in
    // "ab\r\ncd" a run with start 4 and length 2 is "cd".
    for (const rtf::Run& r : doc_.runs) {
        QTextCharFormat fmt;
        fmt.setFont(makeFont(r.fontName.empty() ? selFontName_ : r.fontName, r.points(), r.bold,
                             r.italic, r.underline));
        // With no colour set, the text keeps the default one.
        if (!r.autoColour)
            if (auto colour = toQColor(r.colour)) fmt.setForeground(*colour);
        cur.insertText(piece(std::string_view(doc_.text).substr(r.start, r.length)), fmt);
    }
}

} // namespace forms
