/*
 * A Qt widget that shows one image at a view scale and origin. Its dispatch methods may run on
 * threads other than its own, so m_mutex guards the image, the spare, the view state, the links
 * and the display cache. Every image change goes through replaceImage: it swaps the image under
 * the lock, bumps the revision, clears the cache and requests a repaint. paintEvent builds a
 * DisplayKey and asks the cache for a shrunk or 1:1 picture. Pans and zooms reach linked views
 * through view_registry, and a spare bitmap lets a later placeholder of the same size and depth
 * reuse its memory.
 */
#include "platform/image_view/image_view_widget.h"

#include "platform/image_decode/decode_client.h"
#include "platform/image_view/display_image.h"
#include "platform/image_view/view_registry.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace image_view {
namespace {

const QColor kBackground(96, 96, 96);

// A side must fit an int, because widths and heights are cast to int later. For example, 0 and
// 2^31 are rejected.
bool IsImageSide(long long side) {
    return side > 0 && side <= INT_MAX;
}

// A bitmap of the size whose every byte is fill, or null when it cannot be made: spare
// itself when it has that size and depth, else a new one (spare is freed first).
std::unique_ptr<fipWinImage> MakeFilledImage(long long width, long long height, unsigned bpp,
                                             BYTE fill, std::unique_ptr<fipWinImage> spare) {
    if (!IsImageSide(width) || !IsImageSide(height)) {
        return nullptr;
    }
    std::unique_ptr<fipWinImage> image = std::move(spare);
    // The spare is reused only when it is a FIT_BITMAP of the same width, height and depth.
    if (!image || image->getImageType() != FIT_BITMAP || image->getWidth() != width ||
        image->getHeight() != height || image->getBitsPerPixel() != bpp) {
        // Freeing the spare before allocating keeps two large bitmaps from being held at once.
        image.reset();
        image = std::make_unique<fipWinImage>(FIT_BITMAP, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), bpp);
    }
    if (!image->isValid()) {
        return nullptr;
    }
    // Scan width times height covers any row padding too. At 32 bits the scan width is 4 * width.
    std::memset(image->accessPixels(), fill,
                static_cast<size_t>(image->getScanWidth()) * image->getHeight());
    return image;
}

} // namespace

