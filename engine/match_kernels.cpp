/*
 * Lays out glyphs and their score terms for the matching kernels and picks the kernel set for this
 * processor. BestKernels prefers AVX-512, then AVX2, then plain C++.
 */
#include "engine/match_kernels.h"
#include "engine/match_kernels_formula.h"

#include <algorithm>
#include <limits>

namespace match_kernels {

// quads is pixels / 4 rounded up, and rowStride is quads x 4 rounded up to 32: 70 pixels give 18
// quads and a stride of 96.
GlyphBank::GlyphBank(int pixelCount)
    : pixels(pixelCount), quads((pixelCount + 3) / 4), rowStride((quads * 4 + 31) / 32 * 32) {}

// Appends a zero-filled row, so bytes past pixels stay zero; the resize may move rows, which
// leaves earlier views stale.
void GlyphBank::Add(const std::uint8_t* glyph) {
    const size_t offset = rows.size();
    rows.resize(offset + rowStride, 0);
    if (glyph != nullptr) {
        std::copy_n(glyph, pixels, rows.begin() + offset);
        narrow = narrow && *std::max_element(glyph, glyph + pixels) <= 64;
    }
    ++count;
}

// Call after the last Add. Quad t of glyph g goes to byte ((g / kLanes x quads + t) x kLanes + g %
// kLanes) x 4; glyph 17 with 18 quads puts quad 2 at 1284.
void GlyphBank::Finish() {
    groups = (count + kLanes - 1) / kLanes;
    interleaved.assign(static_cast<size_t>(groups) * quads * 4 * kLanes, 0);
    for (int g = 0; g < count; ++g) {
        const std::uint8_t* glyph = rows.data() + static_cast<size_t>(g) * rowStride;
        for (int t = 0; t < quads; ++t) {
            std::uint8_t* lane =
                interleaved.data() +
                ((static_cast<size_t>(g / kLanes) * quads + t) * kLanes + g % kLanes) * 4;
            std::copy_n(glyph + 4 * t, 4, lane);
        }
    }
}

GlyphBankView GlyphBank::View() const {
    return {rows.data(), interleaved.data(), quads, rowStride, count, groups, narrow};
}

// Irregular glyphs get NaN terms, so their estimates are NaN.
void FloatGlyphSide::Add(double mean, double root, bool regular) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    means.push_back(static_cast<float>(mean));
    inverseRoots.push_back(regular ? static_cast<float>(1.0 / root) : none);
    boundScales.push_back(regular ? static_cast<float>(kBoundFactor / root) : none);
}

void FloatGlyphSide::Pad(std::size_t padded) {
    const float none = std::numeric_limits<float>::quiet_NaN();
    means.resize(padded, 0.0f);
    inverseRoots.resize(padded, none);
    boundScales.resize(padded, none);
}

FloatGlyphView FloatGlyphSide::View() const {
    return {means.data(), inverseRoots.data(), boundScales.data()};
}

namespace {

// Reads the whole stride, padding included, so block must hold rowStride bytes; only count sums
// are written.
void DotScalar(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums) {
    for (int g = 0; g < bank.count; ++g) {
        const std::uint8_t* glyph = bank.rows + static_cast<size_t>(g) * bank.rowStride;
        std::uint32_t sum = 0;
        for (int i = 0; i < bank.rowStride; ++i) {
            sum += static_cast<std::uint32_t>(block[i]) * glyph[i];
        }
        sums[g] = sum;
    }
}

// Strict > keeps the first index on ties; a count of 0 or 1 gives 0.
int FirstMaxScalar(const float* scores, int count) {
    int best = 0;
    for (int g = 1; g < count; ++g) {
        if (scores[g] > scores[best]) {
            best = g;
        }
    }
    return best;
}

} // namespace

// No shortlist, so every glyph is scored exactly.
Kernels ScalarKernels() {
    return {"plain", DotScalar, ScoreFormulaWithTop, FirstOfScalar, FirstMaxScalar, nullptr};
}

bool HasAvx2() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// All five extensions the AVX-512 kernels are built with are required.
bool HasAvx512() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vnni");
#else
    return false;
#endif
}

Kernels BestKernels() {
    if (HasAvx512()) {
        return Avx512Kernels();
    }
    if (HasAvx2()) {
        return Avx2Kernels();
    }
    return ScalarKernels();
}

} // namespace match_kernels
