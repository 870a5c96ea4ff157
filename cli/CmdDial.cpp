// zr5ka-cli dial NAME | hangup [NAME] | connections | monitor [--any-device] [--seconds N]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CliCommand.h"
#include "CliHistory.h"
#include "platform/files/InstanceLock.h"
#include "dialup/StatisticsUpdate.h"
#include "CliSignals.h"
#include "common/DataPaths.h"
#include "common/SettingsFile.h"
#include "dialup/CDialupManager.h"
#include "dialup/ModemChoice.h"
#include "platform/ppp/PppdErrors.h"
#include "platform/ppp/Ras.h"

namespace {

constexpr int kStatisticsEveryMs = 2000;

constexpr unsigned kConnectionEventMessage = 0x8000 + 0x65;  // WM_APP+0x65

// Messages posted by the dialing layer and the monitor, handed to the command's own thread.
class MessageQueue : public platform::MessageTarget {
public:
    struct Message {
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    void Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        queue_.Push({message, wParam, lParam});
        ready_.Set();
    }
    // Waits for a message or an interruption (or timeoutMs); false when interrupted.
    bool Next(Message& out, bool& got, int timeoutMs) {
        got = false;
        if (auto m = queue_.Pop()) {
            out = *m;
            got = true;
            return true;
        }
        const int which = platform::WaitAny({&InterruptEvent(), &ready_}, timeoutMs);
        if (which == 0) return false;
        if (auto m = queue_.Pop()) {
            out = *m;
            got = true;
        }
        return true;
    }

private:
    platform::LockedQueue<Message> queue_;
    platform::Event ready_;
};

// The dial-up manager as the utility starts it.
void StartManager(CDialupManager& m) {
    const DataPaths paths = CurrentDataPaths();
    CUtilityConfig config;
    LoadUtilityConfig(paths.ini, config);
    const std::string modem(kCardModemName);
    m.Initialize(paths.dat.c_str(), paths.pbk.c_str(), modem.c_str(), config.PelicanMode);
}

void PrintFailure(int error, platform::HRasConn conn) {
    std::printf("result=%d\n", error);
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
    CDialupManager ras;
    StartManager(ras);
    MessageQueue queue;
    const int rc = ras.DialEntry(ctx.args[0].c_str(), nullptr, nullptr, nullptr, &queue);
    if (rc != 0) {
        PrintFailure(rc, 0);
        return 1;
    }
    const platform::HRasConn conn = ras.Connection;
    // The progress until connected or failed.
    for (;;) {
        MessageQueue::Message m;
        bool got;
        if (!queue.Next(m, got, 1000)) {
            ras.HangUp(false, true);
            std::puts("result=631");
            return 1;
        }
        if (!got || m.message != platform::kRasDialEventMessage) continue;
        // A failure comes with the state the dial had reached; that state was printed already.
        if (m.lParam == 0) std::printf("state=0x%04X\n", static_cast<unsigned>(m.wParam));
        std::fflush(stdout);
        if (m.lParam != 0) {
            PrintFailure(static_cast<int>(m.lParam), conn);
            ras.HangUp(false, true);
            return 1;
        }
        if (m.wParam == platform::kRasStateConnected) break;
    }
    std::puts("result=0");
    std::fflush(stdout);
    // Connected until interrupted, hung up from elsewhere, or the line drops. The figures are
    // read every few seconds, so that a line that drops (its interface gone) keeps the last.
    platform::Event gone;
    platform::RasConnectionNotification(conn, &gone, platform::kRasNotifyDisconnection);
    StatisticsCounters last;
    StatisticsTotals totals;
    auto look = [&] {
        platform::RasStats stats;
        if (platform::RasGetConnectionStatistics(conn, stats) == 0)
            AccumulateStatistics(stats, last, totals);
    };
    int which = platform::kWaitTimeout;
    while (which == platform::kWaitTimeout) {
        look();
        which = platform::WaitAny({&InterruptEvent(), &gone}, kStatisticsEveryMs);
    }
    platform::RasCancelNotifications(&gone);
    if (which == 0) look();
    platform::RasConnStatus status;
    int end = platform::kRasErrorUserDisconnection;
    if (which != 0 && platform::RasGetConnectStatus(conn, status) == 0 && status.dwError != 0)
        end = status.dwError;
    ras.HangUp(false, true);
    std::printf("disconnected=%d\n", end);
    std::fflush(stdout);
    // Recorded as the utility records its own connections; while a copy of the utility runs, it
    // has watched this connection as another program's and records it itself.
    if (platform::InstanceRunning(platform::InstanceLockFolder(), platform::kInstanceLockName))
        std::puts("recorded=by-utility");
    else
        (void)RecordFinishedConnection(ctx.args[0], totals.ConnectMilliseconds,
                                       totals.BytesSent, totals.BytesReceived);
    return 0;
}

int HangUpCommand(CliContext& ctx) {
    if (ctx.args.size() > 1) return CliUsageError("hangup");
    std::vector<platform::RasConn> conns;
    platform::RasEnumConnections(conns);
    int count = 0, failed = 0;
    for (const auto& c : conns) {
        // The utility's own dials (of any of its processes), or the one entry named.
        const bool ours = !ctx.args.empty() ? c.szEntryName == ctx.args[0] : c.byUtility;
        if (!ours) continue;
        const int rc = platform::RasHangUp(c.hrasconn);
        std::printf("hangup=%s result=%d\n", c.szEntryName.c_str(), rc);
        ++count;
        if (rc != 0) ++failed;
    }
    std::printf("count=%d\n", count);
    return failed ? 1 : 0;
}

int Connections(CliContext& ctx) {
    if (!ctx.args.empty()) return CliUsageError("connections");
    std::vector<platform::RasConn> conns;
    platform::RasEnumConnections(conns);
    for (const auto& c : conns) {
        platform::RasStats stats;
        platform::RasConnStatus status;
        platform::RasGetConnectStatus(c.hrasconn, status);
        const bool haveStats = platform::RasGetConnectionStatistics(c.hrasconn, stats) == 0;
        std::printf("entry=%s device=%s port=%s interface=%s state=0x%04X sent=%" PRIu32
                    " received=%" PRIu32 " duration=%" PRIu32 "\n",
                    c.szEntryName.c_str(), c.szDeviceName.c_str(), c.port.c_str(),
                    c.interface.c_str(), status.rasconnstate, haveStats ? stats.dwBytesXmited : 0,
                    haveStats ? stats.dwBytesRcved : 0, haveStats ? stats.dwConnectDuration : 0);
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
    CDialupManager ras;
    StartManager(ras);
    if (anyDevice) ras.AnyDevice = 1;
    MessageQueue queue;
    ras.StartMonitor(&queue, kConnectionEventMessage);
    std::puts("monitor=started");
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool connected = false;
    for (;;) {
        if (seconds >= 0 && std::chrono::steady_clock::now() >= end) break;
        MessageQueue::Message m;
        bool got;
        if (!queue.Next(m, got, 1000)) break;
        if (got && m.message == kConnectionEventMessage) {
            std::string entry;
            {
                auto lock = ras.LockConnectionFields();
                entry = ras.ConnectionEntryName;
            }
            std::printf("event=%u entry=%s\n", static_cast<unsigned>(m.wParam), entry.c_str());
            if (m.wParam == 0) connected = true;
            if (m.wParam == 1) connected = false;
        }
        if (connected && !got && ras.UpdateStatistics() == 0) {
            auto lock = ras.LockConnectionFields();
            std::printf("sent=%" PRId64 " received=%" PRId64 " milliseconds=%" PRIu64 "\n",
                        ras.BytesSent, ras.BytesReceived, ras.ConnectMilliseconds);
        }
        std::fflush(stdout);
    }
    ras.StopMonitor();
    std::puts("monitor=stopped");
    return 0;
}

CliRegistration dial({"dial",
                      "NAME  dial the entry (state=0xHHHH lines, result=); stays connected "
                      "until interrupted or hung up",
                      Dial, 60});
CliRegistration hangup({"hangup", "[NAME]  hang up the dials of the utility (or the entry NAME)",
                        HangUpCommand, 61});
CliRegistration connections(
    {"connections", "  every PPP connection: entry, device, port, interface, bytes, duration",
     Connections, 62});
CliRegistration monitor(
    {"monitor",
     "[--any-device] [--seconds N]  run the connection monitor (any device also with "
     "PelicanMode): "
     "event=0|1|2 and the statistics once a second",
     Monitor, 63});

}  // namespace
