#pragma once
// The connection monitor: a thread that watches every connection of the machine, adopts the one
// over the card's modem (also one another program dialled), hangs up when asked, and publishes a
// snapshot of the held connection with each of its steps (up, down, hang-up done). The figures
// are counted when asked (UpdateStatistics) and read as snapshots.
//
// Threads: Start, Stop, RequestHangUp, UpdateStatistics and Snapshot are called from one thread
// (the user-interface thread, or the command line's); the monitor thread writes the held
// connection in its adoption, disconnect and hang-up steps (HeldConnection guards it) and then
// publishes. Stop returns when the thread has ended: a hang-up it is waiting for is left to the
// layer (the handle stays held), and nothing is published after it.
#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

#include "platform/base/Event.h"
#include "platform/ppp/RasTypes.h"
#include "usage/ConnectionSnapshot.h"

class HeldConnection;

class ConnectionMonitor {
public:
    // Each change, from the monitor's thread: it must not block (a queued call, a queue).
    using Publish = std::function<void(const ConnectionChange&)>;

    explicit ConnectionMonitor(HeldConnection& held) : held_(held) {}
    ~ConnectionMonitor();
    ConnectionMonitor(const ConnectionMonitor&) = delete;
    ConnectionMonitor& operator=(const ConnectionMonitor&) = delete;

    // Connections over any device count, not only those over the card's modem.
    void SetAnyDevice(bool any) { anyDevice_ = any; }

    // Starts the thread (nothing when it runs already).
    void Start(Publish publish);
    // Ends the thread (at once when none runs).
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // Asks the thread to hang up the held connection; HangUpDone follows. Nothing when no
    // connection is held.
    void RequestHangUp();
    // Adds the monitored link's counters to the held connection's figures; false when no
    // connection is up (nothing changes then).
    [[nodiscard]] bool UpdateStatistics();
    ConnectionSnapshot Snapshot() const;

private:
    void Main(std::stop_token stop);
    // The connection over the card's modem (or any device) that is up, or our own dial that came
    // up and has dropped already.
    bool FindConnection(platform::RasConn& out) const;
    bool FindActiveConnection(platform::RasConn& out) const;
    bool FindDroppedOwnConnection(platform::RasConn& out) const;
    void Adopt(const platform::RasConn& found, platform::Event& disconnectEvent);
    void OnDisconnect();
    void OnHangUpRequest();
    void Tell(ConnectionEvent event);

    HeldConnection& held_;
    std::atomic<bool> anyDevice_{false};
    Publish publish_;
    std::unique_ptr<platform::Event> stopEvent_;
    std::unique_ptr<platform::Event> hangUpEvent_;
    std::jthread thread_;
};
