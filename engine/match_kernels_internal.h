// Kernels that the AVX2 build provides for the AVX-512 one.
#pragma once

#include "engine/match_kernels.h"

namespace match_kernels {

void DotWideAvx2(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums);
int FirstMaxAvx2(const float* scores, int count);

} // namespace match_kernels
