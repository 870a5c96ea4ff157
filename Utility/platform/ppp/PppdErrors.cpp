#include "platform/ppp/PppdErrors.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace platform {
namespace {

constexpr int kAnyStatus = -1;

constexpr const char* kNoPpp =
    "The kernel has no PPP support: /dev/ppp is missing. Load it with sudo modprobe ppp_async; "
    "a container needs /dev/ppp passed in.";

// What pppd's messages tell, before its exit status: first match wins.
struct MessageRule {
    int status;
    const char* says;  // a part of one of its lines
    RasResult error;
    const char* cause;
};

constexpr MessageRule kMessageRules[] = {
    {kAnyStatus, "/dev/ppp", RasResult::DeviceDoesNotExist, kNoPpp},
    {kAnyStatus, "lacks kernel support", RasResult::DeviceDoesNotExist, kNoPpp},
    {2, "Can't open options file", RasResult::CannotFindEntry,
     "pppd's settings for the utility are missing: the peers file under /etc/ppp/peers is not "
     "installed: reinstall the package zr5ka-utility (or run cmake --install of a build)."},
    {2, "unrecognized option '/dev/", RasResult::PortNotFound,
     "The modem's port does not exist: the card may have been removed."},
    {2, "privilege", RasResult::AccessDenied,
     "pppd refused an option this user may not give (it needs root's rights)."},
    {kAnyStatus, "Device or resource busy", RasResult::PortNotAvailable,
     "The modem's port is in use by another program."},
    {kAnyStatus, "Permission denied", RasResult::AccessDenied,
     "This user may not open the modem's port: the card's port belongs to the group dip (the "
     "package's udev rule; another modem's port to dialout). Add the user to it (sudo adduser "
     "$USER dip) and log in again."},
    {7, "No such file or directory", RasResult::PortNotFound,
     "The modem's port does not exist: the card may have been removed."},
    {10, "LCP: timeout sending Config-Requests", RasResult::PppNoResponse,
     "The peer did not answer PPP's requests."},
};

struct ExitRow {
    int status;
    RasResult error;
    const char* cause;
};

// pppd's exit statuses (pppd(8)) where its messages said nothing more.
constexpr ExitRow kExitRows[] = {
    {0, RasResult::Disconnection, "The peer ended the connection."},
    {1, RasResult::PortOrDevice, "pppd stopped on a fatal error."},
    {2, RasResult::WrongInfo, "pppd refused its options."},
    {3, RasResult::AccessDenied,
     "pppd needs root's rights: it is not setuid root here and this user is not root."},
    {4, RasResult::DeviceDoesNotExist, kNoPpp},
    {5, RasResult::UserDisconnection, "The connection was hung up."},
    {6, RasResult::PortNotAvailable, "The modem's port is locked by another program."},
    {7, RasResult::PortNotAvailable, "The modem's port could not be opened."},
    {8, RasResult::PortOrDevice, "The dial script failed."},
    {9, RasResult::PortOrDevice, "The pty command failed."},
    {10, RasResult::LcpTerminated, "PPP negotiation with the peer failed."},
    {11, RasResult::AuthenticationFailure, "The peer did not authenticate itself."},
    {12, RasResult::Disconnection, "The connection was idle too long."},
    {13, RasResult::Disconnection, "The connect time limit was reached."},
    {14, RasResult::Disconnection, "The peer called back."},
    {15, RasResult::RemoteDisconnection, "The peer stopped answering echo requests."},
    {16, RasResult::PortDisconnected, "The modem hung up."},
    {17, RasResult::PortOrDevice, "Loopback detected: the modem echoes what it is sent."},
    {18, RasResult::PortOrDevice, "The modem's init script failed."},
    {19, RasResult::AuthenticationFailure,
     "The peer refused the user name or password: check them in the entry's settings."},
    {20, RasResult::Disconnection, "The traffic limit was reached."},
    {21, RasResult::AuthenticationFailure, "CNID authentication failed."},
};

// Chat's status from the connect script (exit status 8).
constexpr ExitRow kChatRows[] = {
    {3, RasResult::NoAnswer, "The modem did not answer the dial in time."},
    {4, RasResult::NoCarrier,
     "The modem answered NO CARRIER: the access point is not defined on the card, or there is "
     "no service."},
    {5, RasResult::LineBusy, "The modem answered BUSY."},
    {6, RasResult::NoAnswer, "The modem answered NO ANSWER."},
    {7, RasResult::PortOrDevice, "The modem answered ERROR to the dial."},
    {8, RasResult::NoDialtone, "The modem answered NO DIALTONE."},
};

constexpr const char* kNotInstalled = "pppd is not installed: install the Debian package ppp.";
constexpr const char* kNotAllowed =
    "pppd may not be run by this user: it runs for the group dip only. Add the user to dip "
    "(sudo adduser $USER dip) and log in again.";

struct ReasonRow {
    RasResult error;
    const char* text;
};

constexpr ReasonRow kReasons[] = {
    {RasResult::AccessDenied, "access denied"},
    {RasResult::InvalidHandle, "no such connection"},
    {RasResult::InvalidParameter, "invalid parameter"},
    {RasResult::WrongInfo, "pppd refused its options"},
    {RasResult::DeviceDoesNotExist, "no PPP in the kernel (/dev/ppp)"},
    {RasResult::PortNotFound, "the modem's port does not exist"},
    {RasResult::PortDisconnected, "the port was disconnected"},
    {RasResult::CannotFindEntry, "the peers file is not installed"},
    {RasResult::Disconnection, "the connection was closed"},
    {RasResult::RemoteDisconnection, "the remote end closed the connection"},
    {RasResult::UserDisconnection, "hung up"},
    {RasResult::PortNotAvailable, "the modem's port is in use"},
    {RasResult::LineBusy, "line busy"},
    {RasResult::NoAnswer, "no answer"},
    {RasResult::NoCarrier, "no carrier"},
    {RasResult::NoDialtone, "no dial tone"},
    {RasResult::AuthenticationFailure, "authentication failed"},
    {RasResult::PortOrDevice, "the modem or pppd failed"},
    {RasResult::CannotStartPppd, "pppd is not installed"},
    {RasResult::PppNoResponse, "the peer does not answer PPP"},
    {RasResult::LcpTerminated, "PPP negotiation failed"},
};

}  // namespace

