/*
 * Makes the image-view widget, and gets its dispatch interface back by qobject_cast, which gives
 * null for any other widget.
 */
#include "platform/image_view/image_view_factory.h"

#include "platform/image_view/image_view_widget.h"

namespace image_view {

QWidget* CreateImageViewControl(QWidget* parent) {
    return new ImageViewWidget(parent);
}

IDispatchTarget* DispatchTargetOf(QWidget* widget) {
    auto* view = qobject_cast<ImageViewWidget*>(widget);
    return view;
}

} // namespace image_view
