#pragma once
// The connection side of our remote access layer on pppd: dial, hang up, status, the
// connections of the machine, statistics and connection notifications. Every function returns
// its RasResult (RasResults.h).
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/ppp/PppdArgs.h"
#include "platform/ppp/RasTypes.h"

namespace platform {

// The steps of a dial's end once pppd has gone.
enum class DialEndStep {
    PppdReaped,   // pppd has been reaped; its end is not recorded yet
    EndRecorded,  // the end is recorded (its status says so), the failure (if any) told
};

// What the caller of a dial hears of it.
struct DialWatch {
    // Each step in order, then the failure when there is one: from the dial's own thread, with
    // the layer's lock held, so it must neither block nor call the layer. Never after RasHangUp
    // of the handle has returned.
    std::function<void(const DialEvent&)> progress;
    // Each step of the dial's end, from the dial's thread without the layer's lock, also after a
    // hang-up. The dial waits there while it runs: a caller that must see one order of pppd's end
    // and its own calls holds it.
    std::function<void(HRasConn, DialEndStep)> endSteps;
};

// A dial that was started, or why none was.
struct [[nodiscard]] StartedDial {
    RasResult result = RasResult::Success;
    HRasConn handle = 0;  // 0 when nothing was started
};

// Starts pppd with the request's command line and returns at once. The password goes to pppd
// over a pipe (request.hasPassword), nowhere else. The request's notifyName is the dial's own
// channel: whatever the caller put there is replaced.
[[nodiscard]] StartedDial StartPppd(const PppDialRequest& request, const std::string& password,
                                    DialWatch watch);
// Ends a connection or a dial; the handle is released once pppd has gone (RasGetConnectStatus
// then fails with InvalidHandle). For a link another program started: asks its pppd to end.
[[nodiscard]] RasResult RasHangUp(HRasConn conn);
[[nodiscard]] RasResult RasGetConnectStatus(HRasConn conn, RasConnStatus& out);
// Every connection of the machine: the dials of this process and every pppd link (what can be
// read of them; the listing itself cannot fail).
[[nodiscard]] std::vector<RasConn> RasEnumConnections();
[[nodiscard]] RasResult RasGetConnectionStatistics(HRasConn conn, RasStats& out);
// Signals `event` when any connection comes up (conn 0, kRasNotifyConnection) or when the
// connection `conn` ends (kRasNotifyDisconnection, once). The event must stay valid until
// RasCancelNotifications(event).
[[nodiscard]] RasResult RasConnectionNotification(HRasConn conn, Event* event, unsigned flags);
void RasCancelNotifications(Event* event);

// The cause of a dial's failure in words, then pppd's last messages: for a dial that ended
// with an error and was not hung up yet, or (conn 0) for the last StartPppd of this process that
// could not start pppd at all. Empty when there is nothing to tell.
std::string RasDialFailureDetail(HRasConn conn);

// pppd and the peers file in use: $ZR5KA_PPPD (default /usr/sbin/pppd) and $ZR5KA_PPP_PEERS
// (default "zr5ka", the file /etc/ppp/peers/zr5ka installed with the program).
std::string RasPppdPath();
std::string RasPeersName();

}  // namespace platform
