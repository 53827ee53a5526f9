// Creation of the image-view control that the window layer hosts in dialogs.
#pragma once

class QWidget;
class IDispatchTarget;

namespace image_view {

// A new image-view control as a child of parent; the widget also implements
// IDispatchTarget (see DispatchTargetOf).
QWidget* CreateImageViewControl(QWidget* parent);

// The dispatch interface of a widget made by CreateImageViewControl, or null.
IDispatchTarget* DispatchTargetOf(QWidget* widget);

} // namespace image_view
