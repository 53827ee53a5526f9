#include "core_ratios.h"
#include "engine/block_statistics.h"
#include "engine/glyph_set.h"
#include "engine/matching_pass.h"
#include "photo_source.h"
#include "reusing_pane_host.h"
#include "tests/engine/test_conversion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

void BM_BlockCorrelation(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    CGlyphSet glyphs;
    glyphs.Build(height);
    const int width = glyphs.m_nGlyphWidth['@'];
    std::vector<BYTE> grey(width * height);
    for (size_t i = 0; i < grey.size(); ++i) {
        grey[i] = static_cast<BYTE>(i * 37 % 251);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BlockCorrelation(grey.data(), width, height, 0, 0,
                                                  glyphs.m_pGlyphBits['@'], width, height));
    }
}
BENCHMARK(BM_BlockCorrelation)->Arg(6)->Arg(9)->Arg(22);

// A photograph's conversion at text height 6, with the glyph set it uses.
struct PhotoConversion {
    PhotoConversion(const fipImage& photo, ArtMode mode) : conversion(Built(glyphs), photo, mode) {}
    static const CGlyphSet* Built(CGlyphSet& set) {
        set.Build(6);
        return &set;
    }
    CGlyphSet glyphs;
    TestConversion conversion;
};

// The whole conversion of a 4000 x 4000 photograph at text height 6: matching pass, drawing pass
// and copy back into the output image.
void BM_WholeConversion(benchmark::State& state) {
    static const fipImage photo = MakePhoto(kSourcePicture, 4000, 4000);
    if (!photo.isValid()) {
        state.SkipWithError("no photograph");
        return;
    }
    PhotoConversion made(photo, static_cast<ArtMode>(state.range(0)));
    TestConversion& conversion = made.conversion;
    ReusingPaneHost host;
    for (auto _ : state) {
        host.positions.clear();
        host.paneCalls.clear();
        benchmark::DoNotOptimize(conversion.Run(host));
    }
    state.counters["cells"] = static_cast<double>(conversion.Cols()) * conversion.Rows();
}
// The matching pass alone, on working copies made once: every cell's colour and best character.
void BM_MatchingPass(benchmark::State& state) {
    static const fipImage photo = MakePhoto(kSourcePicture, 4000, 4000);
    if (!photo.isValid()) {
        state.SkipWithError("no photograph");
        return;
    }
    PhotoConversion made(photo, ArtMode::BlackAndWhite);
    const ConversionJob& job = made.conversion.Job();
    const size_t cells = static_cast<size_t>(job.nCols) * job.nRows;
    std::vector<int> matches(cells);
    std::vector<DWORD> colors(cells);
    const ProgressReporter report = [](float) { return FALSE; };
    for (auto _ : state) {
        std::fill(matches.begin(), matches.end(), -1);
        RunMatchingPass(job, matches.data(), colors.data(), report);
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(cells),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchingPass)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_WholeConversion)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The repeated conversion of a photograph of width x height at text height 6, in
// black-and-white, on all processors, on two and on one, turn by turn.
void BM_ConversionOnCores(benchmark::State& state) {
    const fipImage photo = MakePhoto(kSourcePicture, static_cast<unsigned>(state.range(0)),
                                     static_cast<unsigned>(state.range(1)));
    if (!photo.isValid()) {
        state.SkipWithError("no photograph");
        return;
    }
    PhotoConversion made(photo, ArtMode::BlackAndWhite);
    TestConversion& conversion = made.conversion;
    ReusingPaneHost host;
    host.fillsBlank = false; // the engine's own time: the pane's fill runs on no band
    conversion.Run(host);    // the output image's first touch is not timed
    TimeOnCores(state, [&] {
        host.positions.clear();
        host.paneCalls.clear();
        benchmark::DoNotOptimize(conversion.Run(host));
    });
}
// 16 and 96 megapixels.
BENCHMARK(BM_ConversionOnCores)
    ->ArgNames({"width", "height"})
    ->Args({4000, 4000})
    ->Args({12000, 8000})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
