// Connection notifications: one watcher thread compares the connected links of the machine
// (the ppp interfaces and their pppd) with what it saw before, and signals the registered
// events. It looks again when the kernel reports a change of a network interface or of its
// addresses (rtnetlink), and at once when a dial of this process comes up or ends; so an idle
// machine wakes it never. Without rtnetlink it looks twice a second. It runs while events are
// registered: the first registration starts it, cancelling the last one stops and joins it.
#include <algorithm>
#include <chrono>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <set>
#include <stop_token>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/base/Event.h"

#include "platform/ppp/PppLinks.h"
#include "platform/ppp/Ras.h"
#include "platform/ppp/RasRegistry.h"

namespace platform {
namespace {

struct Registration {
    HRasConn conn;
    Event* event;
    unsigned flags;
};

struct Watcher {
    // Held while the thread is started or stopped, so one ends before the next begins (they
    // share `wake`); taken before `mutex`, never by the thread.
    std::mutex lifeMutex;
    std::mutex mutex;
    Event wake;  // a look now (or the stop)
    std::jthread thread;
    std::vector<Registration> registrations;
    std::set<HRasConn> connected;  // as of the last look
};

Watcher& TheWatcher() {
    // Never destroyed: a registration left at exit keeps its thread past static destruction.
    static Watcher* watcher = new Watcher;
    return *watcher;
}

// The connections up now. connectedSince: set when a dial of this process came up after that
// moment, even if it has ended by now (a line that dropped between two looks).
std::set<HRasConn> ConnectedNow(std::chrono::steady_clock::time_point since = {},
                                bool* connectedSince = nullptr) {
    std::set<HRasConn> out;
    std::set<HRasConn> own;
    {
        auto& reg = ras::TheRegistry();
        std::lock_guard<std::mutex> lock(reg.mutex);
        for (const auto& [handle, s] : reg.sessions) {
            if (!s->ended) own.insert(handle);  // a reaped dial's id may be another's now
            if (s->connected && !s->ended && !s->released) out.insert(handle);
            if (connectedSince && s->connected && s->connectedAt >= since) *connectedSince = true;
        }
    }
    // Links of other programs: every ppp interface is a pppd's; only those count here.
    for (const auto& link : EnumeratePppLinksWithInterface())
        if (link.connected && !own.count(static_cast<HRasConn>(link.pid)))
            out.insert(static_cast<HRasConn>(link.pid));
    return out;
}

// A socket that hears of every change of the machine's network interfaces and addresses, or -1.
int OpenLinkEvents() {
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Waits for a change or a wake-up; what the socket says is only a reason to look. After a
// change one more look follows a second later: pppd writes what names its link (the pid file)
// around the time the kernel reports the interface, not always before. True when the kernel
// reported a change.
bool WaitForChange(Watcher& w, int linkFd, bool lookAgainSoon) {
    pollfd fds[2] = {{w.wake.fd(), POLLIN, 0}, {linkFd, POLLIN, 0}};
    const int timeout = linkFd < 0 ? 500 : lookAgainSoon ? 1000 : -1;
    const int n = ::poll(fds, linkFd >= 0 ? 2 : 1, timeout);
    if (n <= 0) return false;
    if (fds[0].revents & POLLIN) w.wake.TryAcquire();
    bool changed = false;
    if (linkFd >= 0 && (fds[1].revents & POLLIN)) {
        char buf[8192];
        while (::recv(linkFd, buf, sizeof buf, 0) > 0) changed = true;
    }
    return changed;
}

void WatchLoop(std::stop_token stop) {
    Watcher& w = TheWatcher();
    const int linkFd = OpenLinkEvents();
    bool lookAgainSoon = false;
    auto lastLook = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        lock.unlock();
        lookAgainSoon = WaitForChange(w, linkFd, lookAgainSoon);
        lock.lock();
        if (stop.stop_requested()) break;
        if (w.registrations.empty()) continue;
        lock.unlock();
        bool ownCameUp = false;
        const auto lookAt = std::chrono::steady_clock::now();
        const auto now = ConnectedNow(lastLook, &ownCameUp);
        lastLook = lookAt;
        lock.lock();
        const bool appeared = ownCameUp || std::any_of(now.begin(), now.end(), [&](HRasConn h) {
                                  return !w.connected.count(h);
                              });
        w.connected = now;
        for (auto it = w.registrations.begin(); it != w.registrations.end();) {
            if ((it->flags & kRasNotifyConnection) && it->conn == 0 && appeared) it->event->Set();
            if ((it->flags & kRasNotifyDisconnection) && it->conn != 0 && !now.count(it->conn)) {
                it->event->Set();
                it = w.registrations.erase(it);
                continue;
            }
            ++it;
        }
    }
    lock.unlock();
    if (linkFd >= 0) ::close(linkFd);
}

}  // namespace

namespace ras {
void WakeWatcher() { TheWatcher().wake.Set(); }
}  // namespace ras

RasResult RasConnectionNotification(HRasConn conn, Event* event, unsigned flags) {
    if (!event || !event->Valid() ||
        (flags & (kRasNotifyConnection | kRasNotifyDisconnection)) == 0)
        return RasResult::InvalidParameter;
    Watcher& w = TheWatcher();
    std::lock_guard<std::mutex> life(w.lifeMutex);
    std::unique_lock<std::mutex> lock(w.mutex);
    if (w.registrations.empty()) {
        // Start from what is up now, so a connection already there is no "new" one.
        lock.unlock();
        auto now = ConnectedNow();
        lock.lock();
        w.connected = std::move(now);
    }
    w.registrations.push_back({conn, event, flags});
    if (!w.thread.joinable()) w.thread = std::jthread(WatchLoop);
    w.wake.Set();
    return RasResult::Success;
}

void RasCancelNotifications(Event* event) {
    Watcher& w = TheWatcher();
    std::lock_guard<std::mutex> life(w.lifeMutex);
    std::jthread ending;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        std::erase_if(w.registrations, [&](const Registration& r) { return r.event == event; });
        if (!w.registrations.empty() || !w.thread.joinable()) return;
        // Asked under the lock: the thread looks at nothing more once it is unlocked.
        w.thread.request_stop();
        ending = std::move(w.thread);
    }
    w.wake.Set();
    ending.join();
}

}  // namespace platform
