/*
 * Tests how fipWinImage adopts pixels held outside the image library. An adopted header shows the
 * lent pixels and keeps their owner alive until the image is destroyed, cleared, rescaled or
 * assigned, while copies take pixels of their own. A header without pixels, or a null one, is
 * refused and leaves the owner untouched.
 */
#include "platform/fip_win_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 4;

// Pixels held outside the image library, and a bitmap header over them; the owner records
// when it is let go.
struct LentPixels {
    // Each byte is 7, so the copy's first byte can later show it kept its own pixels.
    std::shared_ptr<std::vector<BYTE>> pixels =
        std::make_shared<std::vector<BYTE>>(kWidth * 4 * kHeight, BYTE{7});
    // The weak pointer watches without owning, so expired() tells exactly when the image drops its
    // share of the owner.
    std::weak_ptr<std::vector<BYTE>> watch = pixels;

    FIBITMAP* Header() const {
        // Passing FALSE as copySource makes a header over the vector's bytes, with a pitch of 64
        // for 16 pixels of 4 bytes.
        return FreeImage_ConvertFromRawBitsEx(FALSE, pixels->data(), FIT_BITMAP, kWidth, kHeight,
                                              kWidth * 4, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                              FI_RGBA_BLUE_MASK, FALSE);
    }
};

TEST(FipWinImage, AnAdoptedPictureKeepsItsPixelsAliveUntilItShowsOthers) {
    enum Ending { kDestroyed, kCleared, kRescaled, kAssigned };
    for (Ending ending : {kDestroyed, kCleared, kRescaled, kAssigned}) {
        SCOPED_TRACE(ending);
        LentPixels lent;
        auto image = std::make_unique<fipWinImage>();
        FIBITMAP* header = lent.Header();
        // lent.pixels is moved in, so from here on only the image keeps the vector alive.
        ASSERT_TRUE(image->adopt(header, std::move(lent.pixels)));
        EXPECT_EQ(image->accessPixels(), lent.watch.lock()->data());
        EXPECT_FALSE(lent.watch.expired());
        // A copy takes pixels of its own and nothing of the owner.
        fipWinImage copy(*image);
        EXPECT_NE(copy.accessPixels(), image->accessPixels());
        EXPECT_FALSE(copy.hasPixelOwner());
        image->releaseUnusedOwner();
        EXPECT_FALSE(lent.watch.expired()) << "let go while still shown";

        switch (ending) {
        case kDestroyed:
            image.reset();
            break;
        case kCleared:
            image->clear();
            break;
        case kRescaled:
            ASSERT_TRUE(image->rescale(kWidth * 2, kHeight * 2, FILTER_BOX));
            // After the rescale the image shows new pixels, so the old owner is now unused and may
            // be let go.
            image->releaseUnusedOwner();
            break;
        case kAssigned:
            *image = copy;
            break;
        }
        EXPECT_TRUE(lent.watch.expired());
        // The copy still reads 7 after the lent buffer is freed.
        EXPECT_EQ(copy.accessPixels()[0], 7);
    }
}

// A header read without its pixels, as a header-only load gives.
FIBITMAP* HeaderOnly() {
    fipMemoryIO file;
    fipImage picture(FIT_BITMAP, kWidth, kHeight, 24);
    if (!picture.saveToMemory(FIF_BMP, file)) {
        return nullptr;
    }
    file.seek(0, SEEK_SET);
    return file.load(FIF_BMP, FIF_LOAD_NOPIXELS);
}

TEST(FipWinImage, ABitmapWithoutPixelsIsNotAdopted) {
    auto owner = std::make_shared<int>(1);
    fipWinImage image;
    FIBITMAP* header = HeaderOnly();
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(image.adopt(header, owner));
    EXPECT_FALSE(image.hasPixelOwner());
    // A count of 1 means the refused adopt kept no share of the owner.
    EXPECT_EQ(owner.use_count(), 1);
    // The refused header stays the caller's to unload.
    FreeImage_Unload(header);
    EXPECT_FALSE(image.adopt(nullptr, owner));
}

} // namespace
