#include "ResultNumbers.h"

#include <utility>

namespace {

// The printed numbers are part of the command line's interface: scripts compare them.
constexpr std::pair<HistoryResult, int> kHistoryNumbers[] = {
    {HistoryResult::Ok, 0},          {HistoryResult::CreateFailed, 1},
    {HistoryResult::BadText, 2},     {HistoryResult::CompactFailed, 3},
    {HistoryResult::NoRow, -1},      {HistoryResult::NotOpen, 4},
    {HistoryResult::EngineError, 5}, {HistoryResult::WrongPassword, 6},
    {HistoryResult::NotHistory, 7},  {HistoryResult::NewerVersion, 8},
    {HistoryResult::InUse, 9},       {HistoryResult::Damaged, 10},
    {HistoryResult::ReadOnly, 11},   {HistoryResult::NoFile, 12},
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
