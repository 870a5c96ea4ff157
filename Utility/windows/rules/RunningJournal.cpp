#include "windows/rules/RunningJournal.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/AutomationDate.h"
#include "platform/process/ProcessName.h"
#include "usage/CUsageAccount.h"
#include "usage/RunningConnection.h"

namespace {

void Say(const std::vector<std::string>& said) {
    for (const auto& s : said) std::fprintf(stderr, "zr5ka-utility: %s\n", s.c_str());
}

// The number a log line gives for a history result: its value, as the command line prints it.
int LoggedNumber(HistoryResult result) {
    return static_cast<int>(result);
}

}  // namespace

void RunningJournal::SettleLeftBehind() {
    std::vector<std::string> said;
    const HistoryResult rc = usage_.SettleRunning(
        platform::LocalNow(),
        [](const RunningConnection& r) { return platform::IsProcessNamed(r.link, "pppd"); }, said);
    Say(said);
    if (rc != HistoryResult::Ok && rc != HistoryResult::NotOpen)
        std::fprintf(stderr,
                     "zr5ka-utility: the running connections left behind could not be "
                     "recorded (history result %d); they are kept for the next start\n",
                     LoggedNumber(rc));
    if (!said.empty()) usage_.ReloadPeriodTotals();
}

void RunningJournal::Keep(bool adopted, bool ownConnection) {
    const auto now = std::chrono::steady_clock::now();
    if (!adopted && !RunningRefreshDue(lastWrite_, now)) return;
    const ConnectionSnapshot c = usage_.Connection();
    if (c.link == 0) return;
    const platform::LocalTime stamp = platform::LocalNow();
    bool kept = usage_.RunningLink == c.link;
    if (adopted) {
        std::vector<std::string> said;
        std::optional<RunningConnection> continued;
        // A history that cannot be written was said when it was opened; the journal goes on.
        (void)usage_.SettleRunning(
            stamp,
            [&](const RunningConnection& r) {
                // The row's start is stored; the link's is set beside it as stored (no start:
                // the epoch's 0).
                const double start = c.start ? platform::AutomationDateOf(*c.start) : 0.0;
                const bool sameLink = IsSameRunningLink(r, c.link, c.entry, start);
                if (sameLink) continued = r;
                return sameLink;
            },
            said);
        Say(said);
        if (continued) {
            usage_.ContinueRunning(*continued);
            kept = true;
        }
        if (!said.empty()) usage_.ReloadPeriodTotals();
    }
    // Another program's connection is recorded by the program that dialled it.
    if (!kept && !ownConnection) return;
    const HistoryResult rc = usage_.RefreshRunning(stamp);
    if (rc != HistoryResult::Ok && rc != HistoryResult::NotOpen && !failSaid_) {
        std::fprintf(stderr,
                     "zr5ka-utility: the running connection cannot be kept in the history "
                     "file (history result %d)\n",
                     LoggedNumber(rc));
        failSaid_ = true;
    }
    lastWrite_ = now;
}
