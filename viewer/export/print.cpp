// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export/print.h"

#include <QBuffer>
#include <QLocale>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/files/files.h"
#include "platform/files/reason.h"
#include "platform/forms/colour.h"
#include "platform/text/qtext.h"
#include "platform/text/translate.h"
#include "platform/text/vbstring.h"
#include "viewer/hdb/records.h"
#include "viewer/page/tags.h"
#include "viewer/render/fonts.h"

namespace orb::exporting {
namespace {

constexpr double kTwipsPerInch = 1440;
// A picture's pixel on paper: the size it has on the screen the page is written for.
constexpr double kPicturePixelTwips = 15;
// Lines that touch do not overlap.
constexpr double kTouching = 0.5;

// The lowest place above limit and below from where a page can end without cutting through
// one of bands (sorted by their tops); 0 when there is none. A page ends at limit, or where
// a band begins or ends.
double breakAt(const std::vector<Band>& bands, double from, double limit) {
    std::vector<const Band*> here; // what reaches into this page
    for (const Band& b : bands) {
        if (b.Top >= limit) break;
        if (b.Bottom > from && b.Bottom > b.Top) here.push_back(&b);
    }
    std::vector<double> places{limit};
    for (const Band* b : here)
        for (double y : {b->Top, b->Bottom})
            if (y > from + kTouching && y < limit) places.push_back(y);
    std::sort(places.begin(), places.end(), std::greater<>());
    for (double y : places) {
        const bool cuts = std::any_of(here.begin(), here.end(), [&](const Band* b) {
            return b->Top < y - kTouching && b->Bottom > y + kTouching;
        });
        if (!cuts) return y;
    }
    return 0;
}

// The page's drawing without what its link controls cover wholly: the "X" under a button and
// a caption under its label would otherwise be the PDF's text twice.
page::PageOps uncovered(const LaidOutTopic& t) {
    // What each control shows, by where it stands (whole twips): one look-up a drawn text.
    std::multimap<std::pair<long, long>, std::string> shown;
    for (page::LinkArray a : page::kLinkArrays) {
        if (a == page::LinkArray::imgJP) continue;
        for (const auto& [index, e] : t.links.Loaded(a))
            if (e.Visible)
                shown.emplace(std::pair(std::lround(e.Left), std::lround(e.Top)),
                              page::IsLabel(a) ? e.Caption : std::string(page::kButtonPiece));
    }
    page::PageOps ops;
    for (const page::PageOp& op : t.page.Ops()) {
        bool covered = false;
        if (op.Op == page::PageOp::Kind::Text) {
            const auto [from, to] = shown.equal_range({std::lround(op.X), std::lround(op.Y)});
            for (auto it = from; it != to && !covered; ++it)
                covered = !it->second.empty() && op.Text.rfind(it->second, 0) == 0 &&
                          op.Text.find_first_not_of(' ', it->second.size()) == std::string::npos;
        }
        if (!covered) ops.push_back(op);
    }
    return ops;
}

} // namespace

std::vector<Band> Paginate(const std::vector<Band>& lines, const std::vector<Band>& pictures,
                           double pageHeight) {
    auto byTop = [](std::vector<Band> v) {
        std::sort(v.begin(), v.end(), [](const Band& a, const Band& b) { return a.Top < b.Top; });
        return v;
    };
    std::vector<Band> all = lines;
    all.insert(all.end(), pictures.begin(), pictures.end());
    all = byTop(std::move(all));
    const std::vector<Band> textOnly = byTop(lines);
    double end = 0;
    for (const Band& b : all)
        end = std::max(end, b.Bottom);
    std::vector<Band> pages;
    if (pageHeight <= 0) return pages;
    double top = 0;
    do {
        const double limit = top + pageHeight;
        double bottom = end;
        if (limit < end) {
            // Whole lines and pictures if it can be done, whole lines if not, else a cut.
            bottom = breakAt(all, top, limit);
            if (bottom == 0) bottom = breakAt(textOnly, top, limit);
            if (bottom == 0) bottom = limit;
        }
        pages.push_back({top, bottom});
        top = bottom;
    } while (top < end - kTouching);
    return pages;
}

PrintLayout::PrintLayout(const TopicToPrint& topic, const QPaintDevice& device, double width_,
                         double bodyHeight)
    : metrics([&device](const page::PageFont& f) { return render::MeasureFont(f, device); }),
      laidOut(metrics), width(width_) {
    ScratchState scratch(topic.db);
    LayOut(scratch.g, topic.rtf, topic.font, width, metrics, laidOut);
    std::vector<Band> lines, pictures;
    for (const page::PageOp& op : laidOut.page.Ops())
        if (op.Op == page::PageOp::Kind::Text) lines.push_back({op.Y, op.Y2});
    for (page::LinkArray a : page::kLinkArrays)
        for (const auto& [index, e] : laidOut.links.Loaded(a)) {
            if (!e.Visible) continue;
            const QRectF box = render::LinkBox(laidOut.links, a, index, kPicturePixelTwips);
            (a == page::LinkArray::imgJP ? pictures : lines).push_back({box.top(), box.bottom()});
        }
    pages = Paginate(lines, pictures, bodyHeight);
    ops = uncovered(laidOut);
}

void PaintBand(QPainter& p, const PrintLayout& layout, const Band& band, double fillHeight) {
    const double scale = p.device()->logicalDpiY() / kTwipsPerInch;
    const QRectF area(0, 0, layout.width * scale, (band.Bottom - band.Top) * scale);
    p.save();
    // A coloured page is coloured down to the foot, as the window's page is.
    if (auto back = forms::toQColor(layout.laidOut.page.BackColor(), forms::LightPalette()))
        p.fillRect(QRectF(0, 0, area.width(), std::max(area.height(), fillHeight * scale)), *back);
    p.setClipRect(area);
    p.translate(0, -band.Top * scale);
    const QRectF dirty = area.translated(0, band.Top * scale);
    render::PaintOps(p, layout.ops, dirty, scale);
    render::PaintLinks(p, layout.laidOut.links, dirty, scale, kPicturePixelTwips);
    p.restore();
}

bool PrintTopic(QPagedPaintDevice& device, const TopicToPrint& topic) {
    QPainter p;
    if (!p.begin(&device)) return false;
    const double scale = device.logicalDpiY() / kTwipsPerInch;
    // The head and foot in a small face of the page's own family.
    QFont small = render::PageQFont({"Arial", 9});
    const QFontMetricsF fm(small, &device);
    const double line = fm.height();
    const double head = line * 2, foot = line * 2;
    const double width = device.width(), height = device.height();
    const double body = height - head - foot;
    if (body <= 0 || width <= 0) return false;
    PrintLayout layout(topic, device, width / scale, body / scale);
    const QString title = text::toQString(topic.title);
    const int count = static_cast<int>(layout.pages.size());
    for (int n = 0; n < count; ++n) {
        if (n > 0 && !device.newPage()) return false;
        p.setFont(small);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(title, Qt::ElideRight, width));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), std::max(1.0, scale * 15)));
        p.drawLine(QPointF(0, line * 1.4), QPointF(width, line * 1.4));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, height - line, width, line), Qt::AlignHCenter | Qt::AlignVCenter,
                   QString("%1 / %2").arg(n + 1).arg(count));
        p.save();
        p.translate(0, head);
        PaintBand(p, layout, layout.pages[static_cast<std::size_t>(n)], body / scale);
        p.restore();
    }
    return p.end();
}

