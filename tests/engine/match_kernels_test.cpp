#include "engine/match_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using match_kernels::BlockSide;
using match_kernels::FloatBlockSide;
using match_kernels::FloatGlyphSide;
using match_kernels::kLanes;

// Glyphs whose exact scores lie close together, around 0 where the two terms of the
// numerator nearly cancel (the estimate's worst case) or anywhere else: sides that differ
// in the last bits of a float, sums that differ by one.
struct NearTies {
    std::vector<std::uint32_t> products;
    std::vector<double> means;
    std::vector<double> roots;
    FloatGlyphSide floatSide;
    BlockSide block{};
    int count = 0;
    int groups = 0;

    NearTies(std::mt19937& random, int glyphs, bool cancelling)
        : count(glyphs), groups((glyphs + kLanes - 1) / kLanes) {
        std::uniform_int_distribution<int> pixelsOf(1, 600);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const int pixels = pixelsOf(random);
        const double meanG = 64.0 * unit(random);
        const double rootG = 0.1 + 31.9 * unit(random);
        const double rootI = 0.05 + 127.0 * unit(random);
        std::uint32_t product;
        if (cancelling) {
            // The block's mean makes the numerator nearly 0; the glyph means differ by a
            // few float steps, about as much as the estimate's own error.
            product = static_cast<std::uint32_t>(pixels * 255.0 * meanG * unit(random));
            block = {static_cast<double>(pixels), product / (pixels * meanG), rootI};
        } else {
            product = static_cast<std::uint32_t>(pixels * 255.0 * 64.0 * unit(random));
            block = {static_cast<double>(pixels), 255.0 * unit(random), rootI};
        }
        for (int g = 0; g < count; ++g) {
            products.push_back(product + g % 7 - 3);
            means.push_back(meanG * (1.0 + (g % 9 - 4) * 6e-8));
            roots.push_back(rootG * (1.0 + (g % 3 - 1) * 1e-7));
            // Now and then a glyph the formula does not apply to.
            const bool regular = g % 11 != 10;
            floatSide.Add(means.back(), roots.back(), regular);
            if (!regular) {
                roots.back() = std::numeric_limits<double>::quiet_NaN();
            }
        }
        products.resize(static_cast<size_t>(groups) * kLanes, 0);
        floatSide.Pad(products.size());
    }

    float Exact(int g) const {
        return match_kernels::ExactScore(products[g], block, means[g], roots[g]);
    }
};

// Every glyph whose exact score, as a float, equals the highest one must be marked.
TEST(Shortlist, MarksEveryGlyphThatReachesTheHighestScore) {
    if (!match_kernels::HasAvx512()) {
        GTEST_SKIP() << "not on this processor";
    }
    const match_kernels::Kernels kernels = match_kernels::Avx512Kernels();
    std::mt19937 random(2026);
    for (int trial = 0; trial < 20000; ++trial) {
        const NearTies ties(random, 1 + trial % 80, trial % 2 == 0);
        std::vector<float> scratch(ties.products.size());
        std::vector<std::uint16_t> masks(ties.groups);
        const FloatBlockSide side{static_cast<float>(1.0 / ties.block.pixels),
                                  static_cast<float>(ties.block.mean)};
        kernels.shortlist(ties.products.data(), ties.groups, side, ties.floatSide.View(),
                          scratch.data(), masks.data());
        float top = -std::numeric_limits<float>::infinity();
        for (int g = 0; g < ties.count; ++g) {
            if (!std::isnan(ties.roots[g])) {
                top = std::max(top, ties.Exact(g));
            }
        }
        for (int g = 0; g < ties.count; ++g) {
            const bool isMarked = (masks[g / kLanes] >> (g % kLanes) & 1) != 0;
            if (std::isnan(ties.roots[g])) {
                ASSERT_FALSE(isMarked) << "trial " << trial << ", glyph " << g;
            } else if (ties.Exact(g) == top) {
                ASSERT_TRUE(isMarked) << "trial " << trial << ", glyph " << g;
            }
        }
    }
}

} // namespace
