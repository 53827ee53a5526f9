// The inner loops of cell matching: sums of products of one image block with every glyph
// of one size, the score formula over those sums, and the first of the best scores. Each
// comes as plain C++ and, on processors that have them, as AVX2 and AVX-512; all give the
// same results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace match_kernels {

constexpr int kLanes = 16;

// What the kernels read of a finished bank, as plain pointers: the instruction-set files
// call no library function, since the copy of it that they would emit is built for their
// instruction set and the linker may keep that copy for the whole program.
struct GlyphBankView {
    const std::uint8_t* rows;
    const std::uint8_t* interleaved;
    int quads;
    int rowStride;
    int count;
    int groups;
    bool narrow;
};

// The glyphs of one size, laid out for the kernels.
struct GlyphBank {
    int pixels = 0;
    int quads = 0;     // groups of four pixels, the last one padded with zeros
    int rowStride = 0; // bytes per glyph in rows: quads x 4 rounded up to 32
    int count = 0;
    int groups = 0; // runs of kLanes glyphs; the last one padded with empty glyphs
    // Every glyph byte is at most 64, so two products of a block byte with glyph bytes
    // sum without saturation in 16 bits.
    bool narrow = true;
    std::vector<std::uint8_t> rows;        // glyph after glyph, rowStride bytes each
    std::vector<std::uint8_t> interleaved; // per group, per quad: 4 bytes of each glyph

    explicit GlyphBank(int pixelCount);
    void Add(const std::uint8_t* glyph); // pixels bytes, or null for a glyph of zeros
    void Finish();
    GlyphBankView View() const;
};

// What the score needs of the image block besides the sums of products.
struct BlockSide {
    double pixels;
    double mean;
    double root;
};

// The score of one glyph the formula applies to, as the correlation gives it: the same
// double operations in the same order. Internal to every file that uses it, so that each
// instruction-set file keeps its copy to itself.
namespace {
inline float ExactScore(std::uint32_t product, const BlockSide& block, double mean, double root) {
    const double sum = static_cast<std::int32_t>(product);
    return static_cast<float>((sum / block.pixels - block.mean * mean) / (root * block.root));
}
} // namespace

// What the single-precision estimate needs of the image block.
struct FloatBlockSide {
    float inversePixels; // 1 / pixels
    float mean;
};

// What the kernels read of a FloatGlyphSide (see GlyphBankView).
struct FloatGlyphView {
    const float* means;
    const float* inverseRoots;
    const float* boundScales;
};

// The glyph side of the estimate, one entry per glyph padded to whole groups. A glyph's
// exact score times the block's root lies within its bound of its estimate.
struct FloatGlyphSide {
    std::vector<float> means;
    std::vector<float> inverseRoots; // NaN where the formula does not apply
    std::vector<float> boundScales;  // kBoundFactor / root; NaN likewise

    // The next glyph; regular when the formula applies to it (root above 0).
    void Add(double mean, double root, bool regular);
    // Glyphs beyond the last one, up to padded, count as ones the formula does not apply to.
    void Pad(std::size_t padded);
    FloatGlyphView View() const;
};

// Bound on the estimate's error relative to the size of its terms: 32 float roundings,
// about four times what the eight roundings in the estimate and its bound can add up to.
constexpr float kBoundFactor = 0x1p-19f;

struct Kernels {
    const char* name; // "plain", "avx2" or "avx512"
    // sums: groups x kLanes entries; block: rowStride bytes, zero padded.
    void (*dot)(const std::uint8_t* block, const GlyphBankView& bank, std::uint32_t* sums);
    // The correlation of every glyph whose block and glyph both vary; products below 2^31.
    // Glyphs it does not apply to have a NaN root and score NaN. Returns the highest
    // score, NaN ones left out. means and roots are padded to whole groups; scores beyond
    // count are left as they are.
    float (*scoreWithTop)(const std::uint32_t* products, int count, const BlockSide& block,
                          const double* means, const double* roots, float* scores);
    // Index of the first score equal to top; 0 when none is.
    int (*firstOf)(const float* scores, int count, float top);
    // Index of the first of the highest scores; scores padded to whole groups with -inf.
    int (*firstMax)(const float* scores, int count);
    // Estimates every glyph's score in single precision and marks, one 16-bit mask per
    // group, each glyph whose exact score may be the highest or round to the same float as
    // it. Only glyphs the formula applies to are marked; products below 2^31; scratch holds
    // groups x kLanes floats. Null in sets without it: they score every glyph exactly.
    void (*shortlist)(const std::uint32_t* products, int groups, const FloatBlockSide& block,
                      const FloatGlyphView& glyphs, float* scratch, std::uint16_t* masks);
};

Kernels ScalarKernels();
Kernels Avx2Kernels();
Kernels Avx512Kernels();
bool HasAvx2();
bool HasAvx512();
// The fastest set this processor runs.
Kernels BestKernels();

} // namespace match_kernels
