#pragma once
// Inside the remote access layer: the dials of this process and their supervisors.
//
// A dial's session stays in the registry until it is both hung up (`released`) and reaped
// (`ended`) and the caller has looked at its status, which then says the handle is gone; so
// what a hang-up answers depends on the caller's calls only, never on when its supervisor saw
// pppd end. Every supervisor is joined when its session is taken out.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"
#include "platform/ppp/RasTypes.h"

namespace platform::ras {

struct DialSession {
    HRasConn handle = 0;
    int pid = 0;
    std::string entryName, deviceName, port, phonebook;

    // Set before the supervisor starts, never changed after.
    std::function<void(HRasConn, DialEndStep)> endSteps;

    // Guarded by the registry's mutex.
    std::function<void(const DialEvent&)> progress;  // let go by the hang-up
    DialStep state = DialStep::OpenPort;
    RasResult error = RasResult::Success;
    bool connected = false;  // reached DialStep::Connected
    bool ended = false;      // pppd has been reaped
    bool released = false;   // RasHangUp was called
    std::string interface;
    std::chrono::steady_clock::time_point connectedAt;
    PppdOutcome outcome;
    std::deque<std::string> lastLines;  // pppd's last messages
    std::thread supervisor;
    int wakeFd = -1;  // eventfd: tells the supervisor to look at `released`
};

struct Registry {
    std::mutex mutex;
    std::map<HRasConn, std::shared_ptr<DialSession>> sessions;
    std::string startFailure;  // the cause of the last StartPppd that could not start pppd
};

Registry& TheRegistry();
// Joins the supervisors of sessions taken out of the registry (call without its mutex).
void JoinSupervisors(std::vector<std::shared_ptr<DialSession>>& taken);
// Wakes the notification watcher (a dial came up or ended).
void WakeWatcher();

}  // namespace platform::ras
