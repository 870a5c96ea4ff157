// zr5ka-cli dial NAME | hangup [NAME] | connections | monitor [--any-device] [--seconds N]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "CliCommand.h"
#include "CliHistory.h"
#include "platform/files/InstanceLock.h"
#include "dialup/StatisticsUpdate.h"
#include "CliSignals.h"
#include "ResultNumbers.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "dialup/CDialupManager.h"
#include "dialup/ModemChoice.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"

namespace {

// Provides the commands that dial an entry, hang up, list the PPP connections and run the
// connection monitor. Dial and Monitor each start a CDialupManager and give it a MessageQueue,
// which carries its messages over to the command's own thread and wakes that same wait on an
// interruption. After connecting, Dial samples the statistics until the connection ends, then
// hangs up and sees to the history record. The hangup and connections commands need no manager and
// work directly on the platform's list of connections.
constexpr int kStatisticsEveryMs = 2000;

// What the dialing layer or the monitor tells from its thread, handed to the command's own.
template <class T>
class Inbox {
public:
    // Valid while the inbox lives.
    std::function<void(const T&)> Sink() {
        return [this](const T& item) {
            queue_.Push(item);
            ready_.Set();
        };
    }
    // Waits for an item or an interruption (or timeoutMs); false when interrupted.
    bool Next(T& out, bool& got, int timeoutMs) {
        got = false;
        if (auto item = queue_.Pop()) {
            out = *item;
            got = true;
            return true;
        }
        if (platform::WaitAny({&InterruptEvent(), &ready_}, timeoutMs).Is(0)) return false;
        if (auto item = queue_.Pop()) {
            out = *item;
            got = true;
        }
        return true;
    }

private:
    platform::LockedQueue<T> queue_;
    platform::Event ready_;
};

// The dial-up manager as the utility starts it.
void StartManager(CDialupManager& m) {
    const DataPaths paths = CurrentDataPaths();
    CUtilityConfig config;
    LoadUtilityConfig(paths.ini, config);
    const std::string modem(kCardModemName);
    m.Initialize(paths.dat.c_str(), paths.pbk.c_str(), modem.c_str(), config.AcceptOtherModems);
}

void PrintFailure(platform::RasResult error, platform::HRasConn conn) {
    std::printf("result=%d\n", ResultNumber(error));
    // The cause with pppd's last message when there is one, else the error's meaning.
    std::string detail = platform::RasDialFailureDetail(conn);
    std::string reason = detail.substr(0, detail.find("\n\n"));
    if (const auto last = detail.rfind('\n'); !reason.empty() && last >= reason.size() + 2 &&
                                               last != std::string::npos)
        reason += " (pppd: " + detail.substr(last + 1) + ")";
    if (reason.empty()) reason = platform::RasErrorReason(error);
    if (!reason.empty()) std::printf("reason=%s\n", reason.c_str());
}

int Dial(CliContext& ctx) {
    if (ctx.args.size() != 1) return CliUsageError("dial");
    InterruptEvent();
    Inbox<platform::DialEvent> progress;
    CDialupManager ras;
    StartManager(ras);
    Dialer& dialer = ras.Dialing();
    const platform::RasResult rc = dialer.Dial(ctx.args[0], progress.Sink());
    if (rc != platform::RasResult::Success) {
        PrintFailure(rc, 0);
        return 1;
    }
    const platform::HRasConn conn = dialer.Handle();
    // The progress until connected or failed.
    for (;;) {
        platform::DialEvent p;
        bool got;
        if (!progress.Next(p, got, 1000)) {
            dialer.HangUp(true);
            std::printf("result=%d\n", ResultNumber(platform::RasResult::UserDisconnection));
            return 1;
        }
        if (!got) continue;
        // A failure comes with the step the dial had reached; that step was printed already.
        if (!p.Failed()) std::printf("state=0x%04X\n", StepNumber(p.step));
        std::fflush(stdout);
        if (p.Failed()) {
            PrintFailure(p.failure, conn);
            dialer.HangUp(true);
            return 1;
        }
        if (p.step == platform::DialStep::Connected) break;
    }
    std::puts("result=0");
    std::fflush(stdout);
    // Connected until interrupted, hung up from elsewhere, or the line drops. The figures are
    // read every few seconds, so that a line that drops (its interface gone) keeps the last.
    platform::Event gone;
    // Refused only for an event that is not valid; this one is.
    (void)platform::RasConnectionNotification(conn, &gone, platform::kRasNotifyDisconnection);
    StatisticsCounters last;
    StatisticsTotals totals;
    auto look = [&] {
        platform::RasStats stats;
        if (platform::RasGetConnectionStatistics(conn, stats) == platform::RasResult::Success)
            AccumulateStatistics(stats, last, totals);
    };
    platform::WaitOutcome which{platform::WaitOutcome::End::TimedOut};
    while (which.TimedOut()) {
        look();
        which = platform::WaitAny({&InterruptEvent(), &gone}, kStatisticsEveryMs);
    }
    platform::RasCancelNotifications(&gone);
    if (which.Is(0)) look();
    platform::RasConnStatus status;
    platform::RasResult end = platform::RasResult::UserDisconnection;
    if (!which.Is(0) && platform::RasGetConnectStatus(conn, status) == platform::RasResult::Success &&
        status.error != platform::RasResult::Success)
        end = status.error;
    dialer.HangUp(true);
    std::printf("disconnected=%d\n", ResultNumber(end));
    std::fflush(stdout);
    // Recorded as the utility records its own connections; while a copy of the utility runs, it
    // has watched this connection as another program's and records it itself.
    if (platform::InstanceRunning(platform::InstanceLockFolder(), platform::kInstanceLockName))
        std::puts("recorded=by-utility");
    else  // it prints what it recorded or why not; the exit status stays the dial's
        (void)RecordFinishedConnection(ctx.args[0], totals.ConnectMilliseconds,
                                       totals.BytesSent, totals.BytesReceived);
    return 0;
}

int HangUpCommand(CliContext& ctx) {
    if (ctx.args.size() > 1) return CliUsageError("hangup");
    const std::vector<platform::RasConn> conns = platform::RasEnumConnections();
    int count = 0, failed = 0;
    for (const auto& c : conns) {
        // The utility's own dials (of any of its processes), or the one entry named.
        const bool ours = !ctx.args.empty() ? c.entryName == ctx.args[0] : c.byUtility;
        if (!ours) continue;
        const platform::RasResult rc = platform::RasHangUp(c.handle);
        std::printf("hangup=%s result=%d\n", c.entryName.c_str(), ResultNumber(rc));
        ++count;
        if (rc != platform::RasResult::Success) ++failed;
    }
    std::printf("count=%d\n", count);
    return failed ? 1 : 0;
}

int Connections(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("connections");
    const std::vector<platform::RasConn> conns = platform::RasEnumConnections();
    for (const auto& c : conns) {
        platform::RasStats stats;
        platform::RasConnStatus status;
        // A link gone since the listing prints as its status was left (the first step).
        (void)platform::RasGetConnectStatus(c.handle, status);
        const bool haveStats =
            platform::RasGetConnectionStatistics(c.handle, stats) == platform::RasResult::Success;
        std::printf("entry=%s device=%s port=%s interface=%s state=0x%04X sent=%" PRIu32
                    " received=%" PRIu32 " duration=%" PRIu32 "\n",
                    c.entryName.c_str(), c.deviceName.c_str(), c.port.c_str(), c.interface.c_str(),
                    StepNumber(status.state), haveStats ? stats.bytesSent : 0,
                    haveStats ? stats.bytesReceived : 0, haveStats ? stats.connectMilliseconds : 0);
    }
    std::printf("count=%zu\n", conns.size());
    return 0;
}

int Monitor(CliContext& ctx) {
    int seconds = -1;
    bool anyDevice = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] == "--any-device") {
            anyDevice = true;
        } else if (ctx.args[i] == "--seconds" && i + 1 < ctx.args.size()) {
            seconds = std::atoi(ctx.args[++i].c_str());
        } else {
            return CliUsageError("monitor");
        }
    }
    InterruptEvent();
    Inbox<ConnectionChange> changes;
    CDialupManager ras;
    StartManager(ras);
    ConnectionMonitor& monitor = ras.Monitor();
    if (anyDevice) monitor.SetAnyDevice(true);
    monitor.Start(changes.Sink());
    std::puts("monitor=started");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool connected = false;
    for (;;) {
        if (seconds >= 0 && std::chrono::steady_clock::now() >= end) break;
        ConnectionChange change;
        bool got;
        if (!changes.Next(change, got, 1000)) break;
        if (got) {
            std::printf("event=%u entry=%s\n", static_cast<unsigned>(change.event),
                        change.snapshot.entry.c_str());
            if (change.event == ConnectionEvent::Up) connected = true;
            if (change.event == ConnectionEvent::Down) connected = false;
        }
        if (connected && !got && monitor.UpdateStatistics()) {
            const ConnectionSnapshot s = monitor.Snapshot();
            std::printf("sent=%" PRId64 " received=%" PRId64 " milliseconds=%" PRIu64 "\n", s.sent,
                        s.received, s.milliseconds);
        }
        std::fflush(stdout);
    }
    monitor.Stop();
    std::puts("monitor=stopped");
    return 0;
}

CliRegistration dial({"dial",
                      "NAME  dial the entry (state=0xHHHH lines, result=); stays connected "
                      "until interrupted or hung up",
                      Dial, 60, CliGroup::Connections});
CliRegistration hangup({"hangup", "[NAME]  hang up the dials of the utility (or the entry NAME)",
                        HangUpCommand, 61, CliGroup::Connections});
CliRegistration connections(
    {"connections", "  every PPP connection: entry, device, port, interface, bytes, duration",
     Connections, 62, CliGroup::Connections});
CliRegistration monitor(
    {"monitor",
     "[--any-device] [--seconds N]  run the connection monitor (any device also with "
     "PelicanMode): "
     "event=0|1|2 and the statistics once a second",
     Monitor, 63, CliGroup::Connections});

}  // namespace
