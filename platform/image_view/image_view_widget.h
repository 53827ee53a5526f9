// The image-view control: one image, pan by drag, zoom by wheel, fit on double-click.
#pragma once

#include "platform/dispatch.h"

#include <QWidget>

namespace image_view {

class ImageViewWidget : public QWidget, public IDispatchTarget {
    Q_OBJECT
public:
    explicit ImageViewWidget(QWidget* parent = nullptr);
    ~ImageViewWidget() override;

    bool Invoke(DISPID id, const std::vector<DispatchValue>& args, DispatchValue* result) override;
};

} // namespace image_view
