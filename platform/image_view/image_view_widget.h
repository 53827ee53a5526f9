// The image-view control: shows one image, pans it by click-drag, zooms it with the wheel
// about the pointer, fits it on a double-click, and moves linked views along.
//
// Its methods may be called from any thread: one mutex guards the image pointer, the view
// and the painted copy, and painting also holds the image's pixelLock while it reads pixels.
// The painted copy is made only when the image, its pixels or the scale change: shrunk
// whole when the view shrinks the image, else just the visible part at 1:1.
#pragma once

#include "platform/dispatch.h"
#include "platform/fip_win_image.h"
#include "platform/image_view/display_cache.h"
#include "platform/image_view/view_geometry.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace image_view {

class ImageViewWidget : public QWidget, public IDispatchTarget {
    Q_OBJECT
public:
    explicit ImageViewWidget(QWidget* parent = nullptr);
    ~ImageViewWidget() override;

    bool Invoke(DISPID id, const std::vector<DispatchValue>& args, DispatchValue* result) override;

    // The operations behind the dispatch ids.
    bool loadImageFile(const std::string& path);
    fipWinImage* image() const;
    bool createImage(long long width, long long height, long long greyLevel);
    void clearImage();
    float fitImage();
    bool scaleImage(float factor);
    bool linkView(int otherViewId);
    bool unlinkView(int otherViewId);
    int viewId() const { return m_viewId; }
    bool createBlankImage(long long width, long long height);

    ViewState viewState() const;
    // Takes a state from a linked view; does not pass it on.
    void applyLinkedView(const ViewState& state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // fill: the colour of every pixel of image, when this control made it so. Any earlier
    // spare goes; keepOldAsSpare makes the replaced image the spare.
    void replaceImage(std::unique_ptr<fipWinImage> image, bool fit,
                      std::optional<QRgb> fill = std::nullopt, bool keepOldAsSpare = false);
    // The image that the last clearImage dropped, for the next image made to reuse.
    std::unique_ptr<fipWinImage> takeSpare();
    void setViewAndPropagate(const ViewState& state);
    void fitLocked();
    const QImage& pictureLocked(DisplayKey key);
    void requestRepaint();
    Q_INVOKABLE void repaintQueued();

    const int m_viewId;

    mutable std::mutex m_mutex; // guards every member below
    std::unique_ptr<fipWinImage> m_image;
    // What clearImage dropped: kept until the next change of image, so that a new image of
    // the same size and depth, such as the art after the placeholder, reuses its memory.
    std::unique_ptr<fipWinImage> m_spare;
    unsigned m_imageRevision = 0; // bumped whenever this control changes its image
    ViewState m_view;
    QSize m_viewSize;
    std::vector<int> m_linkedViews;

    DisplayCache m_display;
    // The colour of every pixel while the image is as this control filled it.
    std::optional<QRgb> m_fillColour;
    unsigned m_fillGeneration = 0;

    std::atomic<bool> m_repaintQueued{false};

    // Used on the user-interface thread only.
    bool m_dragging = false;
    QPoint m_lastDragPoint;
};

} // namespace image_view
