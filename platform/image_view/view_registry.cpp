/*
 * Keeps one process-wide map from view id to widget, behind one mutex, in a function-local static
 * made on first use. Ids come from a counter that only rises, so an id that has been unregistered
 * is never handed out again.
 */
#include "platform/image_view/view_registry.h"

#include "platform/image_view/image_view_widget.h"

#include <map>
#include <mutex>

namespace image_view::view_registry {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, ImageViewWidget*> views;
    int lastId = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

int Register(ImageViewWidget* view) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const int id = ++registry.lastId;
    registry.views[id] = view;
    return id;
}

void Unregister(int viewId) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.views.erase(viewId);
}

bool Contains(int viewId) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.views.count(viewId) != 0;
}

void ApplyView(const std::vector<int>& viewIds, const ViewState& state) {
    Registry& registry = TheRegistry();
    // Held throughout so that no view is destroyed while it is being moved.
    std::lock_guard lock(registry.mutex);
    for (int id : viewIds) {
        auto found = registry.views.find(id);
        if (found != registry.views.end()) {
            // applyLinkedView runs with the registry mutex held; std::mutex is not recursive, so a
            // call back into this registry from there would deadlock.
            found->second->applyLinkedView(state);
        }
    }
}

} // namespace image_view::view_registry
