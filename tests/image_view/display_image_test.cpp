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

} // namespace
} // namespace image_view
