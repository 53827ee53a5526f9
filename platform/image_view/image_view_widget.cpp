#include "platform/image_view/image_view_widget.h"

namespace image_view {

ImageViewWidget::ImageViewWidget(QWidget* parent) : QWidget(parent) {}

ImageViewWidget::~ImageViewWidget() = default;

bool ImageViewWidget::Invoke(DISPID, const std::vector<DispatchValue>&, DispatchValue* result) {
    if (result != nullptr) {
        *result = DispatchValue{};
    }
    return false;
}

} // namespace image_view
