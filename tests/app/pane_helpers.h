// Reaching the image-view widget behind a pane, to see its view and move it as a user would.
#pragma once

#include "app/image_pane/activex_image_window.h"
#include "platform/image_view/image_view_widget.h"

#include <QApplication>
#include <QWheelEvent>

inline image_view::ImageViewWidget* ViewOf(CActiveXImageWindow& pane) {
    QWidget* widget = pane.GetWidget();
    if (auto* view = qobject_cast<image_view::ImageViewWidget*>(widget)) {
        return view;
    }
    return widget->findChild<image_view::ImageViewWidget*>();
}

// One notch of the wheel over the middle of the view.
inline void ZoomIn(image_view::ImageViewWidget* view) {
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    QWheelEvent wheel(centre, view->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}
