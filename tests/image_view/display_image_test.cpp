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

TEST(DisplayImage, AlphaThatIsZeroEverywhereCountsAsOpaque) {
    fipImage image(FIT_BITMAP, 3, 1, 32);
    std::memset(image.accessPixels(), 0, image.getScanWidth()); // black, alpha 0
    image.accessPixels()[FI_RGBA_GREEN] = 200;
    const QImage opaque = MakeDisplayImage(image);
    EXPECT_EQ(qAlpha(opaque.pixel(0, 0)), 255);
    EXPECT_EQ(opaque.pixel(0, 0), qRgb(0, 200, 0));

    image.accessPixels()[4 + FI_RGBA_ALPHA] = 128; // one pixel with real alpha
    const QImage translucent = MakeDisplayImage(image);
    EXPECT_TRUE(translucent.hasAlphaChannel());
    EXPECT_EQ(qAlpha(translucent.pixel(1, 0)), 128);
    EXPECT_EQ(qAlpha(translucent.pixel(0, 0)), 0);
}

} // namespace
} // namespace image_view
