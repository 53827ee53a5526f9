// The live image views of this process, by view id, so that views can link their pan and
// zoom by id alone.
#pragma once

#include "platform/image_view/view_geometry.h"

#include <vector>

namespace image_view {

class ImageViewWidget;

namespace view_registry {

// A new view id (small positive integers, never reused while the process runs).
int Register(ImageViewWidget* view);
void Unregister(int viewId);
bool Contains(int viewId);

// Gives each live view among viewIds the state; ids of views that are gone are skipped.
void ApplyView(const std::vector<int>& viewIds, const ViewState& state);

} // namespace view_registry
} // namespace image_view
