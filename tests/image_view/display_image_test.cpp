#include "platform/image_view/display_image.h"

#include <FreeImagePlus.h>
#include <gtest/gtest.h>

#include <cstring>

namespace image_view {
namespace {

struct TypeCase {
    FREE_IMAGE_TYPE type;
    unsigned bpp;
};

TEST(DisplayImage, EveryImageTypeGivesAPictureOfItsSize) {
    const TypeCase cases[] = {
        {FIT_BITMAP, 1},  {FIT_BITMAP, 4},  {FIT_BITMAP, 8},  {FIT_BITMAP, 16}, {FIT_BITMAP, 24},
        {FIT_BITMAP, 32}, {FIT_UINT16, 16}, {FIT_INT16, 16},  {FIT_UINT32, 32}, {FIT_FLOAT, 32},
        {FIT_DOUBLE, 64}, {FIT_RGB16, 48},  {FIT_RGBA16, 64}, {FIT_RGBF, 96},   {FIT_RGBAF, 128},
    };
    for (const TypeCase& c : cases) {
        fipImage image(c.type, 7, 5, c.bpp);
        ASSERT_TRUE(image.isValid()) << c.type << "/" << c.bpp;
        const QImage shown = MakeDisplayImage(image);
        EXPECT_FALSE(shown.isNull()) << c.type << "/" << c.bpp;
        EXPECT_EQ(shown.size(), QSize(7, 5)) << c.type << "/" << c.bpp;
    }
}

TEST(DisplayImage, EmptyImageGivesNothing) {
    fipImage empty;
    EXPECT_TRUE(MakeDisplayImage(empty).isNull());
}

// Paints a 2 x 2 24-bit image: bottom row (stored first) red, top row blue.
fipImage RedBottomBlueTop() {
    fipImage image(FIT_BITMAP, 2, 2, 24);
    for (unsigned x = 0; x < 2; ++x) {
        RGBQUAD red{0, 0, 255, 0};
        RGBQUAD blue{255, 0, 0, 0};
        image.setPixelColor(x, 0, &red);
        image.setPixelColor(x, 1, &blue);
    }
    return image;
}

TEST(DisplayImage, RowsComeOutTopDown) {
    const QImage shown = MakeDisplayImage(RedBottomBlueTop());
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(DisplayImage, FourthByteOfA32BitImageIsIgnored) {
    // As the art comes out of a conversion: drawn cells leave the fourth byte 0, the
    // white strips beside them 0xFF; a real alpha value fares no differently.
    const BYTE fourthBytes[] = {0, 0xFF, 128};
    fipImage image(FIT_BITMAP, 3, 1, 32);
    BYTE* pixels = image.accessPixels();
    for (unsigned x = 0; x < 3; ++x) {
        pixels[4 * x + FI_RGBA_RED] = static_cast<BYTE>(10 * (x + 1));
        pixels[4 * x + FI_RGBA_GREEN] = 200;
        pixels[4 * x + FI_RGBA_BLUE] = 7;
        pixels[4 * x + FI_RGBA_ALPHA] = fourthBytes[x];
    }
    const QImage shown = MakeDisplayImage(image);
    EXPECT_FALSE(shown.hasAlphaChannel());
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(shown.pixel(x, 0), qRgb(10 * (x + 1), 200, 7))
            << "fourth byte " << int{fourthBytes[x]};
    }
}

// A 4 x 2 32-bit image; top row (stored last) red 0, 40, 80, 120; bottom row red 200.
fipImage RedRamp() {
    fipImage image(FIT_BITMAP, 4, 2, 32);
    for (unsigned x = 0; x < 4; ++x) {
        RGBQUAD top{0, 0, static_cast<BYTE>(40 * x), 0};
        RGBQUAD bottom{10, 20, 200, 0xFF};
        image.setPixelColor(x, 1, &top);
        image.setPixelColor(x, 0, &bottom);
    }
    return image;
}

TEST(DisplayImage, PartIsCopiedTopDownAndClippedToTheImage) {
    const QImage part = MakeDisplayPart(RedRamp(), QRect(2, 0, 5, 5));
    ASSERT_EQ(part.size(), QSize(2, 2));
    EXPECT_EQ(part.pixel(0, 0), qRgb(80, 0, 0));
    EXPECT_EQ(part.pixel(1, 0), qRgb(120, 0, 0));
    EXPECT_EQ(part.pixel(1, 1), qRgb(200, 20, 10));
    EXPECT_TRUE(MakeDisplayPart(RedRamp(), QRect(4, 0, 2, 2)).isNull());
}

TEST(DisplayImage, ShrinkingAveragesTheBoxEachPixelCovers) {
    const QImage halved = MakeShrunkDisplayImage(RedRamp(), QSize(2, 1));
    ASSERT_EQ(halved.size(), QSize(2, 1));
    // (0 + 40 + 200 + 200) / 4 and (80 + 120 + 200 + 200) / 4; green and blue likewise.
    EXPECT_EQ(halved.pixel(0, 0), qRgb(110, 10, 5));
    EXPECT_EQ(halved.pixel(1, 0), qRgb(150, 10, 5));

    const QImage rows = MakeShrunkDisplayImage(RedRamp(), QSize(9, 2)); // wider than the image
    ASSERT_EQ(rows.size(), QSize(4, 2));
    EXPECT_EQ(rows.pixel(3, 0), qRgb(120, 0, 0));
    EXPECT_EQ(rows.pixel(3, 1), qRgb(200, 20, 10));
}

TEST(DisplayImage, ShrinkingReadsEveryDepthAlike) {
    // A grey ramp in 8, 24 and 32 bits per pixel shrinks to the same picture.
    fipImage grey(FIT_BITMAP, 6, 4, 8);
    RGBQUAD* palette = grey.getPalette();
    for (unsigned i = 0; i < 256; ++i) {
        palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    for (unsigned y = 0; y < 4; ++y) {
        for (unsigned x = 0; x < 6; ++x) {
            grey.getScanLine(y)[x] = static_cast<BYTE>(10 * x + 60 * y);
        }
    }
    fipImage rgb(grey);
    ASSERT_TRUE(rgb.convertTo24Bits());
    fipImage rgba(grey);
    ASSERT_TRUE(rgba.convertTo32Bits());
    const QImage expected = MakeShrunkDisplayImage(grey, QSize(3, 2));
    ASSERT_EQ(expected.size(), QSize(3, 2));
    EXPECT_EQ(expected.pixel(0, 0), qRgb(155, 155, 155)); // rows 3 and 2, columns 0 and 1
    EXPECT_EQ(MakeShrunkDisplayImage(rgb, QSize(3, 2)), expected);
    EXPECT_EQ(MakeShrunkDisplayImage(rgba, QSize(3, 2)), expected);
}

TEST(DisplayImage, ShrinkingAWideBoxToOnePixelDoesNotOverflow) {
    // 300 rows of white: more than a column's packed sums may hold at once.
    fipImage white(FIT_BITMAP, 3, 300, 32);
    std::memset(white.accessPixels(), 0xFF, white.getScanWidth() * white.getHeight());
    EXPECT_EQ(MakeShrunkDisplayImage(white, QSize(1, 1)).pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
} // namespace image_view
