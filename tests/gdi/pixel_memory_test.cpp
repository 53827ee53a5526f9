/*
 * Checks the pixel_memory allocators. Blocks from MakeBuffer and MakeZeroedBuffer are 64-byte
 * aligned and writable at both ends for every size in kSizes, zeroed ones read all zero, and sizes
 * near the top of std::size_t give nullptr.
 */
#include "platform/gdi/pixel_memory.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Small, page-sized, large and odd sizes.
const std::size_t kSizes[] = {1, 63, 4096, (std::size_t{2} << 20) - 1, (std::size_t{5} << 20) + 17};

TEST(PixelMemory, BlocksAreAlignedWritableAndZeroedWhenAsked) {
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        pixel_memory::Buffer plain = pixel_memory::MakeBuffer(size);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plain.get()) % 64, 0u);
        // Writing the first and last byte checks that the whole requested size is usable; for size
        // 1 both writes land on the same byte.
        plain[0] = 1;
        plain[size - 1] = 2;

        pixel_memory::Buffer zeroed = pixel_memory::MakeZeroedBuffer(size);
        ASSERT_NE(zeroed, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(zeroed.get()) % 64, 0u);
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < size; ++i) {
            nonZero += zeroed[i] != 0;
        }
        EXPECT_EQ(nonZero, 0u);
    }
}

TEST(PixelMemory, ImpossibleSizesGiveNoBlock) {
    EXPECT_EQ(pixel_memory::Allocate(static_cast<std::size_t>(-1)), nullptr);
    // A size just 64 below the largest std::size_t must also give nullptr, and Free must accept
    // nullptr.
    EXPECT_EQ(pixel_memory::AllocateZeroed(static_cast<std::size_t>(-1) - 64), nullptr);
    pixel_memory::Free(nullptr);
}

} // namespace
