#include "app/layout_ratio.h"

void LayoutRatio::Clear() {
    m_fTop = 0.0f;
    m_fLeft = 0.0f;
    m_fRight = 0.0f;
    m_fBottom = 0.0f;
}

void LayoutRatio::FromRects(const RECT& client, const RECT& control) {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // A client area without width or height (a dialog created minimised) gives no
    // fractions; dividing by it would give ones that no later layout can use.
    if (width > 0) {
        m_fLeft = static_cast<float>(static_cast<double>(control.left) / width);
        m_fRight = static_cast<float>(static_cast<double>(control.right) / width);
    }
    if (height > 0) {
        m_fTop = static_cast<float>(static_cast<double>(control.top) / height);
        m_fBottom = static_cast<float>(static_cast<double>(control.bottom) / height);
    }
}

void LayoutRatio::Apply(const RECT& client, RECT& out) const {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    out.left = static_cast<LONG>(width * static_cast<double>(m_fLeft) + 0.5);
    out.top = static_cast<LONG>(height * static_cast<double>(m_fTop) + 0.5);
    out.right = static_cast<LONG>(width * static_cast<double>(m_fRight) + 0.5);
    out.bottom = static_cast<LONG>(height * static_cast<double>(m_fBottom) + 0.5);
}
