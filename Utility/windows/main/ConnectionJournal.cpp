// The connection controller's records: the journal of the running connection, refreshed while a
// connection is up and settled at the start and when the monitor adopts a connection, so that a
// connection that was up when the utility crashed or was killed is recorded once with the
// figures of its last refresh; and the record of a connection whose end the window closing
// overtook.
#include <QCoreApplication>
#include <cstdio>
#include <optional>

#include "platform/base/OleDate.h"
#include "platform/process/ProcessName.h"
#include "usage/CUsageAccount.h"
#include "dialup/ConnectionMonitor.h"
#include "dialup/Dialer.h"
#include "windows/main/ConnectionCardSide.h"
#include "windows/main/ConnectionController.h"

namespace {

void Say(const std::vector<std::string>& said) {
    for (const auto& s : said) std::fprintf(stderr, "zr5ka-utility: %s\n", s.c_str());
}

}  // namespace

void ConnectionController::SettleLeftConnections() {
    CUsageAccount& usage = dialup_.usage;
    // A row whose pppd still runs waits for the monitor to adopt it again.
    std::vector<std::string> said;
    const std::int32_t rc = usage.SettleRunning(
        platform::COleDateTime::GetCurrentTime(),
        [](const RunningConnection& r) { return platform::IsProcessNamed(r.link, "pppd"); }, said);
    Say(said);
    if (rc != kHistoryOk && rc != kHistoryNotOpen)
        std::fprintf(stderr,
                     "zr5ka-utility: the running connections left behind could not be "
                     "recorded (history result %d); they are kept for the next start\n",
                     rc);
    if (!said.empty()) usage.ReloadPeriodTotals();
}

void ConnectionController::KeepRunningJournal(bool adopted) {
    CUsageAccount& usage = dialup_.usage;
    const auto now = std::chrono::steady_clock::now();
    if (!adopted && !RunningRefreshDue(lastJournalWrite_, now)) return;
    const ConnectionSnapshot c = usage.Connection();
    if (c.link == 0) return;
    const platform::COleDateTime stamp = platform::COleDateTime::GetCurrentTime();
    bool kept = usage.RunningLink == c.link;
    if (adopted) {
        // Rows of other links are over; the row of this one (the same pppd, adopted again after a
        // crash) goes on and is recorded with the connection's end.
        std::vector<std::string> said;
        std::optional<RunningConnection> continued;
        usage.SettleRunning(
            stamp,
            [&](const RunningConnection& r) {
                const bool sameLink = IsSameRunningLink(r, c.link, c.entry, c.start.m_dt);
                if (sameLink) continued = r;
                return sameLink;
            },
            said);
        Say(said);
        if (continued) {
            usage.ContinueRunning(*continued);
            kept = true;
        }
        if (!said.empty()) usage.ReloadPeriodTotals();
    }
    // The journal is for the utility's own connections (and one of them adopted again after a
    // crash); another program's connection is recorded by the program that dialled it.
    if (!kept && card_.State().m_state != OwnConnection) return;
    const std::int32_t rc = usage.RefreshRunning(stamp);
    if (rc != kHistoryOk && rc != kHistoryNotOpen && !journalFailSaid_) {
        std::fprintf(stderr,
                     "zr5ka-utility: the running connection cannot be kept in the history "
                     "file (history result %d)\n",
                     rc);
        journalFailSaid_ = true;
    }
    lastJournalWrite_ = now;
}

void ConnectionController::RecordEndedConnection() {
    // A connection hung up just before the window closes: the monitor's report of its end may
    // still wait in the queue, or the monitor may have stopped before it saw the end. Either
    // way the connection would be missing from the history; it is recorded here instead.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    CUsageAccount& usage = dialup_.usage;
    if (!connectionUnrecorded_ || endSessionRecorded_ || dialup_.dialer.IsConnected()) return;
    // The monitor may have seen the end without telling it (it was being stopped).
    const ConnectionSnapshot c = dialup_.monitor.Snapshot();
    if (c.state == ConnectionState::Ended) usage.ConnectionEndSeen(c.end);
    usage.RecordConnection(!usage.ConnectionEnd().IsValid());
    connectionUnrecorded_ = false;
}
