#pragma once
// The journal of a connection while it runs: kept in the history file beside RAS_HISTORY, so a
// connection that is up when the utility crashes, is killed or loses power is still recorded
// (with its figures of the last refresh) at the next start. Pure rules; the file's part is in
// CHistoryDbRunning.cpp.
#include <chrono>
#include <cstdint>
#include <string>

// One row of RUNNING_CONNECTION as read; complete is false when a column is missing or of the
// wrong kind (a row written by hand, or damaged).
struct RunningConnection {
    std::int64_t link = 0;  // the link's handle (pppd's process id)
    std::string entry;
    double start = 0;    // automation dates
    double refresh = 0;  // the time of the last refresh
    std::int64_t milliseconds = 0;
    std::int64_t sent = 0;
    std::int64_t received = 0;
    bool complete = true;
};

// Written at most this often and at least once a minute.
inline constexpr std::chrono::seconds kRunningRefreshInterval{10};

bool RunningRefreshDue(std::chrono::steady_clock::time_point last,
                       std::chrono::steady_clock::time_point now);

enum class RunningFault {
    None,
    Torn,        // figures that cannot be: not recorded, the row dropped
    FromFuture,  // last refreshed after now: recorded with now as its end
};
RunningFault CheckRunning(const RunningConnection& r, double nowDays);

// Whether a link adopted now is the one the row was kept for: the same handle and entry, and a
// link already up at the row's last refresh. A process id used again belongs to a pppd started
// after the old one ended, so after that refresh; the adopted link's start is its own estimate
// (from the interface's pid file) and may differ from the row's by some seconds either way.
bool IsSameRunningLink(const RunningConnection& r, std::int64_t link, const std::string& entry,
                       double startDays);

// The end a row left behind is recorded with: its last refresh, never after now.
double SettledEnd(const RunningConnection& r, double nowDays);
