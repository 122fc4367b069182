// Input built to be slow: the RTF reader and the tag stripper must take about as long as for
// ordinary input of the same size, never time that grows with the nesting or with the number
// of tags. (Huge section bounds in a header are measured in load_bench.cpp.)
#include <benchmark/benchmark.h>

#include <string>

#include "platform/rtf/rtf.h"
#include "viewer/hdb/topic.h"

namespace {

// ---- the RTF reader

void BM_RtfDeepNesting(benchmark::State& state) {
    const std::string deep =
        "{\\rtf1 " + std::string(200000, '{') + "x" + std::string(200000, '}') + "y}z";
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(deep).text);
}
BENCHMARK(BM_RtfDeepNesting)->Unit(benchmark::kMillisecond);

void BM_RtfManyFonts(benchmark::State& state) {
    std::string manyFonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 20000; ++i)
        manyFonts += "{\\f" + std::to_string(i) + " F;}";
    manyFonts += "}" + std::string(100000, 'z') + "}";
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(manyFonts).text);
}
BENCHMARK(BM_RtfManyFonts)->Unit(benchmark::kMillisecond);

void BM_RtfLongControlWord(benchmark::State& state) {
    const std::string longWord = "{\\rtf1\\" + std::string(100000, 'a') + "1 x}";
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(longWord).text);
}
BENCHMARK(BM_RtfLongControlWord)->Unit(benchmark::kMillisecond);

// ---- stripping tags

void BM_StripJumpTagsWithoutCommas(benchmark::State& state) {
    std::string text;
    for (int k = 0; k < 200000; ++k)
        text += "<jt>";
    text += ",";
    for (auto _ : state)
        benchmark::DoNotOptimize(orb::hdb::StripTags(std::string_view(text)));
}
BENCHMARK(BM_StripJumpTagsWithoutCommas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
