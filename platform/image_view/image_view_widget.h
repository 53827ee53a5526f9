// The image-view control: shows one image, pans it by click-drag, zooms it with the wheel
// about the pointer, fits it on a double-click, and moves linked views along.
//
// Its methods may be called from any thread: one mutex guards the image pointer, the view
// and the painted copy, and painting also holds the image's pixelLock while it reads pixels.
#pragma once

#include "platform/dispatch.h"
#include "platform/fip_win_image.h"
#include "platform/image_view/view_geometry.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

#include <atomic>
#include <memory>
#include <mutex>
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
    void replaceImage(std::unique_ptr<fipWinImage> image, bool fit);
    void setViewAndPropagate(const ViewState& state);
    void fitLocked();
    void refreshDisplayLocked();
    void requestRepaint();
    Q_INVOKABLE void repaintQueued();

    const int m_viewId;

    mutable std::mutex m_mutex; // guards every member below
    std::unique_ptr<fipWinImage> m_image;
    unsigned m_imageRevision = 0; // bumped whenever this control changes its image
    ViewState m_view;
    QSize m_viewSize;
    std::vector<int> m_linkedViews;

    QImage m_display;
    bool m_displayValid = false;
    unsigned m_displayRevision = 0;
    unsigned m_displayGeneration = 0;

    std::atomic<bool> m_repaintQueued{false};

    // Used on the user-interface thread only.
    bool m_dragging = false;
    QPoint m_lastDragPoint;
};

} // namespace image_view
