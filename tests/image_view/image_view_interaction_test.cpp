/*
 * Drives ImageViewWidget as a user and a painter would. Views are created, sized and shown, images
 * are made through dispatch calls, and then synthetic drags, wheel turns and double clicks change
 * the ViewState. The state holds a scale and an origin, so image point p shows at origin plus p
 * times scale. grab() renders the widget so that single pixels can be checked. Tests cover
 * fitting, panning, zooming about the pointer, linked views, and repainting after pixels are
 * written under pixelLock and marked as changed.
 */
#include "dispatch_call.h"

#include "platform/image_view/image_view_factory.h"
#include "platform/image_view/image_view_widget.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace image_view;

// Shows the view so it gets its resize event and can be grabbed; the caller owns the widget
// through the returned pointer.
std::unique_ptr<ImageViewWidget> MakeView(int width = 200, int height = 100) {
    std::unique_ptr<ImageViewWidget> view(
        qobject_cast<ImageViewWidget*>(CreateImageViewControl(nullptr)));
    view->resize(width, height);
    view->show();
    return view;
}

void Drag(QWidget& widget, QPoint from, QPoint to) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(&widget, to);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
}

// The angle is in eighths of a degree, so 120 is one notch. sendEvent delivers it synchronously,
// so the view state has changed by the time this returns.
void Wheel(QWidget& widget, QPointF at, int angle) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// grab() renders the widget into a pixmap, so the colour read is what a paint would show at (x,
// y).
QRgb PixelShown(QWidget& widget, int x, int y) {
    return widget.grab().toImage().pixel(x, y);
}

class ImageViewInteraction : public testing::Test {
protected:
    std::unique_ptr<ImageViewWidget> view = MakeView();

    fipWinImage* CreateBlank(int width, int height) {
        Call(*view, kDispCreateBlankImage, {I4(width), I4(height), I4(-1)});
        return ImageOf(*view);
    }
};

// A 400 by 100 image in a 200 by 100 view gets scale min(200/400, 100/100), which is 0.5. The
// resulting 200 by 50 image is centred vertically, giving origin (0, 25).
TEST_F(ImageViewInteraction, FitShowsTheWholeImageCentred) {
    CreateBlank(400, 100);
    EXPECT_FLOAT_EQ(Call(*view, kDispFitImage).fltVal, 0.5f);
    EXPECT_EQ(view->viewState(), (ViewState{0.5, 0.0, 25.0}));
}

TEST(ImageViewFit, UsesTheSizeOfAViewNotYetShown) {
    // A hidden widget gets its resize event only when shown; the fit must not wait for it.
    std::unique_ptr<QWidget> hidden{CreateImageViewControl(nullptr)};
    hidden->resize(200, 100);
    IDispatchTarget& view = *DispatchTargetOf(hidden.get());
    Call(view, kDispCreateBlankImage, {I4(400), I4(100), I4(-1)});
    EXPECT_FLOAT_EQ(Call(view, kDispFitImage).fltVal, 0.5f);
}

// A drag pans even with no image, and fitting with no image must then leave that pan alone.
TEST_F(ImageViewInteraction, FitWithoutImageKeepsTheView) {
    Drag(*view, {10, 10}, {30, 40});
    const ViewState before = view->viewState();
    Call(*view, kDispFitImage);
    EXPECT_EQ(view->viewState(), before);
}

TEST_F(ImageViewInteraction, DragPansWheelZoomsDoubleClickFits) {
    CreateBlank(100, 100);
    Call(*view, kDispFitImage); // scale 1, origin (50, 0)
    // The drag moves by (+20, -10), so the origin goes from (50, 0) to (70, -10).
    Drag(*view, {60, 50}, {80, 40});
    EXPECT_EQ(view->viewState(), (ViewState{1.0, 70.0, -10.0}));

    // One notch multiplies the scale by 1.2. The image point under (90, 20) was (20, 30), so the
    // new origin is (90 - 24, 20 - 36), which is (66, -16).
    Wheel(*view, {90.0, 20.0}, 120);
    const ViewState zoomed = view->viewState();
    EXPECT_DOUBLE_EQ(zoomed.scale, 1.2);
    // The image point that was under the pointer (20, 30) is still there.
    EXPECT_DOUBLE_EQ(zoomed.originX + 20.0 * zoomed.scale, 90.0);
    EXPECT_DOUBLE_EQ(zoomed.originY + 30.0 * zoomed.scale, 20.0);

    // A double click refits the image, restoring scale 1 and origin (50, 0).
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(view->viewState(), (ViewState{1.0, 50.0, 0.0}));
}

