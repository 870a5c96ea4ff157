#include "usage/RunningConnection.h"

namespace {

constexpr double kSecond = 1.0 / 86400.0;
// Clocks of one machine, steps of a second and the rounding of a date: a minute is plenty.
constexpr double kFutureSlack = 60 * kSecond;
// An adopted link's start is measured from its interface, the row's from the dial's end.
constexpr double kUpByRefreshSlack = 10 * kSecond;

}  // namespace

bool RunningRefreshDue(std::chrono::steady_clock::time_point last,
                       std::chrono::steady_clock::time_point now) {
    return now - last >= kRunningRefreshInterval;
}

RunningFault CheckRunning(const RunningConnection& r, double nowDays) {
    if (!r.complete || r.entry.empty() || r.milliseconds < 0 || r.sent < 0 || r.received < 0 ||
        r.start <= 0 || r.refresh < r.start)
        return RunningFault::Torn;
    // The duration cannot be longer than the time between start and refresh (a second's slack).
    if (static_cast<double>(r.milliseconds) / 86400000.0 > r.refresh - r.start + kSecond)
        return RunningFault::Torn;
    if (r.refresh > nowDays + kFutureSlack) return RunningFault::FromFuture;
    return RunningFault::None;
}

bool IsSameRunningLink(const RunningConnection& r, std::int64_t link, const std::string& entry,
                       double startDays) {
    return r.link == link && r.entry == entry && startDays < r.refresh + kUpByRefreshSlack;
}

double SettledEnd(const RunningConnection& r, double nowDays) {
    return r.refresh < nowDays ? r.refresh : nowDays;
}
