#include "usage/ForecastReading.h"

#include "usage/CUsageAccount.h"
#include "usage/PeriodList.h"

using platform::LocalTime;

namespace {

std::int64_t Plus(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

std::string Day(LocalTime t) {
    return platform::FormatLocalTime(t, kPeriodDateFormat);
}

}  // namespace

ForecastReading ReadPeriodForecast(CUsageAccount& account, LocalTime now, bool includeRunning) {
    ForecastReading r;
    r.period = CurrentPeriod(account.ChargeDay, now);
    if (!r.period) return r;
    ForecastInput& in = r.input;
    in.period = *r.period;
    in.now = now;
    in.recentStart = RecentStart(*r.period, now);
    // The sums are per day of the connections' ends: a day is the finest cut they give.
    PeriodTotals period, recent;
    r.result = account.HistoryDb.GetPeriodTotals(Day(r.period->start), Day(r.period->end), period);
    if (r.result == HistoryResult::Ok)
        r.result = account.HistoryDb.GetPeriodTotals(Day(in.recentStart), Day(now), recent);
    in.usedBytes = Plus(period.sent, period.received);
    in.recentBytes = Plus(recent.sent, recent.received);
    if (includeRunning) {
        const ConnectionSnapshot& c = account.Connection();
        const std::int64_t running = Plus(c.sent, c.received);
        in.usedBytes = Plus(in.usedBytes, running);
        in.recentBytes = Plus(in.recentBytes, running);
    }
    r.forecast = ForecastPeriod(account, account, in);
    return r;
}
