#pragma once
// How a pppd run ended, turned into the error numbers of the remote access layer.
//
// pppd exit status (pppd(8))            error  meaning
//   0  ended on the peer's request        628   the connection was closed
//   1  fatal error                        692   the modem or its port failed
//   2  option error                       604   pppd refused its options (not allowed for this user?)
//   3  not setuid root, not root          633   pppd may not run for this user
//   4  no PPP in the kernel               692
//   5  ended on a signal (our hang-up)    631   the user hung up
//   6  lock of the port failed            633   the port is in use
//   7  open of the port failed            633   the port is in use or not accessible
//   8  connect script failed              by chat's status, below; 692 when unknown
//   9  pty command failed                 692
//  10  PPP negotiation failed             734   the link control protocol ended
//  11  the peer did not authenticate      691
//  12  idle time-out                      628
//  13  connect time limit                 628
//  14  callback                           628
//  15  peer not answering echo requests   629   the remote end dropped the connection
//  16  the modem hung up                  619   the port was disconnected
//  17  loopback detected                  692
//  18  init script failed                 692
//  19  we failed to authenticate          691   authentication failed (user name, password)
//  20  traffic limit                      628
//  21  CNID authentication failed         691
//  killed by a signal                     628
//  pppd could not be started              692   (kRasErrorPppdMissing's text)
//
// chat's status from the connect script  error
//   3  time-out                           678   no answer
//   4  "NO CARRIER"                       679   no carrier (undefined context, no service)
//   5  "BUSY"                             676   line busy
//   6  "NO ANSWER"                        678
//   7  "ERROR"                            692
//   8  "NO DIALTONE"                      680
//   other                                 692
#include <string>

namespace platform {

inline constexpr int kRasErrorWrongInfo = 604;
inline constexpr int kRasErrorPortDisconnected = 619;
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
inline constexpr int kRasErrorLcpTerminated = 734;

// Chat's ABORT strings in the order the connect script gives them (status 4, 5, ...).
inline constexpr const char* kChatAbortStrings[] = {"NO CARRIER", "BUSY", "NO ANSWER", "ERROR",
                                                    "NO DIALTONE"};

struct PppdOutcome {
    bool started = true;   // false: pppd could not be started at all
    bool exited = true;    // false: it was killed by a signal
    int status = 0;        // its exit status
    int chatStatus = -1;   // chat's status as the connect script reported it, -1 none
};

int RasErrorForPppd(const PppdOutcome& outcome);

// A short reason for people (the CLI), for any error number of the layer; empty when unknown.
std::string RasErrorReason(int error);
// pppd's own wording of its exit status, for the CLI.
std::string PppdExitReason(const PppdOutcome& outcome);

}  // namespace platform
