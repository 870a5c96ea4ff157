// Hang-up, status, the connections of the machine, statistics.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <set>
#include <vector>
#include <unistd.h>

#include "platform/ppp/PppLinks.h"
#include "platform/ppp/PppdArgs.h"
#include "platform/ppp/Ras.h"
#include "platform/ppp/RasDeviceNames.h"
#include "platform/ppp/RasRegistry.h"

namespace platform {
namespace ras {

Registry& TheRegistry() {
    // Never destroyed: supervisors may still run while the process exits.
    static Registry* registry = new Registry;
    return *registry;
}

void JoinSupervisors(std::vector<std::shared_ptr<DialSession>>& taken) {
    for (auto& s : taken)
        if (s->supervisor.joinable()) s->supervisor.join();
    taken.clear();
}

}  // namespace ras

namespace {

using ras::DialSession;
using ras::TheRegistry;

std::string EntryNameOfLink(const PppLink& link) {
    if (link.ipParam.rfind(kIpParamPrefix, 0) == 0)
        return link.ipParam.substr(kIpParamPrefix.size());
    if (!link.callName.empty()) return link.callName;
    if (!link.interface.empty()) return link.interface;
    return "pppd " + std::to_string(link.pid);
}

std::string DeviceNameOf(const std::string& port) {
    std::string name = RasDeviceNameOfPort(port);
    return name.empty() ? port : name;
}

}  // namespace

RasResult RasHangUp(HRasConn conn) {
    auto& reg = TheRegistry();
    {
        std::lock_guard<std::mutex> lock(reg.mutex);
        auto it = reg.sessions.find(conn);
        if (it != reg.sessions.end()) {
            DialSession& s = *it->second;
            s.progress = nullptr;  // nothing is told after the hang-up returns
            if (!s.released && !s.ended) {
                const std::uint64_t one = 1;
                // Fails only with the eventfd's count full, when the wake is pending anyway.
                (void)!::write(s.wakeFd, &one, sizeof one);
            }
            s.released = true;
            return RasResult::Success;
        }
    }
    PppLink link;
    if (conn == 0 || conn > 0x7FFFFFFF || !ReadPppLink(static_cast<int>(conn), link))
        return RasResult::InvalidHandle;
    if (::kill(link.pid, SIGTERM) != 0)
        return errno == EPERM ? RasResult::AccessDenied : RasResult::InvalidHandle;
    return RasResult::Success;
}

RasResult RasGetConnectStatus(HRasConn conn, RasConnStatus& out) {
    out = {};
    auto& reg = TheRegistry();
    {
        std::unique_lock<std::mutex> lock(reg.mutex);
        auto it = reg.sessions.find(conn);
        if (it != reg.sessions.end() && it->second->released && it->second->ended) {
            // Hung up and reaped: the port is free; this answer lets the handle go.
            std::vector<std::shared_ptr<DialSession>> taken{it->second};
            reg.sessions.erase(it);
            lock.unlock();
            ras::JoinSupervisors(taken);
            return RasResult::InvalidHandle;
        }
        if (it != reg.sessions.end()) {
            // A released dial stays until pppd has been reaped: the port is free only then.
            const DialSession& s = *it->second;
            out.state = s.state;
            out.error = s.error;
            out.deviceType = "modem";
            out.deviceName = s.deviceName;
            out.connectedOnce = s.connected;
            return RasResult::Success;
        }
    }
    PppLink link;
    if (conn == 0 || conn > 0x7FFFFFFF || !ReadPppLink(static_cast<int>(conn), link))
        return RasResult::InvalidHandle;
    out.state = link.connected ? DialStep::Connected : DialStep::ConnectDevice;
    out.connectedOnce = link.connected;
    out.deviceType = "modem";
    out.deviceName = DeviceNameOf(link.port);
    return RasResult::Success;
}

std::vector<RasConn> RasEnumConnections() {
    std::vector<RasConn> out;
    const auto links = EnumeratePppLinks();
    std::set<HRasConn> own;
    {
        auto& reg = TheRegistry();
        std::lock_guard<std::mutex> lock(reg.mutex);
        for (const auto& [handle, s] : reg.sessions) {
            if (s->released || s->ended) continue;
            RasConn c;
            c.handle = handle;
            c.entryName = s->entryName;
            c.deviceType = "modem";
            c.deviceName = s->deviceName;
            c.phonebook = s->phonebook;
            c.port = s->port;
            c.interface = s->interface;
            c.ownDial = true;
            c.byUtility = true;
            out.push_back(std::move(c));
            own.insert(handle);
        }
    }
    for (const auto& link : links) {
        const auto handle = static_cast<HRasConn>(link.pid);
        if (own.count(handle)) continue;
        RasConn c;
        c.handle = handle;
        c.entryName = EntryNameOfLink(link);
        c.deviceType = "modem";
        c.deviceName = DeviceNameOf(link.port);
        c.port = link.port;
        c.interface = link.interface;
        c.byUtility = link.ipParam.rfind(kIpParamPrefix, 0) == 0;
        out.push_back(std::move(c));
    }
    return out;
}

RasResult RasGetConnectionStatistics(HRasConn conn, RasStats& out) {
    out = {};
    std::string interface;
    std::uint64_t durationMs = 0;
    bool found = false;
    {
        auto& reg = TheRegistry();
        std::lock_guard<std::mutex> lock(reg.mutex);
        auto it = reg.sessions.find(conn);
        if (it != reg.sessions.end()) {
            const DialSession& s = *it->second;
            if (s.released || s.ended || !s.connected) return RasResult::InvalidHandle;
            interface = s.interface;
            durationMs =
                static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - s.connectedAt)
                                               .count());
            found = true;
        }
    }
    if (!found) {
        PppLink link;
        if (conn == 0 || conn > 0x7FFFFFFF || !ReadPppLink(static_cast<int>(conn), link) ||
            !link.connected)
            return RasResult::InvalidHandle;
        interface = link.interface;
        if (link.linkUpUnixMs > 0) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            if (now > link.linkUpUnixMs)
                durationMs = static_cast<std::uint64_t>(now - link.linkUpUnixMs);
        }
    }
    std::uint64_t sent = 0, received = 0;
    if (!ReadInterfaceCounters(interface, sent, received)) return RasResult::InvalidHandle;
    // The system keeps 32-bit counters; they wrap as its counters do.
    out.bytesSent = static_cast<std::uint32_t>(sent);
    out.bytesReceived = static_cast<std::uint32_t>(received);
    out.connectMilliseconds = static_cast<std::uint32_t>(durationMs);
    return RasResult::Success;
}

}  // namespace platform
