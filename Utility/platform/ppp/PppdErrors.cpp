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
    int error;
    const char* cause;
};

constexpr MessageRule kMessageRules[] = {
    {kAnyStatus, "/dev/ppp", kRasErrorDeviceDoesNotExist, kNoPpp},
    {kAnyStatus, "lacks kernel support", kRasErrorDeviceDoesNotExist, kNoPpp},
    {2, "Can't open options file", kRasErrorCannotFindPhonebookEntry,
     "pppd's settings for the utility are missing: the peers file under /etc/ppp/peers is not "
     "installed (cmake --install of the build)."},
    {2, "unrecognized option '/dev/", kRasErrorPortNotFound,
     "The modem's port does not exist: the card may have been removed."},
    {2, "privilege", kRasErrorAccessDenied,
     "pppd refused an option this user may not give (it needs root's rights)."},
    {kAnyStatus, "Device or resource busy", kRasErrorPortNotAvailable,
     "The modem's port is in use by another program."},
    {kAnyStatus, "Permission denied", kRasErrorAccessDenied,
     "This user may not open the modem's port: add the user to the group dialout (sudo adduser "
     "$USER dialout) and log in again."},
    {7, "No such file or directory", kRasErrorPortNotFound,
     "The modem's port does not exist: the card may have been removed."},
    {10, "LCP: timeout sending Config-Requests", kRasErrorPppNoResponse,
     "The peer did not answer PPP's requests."},
};

struct ExitRow {
    int status;
    int error;
    const char* cause;
};

// pppd's exit statuses (pppd(8)) where its messages said nothing more.
constexpr ExitRow kExitRows[] = {
    {0, kRasErrorDisconnection, "The peer ended the connection."},
    {1, kRasErrorPortOrDevice, "pppd stopped on a fatal error."},
    {2, kRasErrorWrongInfo, "pppd refused its options."},
    {3, kRasErrorAccessDenied,
     "pppd needs root's rights: it is not setuid root here and this user is not root."},
    {4, kRasErrorDeviceDoesNotExist, kNoPpp},
    {5, kRasErrorUserDisconnection, "The connection was hung up."},
    {6, kRasErrorPortNotAvailable, "The modem's port is locked by another program."},
    {7, kRasErrorPortNotAvailable, "The modem's port could not be opened."},
    {8, kRasErrorPortOrDevice, "The dial script failed."},
    {9, kRasErrorPortOrDevice, "The pty command failed."},
    {10, kRasErrorLcpTerminated, "PPP negotiation with the peer failed."},
    {11, kRasErrorAuthenticationFailure, "The peer did not authenticate itself."},
    {12, kRasErrorDisconnection, "The connection was idle too long."},
    {13, kRasErrorDisconnection, "The connect time limit was reached."},
    {14, kRasErrorDisconnection, "The peer called back."},
    {15, kRasErrorRemoteDisconnection, "The peer stopped answering echo requests."},
    {16, kRasErrorPortDisconnected, "The modem hung up."},
    {17, kRasErrorPortOrDevice, "Loopback detected: the modem echoes what it is sent."},
    {18, kRasErrorPortOrDevice, "The modem's init script failed."},
    {19, kRasErrorAuthenticationFailure,
     "The peer refused the user name or password: check them in the entry's settings."},
    {20, kRasErrorDisconnection, "The traffic limit was reached."},
    {21, kRasErrorAuthenticationFailure, "CNID authentication failed."},
};

// Chat's status from the connect script (exit status 8).
constexpr ExitRow kChatRows[] = {
    {3, kRasErrorNoAnswer, "The modem did not answer the dial in time."},
    {4, kRasErrorNoCarrier,
     "The modem answered NO CARRIER: the access point is not defined on the card, or there is "
     "no service."},
    {5, kRasErrorLineBusy, "The modem answered BUSY."},
    {6, kRasErrorNoAnswer, "The modem answered NO ANSWER."},
    {7, kRasErrorPortOrDevice, "The modem answered ERROR to the dial."},
    {8, kRasErrorNoDialtone, "The modem answered NO DIALTONE."},
};

constexpr const char* kNotInstalled = "pppd is not installed: install the Debian package ppp.";
constexpr const char* kNotAllowed =
    "pppd may not be run by this user: it runs for the group dip only. Add the user to dip "
    "(sudo adduser $USER dip) and log in again.";

struct ReasonRow {
    int error;
    const char* text;
};

constexpr ReasonRow kReasons[] = {
    {kRasErrorAccessDenied, "access denied"},
    {6, "no such connection"},
    {87, "invalid parameter"},
    {kRasErrorWrongInfo, "pppd refused its options"},
    {kRasErrorDeviceDoesNotExist, "no PPP in the kernel (/dev/ppp)"},
    {kRasErrorPortNotFound, "the modem's port does not exist"},
    {kRasErrorPortDisconnected, "the port was disconnected"},
    {kRasErrorCannotFindPhonebookEntry, "the peers file is not installed"},
    {kRasErrorDisconnection, "the connection was closed"},
    {kRasErrorRemoteDisconnection, "the remote end closed the connection"},
    {kRasErrorUserDisconnection, "hung up"},
    {kRasErrorPortNotAvailable, "the modem's port is in use"},
    {kRasErrorLineBusy, "line busy"},
    {kRasErrorNoAnswer, "no answer"},
    {kRasErrorNoCarrier, "no carrier"},
    {kRasErrorNoDialtone, "no dial tone"},
    {kRasErrorAuthenticationFailure, "authentication failed"},
    {kRasErrorPortOrDevice, "the modem or pppd failed"},
    {kRasErrorRasmanCannotInitialize, "pppd is not installed"},
    {kRasErrorPppNoResponse, "the peer does not answer PPP"},
    {kRasErrorLcpTerminated, "PPP negotiation failed"},
};

}  // namespace

PppdFailure ExplainPppd(const PppdOutcome& o, const std::vector<std::string>& lines) {
    if (!o.started) {
        if (o.startErrno == EACCES || o.startErrno == EPERM)
            return {kRasErrorAccessDenied, kNotAllowed};
        return {kRasErrorRasmanCannotInitialize, kNotInstalled};
    }
    if (!o.exited)
        return {kRasErrorDisconnection,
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
    return {kRasErrorPortOrDevice, "pppd ended with status " + std::to_string(o.status) + "."};
}

int RasErrorForPppd(const PppdOutcome& outcome) {
    return ExplainPppd(outcome, {}).error;
}

std::vector<int> PppdErrorNumbers() {
    std::vector<int> out = {kRasErrorAccessDenied, kRasErrorRasmanCannotInitialize,
                            kRasErrorDisconnection, kRasErrorPortOrDevice};
    for (const auto& r : kMessageRules) out.push_back(r.error);
    for (const auto& r : kExitRows) out.push_back(r.error);
    for (const auto& r : kChatRows) out.push_back(r.error);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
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
        if (row.status == o.status) return row.cause;
    return "pppd ended with status " + std::to_string(o.status);
}

}  // namespace platform
