#pragma once
// The history list's header: clickable, and it knows the sort column and direction (whose mark,
// bitmap 220 ascending or 221 descending, the model gives as the column's header picture).
#include <QHeaderView>

class HistoryHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit HistoryHeaderView(QWidget* parent = nullptr);
    // column -1: no mark.
    void SetSortMark(int column, bool ascending);
    int MarkColumn() const { return column_; }
    bool MarkAscending() const { return ascending_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int column_ = -1;
    bool ascending_ = true;
};
