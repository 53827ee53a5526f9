/*
 * Exercises the image view control only through its numbered dispatch interface, as outside
 * callers reach it. Each test makes a widget with CreateImageViewControl, takes its
 * IDispatchTarget, and issues Call with typed argument values, reading the held image back through
 * ImageOf. The checks cover the fixed id numbers, blank and placeholder creation, and in-place
 * scaling. They also cover the refusal of bad sizes, factors, files and argument lists, the reuse
 * of a cleared image's pixel memory, and view ids for linking.
 */
#include "dispatch_call.h"

#include "platform/image_view/image_view_factory.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using namespace image_view;

class ImageViewDispatch : public testing::Test {
protected:
    // widget is declared before view, so it exists when view is bound to it; view refers into the
    // widget and must not outlive it.
    std::unique_ptr<QWidget> widget{CreateImageViewControl(nullptr)};
    IDispatchTarget& view = *DispatchTargetOf(widget.get());

    // Sizes are taken as long long so tests can pass values beyond 32 bits. Returns the image now
    // held, or null when creation was refused.
    fipWinImage* CreateBlank(long long width, long long height) {
        Call(view, kDispCreateBlankImage, {I4(width), I4(height), I4(-1)});
        return ImageOf(view);
    }
};

TEST(ImageViewIds, MatchThePublishedTable) {
    // Callers compiled elsewhere use these numbers.
    EXPECT_EQ(kDispLoadImageFile, 10);
    EXPECT_EQ(kDispGetImage, 11);
    EXPECT_EQ(kDispCreateImage, 12);
    EXPECT_EQ(kDispClearImage, 13);
    EXPECT_EQ(kDispFitImage, 14);
    EXPECT_EQ(kDispScaleImage, 15);
    EXPECT_EQ(kDispLinkView, 16);
    EXPECT_EQ(kDispUnlinkView, 17);
    EXPECT_EQ(kDispGetViewId, 23);
    EXPECT_EQ(kDispCreateBlankImage, 24);
}

// Only widgets made by the factory have a dispatch target: a plain QWidget and a null pointer both
// give null.
TEST(ImageViewFactory, NoDispatchTargetForOtherWidgets) {
    QWidget plain;
    EXPECT_EQ(DispatchTargetOf(&plain), nullptr);
    EXPECT_EQ(DispatchTargetOf(nullptr), nullptr);
}

TEST_F(ImageViewDispatch, NoImageAtStartAndRightAfterClear) {
    EXPECT_EQ(ImageOf(view), nullptr);
    ASSERT_NE(CreateBlank(4, 4), nullptr);
    Call(view, kDispClearImage);
    EXPECT_EQ(ImageOf(view), nullptr);
}

TEST_F(ImageViewDispatch, GetImageCarriesTheWholeAddress) {
    // The comma operator makes the blank image first, then asks for it, so the result carries a
    // real address.
    const DispatchValue result = (CreateBlank(2, 2), Call(view, kDispGetImage));
    EXPECT_EQ(result.vt, VT_I8);
    // The result is VT_I8 and intVal is pointer-wide, so a 64-bit address is carried whole.
    EXPECT_EQ(sizeof(result.intVal), sizeof(void*));
}

// Sizes include 1 by 1 and odd widths. In each case the scan width is 4 times the width, so there
// is no row padding, and the first and last bytes are 0xFF. For 451 by 300, the last byte is at
// index 541199.
TEST_F(ImageViewDispatch, BlankImageIsWhite32BitBottomUpWithTightRows) {
    const std::pair<int, int> sizes[] = {{1, 1}, {3, 5}, {451, 300}};
    for (auto [width, height] : sizes) {
        fipWinImage* image = CreateBlank(width, height);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), unsigned(width));
        EXPECT_EQ(image->getHeight(), unsigned(height));
        EXPECT_EQ(image->getBitsPerPixel(), 32u);
        EXPECT_EQ(image->getScanWidth(), 4u * width);
        EXPECT_GT(image->getInfoHeader()->biHeight, 0); // positive height: bottom-up rows
        EXPECT_EQ(image->getInfoHeader()->biWidth, width);
        const BYTE* pixels = image->accessPixels();
        EXPECT_EQ(pixels[0], 0xFF);
        EXPECT_EQ(pixels[4 * width * height - 1], 0xFF);
    }
}

