// Scroll-bar controls with Windows behaviour: the bar reports, the program moves it.
#include "platform/window/control_widgets.h"

#include <QKeyEvent>

namespace window_detail {

// m_impl is the window record whose parent receives the scroll messages. Clicks and drags reach
// the program through the three connections below.
ScrollBarControl::ScrollBarControl(WindowImpl* impl, Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), m_impl(impl) {
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnAction(action); });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] {
        // Seeding m_lastThumb with the current value means a press released without moving reports
        // the position the bar already had.
        m_dragging = true;
        m_lastThumb = value();
    });
    // A drag therefore sends SB_THUMBTRACK for each move, then SB_THUMBPOSITION with the last
    // tracked position, then SB_ENDSCROLL.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        m_dragging = false;
        Send(SB_THUMBPOSITION, m_lastThumb);
        Send(SB_ENDSCROLL, 0);
    });
}

// With signals blocked, a move made by the program triggers no action and no message. setValue
// clamps to the range, so the slider is then matched to the clamped value.
void ScrollBarControl::SetPosition(int pos) {
    const QSignalBlocker block(this);
    setValue(pos);
    setSliderPosition(value());
}

void ScrollBarControl::OnAction(int action) {
    // Qt has already moved the slider for this action, so its proposed spot must be read before it
    // is reset.
    const int proposed = sliderPosition();
    // The position stays where the program put it until its handler moves it.
    setSliderPosition(value());
    switch (action) {
    case SliderSingleStepSub:
        Send(SB_LINELEFT, 0);
        break;
    case SliderSingleStepAdd:
        Send(SB_LINERIGHT, 0);
        break;
    case SliderPageStepSub:
        Send(SB_PAGELEFT, 0);
        break;
    case SliderPageStepAdd:
        Send(SB_PAGERIGHT, 0);
        break;
    case SliderToMinimum:
        Send(SB_LEFT, 0);
        break;
    case SliderToMaximum:
        Send(SB_RIGHT, 0);
        break;
    // Only dragging produces this action; the proposed position travels in the high word of
    // wParam.
    case SliderMove:
        m_lastThumb = proposed;
        Send(SB_THUMBTRACK, proposed);
        break;
    default:
        break;
    }
}

// QScrollBar's own key handling is never called, so keys never move the bar themselves. Each
// handled key sends one code followed by SB_ENDSCROLL, and other keys are ignored so they pass on
// to the parent.
void ScrollBarControl::keyPressEvent(QKeyEvent* event) {
    UINT code = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        code = SB_LINELEFT;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        code = SB_LINERIGHT;
        break;
    case Qt::Key_PageUp:
        code = SB_PAGELEFT;
        break;
    case Qt::Key_PageDown:
        code = SB_PAGERIGHT;
        break;
    case Qt::Key_Home:
        code = SB_LEFT;
        break;
    case Qt::Key_End:
        code = SB_RIGHT;
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
    Send(code, 0);
    Send(SB_ENDSCROLL, 0);
}

void ScrollBarControl::mouseReleaseEvent(QMouseEvent* event) {
    // Read before the base call: the base emits sliderReleased, which clears m_dragging and has
    // already sent SB_ENDSCROLL for a drag. Reading it first keeps it to one SB_ENDSCROLL per
    // release.
    const bool wasDragging = m_dragging;
    QScrollBar::mouseReleaseEvent(event);
    if (!wasDragging && event->button() == Qt::LeftButton) {
        Send(SB_ENDSCROLL, 0);
    }
}

// A bar without a parent window sends nothing.
void ScrollBarControl::Send(UINT code, int thumb) {
    if (m_impl == nullptr || m_impl->parent == nullptr) {
        return;
    }
    const UINT message = orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    SendToWindow(m_impl->parent, message,
                 MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb)),
                 reinterpret_cast<LPARAM>(ToHandle(m_impl)));
}

} // namespace window_detail
