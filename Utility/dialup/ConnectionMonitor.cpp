#include "dialup/ConnectionMonitor.h"

#include <utility>
#include <vector>

#include "dialup/HeldConnection.h"
#include "dialup/LinkRelease.h"
#include "dialup/ModemChoice.h"
#include "platform/base/AsciiCase.h"
#include "platform/ppp/Ras.h"

namespace {

bool IsCardModem(const std::string& deviceName) {
    return platform::BeginsWithNoCase(deviceName, kCardModemName);
}

}  // namespace

ConnectionMonitor::~ConnectionMonitor() {
    Stop();
}

void ConnectionMonitor::Start(Publish publish) {
    // The thread is joined by Stop, never left behind: joinable means running.
    if (thread_.joinable()) return;
    publish_ = std::move(publish);
    // Manual: once asked to stop, every wait of the thread sees it.
    stopEvent_ = std::make_unique<platform::Event>(platform::Event::ResetMode::Manual);
    hangUpEvent_ = std::make_unique<platform::Event>();
    thread_ = std::jthread([this](std::stop_token stop) { Main(stop); });
}

void ConnectionMonitor::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    stopEvent_.reset();
    hangUpEvent_.reset();
    publish_ = nullptr;
}

void ConnectionMonitor::RequestHangUp() {
    if (held_.Handle() == 0) return;
    if (hangUpEvent_) hangUpEvent_->Set();
}

bool ConnectionMonitor::UpdateStatistics() {
    using platform::RasResult;
    const platform::HRasConn conn = held_.Monitored().handle;
    platform::RasConnStatus status;
    if (conn == 0 || platform::RasGetConnectStatus(conn, status) != RasResult::Success ||
        status.state != platform::DialStep::Connected)
        return false;
    platform::RasStats stats;
    if (platform::RasGetConnectionStatistics(conn, stats) != RasResult::Success) return false;
    held_.Count(stats, platform::LocalNow());
    return true;
}

ConnectionSnapshot ConnectionMonitor::Snapshot() const {
    return held_.Snapshot();
}

bool ConnectionMonitor::FindConnection(platform::RasConn& out) const {
    return FindActiveConnection(out) || FindDroppedOwnConnection(out);
}

bool ConnectionMonitor::FindActiveConnection(platform::RasConn& out) const {
    const std::vector<platform::RasConn> conns = platform::RasEnumConnections();
    for (const auto& c : conns) {
        platform::RasConnStatus status;
        if (platform::RasGetConnectStatus(c.handle, status) != platform::RasResult::Success ||
            status.state != platform::DialStep::Connected)
            continue;
        if (anyDevice_ || IsCardModem(c.deviceName)) {
            out = c;
            return true;
        }
    }
    return false;
}

bool ConnectionMonitor::FindDroppedOwnConnection(platform::RasConn& out) const {
    // Our dial came up and its line dropped before this thread looked: it is adopted all the
    // same, so that its end is reported (and recorded) like any other.
    const platform::HRasConn conn = held_.Handle();
    platform::RasConnStatus status;
    if (conn == 0 || platform::RasGetConnectStatus(conn, status) != platform::RasResult::Success ||
        !status.connectedOnce || status.state == platform::DialStep::Connected ||
        (!anyDevice_ && !IsCardModem(status.deviceName)))
        return false;
    out = {};
    out.handle = conn;
    out.entryName = held_.Snapshot().entry;
    out.deviceType = status.deviceType;
    out.deviceName = status.deviceName;
    out.ownDial = out.byUtility = true;
    return true;
}

void ConnectionMonitor::Tell(ConnectionEvent event) {
    // A monitor being stopped tells nothing more: its subscriber may be going.
    if (publish_ && !stopEvent_->TryAcquire()) publish_({event, held_.Snapshot()});
}

void ConnectionMonitor::Adopt(const platform::RasConn& found, platform::Event& disconnectEvent) {
    held_.Adopt(found, platform::LocalNow());
    // Refused only for an event that is not valid; this thread's own always is.
    (void)platform::RasConnectionNotification(found.handle, &disconnectEvent,
                                              platform::kRasNotifyDisconnection);
    Tell(ConnectionEvent::Up);
}

void ConnectionMonitor::OnDisconnect() {
    // The system's record has room for one connection: the first of the machine now, if any.
    const std::vector<platform::RasConn> conns = platform::RasEnumConnections();
    held_.SetMonitored(conns.empty() ? platform::RasConn{} : conns.front());
    if (const platform::HRasConn conn = held_.Handle(); conn != 0) {
        // Frees the layer's handle of the finished connection.
        if (HangUpAndRelease(conn, stopEvent_.get())) held_.ReleaseHandle();
    }
    held_.MarkEnded(platform::LocalNow());
    Tell(ConnectionEvent::Down);
}

void ConnectionMonitor::OnHangUpRequest() {
    if (const platform::HRasConn conn = held_.Handle(); conn != 0) {
        if (HangUpAndRelease(conn, stopEvent_.get())) held_.ReleaseHandle();
    }
    Tell(ConnectionEvent::HangUpDone);
}

void ConnectionMonitor::Main(std::stop_token stop) {
    std::stop_callback wake(stop, [this] { stopEvent_->Set(); });
    platform::Event connectEvent, disconnectEvent;
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (platform::RasConnectionNotification(0, &connectEvent, platform::kRasNotifyConnection) ==
            platform::RasResult::Success)
            break;
        std::this_thread::yield();
    }
    platform::RasConn found;
    if (FindConnection(found)) Adopt(found, disconnectEvent);
    for (;;) {
        const platform::WaitOutcome which = platform::WaitAny(
            {&connectEvent, &disconnectEvent, hangUpEvent_.get(), stopEvent_.get()},
            platform::kInfinite);
        if (which.Is(0)) {
            if (held_.IsUp()) continue;
            if (FindConnection(found)) Adopt(found, disconnectEvent);
        } else if (which.Is(1)) {
            if (!held_.IsUp()) continue;
            OnDisconnect();
        } else if (which.Is(2)) {
            OnHangUpRequest();
        } else {
            break;  // the stop, or the wait failed
        }
    }
    platform::RasCancelNotifications(&connectEvent);
    platform::RasCancelNotifications(&disconnectEvent);
}
