#include "platform/image_view/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace image_view {

ViewState FitView(const ViewState& current, int imageWidth, int imageHeight, int viewWidth,
                  int viewHeight) {
    if (imageWidth <= 0 || imageHeight <= 0 || viewWidth <= 0 || viewHeight <= 0) {
        return current;
    }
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

} // namespace image_view
