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

// The dial-up side's own outcomes; the remote access layer's failures print as its own numbers.
constexpr std::pair<DialupCode, int> kDialupNumbers[] = {
    {DialupCode::Success, 0},
    {DialupCode::EntryRecreated, 901},
    {DialupCode::EntryDeviceChanged, 902},
    {DialupCode::EntryNameEmpty, 903},
    {DialupCode::EntryNameTooLong, 904},
    {DialupCode::OutOfMemory, 905},
    {DialupCode::NetBindingWriteFailed, 906},
    {DialupCode::ModemNotFound, 907},
    {DialupCode::NotConnected, 908},
    {DialupCode::StoreFileError, 951},
    {DialupCode::StoreDamaged, 952},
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

std::optional<int> FindResultNumber(DialupCode code) {
    for (const auto& [known, number] : kDialupNumbers)
        if (known == code) return number;
    return std::nullopt;
}

int ResultNumber(const DialupResult& result) {
    // The remote access layer's results are the system's error numbers (87, 123, 183, 603,
    // 621, 623, 624 and a dial's), printed as they are.
    if (const auto ras = result.RasFailure()) return static_cast<int>(*ras);
    const DialupCode code = result.Code().value_or(DialupCode::Success);
    return FindResultNumber(code).value_or(static_cast<int>(code));
}