PppdFailure ExplainPppd(const PppdOutcome& o, const std::vector<std::string>& lines) {
    if (!o.started) {
        if (o.startErrno == EACCES || o.startErrno == EPERM)
            return {RasResult::AccessDenied, kNotAllowed};
        return {RasResult::CannotStartPppd, kNotInstalled};
    }
    if (!o.exited)
        return {RasResult::Disconnection,
                "pppd was killed by signal " + std::to_string(o.status) + "."};
    if (o.status == 8) {
        for (const auto& row : kChatRows)
            if (row.status == o.chatStatus) return {row.error, row.cause};
    }
    if (o.status != 5) {  // our own hang-up is that, whatever pppd said on its way out
        for (const auto& rule : kMessageRules) {
            if (rule.status != kAnyStatus && rule.status != o.status) continue;
            for (const std::string& line : lines)
                if (line.find(rule.says) != std::string::npos) return {rule.error, rule.cause};
        }
    }
    for (const auto& row : kExitRows)
        if (row.status == o.status) return {row.error, row.cause};
    return {RasResult::PortOrDevice, "pppd ended with status " + std::to_string(o.status) + "."};
}

RasResult RasErrorForPppd(const PppdOutcome& outcome) {
    return ExplainPppd(outcome, {}).error;
}

std::vector<RasResult> PppdErrorNumbers() {
    std::vector<RasResult> out = {RasResult::AccessDenied, RasResult::CannotStartPppd,
                                  RasResult::Disconnection, RasResult::PortOrDevice};
    for (const auto& r : kMessageRules) out.push_back(r.error);
    for (const auto& r : kExitRows) out.push_back(r.error);
    for (const auto& r : kChatRows) out.push_back(r.error);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string RasErrorReason(RasResult error) {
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
        if (row.status == o.status) return row.cause;
    return "pppd ended with status " + std::to_string(o.status);
}

}  // namespace platform
