#include "dialup/CRasConnection.h"

#include <chrono>

#include "dialup/ModemChoice.h"
#include "dialup/DialEntryLookup.h"
#include "dialup/StatisticsUpdate.h"
#include "platform/base/AsciiCase.h"

namespace {

// UpdateStatistics answers this also when the connection is up but its counters cannot be read.
constexpr int kNoLiveConnection = 908;
// A hang-up ends within pppd's terminate handshake and the layer's kill after it.
constexpr auto kReleaseBound = std::chrono::seconds(30);

bool IsCardModem(const std::string& deviceName) {
    return platform::BeginsWithNoCase(deviceName, kCardModemName);
}

}  // namespace

// FieldsMutex is declared after MonitorThread and is destroyed before it, so leaving the join to
// the jthread's own destructor would let the thread use a dead mutex.
CRasConnection::~CRasConnection() { StopMonitor(); }

// Polls about every 5 ms until the status call fails, which means the handle is gone. Running into
// the bound also returns true, so callers forget the handle then as well.
bool CRasConnection::HangUpAndRelease(platform::HRasConn conn, platform::Event* stopped) {
    platform::RasHangUp(conn);
    platform::RasConnStatus status;
    const auto deadline = std::chrono::steady_clock::now() + kReleaseBound;
    // The layer tells a handle's end only through its status, as the system's does.
    while (platform::RasGetConnectStatus(conn, status) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        // Waiting on the stop event in place of sleeping lets StopMonitor cut the poll short.
        if (stopped && stopped->Wait(5)) return false;
        if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int CRasConnection::StartDial(const char* entryName, const char* userName, const char* password,
                              const char* phoneNumber, platform::MessageTarget* window) {
    platform::RasDialInput params;
    params.szEntryName = entryName ? entryName : "";
    platform::RasDialTarget target;
    // The stored parameters are read if they can be; a failure only leaves them empty.
    const int lookup = LookUpDialEntry(PhonebookPath, params.szEntryName, target, params);
    // Only null keeps the stored value; an empty string replaces it with nothing.
    if (userName) params.szUserName = userName;
    if (password) params.szPassword = password;
    if (phoneNumber) params.szPhoneNumber = phoneNumber;
    {
        std::lock_guard<std::mutex> lock(FieldsMutex);
        ConnectionEntryName = params.szEntryName;
        Connection = 0;
        BytesSent = BytesReceived = 0;
        ConnectMilliseconds = 0;
        LastBytesSent = LastBytesReceived = LastDuration = 0;
        // OnDisconnect fills in the current time only while this is not valid, so an end left from
        // the previous connection would be kept for the new one.
        ConnectionEnd.SetStatus(platform::COleDateTime::null);
        Connected = 0;
    }
    // Checked only after the reset, so that a dial that finds no entry does not leave the last
    // connection's figures showing.
    if (lookup != 0) return lookup;
    platform::HRasConn handle = 0;
    const int rc = platform::RasDial(target, params, window, handle);
    // Stored before rc is examined, because HangUp works on Connection: a failed dial can still
    // leave a handle to release. With handle 0 that HangUp returns at once.
    Connection = handle;
    if (rc != 0) {
        HangUp(false, true);
        return rc;
    }
    return 0;
}

// With no handle it returns before the event is set, so no HangUpDone follows and the caller must
// not wait for one. The asynchronous form leaves Connection set until the monitor has released it;
// the waiting form blocks the calling thread, up to kReleaseBound.
int CRasConnection::HangUp(bool asynchronous, bool wait) {
    const platform::HRasConn conn = Connection;
    if (conn == 0) return 0;
    if (asynchronous) {
        if (HangUpEvent) HangUpEvent->Set();
        return 0;
    }
    if (wait)
        HangUpAndRelease(conn);
    else
        platform::RasHangUp(conn);
    Connection = 0;
    return 0;
}

// Asks the layer directly, so it can differ from Connected, which changes only when the monitor
// adopts or drops a connection.
int CRasConnection::IsConnected() {
    const platform::HRasConn conn = Connection;
    platform::RasConnStatus status;
    return conn != 0 && platform::RasGetConnectStatus(conn, status) == 0 &&
                   status.rasconnstate == platform::kRasStateConnected
               ? 1
               : 0;
}

int CRasConnection::FindActiveConnection(platform::RasConn& out) {
    std::vector<platform::RasConn> conns;
    platform::RasEnumConnections(conns);
    for (const auto& c : conns) {
        platform::RasConnStatus status;
        if (platform::RasGetConnectStatus(c.hrasconn, status) != 0 ||
            status.rasconnstate != platform::kRasStateConnected)
            continue;
        // Connections dialled by other programs count too; out is written only on a match.
        if (AnyDevice != 0 || IsCardModem(c.szDeviceName)) {
            out = c;
            return 1;
        }
    }
    return 0;
}

int CRasConnection::FindDroppedOwnConnection(platform::RasConn& out) {
    // Our dial came up and its line dropped before this thread looked: it is adopted all the
    // same, so that its end is reported (and recorded) like any other.
    const platform::HRasConn conn = Connection;
    platform::RasConnStatus status;
    if (conn == 0 || platform::RasGetConnectStatus(conn, status) != 0 || !status.connectedOnce ||
        status.rasconnstate == platform::kRasStateConnected ||
        (AnyDevice == 0 && !IsCardModem(status.szDeviceName)))
        return 0;
    out = {};
    out.hrasconn = conn;
    {
        std::lock_guard<std::mutex> lock(FieldsMutex);
        out.szEntryName = ConnectionEntryName;
    }
    out.szDeviceType = status.szDeviceType;
    out.szDeviceName = status.szDeviceName;
    out.ownDial = out.byUtility = true;
    return 1;
}

int CRasConnection::UpdateStatistics() {
    platform::HRasConn conn;
    {
        // Held only for the copy: the layer is queried without the lock, so the monitor thread is
        // not blocked meanwhile.
        std::lock_guard<std::mutex> lock(FieldsMutex);
        conn = MonitoredConnection.hrasconn;
    }
    platform::RasConnStatus status;
    if (conn == 0 || platform::RasGetConnectStatus(conn, status) != 0 ||
        status.rasconnstate != platform::kRasStateConnected)
        return kNoLiveConnection;
    platform::RasStats stats;
    if (platform::RasGetConnectionStatistics(conn, stats) != 0) return kNoLiveConnection;
    std::lock_guard<std::mutex> lock(FieldsMutex);
    StatisticsCounters last{LastBytesSent, LastBytesReceived, LastDuration};
    StatisticsTotals totals{BytesSent, BytesReceived, ConnectMilliseconds};
    AccumulateStatistics(stats, last, totals);
    LastBytesSent = last.LastBytesSent;
    LastBytesReceived = last.LastBytesReceived;
    LastDuration = last.LastDuration;
    BytesSent = totals.BytesSent;
    BytesReceived = totals.BytesReceived;
    ConnectMilliseconds = totals.ConnectMilliseconds;
    return 0;
}

void CRasConnection::SetConnectionEnd(const platform::COleDateTime& end) {
    std::lock_guard<std::mutex> lock(FieldsMutex);
    ConnectionEnd = end;
}

int CRasConnection::StartMonitor(platform::MessageTarget* window, unsigned message) {
    // The thread is joined by StopMonitor, never left behind: joinable means running.
    if (MonitorThread.joinable()) return 0;
    NotifyWindow = window;
    NotifyMessage = message;
    // Manual: once asked to stop, every wait of the thread sees it.
    StopEvent = std::make_unique<platform::Event>(platform::Event::ResetMode::Manual);
    HangUpEvent = std::make_unique<platform::Event>();
    // Started last, since the thread uses the events, the window and the message from its first
    // steps.
    MonitorThread = std::jthread([this](std::stop_token stop) { MonitorMain(stop); });
    return 0;
}

int CRasConnection::StopMonitor() {
    if (!MonitorThread.joinable()) return 0;
    // Runs MonitorMain's stop callback, which sets StopEvent and wakes the wait. The events may go
    // only after the join, and the monitor thread itself must not call this, as it would join
    // itself.
    MonitorThread.request_stop();
    MonitorThread.join();
    StopEvent.reset();
    HangUpEvent.reset();
    return 0;
}

void CRasConnection::Post(ConnectionEvent event) {
    // A monitor being stopped tells nothing more: its window may be going.
    if (NotifyWindow && !StopEvent->TryAcquire())
        NotifyWindow->Post(NotifyMessage, static_cast<std::uintptr_t>(event), 0);
}

// MonitoredConnection must be filled in first. The exchange takes its handle only when Connection
// is 0, so the handle of our own dial is never overwritten.
void CRasConnection::Adopt(platform::Event& disconnectEvent) {
    platform::HRasConn monitored;
    {
        std::lock_guard<std::mutex> lock(FieldsMutex);
        monitored = MonitoredConnection.hrasconn;
        platform::HRasConn none = 0;
        Connection.compare_exchange_strong(none, monitored);  // a connection dialled elsewhere
        BytesSent = BytesReceived = 0;
        ConnectMilliseconds = 0;
        LastBytesSent = LastBytesReceived = LastDuration = 0;
        Connected = 1;
        ConnectionEntryName = MonitoredConnection.szEntryName;
    }
    platform::RasConnectionNotification(monitored, &disconnectEvent,
                                        platform::kRasNotifyDisconnection);
    Post(ConnectionEvent::Up);
}

void CRasConnection::OnDisconnect() {
    std::vector<platform::RasConn> conns;
    platform::RasEnumConnections(conns);
    {
        std::lock_guard<std::mutex> lock(FieldsMutex);
        MonitoredConnection = conns.empty() ? platform::RasConn{} : conns.front();
    }
    if (const platform::HRasConn conn = Connection; conn != 0) {
        // Frees the layer's handle of the finished connection.
        if (HangUpAndRelease(conn, StopEvent.get())) Connection = 0;
    }
    {
        std::lock_guard<std::mutex> lock(FieldsMutex);
        // Cleared, with the end time set, before Down is posted, so the receiver finds the final
        // state.
        Connected = 0;
        if (!ConnectionEnd.IsValid()) ConnectionEnd = platform::COleDateTime::GetCurrentTime();
    }
    Post(ConnectionEvent::Down);
}

// Leaves Connected and the end time to OnDisconnect, which the disconnect signal triggers
// separately. HangUpDone is posted even if the handle has gone meanwhile, so the request is still
// answered.
void CRasConnection::OnHangUpRequest() {
    if (const platform::HRasConn conn = Connection; conn != 0) {
        if (HangUpAndRelease(conn, StopEvent.get())) Connection = 0;
    }
    Post(ConnectionEvent::HangUpDone);
}

void CRasConnection::MonitorMain(std::stop_token stop) {
    // If the stop was requested before this line, the callback runs right here, so an early
    // StopMonitor is not lost.
    std::stop_callback wake(stop, [this] { StopEvent->Set(); });
    platform::Event connectEvent, disconnectEvent;
    for (int attempt = 0; attempt < 11; ++attempt) {
        if (platform::RasConnectionNotification(0, &connectEvent, platform::kRasNotifyConnection) ==
            0)
            break;
        std::this_thread::yield();
    }
    platform::RasConn found;
    // Looked for after registering: a connection that comes up in between is signalled, where the
    // opposite order could miss it.
    if (FindActiveConnection(found) || FindDroppedOwnConnection(found)) {
        {
            std::lock_guard<std::mutex> lock(FieldsMutex);
            MonitoredConnection = found;
        }
        Adopt(disconnectEvent);
    }
    for (;;) {
        // The result is the position in this list, so the branches below depend on its order.
        const int which =
            platform::WaitAny({&connectEvent, &disconnectEvent, HangUpEvent.get(), StopEvent.get()},
                              platform::kInfinite);
        if (which == 0) {
            // One connection is followed at a time; a further one is not adopted while this one is
            // up.
            if (Connected == 1) continue;
            if (FindActiveConnection(found) || FindDroppedOwnConnection(found)) {
                {
                    std::lock_guard<std::mutex> lock(FieldsMutex);
                    MonitoredConnection = found;
                }
                Adopt(disconnectEvent);
            }
        } else if (which == 1) {
            // A signal with nothing adopted would otherwise post a second Down.
            if (Connected == 0) continue;
            OnDisconnect();
        } else if (which == 2) {
            OnHangUpRequest();
        } else {
            break;  // StopEvent, or the wait failed
        }
    }
    // Both events are locals, so the layer must let go of them before they are destroyed.
    platform::RasCancelNotifications(&connectEvent);
    platform::RasCancelNotifications(&disconnectEvent);
}
