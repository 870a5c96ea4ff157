#pragma once
// The numbers the command line prints after "result=": one table per layer's result, so that
// scripts reading them see the same number wherever a result is printed.
#include <cstdint>
#include <optional>
#include "dialup/DialupResults.h"
#include "usage/HistoryResult.h"

// The table's number for a result, or nothing when the table lacks it (a test checks it never does).
[[nodiscard]] std::optional<int> FindResultNumber(HistoryResult result);

// The number printed for a result; a value outside the table prints as its raw value.
[[nodiscard]] int ResultNumber(HistoryResult result);
[[nodiscard]] int ResultNumber(std::int32_t result);

// --- The dial-up side's results (the entries' commands).

// The table's number for an own outcome, or nothing when the table lacks it (a test checks it
// never does).
[[nodiscard]] std::optional<int> FindResultNumber(DialupCode code);

// The number printed for a result: the table's for an own outcome (its raw value outside the
// table), the remote access layer's own error number for its failures.
[[nodiscard]] int ResultNumber(const DialupResult& result);
