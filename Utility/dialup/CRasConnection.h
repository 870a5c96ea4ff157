#pragma once
// The connection side of the dial-up manager: dialing an entry, hanging up, the connection's
// traffic and time, and the connection monitor thread, which tells the main window when a
// connection over the card modem comes up, goes down and when an asked hang-up has finished
// (ConnectionEvent).
//
// Threads: the UI thread calls every operation; the monitor thread writes the shared fields in
// its adoption, disconnect and hang-up steps before it posts. `Connection` and `Connected` are
// atomic; the other shared fields (MonitoredConnection, the last counters and the connection
// fields of ConnectionFields) are written under FieldsMutex, and a reader on another thread than
// the UI thread takes LockConnectionFields(). StopMonitor returns when the monitor thread has
// ended: a hang-up it is waiting for is left to the layer (the handle stays in `Connection`), and
// nothing is posted after it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <stop_token>
#include <thread>

#include "dialup/ConnectionEvent.h"
#include "usage/ConnectionFields.h"
#include "platform/base/Event.h"
#include "platform/process/MessageTarget.h"
#include "platform/ppp/Ras.h"

class CRasConnection : public ConnectionFields {
public:
    CRasConnection() = default;
    virtual ~CRasConnection();
    CRasConnection(const CRasConnection&) = delete;
    CRasConnection& operator=(const CRasConnection&) = delete;

    // Null arguments: the entry's stored user name, password and phone number.
    int StartDial(const char* entryName, const char* userName, const char* password,
                  const char* phoneNumber, platform::MessageTarget* window);
    int HangUp(bool asynchronous, bool wait);
    int IsConnected();
    int FindActiveConnection(platform::RasConn& out);
    // Our own dial, which came up and has dropped already (1), else 0.
    int FindDroppedOwnConnection(platform::RasConn& out);
    int UpdateStatistics();
    int StartMonitor(platform::MessageTarget* window, unsigned message);
    int StopMonitor();

    std::unique_lock<std::mutex> LockConnectionFields() const {
        return std::unique_lock<std::mutex>(FieldsMutex);
    }
    // The main window records the end of a hang-up it asked for; the monitor keeps that time.
    void SetConnectionEnd(const platform::COleDateTime& end);

    std::atomic<platform::HRasConn> Connection{0};
    platform::RasConn MonitoredConnection;
    std::atomic<int> AnyDevice{0};
    std::string PhonebookPath;
    std::string ModemName;
    std::unique_ptr<platform::Event> StopEvent;
    std::unique_ptr<platform::Event> HangUpEvent;
    std::jthread MonitorThread;
    unsigned NotifyMessage = 0;
    platform::MessageTarget* NotifyWindow = nullptr;
    std::uint32_t LastBytesSent = 0;
    std::uint32_t LastBytesReceived = 0;
    std::uint32_t LastDuration = 0;
    std::atomic<int> Connected{0};

protected:
    mutable std::mutex FieldsMutex;

private:
    void MonitorMain(std::stop_token stop);
    void Adopt(platform::Event& disconnectEvent);
    void OnDisconnect();
    void OnHangUpRequest();
    void Post(ConnectionEvent event);
    // RasHangUp, then waits (bounded) until the handle is gone; false when the wait was cut short
    // by `stopped` (the monitor is being stopped) and the handle is still there.
    static bool HangUpAndRelease(platform::HRasConn conn, platform::Event* stopped = nullptr);
};
