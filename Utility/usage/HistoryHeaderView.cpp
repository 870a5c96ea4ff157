#include "usage/HistoryHeaderView.h"

#include <QPainter>

HistoryHeaderView::HistoryHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    // Keeps the base class from drawing its own indicator beside the bitmap.
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void HistoryHeaderView::SetSortMark(int column, bool ascending) {
    column_ = column;
    ascending_ = ascending;
    // Repaints the whole header, as the column losing the mark changes too.
    viewport()->update();
}

void HistoryHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
}
