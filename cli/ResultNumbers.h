#pragma once
// The numbers the command line prints after "result=" for the history's results: one table, so
// that scripts reading them see the same number wherever a result is printed.
#include <cstdint>
#include <optional>
#include "platform/ppp/RasTypes.h"
#include "usage/HistoryResult.h"

// The table's number for a result, or nothing when the table lacks it (a test checks it never does).
[[nodiscard]] std::optional<int> FindResultNumber(HistoryResult result);

// The number printed for a result; a value outside the table prints as its raw value.
[[nodiscard]] int ResultNumber(HistoryResult result);
[[nodiscard]] int ResultNumber(std::int32_t result);

// The remote access layer: its results (the dial's result=, disconnected=, hangup's result=,
// the device list's number) and the dial's steps (state=0xHHHH).
[[nodiscard]] std::optional<int> FindResultNumber(platform::RasResult result);
// A number of the system that the layer does not name prints as itself.
[[nodiscard]] int ResultNumber(platform::RasResult result);
[[nodiscard]] std::optional<unsigned> FindStepNumber(platform::DialStep step);
[[nodiscard]] unsigned StepNumber(platform::DialStep step);
