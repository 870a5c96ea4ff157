#include "platform/PppdErrors.h"

#include <iterator>

namespace platform {
namespace {

struct ExitRow {
    int status;
    int error;
    const char* text;
};

// The table of the header, in one place.
constexpr ExitRow kExitRows[] = {
    {0, kRasErrorDisconnection, "pppd ended at the peer's request"},
    {1, kRasErrorPortOrDevice, "pppd stopped on a fatal error"},
    {2, kRasErrorWrongInfo, "pppd refused its options (see the README: group dip, peers file)"},
    {3, kRasErrorPortNotAvailable, "pppd is not setuid root and this user is not root"},
    {4, kRasErrorPortOrDevice, "the kernel has no PPP support (/dev/ppp)"},
    {5, kRasErrorUserDisconnection, "pppd ended on request"},
    {6, kRasErrorPortNotAvailable, "the port is locked by another program"},
    {7, kRasErrorPortNotAvailable, "the port could not be opened"},
    {8, kRasErrorPortOrDevice, "the connect script failed"},
    {9, kRasErrorPortOrDevice, "the pty command failed"},
    {10, kRasErrorLcpTerminated, "PPP negotiation failed"},
    {11, kRasErrorAuthenticationFailure, "the peer did not authenticate itself"},
    {12, kRasErrorDisconnection, "idle time-out"},
    {13, kRasErrorDisconnection, "connect time limit reached"},
    {14, kRasErrorDisconnection, "callback"},
    {15, kRasErrorRemoteDisconnection, "the peer stopped answering"},
    {16, kRasErrorPortDisconnected, "the modem hung up"},
    {17, kRasErrorPortOrDevice, "loopback detected"},
    {18, kRasErrorPortOrDevice, "the init script failed"},
    {19, kRasErrorAuthenticationFailure, "authentication with the peer failed"},
    {20, kRasErrorDisconnection, "traffic limit reached"},
    {21, kRasErrorAuthenticationFailure, "CNID authentication failed"},
};

struct ChatRow {
    int status;
    int error;
};

constexpr ChatRow kChatRows[] = {
    {3, kRasErrorNoAnswer},    {4, kRasErrorNoCarrier},     {5, kRasErrorLineBusy},
    {6, kRasErrorNoAnswer},    {7, kRasErrorPortOrDevice},  {8, kRasErrorNoDialtone},
};

struct ReasonRow {
    int error;
    const char* text;
};

constexpr ReasonRow kReasons[] = {
    {5, "access denied"},
    {6, "no such connection"},
    {87, "invalid parameter"},
    {kRasErrorWrongInfo, "pppd refused its options"},
    {kRasErrorPortDisconnected, "the port was disconnected"},
    {kRasErrorDisconnection, "the connection was closed"},
    {kRasErrorRemoteDisconnection, "the remote end closed the connection"},
    {kRasErrorUserDisconnection, "hung up"},
    {kRasErrorPortNotAvailable, "the modem is in use or may not be used by this user"},
    {kRasErrorLineBusy, "line busy"},
    {kRasErrorNoAnswer, "no answer"},
    {kRasErrorNoCarrier, "no carrier"},
    {kRasErrorNoDialtone, "no dial tone"},
    {kRasErrorAuthenticationFailure, "authentication failed"},
    {kRasErrorPortOrDevice, "the modem or pppd failed"},
    {kRasErrorLcpTerminated, "PPP negotiation failed"},
};

}  // namespace

int RasErrorForPppd(const PppdOutcome& o) {
    if (!o.started) return kRasErrorPortOrDevice;
    if (!o.exited) return kRasErrorDisconnection;
    if (o.status == 8) {
        for (const auto& row : kChatRows)
            if (row.status == o.chatStatus) return row.error;
        return kRasErrorPortOrDevice;
    }
    for (const auto& row : kExitRows)
        if (row.status == o.status) return row.error;
    return kRasErrorPortOrDevice;
}

std::string RasErrorReason(int error) {
    for (const auto& row : kReasons)
        if (row.error == error) return row.text;
    return {};
}

std::string PppdExitReason(const PppdOutcome& o) {
    if (!o.started) return "pppd could not be started (is the ppp package installed?)";
    if (!o.exited) return "pppd was killed by signal " + std::to_string(o.status);
    if (o.status == 8 && o.chatStatus >= 4 &&
        o.chatStatus < 4 + static_cast<int>(std::size(kChatAbortStrings)))
        return std::string("the modem answered ") + kChatAbortStrings[o.chatStatus - 4];
    if (o.status == 8 && o.chatStatus == 3) return "the modem did not answer in time";
    for (const auto& row : kExitRows)
        if (row.status == o.status) return row.text;
    return "pppd ended with status " + std::to_string(o.status);
}

}  // namespace platform