// Each round first makes an 8 by 8 image, so a null afterwards shows that the bad size dropped the
// image. It doesn't just mean that none was ever made. Zero, negative and 2^40 widths or heights
// are covered, for both blank and placeholder creation.
TEST_F(ImageViewDispatch, BadSizesLeaveThePaneEmpty) {
    const std::pair<long long, long long> sizes[] = {
        {0, 5}, {5, 0}, {-3, 5}, {5, -1}, {1LL << 40, 1}};
    for (auto [width, height] : sizes) {
        CreateBlank(8, 8);
        EXPECT_EQ(CreateBlank(width, height), nullptr) << width << "x" << height;
        Call(view, kDispCreateImage, {I4(width), I4(height), I2(128), Bstr("Output")});
        EXPECT_EQ(ImageOf(view), nullptr) << width << "x" << height;
    }
}

// Creation returns 1, and the far corner pixel (30, 16) already carries the placeholder's grey
// 128.
TEST_F(ImageViewDispatch, CreateImageGivesAPlaceholderOfTheSize) {
    EXPECT_EQ(Call(view, kDispCreateImage, {I4(31), I4(17), I2(128), Bstr("Output")}).intVal, 1);
    fipWinImage* image = ImageOf(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 31u);
    EXPECT_EQ(image->getHeight(), 17u);
    RGBQUAD colour{};
    ASSERT_TRUE(image->getPixelColor(30, 16, &colour));
    EXPECT_EQ(colour.rgbRed, 128);
}

// The art made right after a placeholder of its size, or after earlier art, takes over
// the memory of the image that the clear dropped, and is white all the same.
TEST_F(ImageViewDispatch, BlankImageAfterClearReusesTheDroppedImageOfItsSize) {
    // The placeholder is 31 by 17, so the blank image of that size made after the clear takes over
    // its pixel buffer. It is still rewritten to white with alpha 255.
    Call(view, kDispCreateImage, {I4(31), I4(17), I2(128), Bstr("Output")});
    const BYTE* placeholderPixels = ImageOf(view)->accessPixels();
    Call(view, kDispClearImage);
    fipWinImage* art = CreateBlank(31, 17);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->accessPixels(), placeholderPixels);
    RGBQUAD colour{};
    ASSERT_TRUE(art->getPixelColor(30, 16, &colour));
    EXPECT_EQ(colour.rgbRed, 255);
    EXPECT_EQ(colour.rgbReserved, 255);

    // A different size, 32 by 17, gets a buffer of its own with a tight scan width of 4 times 32,
    // which is 128.
    Call(view, kDispClearImage);
    fipWinImage* other = CreateBlank(32, 17);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getWidth(), 32u);
    EXPECT_EQ(other->getScanWidth(), 128u);
}

// Scaling works in place: the pointer from before stays valid and now reports 902 by 600.
TEST_F(ImageViewDispatch, ScaleInPlaceKeepsTheObjectAndResizesIt) {
    fipWinImage* image = CreateBlank(451, 300);
    ASSERT_NE(image, nullptr);
    Call(view, kDispScaleImage, {R4(2.0f)});
    EXPECT_EQ(ImageOf(view), image);
    EXPECT_EQ(image->getWidth(), 902u);
    EXPECT_EQ(image->getHeight(), 600u);
}

// Shrink sizes round to the nearest whole pixel with a floor of 1. 451 times 0.2 gives 90, 7 times
// 0.2 gives 1, 3 times 0.2 gives 1, and 13 by 11 gives 3 by 2. The factor 5 then enlarges the
// small size, not the original, in the same 32-bit object.
TEST_F(ImageViewDispatch, ShrinkThenEnlargeWorksOnOddSizes) {
    struct Case {
        int width, height;
        unsigned smallWidth, smallHeight;
    };
    const Case cases[] = {{451, 300, 90, 60}, {7, 3, 1, 1}, {1, 1, 1, 1}, {13, 11, 3, 2}};
    for (const Case& c : cases) {
        fipWinImage* image = CreateBlank(c.width, c.height);
        ASSERT_NE(image, nullptr);
        EXPECT_FLOAT_EQ(Call(view, kDispScaleImage, {R4(0.2f)}).fltVal, 0.2f);
        EXPECT_EQ(image->getWidth(), c.smallWidth) << c.width;
        EXPECT_EQ(image->getHeight(), c.smallHeight) << c.height;
        Call(view, kDispScaleImage, {R4(5.0f)});
        EXPECT_EQ(ImageOf(view), image);
        EXPECT_EQ(image->getWidth(), 5 * c.smallWidth) << c.width;
        EXPECT_EQ(image->getHeight(), 5 * c.smallHeight) << c.height;
        EXPECT_EQ(image->getBitsPerPixel(), 32u);
    }
}

