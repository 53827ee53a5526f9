// Qt widgets that behave as the program's controls expect where Qt's own differ.
#pragma once

#include "platform/window/window_impl.h"

#include <QFrame>
#include <QPushButton>
#include <QScrollBar>

class QTreeWidget;
class QTreeWidgetItem;

namespace window_detail {

// A scroll bar that does not move by itself: each user action becomes a WM_HSCROLL
// (or WM_VSCROLL) to the parent, whose handler sets the position.
class ScrollBarControl : public QScrollBar {
public:
    ScrollBarControl(WindowImpl* impl, Qt::Orientation orientation, QWidget* parent);
    // Sets the position as the program asks; no message follows.
    void SetPosition(int pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnAction(int action);
    void Send(UINT code, int thumb);

    WindowImpl* m_impl;
    bool m_dragging = false;
    int m_lastThumb = 0;
};

// A push button whose caption wraps between words to fit its width.
class WrappingButton : public QPushButton {
public:
    WrappingButton(const QString& caption, QWidget* parent);
    void SetCaption(const QString& caption);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rewrap();
    QString m_caption;
};

// A tree of root items with optional check boxes, its vertical scroll bar on the left or
// the right. Items are the handles the program holds.
class TreeControl : public QFrame {
public:
    TreeControl(bool scrollBarLeft, QWidget* parent);

    QTreeWidget* Tree() const { return m_tree; }
    // The client area: the item area without border and scroll bar.
    QRect ClientArea() const;
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_checkBoxes; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QTreeWidget* m_tree;
    QScrollBar* m_bar;
    bool m_left;
    bool m_checkBoxes = false;
};

QTreeWidgetItem* ToItem(HTREEITEM hItem);
HTREEITEM ToHandle(QTreeWidgetItem* item);

} // namespace window_detail