namespace {

// A PDF string: UTF-16 with its byte order mark, written in hexadecimal.
std::string pdfText(const QString& s) {
    std::string out = "<FEFF";
    static const char* hex = "0123456789ABCDEF";
    for (QChar c : s) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            out += hex[(u >> shift) & 0xF];
    }
    return out + ">";
}

// The value after key in the PDF dictionary text dict ("12 0 R" or "34"), or "".
std::string dictValue(std::string_view dict, std::string_view key) {
    const auto at = dict.find(key);
    if (at == std::string_view::npos) return {};
    std::size_t i = at + key.size();
    while (i < dict.size() && dict[i] == ' ')
        ++i;
    std::size_t end = i;
    while (end < dict.size() && dict[end] != '/' && dict[end] != '>' && dict[end] != '\n')
        ++end;
    std::string v(dict.substr(i, end - i));
    while (!v.empty() && v.back() == ' ')
        v.pop_back();
    return v;
}

// The writer has no author of its own; an update appended to the file, as PDF allows, gives
// the document information dictionary its title, author and creator. A file it cannot read
// is left as written.
void addInformation(QByteArray& pdf, const QString& title, const QString& author) {
    const std::string_view all(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    const auto startxref = all.rfind("startxref");
    const auto trailer = all.rfind("trailer", startxref);
    if (startxref == std::string_view::npos || trailer == std::string_view::npos) return;
    const std::string_view dict = all.substr(trailer, startxref - trailer);
    const std::string root = dictValue(dict, "/Root"), sizeText = dictValue(dict, "/Size");
    std::size_t pos = startxref + 9;
    while (pos < all.size() && (all[pos] == '\r' || all[pos] == '\n' || all[pos] == ' '))
        ++pos;
    std::size_t digits = pos;
    while (digits < all.size() && all[digits] >= '0' && all[digits] <= '9')
        ++digits;
    const std::string previous(all.substr(pos, digits - pos));
    if (root.empty() || sizeText.empty() || previous.empty()) return;
    const long size = std::stol(sizeText);
    std::string update = "\n" + std::to_string(size) + " 0 obj\n<<\n/Title " + pdfText(title) +
                         "\n/Author " + pdfText(author) + "\n/Creator " + pdfText("ORB") +
                         "\n/Producer " + pdfText("Qt " QT_VERSION_STR) + "\n>>\nendobj\n";
    const auto objectAt = static_cast<std::size_t>(pdf.size()) + 1;
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectAt);
    const std::size_t xrefAt = static_cast<std::size_t>(pdf.size()) + update.size();
    update += "xref\n" + std::to_string(size) + " 1\n" + entry + "trailer\n<<\n/Size " +
              std::to_string(size + 1) + "\n/Root " + root + "\n/Info " + std::to_string(size) +
              " 0 R\n/Prev " + previous + "\n>>\nstartxref\n" + std::to_string(xrefAt) +
              "\n%%EOF\n";
    pdf.append(update.data(), static_cast<qsizetype>(update.size()));
}

} // namespace

std::string DatabaseAuthor(const state::ViewerState& g) {
    files::Record rec;
    for (int r = 7; r <= 9; ++r)
        if (g.gDBFile.read(r, rec))
            if (std::string line = text::Trim(hdb::decodeInfoLine(rec).Text); !line.empty())
                return line;
    return {};
}

std::string WritePdf(const std::string& path, const TopicToPrint& topic,
                     const std::string& author) {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(text::toQString(topic.title));
        writer.setCreator("ORB");
        writer.setPageSize(QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem
                                         ? QPageSize::Letter
                                         : QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        if (!PrintTopic(writer, topic))
            return text::Tr("orb::exporting", "the pages could not be made");
    }
    addInformation(pdf, text::toQString(topic.title), text::toQString(author));
    // Not QSaveFile: on a full disk it put the file in place empty and said nothing.
    if (const int error =
            files::WriteWhole(path, std::string_view(pdf.constData(), std::size_t(pdf.size()))))
        return files::ErrorText(error);
    return {};
}

} // namespace orb::exporting
