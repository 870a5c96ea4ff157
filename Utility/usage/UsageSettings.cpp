/*
 * Loads the charge settings into an account, then recomputes its plan.
 */
#include "usage/UsageSettings.h"

#include "common/SettingsFile.h"

void LoadChargePlan(const std::string& iniPath, CUsageAccount& account) {
    // The cast selects the plain record's overload; without it this function would call itself
    // endlessly.
    LoadChargePlan(iniPath, static_cast<ChargeSettings&>(account));
    account.RecomputePlan();
}
