#pragma once
// The billing period's forecast: where the volume and the charge will be at the period's end if
// the use goes on at its pace, and how many bytes a day keep the period under the notice amount
// and under the cap. Pure functions over the plan and the period's figures.
#include <cstdint>
#include <optional>

#include "common/UtilityConfig.h"
#include "platform/base/AutomationDate.h"
#include "usage/ChargeModel.h"

// The recent days whose pace is the band's other side beside the whole period's.
inline constexpr int kRecentDays = 7;

// The period holding a time: its first and last second.
struct PeriodBounds {
    platform::LocalTime start;
    platform::LocalTime end;
};
// The billing period of a closing day (as in PeriodList.h) that holds now; none with a closing
// day of 0 or below ("do not reset": the period has no end to look ahead to) or outside the
// calendar.
std::optional<PeriodBounds> CurrentPeriod(int chargeDay, platform::LocalTime now);
// The first second of the recent days: 00:00 of the day kRecentDays - 1 before now's, not
// before the period's start.
platform::LocalTime RecentStart(const PeriodBounds& period, platform::LocalTime now);

struct ForecastInput {
    PeriodBounds period;
    platform::LocalTime now;
    std::int64_t usedBytes = 0;    // the period so far, the running connection included
    std::int64_t recentBytes = 0;  // of those, the ones since recentStart
    platform::LocalTime recentStart;
};

struct PeriodForecast {
    // Today to the period's last day, both counted; at least 1.
    int daysLeft = 1;
    std::int64_t usedBytes = 0;
    // At the period's end: at the whole period's pace, at the recent days' pace, and the band
    // (the smaller and the larger of the two).
    std::int64_t bytes = 0;
    std::int64_t recentPaceBytes = 0;
    std::int64_t lowBytes = 0;
    std::int64_t highBytes = 0;
    // The charges of bytes, lowBytes and highBytes under the plan; kNoCharge without one.
    std::int32_t charge = kNoCharge;
    std::int32_t lowCharge = kNoCharge;
    std::int32_t highCharge = kNoCharge;
    // Bytes a day that keep the period under the notice amount (0 once it is reached); none
    // where the plan gives no notice.
    std::optional<std::int64_t> noticeBudget;
    // The same under the cap; none where the plan has no metered cap (the flat plan has none).
    std::optional<std::int64_t> capBudget;
    bool noticeReached = false;
    bool capReached = false;
    // When the whole period's pace reaches the notice amount, if it does within the period.
    std::optional<platform::LocalTime> noticeAt;
};

PeriodForecast ForecastPeriod(const ChargeSettings& settings, const PlanFigures& plan,
                              const ForecastInput& input);

// The early warning: due when the notice is not reached yet and the whole period's pace reaches
// it within `days` days of now. days 0 (or below) is off.
bool IsEarlyWarningDue(const PeriodForecast& forecast, platform::LocalTime now, int days);
