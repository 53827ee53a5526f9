/*
 * Computes the view arithmetic declared alongside it: fitting, zooming about a point, wheel steps,
 * panning, the visible pixel rectangle and the scaled size. Every function takes a state and
 * returns a new value, keeping no state of its own. FitView and ZoomAbout clamp the scale to
 * kMinScale..kMaxScale, while Pan moves only the origin.
 */
#include "platform/image_view/view_geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace image_view {

ViewState FitView(const ViewState& current, int imageWidth, int imageHeight, int viewWidth,
                  int viewHeight) {
    if (imageWidth <= 0 || imageHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) {
        return current;
    }
    // The smaller ratio is the one that fits both sides; e.g. a 400 x 200 image in a 200 x 200
    // view gives min(0.5, 1) = 0.5, then originX = (200 - 200) / 2 = 0 and originY = (200 - 100) /
    // 2 = 50.
    const double scale = std::clamp(std::min(static_cast<double>(viewWidth) / imageWidth,
                                             static_cast<double>(viewHeight) / imageHeight),
                                    kMinScale, kMaxScale);
    ViewState fitted;
    fitted.scale = scale;
    fitted.originX = (viewWidth - imageWidth * scale) / 2.0;
    fitted.originY = (viewHeight - imageHeight * scale) / 2.0;
    return fitted;
}

ViewState ZoomAbout(const ViewState& current, double pointX, double pointY, double factor) {
    if (!(factor > 0.0) || !std::isfinite(factor)) {
        return current;
    }
    const double scale = std::clamp(current.scale * factor, kMinScale, kMaxScale);
    // applied is the factor left after clamping, so the point stays fixed even at a limit; e.g.
    // scale 200 times factor 2 clamps to 256, giving applied 1.28.
    const double applied = scale / current.scale;
    ViewState zoomed;
    zoomed.scale = scale;
    zoomed.originX = pointX - (pointX - current.originX) * applied;
    zoomed.originY = pointY - (pointY - current.originY) * applied;
    return zoomed;
}

double WheelZoomFactor(int angleDelta) {
    // One notch (120 eighths of a degree) zooms by a fifth.
    return std::pow(1.2, angleDelta / 120.0);
}

ViewState Pan(const ViewState& current, double dx, double dy) {
    ViewState panned = current;
    panned.originX += dx;
    panned.originY += dy;
    return panned;
}

namespace {

// The pixel range [first, last) along one axis that covers view coordinates [0, viewSide).
void VisibleRange(double origin, double scale, int imageSide, int viewSide, int& first, int& last) {
    // Pixel p covers view [origin + p * scale, origin + (p + 1) * scale), so floor and ceil keep
    // partly shown pixels; e.g. origin -10, scale 4, view 100 gives floor(2.5) = 2 and ceil(27.5)
    // = 28, before clamping to the image.
    const double from = std::floor(-origin / scale);
    const double to = std::ceil((viewSide - origin) / scale);
    first = static_cast<int>(std::clamp(from, 0.0, static_cast<double>(imageSide)));
    last = static_cast<int>(std::clamp(to, 0.0, static_cast<double>(imageSide)));
}

} // namespace

PixelRect VisiblePixels(const ViewState& view, int imageWidth, int imageHeight, int viewWidth,
                        int viewHeight) {
    if (imageWidth <= 0 || imageHeight <= 0 || viewWidth <= 0 || viewHeight <= 0 ||
        !(view.scale > 0.0)) {
        return {};
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    VisibleRange(view.originX, view.scale, imageWidth, viewWidth, left, right);
    VisibleRange(view.originY, view.scale, imageHeight, viewHeight, top, bottom);
    // A view wholly beside the image clamps both ends to the same edge, which gives this empty
    // range.
    if (left >= right || top >= bottom) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

PixelSize ScaledSize(const ViewState& view, int imageWidth, int imageHeight) {
    const auto side = [&view](int imageSide) {
        // The lower bound keeps a tiny scale drawable, and the upper bound keeps the cast to int
        // from overflowing at a huge one.
        return static_cast<int>(
            std::clamp(std::round(imageSide * view.scale), 1.0, double{INT_MAX}));
    };
    return {side(imageWidth), side(imageHeight)};
}

} // namespace image_view