// A resize doesn't refit: the scale and origin set by the earlier fit survive the new size.
TEST_F(ImageViewInteraction, ResizeKeepsTheView) {
    CreateBlank(100, 100);
    Call(*view, kDispFitImage);
    const ViewState before = view->viewState();
    view->resize(300, 250);
    QApplication::processEvents();
    EXPECT_EQ(view->viewState(), before);
}

// Linked views copy the whole state, not just the latest movement. After the unlink, the
// output-to-input link alone still brings input to output's state on the final drag, even though
// the two states differed before.
TEST(ImageViewLinking, LinkedViewsFollowInTheDirectionLinked) {
    auto input = MakeView();
    auto output = MakeView(190, 100);
    const long long outputId = Call(*output, kDispGetViewId).intVal;
    const long long inputId = Call(*input, kDispGetViewId).intVal;

    Call(*input, kDispLinkView, {I4(outputId)});
    Drag(*input, {10, 10}, {25, 30});
    EXPECT_EQ(output->viewState(), input->viewState());
    EXPECT_EQ(output->viewState(), (ViewState{1.0, 15.0, 20.0}));

    // Not yet linked the other way: the output pane moves alone.
    Drag(*output, {10, 10}, {0, 0});
    EXPECT_EQ(input->viewState(), (ViewState{1.0, 15.0, 20.0}));

    Call(*output, kDispLinkView, {I4(inputId)});
    Wheel(*output, {50.0, 50.0}, -240);
    EXPECT_EQ(input->viewState(), output->viewState());

    Call(*input, kDispUnlinkView, {I4(outputId)});
    const ViewState outputBefore = output->viewState();
    Drag(*input, {10, 10}, {60, 60});
    EXPECT_EQ(output->viewState(), outputBefore);
    Drag(*output, {10, 10}, {12, 12});
    EXPECT_EQ(input->viewState(), output->viewState());
}

// The linked output view is destroyed first; the input's drag still pans it by (10, 10) without
// touching the gone view.
TEST(ImageViewLinking, AViewThatIsGoneIsSkipped) {
    auto input = MakeView();
    auto output = MakeView();
    Call(*input, kDispLinkView, {I4(Call(*output, kDispGetViewId).intVal)});
    output.reset();
    Drag(*input, {10, 10}, {20, 20});
    EXPECT_EQ(input->viewState(), (ViewState{1.0, 10.0, 10.0}));
}

// A 4 by 4 image fits at scale 25 with origin (50, 0), so view point (100, 50) shows image pixel
// (2, 2). Bytes {0, 0, 200, 0} are in BGRA order, so the view shows red 200 even though alpha is
// 0. After the clear, the view shows a background that is neither that red nor white.
TEST_F(ImageViewInteraction, PaintsPixelsWrittenBehindItsBack) {
    fipWinImage* image = CreateBlank(4, 4);
    Call(*view, kDispFitImage);
    EXPECT_EQ(PixelShown(*view, 100, 50), qRgb(255, 255, 255));

    {
        // As the conversion writes art: every byte, the fourth one left 0.
        std::lock_guard lock(image->pixelLock());
        BYTE* pixels = image->accessPixels();
        for (int i = 0; i < 16; ++i) {
            const BYTE bgra[4] = {0, 0, 200, 0};
            std::memcpy(pixels + 4 * i, bgra, 4);
        }
        image->markPixelsChanged();
    }
    EXPECT_EQ(PixelShown(*view, 100, 50), qRgb(200, 0, 0));

    Call(*view, kDispClearImage);
    const QRgb background = PixelShown(*view, 100, 50);
    EXPECT_NE(background, qRgb(200, 0, 0));
    EXPECT_NE(background, qRgb(255, 255, 255));
}

TEST_F(ImageViewInteraction, ShowsArtWhoseFourthBytesAreMixed) {
    // The art's drawn cells keep fourth byte 0 while its white strips have 0xFF; the
    // cells must show their colour, not the background through them.
    fipWinImage* image = CreateBlank(2, 1);
    {
        std::lock_guard lock(image->pixelLock());
        const BYTE cell[4] = {0, 150, 0, 0};
        std::memcpy(image->accessPixels(), cell, 4);
        image->markPixelsChanged();
    }
    // A 2 by 1 image fits at scale 100: x 0..100 shows the written cell with alpha 0, and x
    // 100..200 shows the white pixel with alpha 0xFF.
    Call(*view, kDispFitImage); // scale 100: the cell covers x 0..100
    EXPECT_EQ(PixelShown(*view, 50, 50), qRgb(0, 150, 0));
    EXPECT_EQ(PixelShown(*view, 150, 50), qRgb(255, 255, 255));
}

