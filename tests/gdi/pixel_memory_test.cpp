#include "platform/gdi/pixel_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Small, page-sized, large and odd sizes.
const std::size_t kSizes[] = {1, 63, 4096, (std::size_t{2} << 20) - 1, (std::size_t{5} << 20) + 17};

TEST(PixelMemory, BlocksAreAlignedWritableAndZeroedWhenAsked) {
    for (std::size_t size : kSizes) {
        SCOPED_TRACE(size);
        pixel_memory::Buffer plain = pixel_memory::MakeBuffer(size);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plain.get()) % 64, 0u);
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
    EXPECT_EQ(pixel_memory::AllocateZeroed(static_cast<std::size_t>(-1) - 64), nullptr);
    pixel_memory::Free(nullptr);
}

// A process that already runs with the setting is not started again, and keeps every other
// tunable it was given.
TEST(PixelMemory, NoRestartWhenTheHeapSettingIsInForce) {
    const char* before = std::getenv("GLIBC_TUNABLES");
    const std::string saved = before != nullptr ? before : "";
    setenv("GLIBC_TUNABLES", "glibc.malloc.check=0:glibc.malloc.hugetlb=1", 1);
    char name[] = "pixel_memory_test";
    char* argv[] = {name, nullptr};
    pixel_memory::RestartWithHugePageHeap(argv);
    EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.check=0:glibc.malloc.hugetlb=1");
    if (before != nullptr) {
        setenv("GLIBC_TUNABLES", saved.c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
}

// The program starts once more with the setting added to the tunables it was given.
TEST(PixelMemory, RestartAddsTheHeapSettingOnce) {
    const std::string command = "env -u PROBE_STARTS GLIBC_TUNABLES=glibc.malloc.tcache_count=7 " +
                                std::string(GC_HEAP_RESTART_PROBE);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), pipe), nullptr);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_STREQ(line, "2 glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1\n");
}

} // namespace
