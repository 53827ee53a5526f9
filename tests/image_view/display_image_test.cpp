#include "platform/image_view/display_image.h"

#include "platform/image_view/standard_bitmap.h"

#include <FreeImagePlus.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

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

// Writes picture to a file and reads it back as a user's file is loaded.
fipImage ThroughFile(fipImage& picture, const QTemporaryDir& dir, const char* name) {
    const QByteArray path = dir.filePath(name).toLocal8Bit();
    fipImage loaded;
    EXPECT_TRUE(picture.save(path.constData())) << name;
    EXPECT_TRUE(loaded.load(path.constData())) << name;
    EXPECT_EQ(loaded.getImageType(), picture.getImageType()) << name;
    return loaded;
}

// A deep picture shows as the 8-bit picture that the conversion makes its art from, not
// stretched to its own range, and float samples that are not finite do not blacken it.
TEST(DisplayImage, DeepPicturesShowTheEightBitFormOfTheConversion) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A dim 16-bit grey ramp, up to 1000 of 65535.
    fipImage dim(FIT_UINT16, 11, 3, 16);
    for (unsigned y = 0; y < 3; ++y) {
        auto* samples = reinterpret_cast<uint16_t*>(dim.getScanLine(y));
        for (unsigned x = 0; x < 11; ++x) {
            samples[x] = static_cast<uint16_t>(100 * x);
        }
    }
    fipImage greyFloats(FIT_FLOAT, 11, 3, 32);
    fipImage colourFloats(FIT_RGBF, 11, 3, 96);
    for (unsigned y = 0; y < 3; ++y) {
        auto* grey = reinterpret_cast<float*>(greyFloats.getScanLine(y));
        auto* colour = reinterpret_cast<FIRGBF*>(colourFloats.getScanLine(y));
        for (unsigned x = 0; x < 11; ++x) {
            grey[x] = 0.5f * static_cast<float>(x + y);
            colour[x] = FIRGBF{grey[x], 0.25f * static_cast<float>(x), 2.0f};
        }
    }
    reinterpret_cast<float*>(greyFloats.getScanLine(1))[4] = std::numeric_limits<float>::infinity();
    reinterpret_cast<FIRGBF*>(colourFloats.getScanLine(2))[7].green =
        std::numeric_limits<float>::infinity();

    // 1000 is 4 of 255 when the type's whole range maps to the bytes' (1000 / 257, rounded).
    const struct {
        fipImage& picture;
        const char* name;
        std::optional<QRgb> topRight;
    } cases[] = {{dim, "grey16.png", qRgb(4, 4, 4)},
                 {greyFloats, "grey.pfm", std::nullopt},
                 {colourFloats, "rgb-float.tif", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fipImage loaded = ThroughFile(c.picture, dir, c.name);
        fipImage eightBit;
        eightBit = MakeStandardBitmap(loaded);
        ASSERT_TRUE(eightBit.isValid());
        const QImage shown = MakeDisplayImage(loaded);
        EXPECT_EQ(shown, MakeDisplayImage(eightBit));
        EXPECT_NE(shown.pixel(10, 0), qRgb(0, 0, 0));
        if (c.topRight) {
            EXPECT_EQ(shown.pixel(10, 0), *c.topRight);
        }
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

// Each shrunk pixel as the rounded mean of its box, worked out one box at a time.
QRgb BoxAverage(const fipImage& image, int x0, int x1, int y0, int y1) {
    const unsigned bytes = image.getBitsPerPixel() / 8;
    uint64_t red = 0, green = 0, blue = 0;
    for (int y = y0; y < y1; ++y) {
        const BYTE* row = image.getScanLine(image.getHeight() - 1 - static_cast<unsigned>(y));
        for (int x = x0; x < x1; ++x) {
            const BYTE* pixel = row + bytes * static_cast<unsigned>(x);
            red += pixel[FI_RGBA_RED];
            green += pixel[FI_RGBA_GREEN];
            blue += pixel[FI_RGBA_BLUE];
        }
    }
    const auto count = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
    const auto mean = [count](uint64_t sum) { return static_cast<int>((sum + count / 2) / count); };
    return qRgb(mean(red), mean(green), mean(blue));
}

TEST(DisplayImage, LargeImagesShrinkInBandsToTheBoxAverages) {
    // Large enough to be shrunk in bands; odd sizes so that boxes differ in size.
    const struct {
        unsigned width, height, bpp;
        QSize shrunkTo;
    } cases[] = {{1601, 1403, 24, QSize(333, 271)}, {2203, 2001, 32, QSize(333, 7)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpp);
        fipImage image(FIT_BITMAP, c.width, c.height, c.bpp);
        unsigned state = 7;
        for (unsigned y = 0; y < c.height; ++y) {
            BYTE* line = image.getScanLine(y);
            for (unsigned i = 0; i < image.getLine(); ++i) {
                state = state * 1103515245u + 12345u;
                line[i] = static_cast<BYTE>(state >> 16);
            }
        }
        const QImage shrunk = MakeShrunkDisplayImage(image, c.shrunkTo);
        ASSERT_EQ(shrunk.size(), c.shrunkTo);
        const int width = c.shrunkTo.width(), height = c.shrunkTo.height();
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            const int y0 = static_cast<int>(int64_t{y} * c.height / height);
            const int y1 = static_cast<int>(int64_t{y + 1} * c.height / height);
            for (int x = 0; x < width; ++x) {
                const int x0 = static_cast<int>(int64_t{x} * c.width / width);
                const int x1 = static_cast<int>(int64_t{x + 1} * c.width / width);
                if (shrunk.pixel(x, y) != BoxAverage(image, x0, x1, y0, y1)) {
                    ++wrong;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace image_view
