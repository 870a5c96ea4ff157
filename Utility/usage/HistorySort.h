#pragma once
// The order of the history list's rows: by any column, numbers as numbers and dates as dates,
// rows without a value first; equal rows keep their stored order.
#include <cstdint>
#include <vector>

#include "usage/HistoryRowSet.h"

// < 0, 0, > 0 as row a comes before, with or after row b in ascending order of column.
// Entry names compare by the locale's collation.
int CompareHistoryRows(const HistoryRowSet& rows, std::size_t a, std::size_t b, int column);
// The row indexes in the order of column (ascending or descending); stored order for column -1.
std::vector<std::uint32_t> SortHistoryRows(const HistoryRowSet& rows, int column, bool ascending);
