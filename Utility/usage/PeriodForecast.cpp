#include "usage/PeriodForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "usage/PeriodList.h"

using platform::LocalTime;

namespace {

namespace chr = std::chrono;

constexpr double kDaySeconds = 86400.0;
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

// A byte count held inside the type: a hostile history can sum to anything.
std::int64_t Bytes(double x) {
    if (!(x > 0)) return 0;
    if (x >= 9.2233720368547758e18) return kMax64;
    return static_cast<std::int64_t>(x);
}

double Seconds(LocalTime from, LocalTime to) {
    return static_cast<double>((to - from).count());
}

// bytes used over elapsed seconds, carried on over the seconds ahead. The pace is taken over at
// least one day, so that a first hour's use is not taken for every hour to come. Multiplied
// before dividing: whole figures give whole results.
double Ahead(std::int64_t bytes, double elapsed, double ahead) {
    return static_cast<double>(std::max<std::int64_t>(bytes, 0)) * ahead /
           std::max(elapsed, kDaySeconds);
}

std::int32_t ChargeOf(const ChargeSettings& s, const PlanFigures& p, std::int64_t bytes) {
    const std::int64_t freeLeft = std::max<std::int64_t>(p.FreeBytes - bytes, 0);
    const std::int64_t capLeft =
        p.CapBytes > bytes ? p.CapBytes - bytes : 0;  // CapBytes is never below 0
    return ComputeChargeFor(s, p, bytes, freeLeft, capLeft);
}

std::int64_t PerDay(std::int64_t limit, std::int64_t used, int days) {
    return limit > used ? (limit - used) / days : 0;
}

}  // namespace

std::optional<PeriodBounds> CurrentPeriod(int chargeDay, LocalTime now) {
    if (chargeDay <= 0) return std::nullopt;
    std::vector<std::string> list;
    std::optional<LocalTime> end;
    BuildPeriodList(list, chargeDay, now, now, &end);
    if (list.empty() || !end) return std::nullopt;
    const std::optional<LocalTime> start = platform::ParseLocalTime(PeriodStartText(list[0]));
    if (!start) return std::nullopt;
    return PeriodBounds{*start, *end};
}

LocalTime RecentStart(const PeriodBounds& period, LocalTime now) {
    const LocalTime day = chr::floor<chr::days>(now) - chr::days(kRecentDays - 1);
    return std::max(day, period.start);
}

PeriodForecast ForecastPeriod(const ChargeSettings& s, const PlanFigures& p,
                              const ForecastInput& in) {
    PeriodForecast f;
    const PeriodBounds& period = in.period;
    // A clock set back before the period (or on past it) counts as its start (or its end):
    // no negative days and no division by them.
    const LocalTime last = std::max(period.start, period.end);
    const LocalTime endNext = last + chr::seconds(1);
    const LocalTime now = std::clamp(in.now, period.start, endNext);
    f.daysLeft = std::max(
        1, static_cast<int>((chr::floor<chr::days>(last) - chr::floor<chr::days>(now)).count()) +
               1);
    f.usedBytes = std::max<std::int64_t>(in.usedBytes, 0);
    const double remaining = Seconds(now, endNext);
    const double used = static_cast<double>(f.usedBytes);
    const double elapsed = Seconds(period.start, now);
    f.bytes = Bytes(used + Ahead(f.usedBytes, elapsed, remaining));
    const LocalTime recentStart = std::clamp(in.recentStart, period.start, now);
    const std::int64_t recent = std::clamp<std::int64_t>(in.recentBytes, 0, f.usedBytes);
    f.recentPaceBytes = Bytes(used + Ahead(recent, Seconds(recentStart, now), remaining));
    f.lowBytes = std::min(f.bytes, f.recentPaceBytes);
    f.highBytes = std::max(f.bytes, f.recentPaceBytes);
    f.charge = ChargeOf(s, p, f.bytes);
    f.lowCharge = ChargeOf(s, p, f.lowBytes);
    f.highCharge = ChargeOf(s, p, f.highBytes);

    if (p.NoticeBytes > 0) {
        f.noticeReached = f.usedBytes >= p.NoticeBytes;
        f.noticeBudget = PerDay(p.NoticeBytes, f.usedBytes, f.daysLeft);
        if (!f.noticeReached && f.usedBytes > 0) {
            // The seconds the whole period's pace takes to the notice amount.
            const double toNotice = std::ceil(static_cast<double>(p.NoticeBytes - f.usedBytes) *
                                              std::max(elapsed, kDaySeconds) / used);
            if (toNotice < remaining)
                f.noticeAt = now + chr::seconds(static_cast<std::int64_t>(toNotice));
        }
    }
    // Plans 2 and 3 meter up to a cap; the flat plan (4) charges its fee whatever the volume.
    if ((p.ActivePlan == 2 || p.ActivePlan == 3) && p.CapBytes > 0) {
        f.capReached = f.usedBytes >= p.CapBytes;
        f.capBudget = PerDay(p.CapBytes, f.usedBytes, f.daysLeft);
    }
    return f;
}

bool IsEarlyWarningDue(const PeriodForecast& f, LocalTime now, int days) {
    if (days <= 0 || f.noticeReached || !f.noticeAt) return false;
    return *f.noticeAt - now <= chr::days(days);
}
