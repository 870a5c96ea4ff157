#pragma once
// The history list's header: the sort column shows its text and, right of it, the sort mark
// (bitmap 220 ascending, 221 descending); the other columns their text only.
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
