// Deep pictures brought to 8 bits per channel: integer samples by their type's full range,
// float samples by the library's tone mapping after non-finite ones are replaced, other
// types not at all.
#include "platform/image_view/standard_bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace image_view {
namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// One row holding samples, of the type whose C++ type is Sample.
template <typename Sample>
BitmapPtr RowOf(FREE_IMAGE_TYPE type, const std::vector<Sample>& samples) {
    BitmapPtr dib(FreeImage_AllocateT(type, static_cast<int>(samples.size()), 1));
    std::memcpy(FreeImage_GetScanLine(dib.get(), 0), samples.data(),
                samples.size() * sizeof(Sample));
    return dib;
}

// The byte that a sample should become: its place in the type's whole range, rounded.
template <typename Sample> int ExpectedByte(Sample sample) {
    using Limits = std::numeric_limits<Sample>;
    const double range = double(Limits::max()) - double(Limits::min());
    return static_cast<int>(std::lround((double(sample) - double(Limits::min())) * 255.0 / range));
}

template <typename Sample>
void ExpectGreyBytes(FREE_IMAGE_TYPE type, const std::vector<Sample>& samples) {
    const BitmapPtr mapped(MakeStandardBitmap(RowOf(type, samples).get()));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(FreeImage_GetImageType(mapped.get()), FIT_BITMAP);
    ASSERT_EQ(FreeImage_GetBPP(mapped.get()), 8u);
    EXPECT_EQ(FreeImage_GetColorType(mapped.get()), FIC_MINISBLACK);
    const BYTE* row = FreeImage_GetScanLine(mapped.get(), 0);
    for (std::size_t x = 0; x < samples.size(); ++x) {
        EXPECT_EQ(row[x], ExpectedByte(samples[x])) << "sample " << +samples[x];
    }
}

// Every value of a 16-bit type.
template <typename Sample> std::vector<Sample> AllValues() {
    std::vector<Sample> values;
    for (int v = std::numeric_limits<Sample>::min(); v <= std::numeric_limits<Sample>::max(); ++v) {
        values.push_back(static_cast<Sample>(v));
    }
    return values;
}

// The ends of the range and the samples either side of a rounding step.
template <typename Sample> std::vector<Sample> EdgeValues() {
    using Limits = std::numeric_limits<Sample>;
    const std::int64_t low = Limits::min();
    const std::int64_t step = (std::int64_t{Limits::max()} - low) / 255; // one byte's worth
    std::vector<Sample> values{Limits::min(), Limits::max()};
    for (std::int64_t k : {0, 1, 127, 128, 254}) {
        for (std::int64_t offset : {step / 2, step / 2 + 1}) {
            values.push_back(static_cast<Sample>(low + k * step + offset));
        }
    }
    return values;
}

TEST(StandardBitmap, IntegerSamplesMapByTheirTypesWholeRange) {
    ExpectGreyBytes(FIT_UINT16, AllValues<std::uint16_t>());
    ExpectGreyBytes(FIT_INT16, AllValues<std::int16_t>());
    ExpectGreyBytes(FIT_UINT32, EdgeValues<std::uint32_t>());
    ExpectGreyBytes(FIT_INT32, EdgeValues<std::int32_t>());
}

// A picture that uses only part of the range is not stretched to fill it.
TEST(StandardBitmap, NarrowPicturesKeepTheirGreys) {
    const std::vector<std::uint16_t> dim{1000, 1500, 2000};
    ExpectGreyBytes(FIT_UINT16, dim);
    const std::vector<std::int16_t> flat{-20000, -20000};
    ExpectGreyBytes(FIT_INT16, flat);
}

TEST(StandardBitmap, SixteenBitColourKeepsEachChannelInItsPlace) {
    const BitmapPtr rgb = RowOf<FIRGB16>(FIT_RGB16, {{65535, 32896, 128}});
    const BitmapPtr rgba = RowOf<FIRGBA16>(FIT_RGBA16, {{65535, 32896, 128, 386}});
    for (FIBITMAP* deep : {rgb.get(), rgba.get()}) {
        const BitmapPtr mapped(MakeStandardBitmap(deep));
        ASSERT_TRUE(mapped);
        const bool alpha = deep == rgba.get();
        ASSERT_EQ(FreeImage_GetBPP(mapped.get()), alpha ? 32u : 24u);
        const BYTE* pixel = FreeImage_GetScanLine(mapped.get(), 0);
        EXPECT_EQ(pixel[FI_RGBA_RED], 255);
        EXPECT_EQ(pixel[FI_RGBA_GREEN], 128);
        EXPECT_EQ(pixel[FI_RGBA_BLUE], 0);
        if (alpha) {
            EXPECT_EQ(pixel[FI_RGBA_ALPHA], 2);
        }
    }
}

std::vector<BYTE> Pixels(FIBITMAP* dib) {
    const BYTE* bits = FreeImage_GetBits(dib);
    return {bits, bits + std::size_t{FreeImage_GetPitch(dib)} * FreeImage_GetHeight(dib)};
}