// Writes colour into the image's pixel (x, y), counted from the top, as the worker does.
void WritePixel(fipWinImage& image, unsigned x, unsigned y, const RGBQUAD& colour) {
    std::lock_guard lock(image.pixelLock());
    RGBQUAD value = colour;
    // Stored rows run bottom-up, so row y from the top becomes height - 1 - y; for 200 rows, y 40
    // is stored in row 159.
    image.setPixelColor(x, image.getHeight() - 1 - y, &value);
    image.markPixelsChanged();
}

// At scale 0.5, view (30, 20) shows image (60, 40), which is inside the written 2 by 2 block. View
// (31, 20) shows image (62, 40), which is still white. The shrunk paint must pick up pixels
// written after the first paint.
TEST_F(ImageViewInteraction, ShrunkViewShowsPixelsWrittenAfterItsFirstPaint) {
    fipWinImage* image = CreateBlank(400, 200);
    Call(*view, kDispFitImage); // scale 0.5: image pixel (2x, 2y) is view point (x, y)
    EXPECT_EQ(PixelShown(*view, 30, 20), qRgb(255, 255, 255));
    for (unsigned y = 40; y < 42; ++y) {
        for (unsigned x = 60; x < 62; ++x) {
            WritePixel(*image, x, y, RGBQUAD{0, 0, 90, 0});
        }
    }
    EXPECT_EQ(PixelShown(*view, 30, 20), qRgb(90, 0, 0));
    EXPECT_EQ(PixelShown(*view, 31, 20), qRgb(255, 255, 255));
}

// The 40 by 20 image fits at scale 5, and eight notches at (0, 0) give 5 times 1.2^8, about 21.5.
// The drag moves the centre of pixel (30, 15) to (100, 50), with the integer casts truncating dx
// and dy. One scale step to the right lies pixel (31, 15), which is white.
TEST_F(ImageViewInteraction, ZoomedInViewShowsTheRightPixelsWherePanned) {
    fipWinImage* image = CreateBlank(40, 20);
    WritePixel(*image, 30, 15, RGBQUAD{0, 70, 0, 0});
    Call(*view, kDispFitImage);           // scale 5
    Wheel(*view, QPointF(0, 0), 120 * 8); // about 21.5: only the top left part shows
    ASSERT_GT(view->viewState().scale, 20.0);
    EXPECT_EQ(PixelShown(*view, 10, 10), qRgb(255, 255, 255));

    const ViewState zoomed = view->viewState();
    // Pan so that pixel (30, 15) sits at the view's centre.
    const double dx = 100.0 - (zoomed.originX + 30.5 * zoomed.scale);
    const double dy = 50.0 - (zoomed.originY + 15.5 * zoomed.scale);
    Drag(*view, QPoint(150, 80), QPoint(150 + static_cast<int>(dx), 80 + static_cast<int>(dy)));
    EXPECT_EQ(PixelShown(*view, 100, 50), qRgb(0, 70, 0));
    EXPECT_EQ(PixelShown(*view, 100 + static_cast<int>(zoomed.scale), 50), qRgb(255, 255, 255));
}

// The 50 by 50 grey placeholder fits at scale 2, covering x 50..150. Halving the image to 25 by 25
// keeps the view scale, so it now covers x 50..100 and y 0..50, and (140, 50) is no longer grey.
TEST_F(ImageViewInteraction, PaintsTheImageAtItsNewSizeAfterScaling) {
    Call(*view, kDispCreateImage, {I4(50), I4(50), I2(128), Bstr("Output")});
    Call(*view, kDispFitImage); // scale 2, origin (50, 0): the image covers x 50..150
    EXPECT_EQ(PixelShown(*view, 140, 50), qRgb(128, 128, 128));
    Call(*view, kDispScaleImage, {R4(0.5f)}); // now 25 x 25 at the same scale: x 50..100
    EXPECT_EQ(PixelShown(*view, 75, 25), qRgb(128, 128, 128));
    EXPECT_NE(PixelShown(*view, 140, 50), qRgb(128, 128, 128));
}

} // namespace
