// The journal of the running connection: refreshed while a connection is up, settled at the
// start and when the monitor adopts a connection, so a connection that was up when the utility
// crashed or was killed is recorded once with the figures of its last refresh.
#include <cstdio>
#include <optional>

#include "windows/app/CUtilityApp.h"
#include "windows/main/CUtilityDlg.h"
#include "platform/process/ProcessName.h"

namespace {

void Say(const std::vector<std::string>& said) {
    for (const auto& s : said) std::fprintf(stderr, "zr5ka-utility: %s\n", s.c_str());
}

}  // namespace

void CUtilityDlg::SettleLeftConnections() {
    // A row whose pppd still runs waits for the monitor to adopt it again.
    std::vector<std::string> said;
    const std::int32_t rc = m_app.m_dialup.Usage().SettleRunning(
        platform::COleDateTime::GetCurrentTime(),
        [](const RunningConnection& r) { return platform::IsProcessNamed(r.link, "pppd"); }, said);
    Say(said);
    if (rc != kHistoryOk && rc != kHistoryNotOpen)
        std::fprintf(stderr, "zr5ka-utility: the running connections left behind could not be "
                             "recorded (history result %d); they are kept for the next start\n", rc);
    if (!said.empty()) m_app.m_dialup.Usage().ReloadPeriodTotals();
}

void CUtilityDlg::KeepRunningJournal(bool adopted) {
    CDialupManager& d = m_app.m_dialup;
    const auto now = std::chrono::steady_clock::now();
    if (!adopted && !RunningRefreshDue(m_lastJournalWrite, now)) return;
    const ConnectionSnapshot c = d.Usage().Connection();
    const std::int64_t link = c.link;
    if (link == 0) return;
    const platform::COleDateTime stamp = platform::COleDateTime::GetCurrentTime();
    bool kept = d.Usage().RunningLink == link;
    if (adopted) {
        // Rows of other links are over; the row of this one (the same pppd, adopted again after a
        // crash) goes on and is recorded with the connection's end.
        const double start = c.start.m_dt;
        const std::int64_t same = link;
        const std::string& entry = c.entry;
        std::vector<std::string> said;
        std::optional<RunningConnection> continued;
        d.Usage().SettleRunning(
            stamp,
            [&](const RunningConnection& r) {
                const bool sameLink = IsSameRunningLink(r, same, entry, start);
                if (sameLink) continued = r;
                return sameLink;
            },
            said);
        Say(said);
        if (continued) {
            d.Usage().ContinueRunning(*continued);
            kept = true;
        }
        if (!said.empty()) d.Usage().ReloadPeriodTotals();
    }
    // The journal is for the utility's own connections (and one of them adopted again after a
    // crash); another program's connection is recorded by the program that dialled it.
    if (!kept && m_s.m_state != OwnConnection) return;
    const std::int32_t rc = d.Usage().RefreshRunning(stamp);
    if (rc != kHistoryOk && rc != kHistoryNotOpen && !m_journalFailSaid) {
        std::fprintf(stderr, "zr5ka-utility: the running connection cannot be kept in the history "
                             "file (history result %d)\n", rc);
        m_journalFailSaid = true;
    }
    m_lastJournalWrite = now;
}
