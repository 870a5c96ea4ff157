#pragma once
// The charge model: which plan is in force, the byte thresholds derived from the settings, and
// the charge of a billing period in whole yen. Pure functions over the settings record.
#include <cstdint>

#include "common/UtilityConfig.h"

// Derived once per change of the settings. -1 in ActivePlan: no plan in force.
struct PlanFigures {
    std::int32_t ActivePlan = -1;
    std::int32_t BaseFee = 0;      // yen included with the free allowance (plans 1 and 3)
    std::int32_t CapFee = 0;       // flat fee or cap (plans 2, 3 and 4)
    std::int64_t FreeBytes = 0;    // end of the free allowance
    std::int64_t CapBytes = 0;     // where the charge reaches CapFee
    std::int64_t NoticeBytes = 0;  // where the charge reaches the notice amount; 0 = no notice
};

// Charge returned when no plan is in force.
inline constexpr std::int32_t kNoCharge = -1;

PlanFigures ComputePlanFigures(const ChargeSettings& settings);

// The charge for the period's bytes, given what is left of the free allowance and of the way to
// the cap (neither below 0). At least 1 yen where a metered rule applies; kNoCharge without a plan.
// Whether a plan (0-4) has the figures it charges with, given which groups are there: the unit
// price, the free allowance, the monthly cap.
bool PlanHasItsFigures(int plan, bool price, bool free, bool cap);

std::int32_t ComputeChargeFor(const ChargeSettings& settings, const PlanFigures& plan,
                              std::int64_t periodBytes, std::int64_t freeLeft,
                              std::int64_t capLeft);
