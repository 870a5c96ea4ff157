#pragma once
// Inside the remote access layer: the dials of this process and their supervisors.
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MessageTarget.h"
#include "platform/PppdErrors.h"
#include "platform/RasTypes.h"

namespace platform::ras {

struct DialSession {
    HRasConn handle = 0;
    int pid = 0;
    std::string entryName, deviceName, port, phonebook;

    // Guarded by the registry's mutex.
    MessageTarget* notifier = nullptr;
    unsigned state = kRasStateOpenPort;
    int error = 0;
    bool connected = false;  // reached kRasStateConnected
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
};

Registry& TheRegistry();
// Wakes the notification watcher (a dial came up or ended).
void WakeWatcher();

}  // namespace platform::ras
