// The tree control: a frameless item view beside a scroll bar of our own, so the bar can
// stand on the left.
#include "platform/window/control_widgets.h"

#include <QHeaderView>
#include <QTreeWidget>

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
}

QRect TreeControl::ClientArea() const {
    return QRect(m_tree->viewport()->mapTo(this, QPoint(0, 0)), m_tree->viewport()->size());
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
    const QRect inside = contentsRect();
    const bool barShown = m_bar->maximum() > m_bar->minimum();
    const int barWidth = barShown ? m_bar->sizeHint().width() : 0;
    m_bar->setVisible(barShown);
    const int treeLeft = m_left ? inside.left() + barWidth : inside.left();
    const int barLeft = m_left ? inside.left() : inside.right() + 1 - barWidth;
    m_bar->setGeometry(barLeft, inside.top(), barWidth, inside.height());
    m_tree->setGeometry(treeLeft, inside.top(), inside.width() - barWidth, inside.height());
}

} // namespace window_detail
