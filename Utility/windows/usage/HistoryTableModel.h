#pragma once
// The history list's rows as a table model: the texts are made when the view asks for a
// visible cell, so 450,000 rows cost one compact row each and no widget item.
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "usage/HistoryRowSet.h"

class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes the rows; the order becomes the stored order until Sort.
    void SetRows(HistoryRowSet rows);
    // column -1: stored order.
    void Sort(int column, bool ascending);
    const HistoryRowSet& Rows() const { return rows_; }
    // The row of the set shown on line `line`.
    std::uint32_t RowAt(int line) const { return order_[static_cast<std::size_t>(line)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    HistoryRowSet rows_;
    std::vector<std::uint32_t> order_;
};
