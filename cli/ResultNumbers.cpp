#include "ResultNumbers.h"

#include <utility>

namespace {

// The printed numbers are part of the command line's interface: scripts compare them.
constexpr std::pair<HistoryResult, int> kHistoryNumbers[] = {
    {kHistoryOk, 0},           {kHistoryCreateFailed, 1},  {kHistoryBadText, 2},
    {kHistoryCompactFailed, 3}, {kHistoryNoRow, -1},        {kHistoryNotOpen, 4},
    {kHistoryEngineError, 5},  {kHistoryWrongPassword, 6}, {kHistoryNotHistory, 7},
    {kHistoryNewerVersion, 8}, {kHistoryInUse, 9},         {kHistoryDamaged, 10},
    {kHistoryReadOnly, 11},    {kHistoryNoFile, 12},
};

}  // namespace

std::optional<int> FindResultNumber(HistoryResult result) {
    for (const auto& [known, number] : kHistoryNumbers)
        if (known == result) return number;
    return std::nullopt;
}

int ResultNumber(HistoryResult result) {
    return FindResultNumber(result).value_or(static_cast<int>(result));
}

int ResultNumber(std::int32_t result) { return ResultNumber(static_cast<HistoryResult>(result)); }
