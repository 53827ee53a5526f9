// Sums of products of one image block with many glyphs, all padded with zeros to the same
// length (a multiple of 32 bytes), as 32-bit sums that wrap like unsigned arithmetic.
#pragma once

#include <cstdint>

namespace dot_kernels {

using DotFunction = void (*)(const std::uint8_t* block, const std::uint8_t* glyphs, int length,
                             int count, std::uint32_t* sums);

void DotScalar(const std::uint8_t* block, const std::uint8_t* glyphs, int length, int count,
               std::uint32_t* sums);
void DotAvx2(const std::uint8_t* block, const std::uint8_t* glyphs, int length, int count,
             std::uint32_t* sums);

// The fastest kernel this processor runs.
DotFunction BestDot();

} // namespace dot_kernels