ImageViewWidget::ImageViewWidget(QWidget* parent)
    : QWidget(parent), m_viewId(view_registry::Register(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Stored so that fitLocked, when it runs on another thread, still has a size to use.
    m_viewSize = size();
}

ImageViewWidget::~ImageViewWidget() {
    view_registry::Unregister(m_viewId);
}

bool ImageViewWidget::loadImageFile(const std::string& path) {
    // The spare is freed before decoding allocates, because a loaded image never reuses it.
    takeSpare().reset();
    auto loaded = std::make_unique<fipWinImage>();
    const bool ok =
        image_decode::LoadImageFile(path.c_str(), *loaded) == image_decode::LoadStatus::kLoaded &&
        loaded->isValid();
    // The view is fitted only on success. On failure the widget is left with no image.
    replaceImage(ok ? std::move(loaded) : nullptr, ok);
    return ok;
}

fipWinImage* ImageViewWidget::image() const {
    // The lock covers only the read. After a later replaceImage, this object is either destroyed
    // or kept as the spare.
    std::lock_guard lock(m_mutex);
    return m_image.get();
}

bool ImageViewWidget::createImage(long long width, long long height, long long greyLevel) {
    const auto grey = static_cast<BYTE>(std::clamp(greyLevel, 0LL, 255LL));
    // 32 bits, as a conversion's blank image, which can then reuse its memory.
    auto placeholder = MakeFilledImage(width, height, 32, grey, takeSpare());
    const bool ok = placeholder != nullptr;
    // The fill colour lets paints fill the picture instead of reading pixels. If the placeholder
    // could not be made, the image becomes null and no fill is kept.
    replaceImage(std::move(placeholder), false, qRgb(grey, grey, grey));
    return ok;
}

void ImageViewWidget::clearImage() {
    // The old image is kept as the spare, so a following createImage or createBlankImage of the
    // same size can reuse its memory.
    replaceImage(nullptr, false, std::nullopt, true);
}

std::unique_ptr<fipWinImage> ImageViewWidget::takeSpare() {
    std::lock_guard lock(m_mutex);
    // Moving the spare out leaves m_spare null.
    return std::move(m_spare);
}

bool ImageViewWidget::createBlankImage(long long width, long long height) {
    // 32 bits per pixel: rows need no padding, so the scan width is exactly 4 * width.
    auto blank = MakeFilledImage(width, height, 32, 0xFF, takeSpare());
    const bool ok = blank != nullptr;
    replaceImage(std::move(blank), false, qRgb(255, 255, 255));
    return ok;
}

void ImageViewWidget::replaceImage(std::unique_ptr<fipWinImage> image, bool fit,
                                   std::optional<QRgb> fill, bool keepOldAsSpare) {
    // The replaced and spare bitmaps are destroyed at the end of the function, after the lock is
    // released, so freeing them never holds up other threads.
    std::unique_ptr<fipWinImage> old;
    std::unique_ptr<fipWinImage> spare;
    {
        std::lock_guard lock(m_mutex);
        old = std::move(m_image);
        spare = std::move(m_spare);
        m_image = std::move(image);
        if (keepOldAsSpare) {
            m_spare = std::move(old);
        }
        ++m_imageRevision;
        m_display.Clear();
        // The generation is recorded here. Once the pixels change, pictureLocked sees a different
        // generation and stops using the fill colour.
        m_fillColour = m_image ? fill : std::nullopt;
        m_fillGeneration = m_image ? m_image->pixelGeneration() : 0;
        if (fit) {
            fitLocked();
        }
    }
    requestRepaint();
}

float ImageViewWidget::fitImage() {
    float scale = 0.0f;
    {
        std::lock_guard lock(m_mutex);
        fitLocked();
        scale = static_cast<float>(m_view.scale);
    }
    requestRepaint();
    return scale;
}

void ImageViewWidget::fitLocked() {
    if (!m_image) {
        return;
    }
    // A hidden widget learns of a resize only when shown; its own thread can ask directly.
    if (QThread::currentThread() == thread()) {
        m_viewSize = size();
    }
    m_view =
        FitView(m_view, static_cast<int>(m_image->getWidth()),
                static_cast<int>(m_image->getHeight()), m_viewSize.width(), m_viewSize.height());
}

bool ImageViewWidget::scaleImage(float factor) {
    // The negated comparison also rejects NaN.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        return false;
    }
    bool ok = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_image) {
            return false;
        }
        // Each side is at least 1. For example, width 3 at factor 0.1 rounds 0.3 to 0, which
        // becomes 1.
        const double width = std::max(1.0, std::round(m_image->getWidth() * double{factor}));
        const double height = std::max(1.0, std::round(m_image->getHeight() * double{factor}));
        // Checked before the cast to unsigned, so an oversized result cannot wrap.
        if (width > INT_MAX || height > INT_MAX) {
            return false;
        }
        // Resampled in place: whoever holds the object sees the new size.
        std::lock_guard pixels(m_image->pixelLock());
        // pixelLock is taken inside m_mutex, the same order pictureLocked uses.
        ok = m_image->rescale(static_cast<unsigned>(width), static_cast<unsigned>(height),
                              FILTER_CATMULLROM) != FALSE;
        if (ok) {
            m_image->markPixelsChanged();
            // The revision bump makes the next cache key differ, so the resized image is drawn
            // again.
            ++m_imageRevision;
        }
    }
    requestRepaint();
    return ok;
}

bool ImageViewWidget::linkView(int otherViewId) {
    // Links to itself and to unregistered ids are refused. Linking an id already linked changes
    // nothing and still returns true.
    if (otherViewId == m_viewId || !view_registry::Contains(otherViewId)) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (std::find(m_linkedViews.begin(), m_linkedViews.end(), otherViewId) == m_linkedViews.end()) {
        m_linkedViews.push_back(otherViewId);
    }
    return true;
}

bool ImageViewWidget::unlinkView(int otherViewId) {
    std::lock_guard lock(m_mutex);
    auto found = std::find(m_linkedViews.begin(), m_linkedViews.end(), otherViewId);
    if (found == m_linkedViews.end()) {
        return false;
    }
    m_linkedViews.erase(found);
    return true;
}

ViewState ImageViewWidget::viewState() const {
    std::lock_guard lock(m_mutex);
    return m_view;
}

