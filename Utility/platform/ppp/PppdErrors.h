#pragma once
// How a pppd run ended, turned into the error numbers of the remote access layer and a cause in
// words. pppd's exit status says roughly what failed; its last messages say more (the same
// status 2 is a missing peers file, a missing port or a refused option), so both are read.
//
// cause                                            pppd says                     error
//   pppd not installed                               (could not be started)        711
//   pppd may not run for this user (group dip)       (start refused), status 3     5
//   no PPP in the kernel                             status 4, "/dev/ppp"          608
//   the peers file of the utility missing            status 2, "Can't open options file"  623
//   the modem's port missing (card removed)          status 2 "unrecognized option '/dev/...'", 7
//   615 the port in use by another program               status 6, "busy"              633 this
//   user may not open the port (group dialout)  status 1/7, "Permission denied"   5 another option
//   refused                           status 2                      604 the modem: no answer / NO
//   CARRIER / BUSY / NO DIALTONE / ERROR   status 8 + chat   678/679/676/680/692 the peer does not
//   answer PPP                     status 10, "LCP: timeout"     721 PPP negotiation failed
//   otherwise                 status 10                     734 the peer refused the user name or
//   password       status 19, 21                 691 the peer did not authenticate itself status 11
//   691 the modem hung up                                status 16                     619 the peer
//   stopped answering echo requests         status 15                     629 the connection ended
//   (peer, idle, time limit)    status 0, 12, 13, 14, 20      628 pppd killed by a signal - 628 our
//   own hang-up                                  status 5                      631 any other
//   failure of the modem or pppd           status 1, 9, 17, 18, other    692
#include <string>
#include <vector>

#include "platform/ppp/RasTypes.h"

namespace platform {

inline constexpr int kRasErrorWrongInfo = 604;
inline constexpr int kRasErrorDeviceDoesNotExist = 608;
inline constexpr int kRasErrorPortNotFound = 615;
inline constexpr int kRasErrorPortDisconnected = 619;
inline constexpr int kRasErrorCannotFindPhonebookEntry = 623;
inline constexpr int kRasErrorDisconnection = 628;
inline constexpr int kRasErrorRemoteDisconnection = 629;
inline constexpr int kRasErrorUserDisconnection = 631;
inline constexpr int kRasErrorPortNotAvailable = 633;
inline constexpr int kRasErrorLineBusy = 676;
inline constexpr int kRasErrorNoAnswer = 678;
inline constexpr int kRasErrorNoCarrier = 679;
inline constexpr int kRasErrorNoDialtone = 680;
inline constexpr int kRasErrorAuthenticationFailure = 691;
inline constexpr int kRasErrorPortOrDevice = 692;
inline constexpr int kRasErrorRasmanCannotInitialize = 711;
inline constexpr int kRasErrorPppNoResponse = 721;
inline constexpr int kRasErrorLcpTerminated = 734;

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
    int error = 0;
    std::string cause;  // for people: what failed, and what to do where there is something
};

// The error and the cause of a pppd run, from its outcome and its last messages (oldest first).
PppdFailure ExplainPppd(const PppdOutcome& outcome, const std::vector<std::string>& lastLines);
// The same without messages.
int RasErrorForPppd(const PppdOutcome& outcome);
// Every error number ExplainPppd can give, ascending (the README's table lists these).
std::vector<int> PppdErrorNumbers();

// A short reason for people (the CLI), for any error number of the layer; empty when unknown.
std::string RasErrorReason(int error);
// pppd's own wording of its exit status, for the CLI.
std::string PppdExitReason(const PppdOutcome& outcome);

}  // namespace platform
