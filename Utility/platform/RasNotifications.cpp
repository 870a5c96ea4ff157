// Connection notifications: one watcher thread compares the connected links of the machine
// (the ppp interfaces and their pppd) twice a second (and at once when a dial of this process comes up or ends) with what it saw
// before, and signals the registered events.
#include <algorithm>
#include <condition_variable>
#include <set>
#include <vector>

#include "platform/PppLinks.h"
#include "platform/Ras.h"
#include "platform/RasRegistry.h"

namespace platform {
namespace {

struct Registration {
    HRasConn conn;
    Event* event;
    unsigned flags;
};

struct Watcher {
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
    bool running = false;
    std::vector<Registration> registrations;
    std::set<HRasConn> connected;  // as of the last look
};

Watcher& TheWatcher() {
    static Watcher* watcher = new Watcher;  // its thread outlives static destruction
    return *watcher;
}

std::set<HRasConn> ConnectedNow() {
    std::set<HRasConn> out;
    std::set<HRasConn> own;
    {
        auto& reg = ras::TheRegistry();
        std::lock_guard<std::mutex> lock(reg.mutex);
        for (const auto& [handle, s] : reg.sessions) {
            own.insert(handle);
            if (s->connected && !s->ended && !s->released) out.insert(handle);
        }
    }
    // Links of other programs: every ppp interface is a pppd's; only those count here.
    for (const auto& link : EnumeratePppLinksWithInterface())
        if (link.connected && !own.count(static_cast<HRasConn>(link.pid)))
            out.insert(static_cast<HRasConn>(link.pid));
    return out;
}

void WatchLoop() {
    Watcher& w = TheWatcher();
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        w.wake.wait_for(lock, std::chrono::milliseconds(500), [&] { return w.woken; });
        w.woken = false;
        if (w.registrations.empty()) continue;
        lock.unlock();
        const auto now = ConnectedNow();
        lock.lock();
        const bool appeared = std::any_of(now.begin(), now.end(),
                                          [&](HRasConn h) { return !w.connected.count(h); });
        w.connected = now;
        for (auto it = w.registrations.begin(); it != w.registrations.end();) {
            if ((it->flags & kRasNotifyConnection) && it->conn == 0 && appeared)
                it->event->Set();
            if ((it->flags & kRasNotifyDisconnection) && it->conn != 0 && !now.count(it->conn)) {
                it->event->Set();
                it = w.registrations.erase(it);
                continue;
            }
            ++it;
        }
    }
}

}  // namespace

namespace ras {
void WakeWatcher() {
    Watcher& w = TheWatcher();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.woken = true;
    w.wake.notify_one();
}
}  // namespace ras

int RasConnectionNotification(HRasConn conn, Event* event, unsigned flags) {
    if (!event || !event->Valid() || (flags & (kRasNotifyConnection | kRasNotifyDisconnection)) == 0)
        return kRasErrorInvalidParameter;
    Watcher& w = TheWatcher();
    std::unique_lock<std::mutex> lock(w.mutex);
    if (w.registrations.empty()) {
        // Start from what is up now, so a connection already there is no "new" one.
        lock.unlock();
        auto now = ConnectedNow();
        lock.lock();
        w.connected = std::move(now);
    }
    w.registrations.push_back({conn, event, flags});
    if (!w.running) {
        w.running = true;
        std::thread(WatchLoop).detach();
    }
    w.woken = true;
    w.wake.notify_one();
    return 0;
}

void RasCancelNotifications(Event* event) {
    Watcher& w = TheWatcher();
    std::lock_guard<std::mutex> lock(w.mutex);
    std::erase_if(w.registrations, [&](const Registration& r) { return r.event == event; });
}

}  // namespace platform
