#pragma once
// The results of our remote access layer. Their numbers are the system's own error numbers,
// the codes the user sees (a dial's failure message, the command line's result=), so the
// dial-up side passes them through unchanged. A number of the system that is not listed here
// still travels: the underlying int carries it (compare with the enumerators, print its number).
#include <array>

namespace platform {

enum class RasResult : int {
    Success = 0,
    AccessDenied = 5,       // pppd may not run for this user, or may not open the port
    InvalidHandle = 6,      // no such connection (any more)
    NotEnoughMemory = 8,    // no pipe for pppd
    InvalidParameter = 87,  // a value that cannot be stored or given to pppd
    InvalidName = 123,      // the name breaks the phonebook's rules
    AlreadyExists = 183,    // an entry of that name exists
    BufferTooSmall = 603,
    WrongInfo = 604,             // pppd refused its options
    DeviceDoesNotExist = 608,    // no PPP in the kernel; no device list
    PortNotFound = 615,          // the modem's port is not there
    PortDisconnected = 619,      // the modem hung up
    CannotOpenPhonebook = 621,   // no phonebook file, or not a usable one
    CannotFindEntry = 623,       // no entry of that name (also: pppd's peers file missing)
    CannotWritePhonebook = 624,  // the phonebook could not be replaced
    Disconnection = 628,         // the connection was closed
    RemoteDisconnection = 629,   // the peer stopped answering
    UserDisconnection = 631,     // hung up here
    PortNotAvailable = 633,      // the port is in use, or the entry's modem is not there
    LineBusy = 676,
    NoAnswer = 678,
    NoCarrier = 679,
    NoDialtone = 680,
    AuthenticationFailure = 691,
    PortOrDevice = 692,     // the modem or pppd failed
    CannotStartPppd = 711,  // pppd is not installed
    PppNoResponse = 721,    // the peer does not answer PPP
    LcpTerminated = 734,    // PPP negotiation failed
};

// Every result above, so that a table keyed by them (the command line's numbers) can be checked
// for one it lacks.
inline constexpr std::array<RasResult, 28> kAllRasResults = {
    RasResult::Success,
    RasResult::AccessDenied,
    RasResult::InvalidHandle,
    RasResult::NotEnoughMemory,
    RasResult::InvalidParameter,
    RasResult::InvalidName,
    RasResult::AlreadyExists,
    RasResult::BufferTooSmall,
    RasResult::WrongInfo,
    RasResult::DeviceDoesNotExist,
    RasResult::PortNotFound,
    RasResult::PortDisconnected,
    RasResult::CannotOpenPhonebook,
    RasResult::CannotFindEntry,
    RasResult::CannotWritePhonebook,
    RasResult::Disconnection,
    RasResult::RemoteDisconnection,
    RasResult::UserDisconnection,
    RasResult::PortNotAvailable,
    RasResult::LineBusy,
    RasResult::NoAnswer,
    RasResult::NoCarrier,
    RasResult::NoDialtone,
    RasResult::AuthenticationFailure,
    RasResult::PortOrDevice,
    RasResult::CannotStartPppd,
    RasResult::PppNoResponse,
    RasResult::LcpTerminated,
};

}  // namespace platform
