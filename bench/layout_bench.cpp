// SPDX-License-Identifier: GPL-3.0-or-later
// SDText of a 1 MB topic on the recording surface against QTextDocument laying out the same
// plain text at the same width. Goal: SDText at most half the QTextDocument time.
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextDocument>

#include <map>
#include <memory>

#include "bench/ratio.h"
#include "bench/words.h"
#include "platform/text/qtext.h"
#include "viewer/page/layout.h"

namespace {

using namespace orb::page;

// A twip is 1/1440 inch, so 1440 / 96 = 15 of them make a pixel. Qt's figures are multiplied by
// this for SDText, and the width is divided by it for QTextDocument.
constexpr double kTwipsPerPixel = 15; // 96 dots per inch
// In pixels 5055 / 15 = 337, the text width QTextDocument gets.
constexpr double kViewportTwips = 5055;

// Words, bold switches, jump labels and paragraph ends, about 1 MB.
std::string MakeTopic() {
    return orbbench::TopicMarkup(1u << 20, 17);
}
// Built on the first call and kept, so both engines get the very same string; the benchmarks call
// it before their timed loops.
const std::string& Topic() {
    static const std::string t = MakeTopic();
    return t;
}

QFont ToQFont(const PageFont& f) {
    QFont q(QString::fromStdString(f.Name));
    q.setPointSizeF(f.Size);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    return q;
}

// Measures each of the 256 byte values alone, in twips: an advance of 7 pixels is stored as 105.
// Widths added up from this table leave out kerning between neighbours.
FontTable QtTable(const PageFont& f) {
    const QFontMetricsF fm(ToQFont(f));
    FontTable t;
    for (int c = 0; c < 256; ++c)
        t.Widths[static_cast<std::size_t>(c)] =
            fm.horizontalAdvance(text::toQString(std::string(1, static_cast<char>(c)))) *
            kTwipsPerPixel;
    t.LineHeight = fm.height() * kTwipsPerPixel;
    t.AverageCharWidth = fm.averageCharWidth() * kTwipsPerPixel;
    return t;
}

// Shapes every printed piece with QFontMetricsF: what measuring without tables costs.
class ShapedMetrics final : public FontMetrics {
  public:
    double TextWidth(const PageFont& f, std::string_view text) const override {
        return of(f).horizontalAdvance(text::toQString(text)) * kTwipsPerPixel;
    }
    double LineHeight(const PageFont& f) const override { return of(f).height() * kTwipsPerPixel; }
    double AverageCharWidth(const PageFont& f) const override {
        return of(f).averageCharWidth() * kTwipsPerPixel;
    }

  private:
    // The key holds the five fields ToQFont reads; another one read there must join the key, or
    // two different fonts would share an entry. The reference stays valid as fonts are added,
    // since a std::map does not move its entries. Const methods fill the cache without a lock, so
    // use it from one thread at a time.
    const QFontMetricsF& of(const PageFont& f) const {
        const auto key = std::make_tuple(f.Name, f.Size, f.Bold, f.Italic, f.Underline);
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.emplace(key, QFontMetricsF(ToQFont(f))).first;
        return it->second;
    }
    mutable std::map<std::tuple<std::string, double, bool, bool, bool>, QFontMetricsF> cache_;
};

// The text is put in place beforehand, so the two loading methods have nothing to do. The widths
// start at zero and must be filled before GetLineFromChar wraps with them; the margin is 5055 -
// 250 = 4805 twips.
struct Editor : TopicSource {
    std::string text;
    CharWidths widths{};
    double margin = kViewportTwips - 250;
    std::string EditorText() const override { return text; }
    std::int32_t GetLineFromChar(std::int64_t pos) const override {
        return LineFromChar(text, pos, margin, widths);
    }
    void GetTopic() override {}
    void orbDBLoad() override {}
};

// State, surface and controls are new in each pass, so ops is the count of the last pass alone.
// The metrics belong to the caller and outlive the loop, so fonts cached by ShapedMetrics stay
// cached for later passes.
void RunSDText(benchmark::State& state, const FontMetrics& metrics) {
    Editor editor;
    editor.text = Topic();
    editor.widths = QtTable({"Arial", 10}).Widths;
    std::size_t ops = 0;
    for (auto _ : state) {
        orb::state::ViewerState st;
        st.gFontName = "Arial";
        st.gFontSize = 10;
        RecordingSurface page(metrics);
        RecordingControls frm;
        frm.viewportScaleWidth = kViewportTwips;
        PageContext ctx{st, page, frm, editor};
        SDText(ctx);
        ops = page.Ops().size();
        benchmark::DoNotOptimize(ops);
    }
    state.counters["ops"] = static_cast<double>(ops);
}
void BM_SDText(benchmark::State& state) {
    const TableMetrics metrics(QtTable);
    RunSDText(state, metrics);
}
void BM_SDText_Shaped(benchmark::State& state) {
    const ShapedMetrics metrics;
    RunSDText(state, metrics);
}
BENCHMARK(BM_SDText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDText_Shaped)->Unit(benchmark::kMillisecond);

void BM_QTextDocument(benchmark::State& state) {
    // Converted ahead of the loop, which keeps the conversion out of the time.
    const QString text = text::toQString(Topic());
    double height = 0;
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDefaultFont(ToQFont({"Arial", 10}));
        doc.setPlainText(text);
        doc.setTextWidth(kViewportTwips / kTwipsPerPixel);
        height = doc.documentLayout()->documentSize().height(); // forces the whole layout
        benchmark::DoNotOptimize(height);
    }
    state.counters["height_px"] = height;
}
BENCHMARK(BM_QTextDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed; a
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return orbbench::RunWithRatio(argc, argv, "BM_SDText", "BM_QTextDocument",
                                  "SDText / QTextDocument time", 0.5);
}