// Returns 0 with no image, and again for zero, negative, NaN, infinite and 1e30 factors, leaving
// the image at 10 by 6 each time.
TEST_F(ImageViewDispatch, BadScaleFactorsChangeNothing) {
    EXPECT_EQ(Call(view, kDispScaleImage, {R4(2.0f)}).fltVal, 0.0f); // no image yet
    fipWinImage* image = CreateBlank(10, 6);
    for (float factor : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), 1e30f}) {
        EXPECT_EQ(Call(view, kDispScaleImage, {R4(factor)}).fltVal, 0.0f) << factor;
        EXPECT_EQ(image->getWidth(), 10u);
        EXPECT_EQ(image->getHeight(), 6u);
    }
}

TEST_F(ImageViewDispatch, LoadsAPictureFile) {
    EXPECT_EQ(Call(view, kDispLoadImageFile, {Bstr(TestDataPath("chelsea.png"))}).intVal, 1);
    fipWinImage* image = ImageOf(view);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 451u);
    EXPECT_EQ(image->getHeight(), 300u);
}

// Covers a truncated picture, a missing file and a file that isn't a picture. Each starts from a 5
// by 5 image, so a null afterwards shows that the failed load cleared the pane.
TEST_F(ImageViewDispatch, UnreadableFileLeavesThePaneEmpty) {
    for (const char* name : {"truncated.jpg", "no-such-file.png", "README.md"}) {
        CreateBlank(5, 5);
        EXPECT_EQ(Call(view, kDispLoadImageFile, {Bstr(TestDataPath(name))}).intVal, 0) << name;
        EXPECT_EQ(ImageOf(view), nullptr) << name;
    }
}

// Covers unknown ids, wrong argument types and wrong argument counts. The result is prefilled with
// I4(77) to show that a refused Invoke returns false and resets it to VT_EMPTY. None of these
// refused calls creates an image.
TEST_F(ImageViewDispatch, RefusesUnknownIdsAndWrongArguments) {
    struct Case {
        DISPID id;
        std::vector<DispatchValue> args;
    };
    const Case cases[] = {
        {99, {}},
        {18, {I4(1)}},
        {kDispLoadImageFile, {I4(1)}},
        {kDispLoadImageFile, {}},
        {kDispGetImage, {I4(1)}},
        {kDispScaleImage, {I4(2)}},
        {kDispCreateBlankImage, {I4(2), I4(2)}},
        {kDispCreateImage, {I4(2), I4(2), I2(128)}},
        {kDispLinkView, {Bstr("1")}},
    };
    for (const Case& c : cases) {
        DispatchValue result = I4(77);
        EXPECT_FALSE(view.Invoke(c.id, c.args, &result)) << c.id;
        EXPECT_EQ(result.vt, VT_EMPTY) << c.id;
    }
    EXPECT_EQ(ImageOf(view), nullptr);
    // A null result pointer is accepted, and the call still succeeds.
    EXPECT_TRUE(view.Invoke(kDispClearImage, {}, nullptr)); // the result may be ignored
}

// Ids are positive and distinct between views. Linking to a view's own id or an unknown id returns
// 0, and a second unlink of the same id returns 0.
TEST_F(ImageViewDispatch, ViewIdsAreDistinctAndLinkOnlyToLiveOtherViews) {
    std::unique_ptr<QWidget> otherWidget{CreateImageViewControl(nullptr)};
    IDispatchTarget& other = *DispatchTargetOf(otherWidget.get());
    const long long id = Call(view, kDispGetViewId).intVal;
    const long long otherId = Call(other, kDispGetViewId).intVal;
    EXPECT_GT(id, 0);
    EXPECT_GT(otherId, 0);
    EXPECT_NE(id, otherId);

    EXPECT_EQ(Call(view, kDispLinkView, {I4(otherId)}).intVal, 1);
    EXPECT_EQ(Call(view, kDispLinkView, {I4(id)}).intVal, 0);
    EXPECT_EQ(Call(view, kDispLinkView, {I4(otherId + 1000)}).intVal, 0);
    EXPECT_EQ(Call(view, kDispUnlinkView, {I4(otherId)}).intVal, 1);
    EXPECT_EQ(Call(view, kDispUnlinkView, {I4(otherId)}).intVal, 0);
}

} // namespace
