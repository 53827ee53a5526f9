// Icons from the program's resources and the system cursors, loaded once and shared.
#include "platform/window/icons.h"

#include "platform/window/dialog_template.h"
#include "platform/window/system.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace window_detail {

namespace {

// The maps own every object, and the shown code never erases one, so a handle stays valid from
// first load onward. Icons are keyed by resource id and cursors by Qt shape; current is the last
// handle passed to SetCursor, null before any call.
struct SharedObjects {
    std::mutex mutex;
    std::map<int, std::unique_ptr<IconObject>> icons;
    std::map<int, std::unique_ptr<IconObject>> cursors;
    HCURSOR current = nullptr;
};

SharedObjects& Shared() {
    // The function-local static is built on first use, and C++ makes that first construction
    // happen once even across threads.
    static SharedObjects shared;
    return shared;
}

QImage ToQImage(const IconImage& picture) {
    // Each source row of width ARGB words is copied into the matching scan line of the new image.
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(picture.argb + static_cast<size_t>(y) * picture.width, picture.width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    return image;
}

// Only three system cursor ids are known; any other id gives -1, and LoadCursor turns that into a
// null handle.
int CursorShapeOf(std::uintptr_t id) {
    if (id == reinterpret_cast<std::uintptr_t>(IDC_APPSTARTING)) {
        return Qt::BusyCursor;
    }
    if (id == reinterpret_cast<std::uintptr_t>(IDC_WAIT)) {
        return Qt::WaitCursor;
    }
    if (id == reinterpret_cast<std::uintptr_t>(IDC_ARROW)) {
        return Qt::ArrowCursor;
    }
    return -1;
}

HCURSOR SharedCursor(int shape) {
    SharedObjects& shared = Shared();
    std::lock_guard lock(shared.mutex);
    // operator[] inserts an empty slot for a new shape, which is then filled, so every request for
    // one shape returns the same handle.
    auto& cursor = shared.cursors[shape];
    if (!cursor) {
        cursor = std::make_unique<IconObject>();
        cursor->cursorShape = shape;
    }
    return ToHandle(cursor.get());
}

} // namespace

IconObject* ToIcon(HICON hIcon) {
    return reinterpret_cast<IconObject*>(hIcon);
}

HICON ToHandle(IconObject* icon) {
    return reinterpret_cast<HICON>(icon);
}

HICON SharedIcon(int id) {
    SharedObjects& shared = Shared();
    std::lock_guard lock(shared.mutex);
    auto found = shared.icons.find(id);
    if (found != shared.icons.end()) {
        return ToHandle(found->second.get());
    }
    // A resource with no pictures is not cached, so a later call searches for it again.
    std::vector<IconImage> pictures = FindIconResource(id);
    if (pictures.empty()) {
        return nullptr;
    }
    auto icon = std::make_unique<IconObject>();
    for (const IconImage& picture : pictures) {
        // Pictures with no pixel data or a zero size are skipped.
        if (picture.argb != nullptr && picture.width > 0 && picture.height > 0) {
            icon->images.push_back(ToQImage(picture));
        }
    }
    // The images are sorted widest first, so front() is the largest; the other functions rely on
    // that order.
    std::sort(icon->images.begin(), icon->images.end(),
              [](const QImage& a, const QImage& b) { return a.width() > b.width(); });
    IconObject* kept = icon.get();
    shared.icons.emplace(id, std::move(icon));
    return ToHandle(kept);
}

QImage IconImageOfSize(HICON hIcon, int size) {
    IconObject* icon = ToIcon(hIcon);
    if (icon == nullptr || icon->images.empty()) {
        return {};
    }
    const QImage* best = &icon->images.front();
    for (const QImage& image : icon->images) {
        // The comparison is strict, so on a tie the earlier, larger picture is kept. For pictures
        // 48, 32 and 16 and a size of 24, both 32 and 16 are 8 away, and 32 is chosen and scaled
        // to 24×24.
        if (std::abs(image.width() - size) < std::abs(best->width() - size)) {
            best = &image;
        }
    }
    return best->width() == size ? *best : best->scaled(size, size);
}

QImage LargestIconImage(int id) {
    HICON icon = SharedIcon(id);
    // A null handle gives an empty image.
    return icon == nullptr ? QImage() : ToIcon(icon)->images.front();
}

} // namespace window_detail

using namespace window_detail;

HCURSOR LoadCursor(HINSTANCE, LPCSTR lpCursorName) {
    const int shape = CursorShapeOf(reinterpret_cast<std::uintptr_t>(lpCursorName));
    return shape < 0 ? nullptr : SharedCursor(shape);
}

HCURSOR SetCursor(HCURSOR hCursor) {
    SharedObjects& shared = Shared();
    // Before the first call, the previous cursor is reported as the shared arrow.
    HCURSOR previous = shared.current == nullptr ? SharedCursor(Qt::ArrowCursor) : shared.current;
    shared.current = hCursor;
    // With no application object the handle is only recorded.
    if (QGuiApplication::instance() == nullptr) {
        return previous;
    }
    const IconObject* cursor = ToIcon(hCursor);
    const bool normal =
        cursor == nullptr || cursor->cursorShape == Qt::ArrowCursor || cursor->cursorShape < 0;
    // Qt keeps override cursors on a stack. All of them are popped, so at most the one pushed
    // below remains; an arrow, a null handle or an unknown shape leaves none.
    while (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
    if (!normal) {
        QGuiApplication::setOverrideCursor(
            QCursor(static_cast<Qt::CursorShape>(cursor->cursorShape)));
    }
    return previous;
}

HICON LoadIcon(HINSTANCE, LPCSTR lpIconName) {
    return SharedIcon(static_cast<int>(reinterpret_cast<std::uintptr_t>(lpIconName)));
}

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (lpPoint == nullptr) {
        return FALSE;
    }
    const QPoint pos = QCursor::pos();
    *lpPoint = POINT{pos.x(), pos.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return TRUE;
}

// The icon sizes are fixed at 32 and 16 pixels, the screen size comes from the primary screen's
// geometry, and every other index gives 0.
int GetSystemMetrics(int nIndex) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSCREEN:
        return screen == nullptr ? 0 : screen->geometry().width();
    case SM_CYSCREEN:
        return screen == nullptr ? 0 : screen->geometry().height();
    default:
        return 0;
    }
}

void OutputDebugString(LPCSTR lpOutputString) {
    if (lpOutputString != nullptr) {
        // The text is written to stderr as it is, with no newline added.
        std::fputs(lpOutputString, stderr);
    }
}
