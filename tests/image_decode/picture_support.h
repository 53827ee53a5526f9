// What the decoding tests share: where the pictures are, and comparing two pictures.
#pragma once

#include <FreeImagePlus.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/image_decode/load_status.h"

inline std::string TestDataPath(const std::string& name) {
    const char* dir = std::getenv("GC_TEST_DATA");
    return std::string(dir != nullptr ? dir : GC_SOURCE_TEST_DATA) + "/" + name;
}

// Same type, size, depth, palette and pixel bytes (padding aside).
inline void ExpectSamePicture(fipImage& actual, fipImage& expected) {
    ASSERT_TRUE(actual.isValid());
    ASSERT_TRUE(expected.isValid());
    ASSERT_EQ(actual.getImageType(), expected.getImageType());
    ASSERT_EQ(actual.getWidth(), expected.getWidth());
    ASSERT_EQ(actual.getHeight(), expected.getHeight());
    ASSERT_EQ(actual.getBitsPerPixel(), expected.getBitsPerPixel());
    ASSERT_EQ(actual.getPaletteSize(), expected.getPaletteSize());
    if (expected.getPaletteSize() > 0) {
        EXPECT_EQ(
            std::memcmp(actual.getPalette(), expected.getPalette(), expected.getPaletteSize()), 0);
    }
    const unsigned line = expected.getLine();
    for (unsigned y = 0; y < expected.getHeight(); ++y) {
        ASSERT_EQ(std::memcmp(actual.getScanLine(y), expected.getScanLine(y), line), 0)
            << "row " << y;
    }
    FIBITMAP* a = actual;
    FIBITMAP* e = expected;
    EXPECT_EQ(FreeImage_GetRedMask(a), FreeImage_GetRedMask(e));
    EXPECT_EQ(FreeImage_GetGreenMask(a), FreeImage_GetGreenMask(e));
}

// The access rights of the mapping that holds address, as /proc/self/maps shows them
// ("r--s": read-only, shared); empty when no mapping holds it.
inline std::string MappingRights(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    std::string rights;
    char line[4096];
    while (maps != nullptr && rights.empty() && std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long long first = 0;
        unsigned long long end = 0;
        char found[5] = {};
        if (std::sscanf(line, "%llx-%llx %4s", &first, &end, found) == 3 && first <= at &&
            at < end) {
            rights = found;
        }
    }
    if (maps != nullptr) {
        std::fclose(maps);
    }
    return rights;
}

// How many descriptors this process holds open.
inline long OpenDescriptorCount() {
    const std::filesystem::directory_iterator fds("/proc/self/fd");
    return std::distance(begin(fds), end(fds));
}

namespace image_decode {

// Names a load's outcome in test messages.
inline void PrintTo(LoadStatus status, std::ostream* out) {
    static const char* const kNames[] = {"loaded",    "unreadable",  "damaged",
                                         "too large", "out of time", "helper failed"};
    *out << kNames[static_cast<int>(status)];
}

} // namespace image_decode