std::vector<BYTE> MappedPixels(FIBITMAP* dib) {
    const BitmapPtr mapped(MakeStandardBitmap(dib));
    EXPECT_TRUE(mapped);
    return mapped ? Pixels(mapped.get()) : std::vector<BYTE>{};
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The same greys as floats, as doubles and as RGB floats give one and the same
// tone-mapped picture; a double beyond the float's range counts as the float's largest,
// and such a finite extreme is a sample like any other, not one to replace.
TEST(StandardBitmap, FloatSamplesOfAnyWidthToneMapAlike) {
    const float big = std::numeric_limits<float>::max();
    const std::vector<float> floats{0.0f, 0.25f, 1.0f, 40.0f, 1000.0f};
    const std::vector<double> doubles{0.0, 0.25, 1.0, 40.0, 1000.0};
    std::vector<FIRGBF> colours;
    for (float f : floats) {
        colours.push_back({f, f, f});
    }
    const BitmapPtr fromFloats(MakeStandardBitmap(RowOf(FIT_FLOAT, floats).get()));
    const BitmapPtr fromDoubles(MakeStandardBitmap(RowOf(FIT_DOUBLE, doubles).get()));
    const BitmapPtr fromColours(MakeStandardBitmap(RowOf(FIT_RGBF, colours).get()));
    ASSERT_TRUE(fromFloats && fromDoubles && fromColours);
    EXPECT_EQ(FreeImage_GetImageType(fromFloats.get()), FIT_BITMAP);
    EXPECT_EQ(FreeImage_GetBPP(fromFloats.get()), 24u);
    EXPECT_EQ(Pixels(fromDoubles.get()), Pixels(fromFloats.get()));
    EXPECT_EQ(Pixels(fromColours.get()), Pixels(fromFloats.get()));

    const BitmapPtr largestFloat(MakeStandardBitmap(RowOf<float>(FIT_FLOAT, {1.0f, big}).get()));
    const BitmapPtr hugeDouble(MakeStandardBitmap(RowOf<double>(FIT_DOUBLE, {1.0, 1e300}).get()));
    ASSERT_TRUE(largestFloat && hugeDouble);
    EXPECT_EQ(Pixels(hugeDouble.get()), Pixels(largestFloat.get()));
    EXPECT_NE(Pixels(largestFloat.get()),
              MappedPixels(RowOf<float>(FIT_FLOAT, {1.0f, 1.0f}).get()));
}

// One row of greys as FIT_FLOAT, FIT_DOUBLE or grey FIT_RGBF.
BitmapPtr GreyRow(FREE_IMAGE_TYPE type, const std::vector<float>& greys) {
    if (type == FIT_DOUBLE) {
        return RowOf(type, std::vector<double>(greys.begin(), greys.end()));
    }
    if (type == FIT_RGBF) {
        std::vector<FIRGBF> colours;
        for (float grey : greys) {
            colours.push_back({grey, grey, grey});
        }
        return RowOf(type, colours);
    }
    return RowOf(type, greys);
}

// NaN maps as 0, +Inf as the picture's largest finite sample and -Inf as its smallest, or
// both as 0 when none is finite; the picture handed in is left as it was.
TEST(StandardBitmap, NonFiniteGreysMapAsTheirFiniteStandIns) {
    const struct {
        std::vector<float> odd;
        std::vector<float> standIn;
    } cases[] = {
        {{0.25f, 40.0f, kInf, 3.0f}, {0.25f, 40.0f, 40.0f, 3.0f}},
        {{0.25f, -kInf, 40.0f, 3.0f}, {0.25f, 0.25f, 40.0f, 3.0f}},
        {{0.25f, kNaN, 40.0f, 3.0f}, {0.25f, 0.0f, 40.0f, 3.0f}},
        {{kInf, -kInf, kNaN}, {0.0f, 0.0f, 0.0f}},
    };
    for (FREE_IMAGE_TYPE type : {FIT_FLOAT, FIT_DOUBLE, FIT_RGBF}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "type " << type << ", " << testing::PrintToString(c.odd));
            const BitmapPtr odd = GreyRow(type, c.odd);
            const std::vector<BYTE> loaded = Pixels(odd.get());
            EXPECT_EQ(MappedPixels(odd.get()), MappedPixels(GreyRow(type, c.standIn).get()));
            EXPECT_EQ(Pixels(odd.get()), loaded) << "the picture handed in is left as it was";
        }
    }
}

// The stand-ins come from every colour channel, so a pixel's colours keep their balance;
// alpha, which the tone mapping drops, takes no part.
TEST(StandardBitmap, NonFiniteColoursTakeTheirStandInsFromEveryColourChannel) {
    const BitmapPtr rgb = RowOf<FIRGBF>(FIT_RGBF, {{0.5f, 2.0f, 8.0f}, {kInf, 1.0f, -kInf}});
    const BitmapPtr rgbStandIn = RowOf<FIRGBF>(FIT_RGBF, {{0.5f, 2.0f, 8.0f}, {8.0f, 1.0f, 0.5f}});
    EXPECT_EQ(MappedPixels(rgb.get()), MappedPixels(rgbStandIn.get()));

    const BitmapPtr rgba =
        RowOf<FIRGBAF>(FIT_RGBAF, {{0.5f, 2.0f, 8.0f, 100.0f}, {kInf, kNaN, -kInf, -100.0f}});
    const BitmapPtr rgbaStandIn =
        RowOf<FIRGBAF>(FIT_RGBAF, {{0.5f, 2.0f, 8.0f, 1.0f}, {8.0f, 0.0f, 0.5f, 1.0f}});
    const std::vector<BYTE> loaded = Pixels(rgba.get());
    EXPECT_EQ(MappedPixels(rgba.get()), MappedPixels(rgbaStandIn.get()));
    EXPECT_EQ(Pixels(rgba.get()), loaded) << "the picture handed in is left as it was";
}

TEST(StandardBitmap, TypesWithoutAMappingGiveNothing) {
    const BitmapPtr complex(FreeImage_AllocateT(FIT_COMPLEX, 4, 4));
    const BitmapPtr standard(FreeImage_Allocate(4, 4, 24));
    for (FIBITMAP* dib : {complex.get(), standard.get()}) {
        const BitmapPtr mapped(MakeStandardBitmap(dib));
        EXPECT_FALSE(mapped) << FreeImage_GetImageType(dib);
    }
    EXPECT_EQ(MakeStandardBitmap(nullptr), nullptr);
}

} // namespace
} // namespace image_view
