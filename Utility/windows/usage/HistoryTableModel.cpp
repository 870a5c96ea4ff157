#include "windows/usage/HistoryTableModel.h"

#include <numeric>

#include "usage/HistoryCells.h"
#include "usage/HistoryListRules.h"
#include "usage/HistorySort.h"

void HistoryTableModel::SetRows(HistoryRowSet rows) {
    beginResetModel();
    rows_ = std::move(rows);
    order_.resize(rows_.Size());
    std::iota(order_.begin(), order_.end(), 0u);
    endResetModel();
}

void HistoryTableModel::Sort(int column, bool ascending) {
    beginResetModel();
    order_ = SortHistoryRows(rows_, column, ascending);
    endResetModel();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kHistoryColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return QString::fromStdString(
            HistoryListCellText(rows_, RowAt(index.row()), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kHistoryColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(kHistoryListColumns[section].header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

