/*
 * Gives the portable dot-product kernel and picks between it and the AVX2 one; each sum wraps
 * modulo 2^32.
 */
#include "engine/dot_kernels.h"

namespace dot_kernels {

void DotScalar(const std::uint8_t* block, const std::uint8_t* glyphs, int length, int count,
               std::uint32_t* sums) {
    for (int g = 0; g < count; ++g) {
        const std::uint8_t* glyph = glyphs + static_cast<long>(g) * length;
        std::uint32_t sum = 0;
        for (int i = 0; i < length; ++i) {
            sum += static_cast<std::uint32_t>(block[i]) * glyph[i];
        }
        sums[g] = sum;
    }
}

// The AVX2 test runs on every call, and only in x86 builds; any other build gets the scalar
// kernel.
DotFunction BestDot() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) {
        return DotAvx2;
    }
#endif
    return DotScalar;
}

} // namespace dot_kernels
