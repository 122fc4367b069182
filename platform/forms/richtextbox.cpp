// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/richtextbox.h"

#include "platform/forms/colour.h"
#include "platform/forms/twips.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

#include <QFontMetricsF>
#include <QSaveFile>
#include <QTextCursor>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace forms {

namespace {

// Advance widths of the 256 characters in one font, in pixels, measured on first use. A word
// is as wide as its characters, unkerned, so its width never depends on its neighbours and
// wrapping a megabyte of text stays a matter of table look-ups.
struct FontMeasure {
    explicit FontMeasure(const QFont& f) : fm(f) { widths.fill(-1); }
    QFontMetricsF fm;
    std::array<double, 256> widths;

    double operator()(unsigned char c) {
        double& w = widths[c];
        if (w < 0) w = fm.horizontalAdvance(QChar(char16_t(text::cp1252ToUnicode(c))));
        return w;
    }
};

} // namespace

struct RichTextBox::Measures {
    std::unordered_map<std::string, std::unique_ptr<FontMeasure>> fonts;
    FontMeasure& get(const std::string& name, double points, bool bold, bool italic) {
        std::string key =
            name + '\x01' + std::to_string(points) + (bold ? "b" : "") + (italic ? "i" : "");
        auto& slot = fonts[key];
        if (!slot) slot = std::make_unique<FontMeasure>(makeFont(name, points, bold, italic));
        return *slot;
    }
};

RichTextBox::RichTextBox(Control* parent)
    : Control(new Hooked<QTextEdit>(), parent), measures_(std::make_unique<Measures>()) {
    auto* e = static_cast<Hooked<QTextEdit>*>(widget());
    hookEvents(e, false);
    e->setReadOnly(true);
    e->setAcceptRichText(false);
    rtf_ = rtf::write({}, selFontName_, static_cast<int>(std::lround(selFontSize_)));
}

RichTextBox::~RichTextBox() = default;

void RichTextBox::replaceContent(std::string rtf, rtf::Document doc) {
    bool changed = rtf != rtf_;
    rtf_ = std::move(rtf);
    doc_ = std::move(doc);
    invalidate();
    widgetStale_ = true;
    if (Visible()) syncWidget();
    if (changed && Change) Change();
}

void RichTextBox::setTextRTF(std::string rtf) {
    if (rtf::isRtf(rtf)) {
        rtf::Document doc = rtf::read(rtf);
        replaceContent(std::move(rtf), std::move(doc));
    } else {
        setText(std::move(rtf));
    }
}

void RichTextBox::setText(std::string text) {
    rtf::Document doc{rtf::normalizeLineEnds(text), {}};
    std::string written =
        rtf::write(doc.text, selFontName_, static_cast<int>(std::lround(selFontSize_)));
    replaceContent(std::move(written), std::move(doc));
}

void RichTextBox::setSelFontName(std::string name) {
    selFontName_ = std::move(name);
    invalidate();
}

void RichTextBox::setSelFontSize(double points) {
    if (points <= 0) return;
    selFontSize_ = points;
    invalidate();
}

bool RichTextBox::setRightMargin(int twips) {
    if (twips < 0) return false;
    rightMargin_ = twips;
    invalidate();
    return true;
}

void RichTextBox::computeLines() const {
    const std::string& t = doc_.text;
    const std::size_t n = t.size();
    const double margin = twipsToPixelsF(rightMargin_ > 0 ? rightMargin_ : width_);
    const double tabStop = twipsToPixelsF(720);
    lineStarts_.assign(1, 0);
    measuredWidth_ = width_;

    // One measure per run (plain text: the selection font for all of it).
    std::vector<FontMeasure*> runFonts;
    std::vector<std::size_t> runEnds;
    if (doc_.runs.empty()) {
        runFonts.push_back(&measures_->get(selFontName_, selFontSize_, false, false));
        runEnds.push_back(n);
    }
    for (const rtf::Run& r : doc_.runs) {
        runFonts.push_back(&measures_->get(r.fontName.empty() ? selFontName_ : r.fontName,
                                           r.points(), r.bold, r.italic));
        runEnds.push_back(r.start + r.length);
    }
    auto fontFor = [&](std::size_t pos) -> FontMeasure& {
        auto it = std::upper_bound(runEnds.begin(), runEnds.end(), pos);
        if (it == runEnds.end()) --it;
        return *runFonts[static_cast<std::size_t>(it - runEnds.begin())];
    };

    std::size_t run = 0;
    FontMeasure* font = runFonts[0];
    double x = 0;
    std::size_t i = 0;
    while (i < n) {
        while (i >= runEnds[run] && run + 1 < runEnds.size())
            font = runFonts[++run];
        char c = t[i];
        if (c == '\r' || c == '\n') {
            std::size_t j = i + 1;
            if (c == '\r' && j < n && t[j] == '\n') ++j;
            lineStarts_.push_back(j);
            x = 0;
            i = j;
            continue;
        }
        if (c == ' ') {
            // Spaces hang past the margin; they never start a line.
            x += (*font)(' ');
            ++i;
            continue;
        }
        if (c == '\t') {
            x = (std::floor(x / tabStop) + 1) * tabStop;
            ++i;
            continue;
        }
        std::size_t j = i;
        double w = 0;
        for (; j < n; ++j) {
            char d = t[j];
            if (d == ' ' || d == '\t' || d == '\r' || d == '\n') break;
            while (j >= runEnds[run] && run + 1 < runEnds.size())
                font = runFonts[++run];
            w += (*font)(static_cast<unsigned char>(d));
        }
        if (x > 0 && x + w > margin) {
            lineStarts_.push_back(i);
            x = 0;
        }
        if (w > margin) {
            // A word wider than the line is cut where it reaches the margin.
            for (std::size_t k = i; k < j; ++k) {
                double cw = fontFor(k)(static_cast<unsigned char>(t[k]));
                if (x > 0 && x + cw > margin) {
                    lineStarts_.push_back(k);
                    x = 0;
                }
                x += cw;
            }
        } else {
            x += w;
        }
        i = j;
    }
    linesValid_ = true;
}

long RichTextBox::GetLineFromChar(long pos) const {
    if (!linesValid_ || (rightMargin_ == 0 && measuredWidth_ != width_)) computeLines();
    std::size_t p = static_cast<std::size_t>(std::clamp<long>(pos, 0, long(doc_.text.size())));
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), p);
    return static_cast<long>(it - lineStarts_.begin()) - 1;
}

bool RichTextBox::SaveFile(const std::string& path, int format) const {
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) return false;
    const std::string data = format == 1 ? text::cp1252ToUtf8(doc_.text) : rtf_;
    if (out.write(data.data(), static_cast<qint64>(data.size())) !=
        static_cast<qint64>(data.size())) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool RichTextBox::SelPrint(QPrinter& printer) const {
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
    for (const rtf::Run& r : doc_.runs) {
        QTextCharFormat fmt;
        fmt.setFont(makeFont(r.fontName.empty() ? selFontName_ : r.fontName, r.points(), r.bold,
                             r.italic, r.underline));
        if (!r.autoColour)
            if (auto colour = toQColor(r.colour)) fmt.setForeground(*colour);
        cur.insertText(piece(std::string_view(doc_.text).substr(r.start, r.length)), fmt);
    }
}

} // namespace forms
