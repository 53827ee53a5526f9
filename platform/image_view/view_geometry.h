// Where an image sits in a view: plain arithmetic, no widgets.
#pragma once

namespace image_view {

// The image pixel (x, y) is drawn at view point (originX + x * scale, originY + y * scale).
struct ViewState {
    double scale = 1.0;
    double originX = 0.0;
    double originY = 0.0;

    bool operator==(const ViewState&) const = default;
};

constexpr double kMinScale = 1.0 / 256.0;
constexpr double kMaxScale = 256.0;

// The whole image, as large as fits, centred. An empty image or view leaves current as is.
ViewState FitView(const ViewState& current, int imageWidth, int imageHeight, int viewWidth,
                  int viewHeight);

// Zoom by factor keeping the image point under (pointX, pointY) where it is on screen.
ViewState ZoomAbout(const ViewState& current, double pointX, double pointY, double factor);

// The zoom factor of one wheel turn of angleDelta eighths of a degree.
double WheelZoomFactor(int angleDelta);

ViewState Pan(const ViewState& current, double dx, double dy);

// A rectangle of whole image pixels, top-down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// The image pixels that cover any of the view; empty when none does.
PixelRect VisiblePixels(const ViewState& view, int imageWidth, int imageHeight, int viewWidth,
                        int viewHeight);

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// The whole image drawn at the view's scale, rounded to whole pixels, at least 1 x 1.
PixelSize ScaledSize(const ViewState& view, int imageWidth, int imageHeight);

} // namespace image_view
