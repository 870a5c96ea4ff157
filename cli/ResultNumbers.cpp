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
    {HistoryResult::InterruptedWrite, 13},
    {HistoryResult::OlderThanKeptPeriods, 14},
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
    // The entries' turn across processes.
    {DialupCode::EntriesInUse, 953},
    {DialupCode::EntryLockUnusable, 954},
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

// The card link's numbers.
namespace {

using cardlink::CardErrorKind;
using cardlink::EngineResult;
using cardlink::PinLock;
using cardlink::SimState;

constexpr std::pair<EngineResult, int> kEngineNumbers[] = {
    {EngineResult::Ok, 0},
    {EngineResult::OpenFailed, 1},
    {EngineResult::CloseFailed, 2},
    {EngineResult::NoData, 3},
    {EngineResult::NotOpen, 4},
    {EngineResult::SendFailed, 6},
    {EngineResult::Timeout, 7},
    {EngineResult::DataEventFailed, 0x8001},
    {EngineResult::SetupFailed, 0x8003},
};

// A mobile-equipment error prints as 0x4000 plus its number.
constexpr std::pair<CardErrorKind, int> kCardErrorNumbers[] = {
    {CardErrorKind::NotOk, 3},
    {CardErrorKind::BadAnswer, 4},
    {CardErrorKind::OnlyOk, 5},
    {CardErrorKind::NoAnswer, 8},
    {CardErrorKind::MobileEquipment, 0x4000},
    // The card said OK to a lock change, but the lock read afterwards is not what was asked.
    {CardErrorKind::Unconfirmed, 9},
};

constexpr std::pair<SimState, int> kSimStateNumbers[] = {
    {SimState::Busy, 0x2001},        {SimState::Ready, 0x2002},   {SimState::PinRequired, 0x2003},
    {SimState::PukRequired, 0x2004}, {SimState::Failure, 0x2005}, {SimState::Wrong, 0x2006},
    {SimState::NotInserted, 0x2007},
};

constexpr std::pair<PinLock, int> kPinLockNumbers[] = {{PinLock::Off, 0x3000},
                                                       {PinLock::On, 0x3001}};

constexpr std::pair<FindPortResult, int> kFindPortNumbers[] = {{FindPortResult::Found, 11},
                                                               {FindPortResult::NotFound, 10},
                                                               {FindPortResult::OsUnsupported, 9}};

constexpr std::pair<EjectResult, int> kEjectNumbers[] = {
    {EjectResult::Ejected, 1}, {EjectResult::NotEjected, 0}, {EjectResult::OsUnsupported, 9}};

// A value no table knows: never a number a script could take for a real one.
constexpr int kUnknownNumber = -1;

template <class T, std::size_t N>
std::optional<int> Find(const std::pair<T, int> (&table)[N], T key) {
    for (const auto& [known, number] : table)
        if (known == key) return number;
    return std::nullopt;
}

}  // namespace

std::optional<int> FindResultNumber(EngineResult result) {
    return Find(kEngineNumbers, result);
}
std::optional<int> FindResultNumber(CardErrorKind kind) {
    return Find(kCardErrorNumbers, kind);
}
std::optional<int> FindResultNumber(SimState state) {
    return Find(kSimStateNumbers, state);
}
std::optional<int> FindResultNumber(PinLock lock) {
    return Find(kPinLockNumbers, lock);
}
std::optional<int> FindResultNumber(FindPortResult result) {
    return Find(kFindPortNumbers, result);
}
std::optional<int> FindResultNumber(EjectResult result) {
    return Find(kEjectNumbers, result);
}

int ResultNumber(EngineResult result) {
    return FindResultNumber(result).value_or(kUnknownNumber);
}
int ResultNumber(SimState state) {
    return FindResultNumber(state).value_or(kUnknownNumber);
}
int ResultNumber(PinLock lock) {
    return FindResultNumber(lock).value_or(kUnknownNumber);
}
int ResultNumber(FindPortResult result) {
    return FindResultNumber(result).value_or(kUnknownNumber);
}
int ResultNumber(EjectResult result) {
    return FindResultNumber(result).value_or(kUnknownNumber);
}

int ResultNumber(const cardlink::CardError& error) {
    const std::optional<int> base = FindResultNumber(error.kind);
    if (!base) return kUnknownNumber;
    if (error.kind != CardErrorKind::MobileEquipment) return *base;
    // The number is at most kMaxCmeError, so the sum stays within 16 bits.
    return *base + error.number;
}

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
