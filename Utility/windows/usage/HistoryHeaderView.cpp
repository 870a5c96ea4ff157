#include "windows/usage/HistoryHeaderView.h"

#include <QPainter>

#include <algorithm>

#include "windows/kit/ResImages.h"

HistoryHeaderView::HistoryHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void HistoryHeaderView::SetSortMark(int column, bool ascending) {
    column_ = column;
    ascending_ = ascending;
    viewport()->update();
}

void HistoryHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (logicalIndex != column_) return;
    const QPixmap mark = ResBitmap(ascending_ ? 220 : 221);
    if (mark.isNull()) return;
    const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString()
                                 : QString();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    int x = rect.left() + margin + fontMetrics().horizontalAdvance(text) + 4;
    x = std::min(x, rect.right() - mark.width() - 2);
    const int y = rect.top() + (rect.height() - mark.height()) / 2;
    painter->save();
    // The base leaves the painter clipped to less than the section.
    painter->setClipRect(rect);
    painter->drawPixmap(x, y, mark);
    painter->restore();
}
