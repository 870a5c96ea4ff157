#pragma once
// The connection side of our remote access layer: handles, dial states, status, statistics.
// A connection is a pppd link; its handle is the pppd process id (0 = none).
#include <array>
#include <cstdint>
#include <string>

#include "platform/ppp/RasResults.h"

namespace platform {

using HRasConn = std::uint64_t;

// The steps of a dial, in the order a dial reaches them, and its end. The values are the
// system's state numbers: pppd's hooks send them ("state 2", PppNotify.h) and the command line
// prints them.
enum class DialStep : unsigned {
    OpenPort = 0,
    ConnectDevice = 2,    // the connect script dials
    DeviceConnected = 3,  // the modem answered CONNECT
    Authenticate = 5,     // PPP negotiates, the peer authenticates us
    Authenticated = 14,
    Connected = 0x2000,  // the link is up
    Disconnected = 0x2001,
};

// Every step above, in that order.
inline constexpr std::array<DialStep, 7> kAllDialSteps = {
    DialStep::OpenPort,     DialStep::ConnectDevice, DialStep::DeviceConnected,
    DialStep::Authenticate, DialStep::Authenticated, DialStep::Connected,
    DialStep::Disconnected,
};

// What a dial tells: a step reached, or its failure (with the step it had reached).
struct DialEvent {
    DialStep step = DialStep::OpenPort;
    RasResult failure = RasResult::Success;  // Success: the step was reached
    bool Failed() const { return failure != RasResult::Success; }
};

// Connection notifications.
inline constexpr unsigned kRasNotifyConnection = 1;
inline constexpr unsigned kRasNotifyDisconnection = 2;

struct RasConn {
    HRasConn handle = 0;
    std::string entryName;   // the entry dialled, or for a link started elsewhere its peer name
    std::string deviceType;  // "modem"
    std::string deviceName;  // the RAS device name of its port, or the port when unknown
    std::string phonebook;
    // Linux details of the link.
    std::string port;        // the tty pppd runs on
    std::string interface;   // the ppp interface once there is one
    bool ownDial = false;    // dialled by this process
    bool byUtility = false;  // dialled by this utility (this or another of its processes)
};

struct RasConnStatus {
    DialStep state = DialStep::OpenPort;
    RasResult error = RasResult::Success;  // why the dial failed or the connection ended
    std::string deviceType;
    std::string deviceName;
    // The connection reached DialStep::Connected at some time, also when it has ended since (a
    // line that dropped before anyone looked).
    bool connectedOnce = false;
};

// The 32-bit counters the system keeps for a connection.
struct RasStats {
    std::uint32_t bytesSent = 0;
    std::uint32_t bytesReceived = 0;
    std::uint32_t connectMilliseconds = 0;  // ms since the link came up
};

}  // namespace platform
