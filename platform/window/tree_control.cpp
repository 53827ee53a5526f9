// The tree control: a frameless item view beside a scroll bar of our own, so the bar can
// stand on the left.
#include "platform/window/control_widgets.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

namespace window_detail {

QTreeWidgetItem* ToItem(HTREEITEM hItem) {
    return reinterpret_cast<QTreeWidgetItem*>(hItem);
}

HTREEITEM ToHandle(QTreeWidgetItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}

TreeControl::TreeControl(bool scrollBarLeft, QWidget* parent)
    : QFrame(parent), m_tree(new QTreeWidget(this)), m_bar(new QScrollBar(Qt::Vertical, this)),
      m_left(scrollBarLeft) {
    m_tree->setFrameShape(QFrame::NoFrame);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(0);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bar->setFocusPolicy(Qt::NoFocus);
    // The visible bar mirrors the view's own hidden one.
    QScrollBar* inner = m_tree->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, m_bar, [this](int min, int max) {
        m_bar->setRange(min, max);
        m_bar->setPageStep(m_tree->verticalScrollBar()->pageStep());
        Arrange();
    });
    connect(inner, &QScrollBar::valueChanged, m_bar, &QScrollBar::setValue);
    connect(m_bar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    setFocusProxy(m_tree);
    Arrange();
}

QRect TreeControl::ClientArea() const {
    // Worked out from the frame, not read from the children: before the control is first
    // shown, Qt has not laid them out yet.
    const QRect inside = contentsRect();
    const int barWidth = m_bar->sizeHint().width();
    return QRect(m_left ? inside.left() + barWidth : inside.left(), inside.top(),
                 std::max(0, inside.width() - barWidth), inside.height());
}

void TreeControl::SetCheckBoxes(bool on) {
    m_checkBoxes = on;
    // Setting the style anew gives every item an empty box, as a fresh style does.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void TreeControl::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Arrange();
}

void TreeControl::Arrange() {
    // The bar always takes its room and is disabled while there is nothing to scroll.
    const QRect inside = contentsRect();
    const QRect items = ClientArea();
    m_bar->setEnabled(m_bar->maximum() > m_bar->minimum());
    const int barLeft = m_left ? inside.left() : items.right() + 1;
    m_bar->setGeometry(barLeft, inside.top(), inside.width() - items.width(), inside.height());
    m_tree->setGeometry(items);
}

} // namespace window_detail
