// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's line count of a 1 MB text against QTextDocument laying out the same text at
// the same width: the page asks for it on every layout, so it must stay far cheaper.
#include "platform/forms/twips.h"
#include "platform/rtf/rtf.h"
#include "viewer/page/layout.h"
#include "viewer/render/fonts.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/qt_main.h"

namespace {

std::string megabyte() {
    std::string text;
    unsigned seed = 7;
    while (text.size() < (1u << 20)) {
        seed = seed * 1103515245u + 12345u;
        text += std::string(1 + (seed >> 16) % 9, char('a' + (seed >> 8) % 26));
        text += (seed % 23 == 0) ? "\r\n" : " ";
    }
    return text;
}

constexpr int kMargin = 4805;

void BM_EditorLineFromChar(benchmark::State& state) {
    const rtf::Document doc{megabyte(), {}};
    const orb::page::TableMetrics metrics(
        [](const orb::page::PageFont& f) { return orb::render::MeasureFont(f, 96); });
    const orb::page::PageFont font{"Arial", 10};
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::page::EditorLineFromChar(
            doc, font, kMargin, static_cast<std::int64_t>(doc.text.size()), metrics));
}

void BM_QTextDocument(benchmark::State& state) {
    const std::string text = megabyte();
    QFont f("Arial");
    f.setPointSizeF(10);
    for (auto _ : state) {
        QTextDocument doc;
        doc.setDefaultFont(f);
        doc.setPlainText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        doc.setTextWidth(forms::twipsToPixelsF(kMargin));
        (void)doc.size(); // lays the whole document out
        int lines = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            lines += b.layout()->lineCount();
        benchmark::DoNotOptimize(lines);
    }
}

} // namespace

BENCHMARK(BM_EditorLineFromChar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTextDocument)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return orbbench::RunWithApplication(argc, argv);
}
