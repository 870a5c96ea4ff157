#pragma once
// The numbers the command line prints after "result=" for the history's results: one table, so
// that scripts reading them see the same number wherever a result is printed.
#include <optional>
#include "usage/HistoryResult.h"

// The table's number for a result, or nothing when the table lacks it (a test checks it never does).
[[nodiscard]] std::optional<int> FindResultNumber(HistoryResult result);

// The number printed for a result; a value outside the table prints as its raw value.
[[nodiscard]] int ResultNumber(HistoryResult result);
