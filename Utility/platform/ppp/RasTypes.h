#pragma once
// The connection side of our remote access layer: handles, dial states, status, statistics.
// A connection is a pppd link; its handle is the pppd process id (0 = none).
#include <cstdint>
#include <string>

namespace platform {

using HRasConn = std::uint64_t;

// Dial states as the dialer reports them, in the order a dial reaches them.
inline constexpr unsigned kRasStateOpenPort = 0;
inline constexpr unsigned kRasStateConnectDevice = 2;
inline constexpr unsigned kRasStateDeviceConnected = 3;
inline constexpr unsigned kRasStateAuthenticate = 5;
inline constexpr unsigned kRasStateAuthenticated = 14;
inline constexpr unsigned kRasStateConnected = 0x2000;
inline constexpr unsigned kRasStateDisconnected = 0x2001;

// Result numbers of the layer (the system's own numbers).
inline constexpr int kRasErrorAccessDenied = 5;
inline constexpr int kRasErrorInvalidHandle = 6;
inline constexpr int kRasErrorNotEnoughMemory = 8;
inline constexpr int kRasErrorInvalidParameter = 87;

// Connection notifications.
inline constexpr unsigned kRasNotifyConnection = 1;
inline constexpr unsigned kRasNotifyDisconnection = 2;

struct RasConn {
    HRasConn hrasconn = 0;
    std::string szEntryName;   // the entry dialled, or for a link started elsewhere its peer name
    std::string szDeviceType;  // "modem"
    std::string szDeviceName;  // the RAS device name of its port, or the port when unknown
    std::string szPhonebook;
    // Linux details of the link.
    std::string port;        // the tty pppd runs on
    std::string interface;   // the ppp interface once there is one
    bool ownDial = false;    // dialled by this process
    bool byUtility = false;  // dialled by this utility (this or another of its processes)
};

struct RasConnStatus {
    unsigned rasconnstate = 0;
    int dwError = 0;
    std::string szDeviceType;
    std::string szDeviceName;
    // Ours: the connection reached kRasStateConnected at some time, also when it has ended
    // since (a line that dropped before anyone looked).
    bool connectedOnce = false;
};

// The 32-bit counters the system keeps for a connection.
struct RasStats {
    std::uint32_t dwBytesXmited = 0;
    std::uint32_t dwBytesRcved = 0;
    std::uint32_t dwConnectDuration = 0;  // ms since the link came up
};

}  // namespace platform
