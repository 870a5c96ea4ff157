#pragma once
// How a pppd run ended, turned into the results of the remote access layer and a cause in
// words. pppd's exit status says roughly what failed; its last messages say more (the same
// status 2 is a missing peers file, a missing port or a refused option), so both are read.
//
// cause                                         pppd says                        RasResult
// pppd not installed                            (could not be started)           CannotStartPppd
// pppd may not run for this user (group dip)    (start refused), status 3        AccessDenied
// no PPP in the kernel                          status 4, "/dev/ppp"             DeviceDoesNotExist
// the peers file of the utility missing         status 2, "Can't open options"   CannotFindEntry
// the modem's port missing (card removed)       status 2/7, "'/dev/..."          PortNotFound
// the port in use by another program            status 6, "busy"                 PortNotAvailable
// this user may not open the port (dialout)     status 1/7, "Permission denied"  AccessDenied
// another option refused                        status 2                         WrongInfo
// the modem: no answer, NO CARRIER, BUSY,       status 8 + chat                  NoAnswer,
//   NO DIALTONE, ERROR                            NoCarrier, LineBusy, NoDialtone, PortOrDevice
// the peer does not answer PPP                  status 10, "LCP: timeout"        PppNoResponse
// PPP negotiation failed otherwise              status 10                        LcpTerminated
// the peer refused the user name or password    status 19, 21            AuthenticationFailure
// the peer did not authenticate itself          status 11                AuthenticationFailure
// the modem hung up                             status 16                        PortDisconnected
// the peer stopped answering echo requests      status 15                RemoteDisconnection
// the connection ended (peer, idle, time limit) status 0, 12, 13, 14, 20         Disconnection
// pppd killed by a signal                       -                                Disconnection
// our own hang-up                               status 5                         UserDisconnection
// any other failure of the modem or pppd        status 1, 9, 17, 18, other       PortOrDevice
#include <string>
#include <vector>

#include "platform/ppp/RasResults.h"

namespace platform {

// Chat's ABORT strings in the order the connect script gives them (status 4, 5, ...).
inline constexpr const char* kChatAbortStrings[] = {"NO CARRIER", "BUSY", "NO ANSWER", "ERROR",
                                                    "NO DIALTONE"};

struct PppdOutcome {
    bool started = true;  // false: pppd could not be started at all
    bool exited = true;   // false: it was killed by a signal
    int status = 0;       // its exit status (the signal's number when killed)
    int chatStatus = -1;  // chat's status as the connect script reported it, -1 none
    int startErrno = 0;   // why it could not be started (errno), 0 unknown
};

struct PppdFailure {
    RasResult error = RasResult::Success;
    std::string cause;  // for people: what failed, and what to do where there is something
};

// The error and the cause of a pppd run, from its outcome and its last messages (oldest first).
[[nodiscard]] PppdFailure ExplainPppd(const PppdOutcome& outcome,
                                      const std::vector<std::string>& lastLines);
// The same without messages.
[[nodiscard]] RasResult RasErrorForPppd(const PppdOutcome& outcome);
// Every error ExplainPppd can give, by ascending number (the README's table lists these).
std::vector<RasResult> PppdErrorNumbers();

// A short reason for people (the CLI), for any error of the layer; empty when unknown.
std::string RasErrorReason(RasResult error);
// pppd's own wording of its exit status, for the CLI.
std::string PppdExitReason(const PppdOutcome& outcome);

}  // namespace platform
