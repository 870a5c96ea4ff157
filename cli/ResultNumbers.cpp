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

// The remote access layer's numbers are the system's error numbers, as the dial always printed
// them.
constexpr std::pair<platform::RasResult, int> kRasNumbers[] = {
    {platform::RasResult::Success, 0},
    {platform::RasResult::AccessDenied, 5},
    {platform::RasResult::InvalidHandle, 6},
    {platform::RasResult::NotEnoughMemory, 8},
    {platform::RasResult::InvalidParameter, 87},
    {platform::RasResult::InvalidName, 123},
    {platform::RasResult::AlreadyExists, 183},
    {platform::RasResult::BufferTooSmall, 603},
    {platform::RasResult::WrongInfo, 604},
    {platform::RasResult::DeviceDoesNotExist, 608},
    {platform::RasResult::PortNotFound, 615},
    {platform::RasResult::PortDisconnected, 619},
    {platform::RasResult::CannotOpenPhonebook, 621},
    {platform::RasResult::CannotFindEntry, 623},
    {platform::RasResult::CannotWritePhonebook, 624},
    {platform::RasResult::Disconnection, 628},
    {platform::RasResult::RemoteDisconnection, 629},
    {platform::RasResult::UserDisconnection, 631},
    {platform::RasResult::PortNotAvailable, 633},
    {platform::RasResult::LineBusy, 676},
    {platform::RasResult::NoAnswer, 678},
    {platform::RasResult::NoCarrier, 679},
    {platform::RasResult::NoDialtone, 680},
    {platform::RasResult::AuthenticationFailure, 691},
    {platform::RasResult::PortOrDevice, 692},
    {platform::RasResult::CannotStartPppd, 711},
    {platform::RasResult::PppNoResponse, 721},
    {platform::RasResult::LcpTerminated, 734},
};

// The dial's steps as the system's state numbers.
constexpr std::pair<platform::DialStep, unsigned> kStepNumbers[] = {
    {platform::DialStep::OpenPort, 0x0000},        {platform::DialStep::ConnectDevice, 0x0002},
    {platform::DialStep::DeviceConnected, 0x0003}, {platform::DialStep::Authenticate, 0x0005},
    {platform::DialStep::Authenticated, 0x000E},   {platform::DialStep::Connected, 0x2000},
    {platform::DialStep::Disconnected, 0x2001},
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

std::optional<int> FindResultNumber(platform::RasResult result) {
    for (const auto& [known, number] : kRasNumbers)
        if (known == result) return number;
    return std::nullopt;
}

int ResultNumber(platform::RasResult result) {
    return FindResultNumber(result).value_or(static_cast<int>(result));
}

std::optional<unsigned> FindStepNumber(platform::DialStep step) {
    for (const auto& [known, number] : kStepNumbers)
        if (known == step) return number;
    return std::nullopt;
}

unsigned StepNumber(platform::DialStep step) {
    return FindStepNumber(step).value_or(static_cast<unsigned>(step));
}
