/*
 * Checks the image viewer's view geometry: fitting an image into a view, zooming about the
 * pointer, wheel zoom factors, which image pixels cover the view, and scaled sizes. Each ViewState
 * holds a scale and an origin, and image coordinate x appears on screen at originX + x * scale, as
 * the zoom test's own arithmetic relies on. Every test compares results with hand-worked numbers,
 * and table-driven cases stream the size or name into failure messages so a failing row can be
 * identified.
 */
#include "platform/image_view/view_geometry.h"

#include <gtest/gtest.h>

namespace image_view {
namespace {

struct FitCase {
    int imageWidth, imageHeight, viewWidth, viewHeight;
    double scale, originX, originY;
};

TEST(ViewGeometry, FitShowsTheWholeImageCentred) {
    const FitCase cases[] = {
        {400, 100, 200, 100, 0.5, 0.0, 25.0},  // wide image: width decides
        {100, 400, 200, 100, 0.25, 87.5, 0.0}, // tall image: height decides
        {50, 25, 200, 100, 4.0, 0.0, 0.0},     // small image is enlarged
        {200, 100, 200, 100, 1.0, 0.0, 0.0},
    };
    for (const FitCase& c : cases) {
        // The expected values never depend on the incoming state {3, 7, 9}, so the fit must
        // replace all three fields.
        const ViewState fitted = FitView(ViewState{3.0, 7.0, 9.0}, c.imageWidth, c.imageHeight,
                                         c.viewWidth, c.viewHeight);
        EXPECT_DOUBLE_EQ(fitted.scale, c.scale) << c.imageWidth << "x" << c.imageHeight;
        EXPECT_DOUBLE_EQ(fitted.originX, c.originX) << c.imageWidth << "x" << c.imageHeight;
        EXPECT_DOUBLE_EQ(fitted.originY, c.originY) << c.imageWidth << "x" << c.imageHeight;
    }
}

// A zero or negative dimension on either the image or the view must return the incoming state
// unchanged.
TEST(ViewGeometry, FitOfNothingOrIntoNothingKeepsTheView) {
    const ViewState current{3.0, 7.0, 9.0};
    EXPECT_EQ(FitView(current, 0, 10, 100, 100), current);
    EXPECT_EQ(FitView(current, 10, 10, 0, 100), current); // e.g. a minimised dialog
    EXPECT_EQ(FitView(current, 10, 10, 100, -1), current);
}

TEST(ViewGeometry, ZoomKeepsThePointUnderThePointer) {
    const ViewState current{2.0, 10.0, -20.0};
    const double px = 73.0, py = 41.0;
    // Worked: with scale 2 and originX 10, the pointer at 73 sits over image x (73 - 10) / 2 =
    // 31.5, and after any zoom the same image point must map back to 73.
    const double imageX = (px - current.originX) / current.scale;
    const double imageY = (py - current.originY) / current.scale;
    // The factors are a zoom in, its exact reciprocal and a large jump; the 1e-9 tolerance absorbs
    // rounding in the recomputed origin.
    for (double factor : {1.2, 1.0 / 1.2, 3.0}) {
        const ViewState zoomed = ZoomAbout(current, px, py, factor);
        EXPECT_DOUBLE_EQ(zoomed.scale, current.scale * factor);
        EXPECT_NEAR(zoomed.originX + imageX * zoomed.scale, px, 1e-9);
        EXPECT_NEAR(zoomed.originY + imageY * zoomed.scale, py, 1e-9);
    }
}

// At a scale limit the clamped zoom changes nothing, so the origin must not shift either; zero and
// negative factors leave the whole state untouched.
TEST(ViewGeometry, ZoomStopsAtItsLimitsAndIgnoresBadFactors) {
    const ViewState current{kMaxScale, 5.0, 5.0};
    const ViewState zoomed = ZoomAbout(current, 50.0, 50.0, 2.0);
    EXPECT_DOUBLE_EQ(zoomed.scale, kMaxScale);
    EXPECT_DOUBLE_EQ(zoomed.originX, 5.0); // nothing applied, so nothing moves
    EXPECT_DOUBLE_EQ(ZoomAbout(ViewState{kMinScale, 0, 0}, 0, 0, 0.5).scale, kMinScale);
    EXPECT_EQ(ZoomAbout(current, 1, 1, 0.0), current);
    EXPECT_EQ(ZoomAbout(current, 1, 1, -1.0), current);
}

// A notch up and a notch down must multiply back to 1, so scrolling back and forth cannot drift
// the scale; a zero delta means no zoom.
TEST(ViewGeometry, WheelNotchesInOppositeDirectionsCancel) {
    EXPECT_GT(WheelZoomFactor(120), 1.0);
    EXPECT_DOUBLE_EQ(WheelZoomFactor(120) * WheelZoomFactor(-120), 1.0);
    EXPECT_DOUBLE_EQ(WheelZoomFactor(0), 1.0);
}

struct VisibleCase {
    const char* name;
    ViewState view;
    int imageWidth, imageHeight;
    PixelRect visible;
};

// Worked zoom row: scale 4 with origin (-100, -40) shows image x from 100/4 = 25 to 300/4 = 75 and
// y from 40/4 = 10 to 140/4 = 35, giving {25, 10, 50, 25}. Shifting the origin by 2 and 1 gives
// edges 25.5..75.5 and 10.25..35.25; partly covered pixels count, so the rectangle widens to
// 51x26.
TEST(ViewGeometry, VisiblePixelsAreThoseThatCoverTheView) {
    // The view is 200 x 100 in every case.
    const VisibleCase cases[] = {
        {"whole image inside", {1.0, 10.0, 20.0}, 50, 30, {0, 0, 50, 30}},
        {"shrunk, centred", {0.5, 0.0, 25.0}, 400, 100, {0, 0, 400, 100}},
        {"zoomed into the middle", {4.0, -100.0, -40.0}, 100, 100, {25, 10, 50, 25}},
        {"pixel edges off the grid", {4.0, -102.0, -41.0}, 100, 100, {25, 10, 51, 26}},
        {"partly off the right and bottom", {1.0, 150.0, 80.0}, 100, 100, {0, 0, 50, 20}},
        {"all off to the left", {1.0, -100.0, 0.0}, 100, 100, {}},
        {"all below", {2.0, 0.0, 100.0}, 100, 100, {}},
    };
    for (const VisibleCase& c : cases) {
        EXPECT_EQ(VisiblePixels(c.view, c.imageWidth, c.imageHeight, 200, 100), c.visible)
            << c.name;
    }
    EXPECT_EQ(VisiblePixels({1.0, 0, 0}, 10, 10, 0, 100), PixelRect{}) << "empty view";
    EXPECT_EQ(VisiblePixels({1.0, 0, 0}, 0, 10, 200, 100), PixelRect{}) << "empty image";
}

// 401 * 0.5 = 200.5 comes out as 201, so sizes are rounded rather than truncated, and at kMinScale
// neither dimension may fall below 1 pixel.
TEST(ViewGeometry, ScaledSizeRoundsAndKeepsAPixel) {
    EXPECT_EQ(ScaledSize({0.5, 0, 0}, 401, 100), (PixelSize{201, 50}));
    EXPECT_EQ(ScaledSize({0.1, 0, 0}, 4000, 4000), (PixelSize{400, 400}));
    EXPECT_EQ(ScaledSize({kMinScale, 0, 0}, 100, 3), (PixelSize{1, 1}));
}

} // namespace
} // namespace image_view
