#pragma once
// The connection side of our remote access layer on pppd: dial, hang up, status, the
// connections of the machine, statistics and connection notifications. Every function returns
// 0 or an error number of the layer (RasTypes.h, PppdErrors.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/ppp/RasTypes.h"

namespace platform {

struct RasDialInput {
    std::string szEntryName;
    std::string szPhoneNumber;
    std::string szUserName;
    std::string szPassword;  // handed to pppd over a pipe, nowhere else
};

// Where and how an entry dials, as its phonebook entry says.
struct RasDialTarget {
    std::string port;        // the modem's device node
    std::string deviceName;  // its RAS device name
    std::string phonebook;
    bool defaultRoute = true;
    bool ipHeaderCompression = true;
    bool swCompression = true;
    bool usePeerDns = true;
};

// How a dial goes: a state reached (error 0), or its failure (the state it had reached and the
// error number).
struct DialProgress {
    unsigned state = kRasStateOpenPort;
    int error = 0;
};

// The steps of a dial's end once pppd has gone.
enum class DialEndStep {
    PppdReaped,   // pppd has been reaped; its end is not recorded yet
    EndRecorded,  // the end is recorded (its status says so), the failure (if any) told
};

// What the caller of a dial hears of it.
struct DialWatch {
    // Each state in order, then the failure when there is one: from the dial's own thread, with
    // the layer's lock held, so it must neither block nor call the layer. Never after RasHangUp
    // of the handle has returned.
    std::function<void(const DialProgress&)> progress;
    // Each step of the dial's end, from the dial's thread without the layer's lock, also after a
    // hang-up. The dial waits there while it runs: a caller that must see one order of pppd's end
    // and its own calls holds it.
    std::function<void(HRasConn, DialEndStep)> endSteps;
};

// Starts pppd and returns at once with the handle in `out` (0 when nothing was started).
int RasDial(const RasDialTarget& target, const RasDialInput& params, DialWatch watch,
            HRasConn& out);
// Ends a connection or a dial; the handle is released once pppd has gone (RasGetConnectStatus
// then fails with 6). For a link another program started: asks its pppd to end.
int RasHangUp(HRasConn conn);
int RasGetConnectStatus(HRasConn conn, RasConnStatus& out);
// Every connection of the machine: the dials of this process and every pppd link.
int RasEnumConnections(std::vector<RasConn>& out);
int RasGetConnectionStatistics(HRasConn conn, RasStats& out);
// Signals `event` when any connection comes up (conn 0, kRasNotifyConnection) or when the
// connection `conn` ends (kRasNotifyDisconnection, once). The event must stay valid until
// RasCancelNotifications(event).
int RasConnectionNotification(HRasConn conn, Event* event, unsigned flags);
void RasCancelNotifications(Event* event);

// The cause of a dial's failure in words, then pppd's last messages: for a dial that ended
// with an error and was not hung up yet, or (conn 0) for the last RasDial of this process that
// could not start pppd at all. Empty when there is nothing to tell.
std::string RasDialFailureDetail(HRasConn conn);

// pppd and the peers file in use: $ZR5KA_PPPD (default /usr/sbin/pppd) and $ZR5KA_PPP_PEERS
// (default "zr5ka", the file /etc/ppp/peers/zr5ka installed with the program).
std::string RasPppdPath();
std::string RasPeersName();

}  // namespace platform