void ImageViewWidget::applyLinkedView(const ViewState& state) {
    {
        std::lock_guard lock(m_mutex);
        // The state is not passed on, so linked views cannot echo a change back and forth.
        m_view = state;
    }
    requestRepaint();
}

void ImageViewWidget::setViewAndPropagate(const ViewState& state) {
    std::vector<int> linked;
    {
        std::lock_guard lock(m_mutex);
        m_view = state;
        linked = m_linkedViews;
    }
    requestRepaint();
    // Outside our own lock: the registry locks each linked view in turn.
    view_registry::ApplyView(linked, state);
}

void ImageViewWidget::requestRepaint() {
    if (QThread::currentThread() == thread()) {
        update();
    } else if (!m_repaintQueued.exchange(true)) {
        // QWidget::update belongs to the user-interface thread; queue one request there.
        QMetaObject::invokeMethod(this, "repaintQueued", Qt::QueuedConnection);
    }
}

void ImageViewWidget::repaintQueued() {
    // Clearing the flag before update lets requests that arrive during the update queue again.
    m_repaintQueued = false;
    update();
}

// The caller holds m_mutex. Revision and generation in the key invalidate the cache after a
// rescale or a pixel edit. The uniform colour is used only while the generation still equals the
// one recorded when the image was placed.
const QImage& ImageViewWidget::pictureLocked(DisplayKey key) {
    std::lock_guard pixels(m_image->pixelLock());
    key.revision = m_imageRevision;
    key.generation = m_image->pixelGeneration();
    if (m_fillColour && key.generation == m_fillGeneration) {
        key.uniformColour = m_fillColour;
    }
    return m_display.Picture(*m_image, key);
}

void ImageViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // WA_OpaquePaintEvent means Qt does not clear the widget, so the background is painted before
    // the lock to cover everything outside the image.
    painter.fillRect(rect(), kBackground);
    std::lock_guard lock(m_mutex);
    if (!m_image) {
        return;
    }
    const int imageWidth = static_cast<int>(m_image->getWidth());
    const int imageHeight = static_cast<int>(m_image->getHeight());
    const QPointF origin(m_view.originX, m_view.originY);
    // Below 1:1, the whole image is shrunk once and drawn at the origin. At 1:1 or above, only the
    // visible pixels are copied, and the painter enlarges them.
    if (m_view.scale < 1.0) {
        // Shrunk once per scale and image, smoothly: a paint only copies it.
        const PixelSize size = ScaledSize(m_view, imageWidth, imageHeight);
        DisplayKey key;
        key.shrunkTo = QSize(size.width, size.height);
        painter.drawImage(origin, pictureLocked(key));
        return;
    }
    const PixelRect part = VisiblePixels(m_view, imageWidth, imageHeight, width(), height());
    // A zero width means no image pixel is visible.
    if (part.width == 0) {
        return;
    }
    DisplayKey key;
    key.part = QRect(part.x, part.y, part.width, part.height);
    const QImage& picture = pictureLocked(key);
    // Enlarged pixels stay sharp so that art characters read well.
    painter.translate(origin);
    painter.scale(m_view.scale, m_view.scale);
    painter.drawImage(QPointF(part.x, part.y), picture);
}

void ImageViewWidget::resizeEvent(QResizeEvent* event) {
    std::lock_guard lock(m_mutex);
    // Updated under the lock so that fitLocked on other threads reads a consistent size.
    m_viewSize = size();
    QWidget::resizeEvent(event);
}

void ImageViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastDragPoint = event->position().toPoint();
    }
    event->accept();
}

void ImageViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const QPoint delta = point - m_lastDragPoint;
    m_lastDragPoint = point;
    if (!delta.isNull()) {
        setViewAndPropagate(Pan(viewState(), delta.x(), delta.y()));
    }
    event->accept();
}

void ImageViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
    event->accept();
}

void ImageViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    fitImage();
    // The user's fit is a zoom like any other: linked views follow.
    setViewAndPropagate(viewState());
    event->accept();
}

void ImageViewWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) {
        const QPointF point = event->position();
        setViewAndPropagate(ZoomAbout(viewState(), point.x(), point.y(), WheelZoomFactor(delta)));
    }
    event->accept();
}

} // namespace image_view
