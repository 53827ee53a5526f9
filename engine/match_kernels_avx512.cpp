// Built with AVX-512 (F, VL, DQ, BW, VNNI) enabled; used only on processors that have it.
#include "engine/match_kernels.h"
#include "engine/match_kernels_formula.h"
#include "engine/match_kernels_internal.h"

#include <immintrin.h>

#include <cstring>

namespace match_kernels {
namespace {

// Glyph bytes of at most 64 (so they read as signed): one dot-product instruction adds the
// four products of a broadcast quad of block bytes with a quad of each of 16 glyphs.
void DotNarrow(const std::uint8_t* block, const GlyphBank& bank, std::uint32_t* sums) {
    const auto* glyphs = reinterpret_cast<const __m512i*>(bank.interleaved.data());
    for (int group = 0; group < bank.groups; ++group) {
        __m512i total = _mm512_setzero_si512();
        for (int t = 0; t < bank.quads; ++t) {
            std::int32_t quad;
            std::memcpy(&quad, block + 4 * t, 4);
            total =
                _mm512_dpbusd_epi32(total, _mm512_set1_epi32(quad), _mm512_loadu_si512(glyphs++));
        }
        _mm512_storeu_si512(sums + group * kLanes, total);
    }
}

void Dot(const std::uint8_t* block, const GlyphBank& bank, std::uint32_t* sums) {
    if (bank.narrow) {
        DotNarrow(block, bank, sums);
    } else {
        DotWideAvx2(block, bank, sums);
    }
}

} // namespace

Kernels Avx512Kernels() {
    return {Dot, ScoreFormula, FirstMaxAvx2};
}

} // namespace match_kernels
