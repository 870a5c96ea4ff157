#pragma once
// The forecast of the billing period holding a time, read from the history (and the running
// connection): the figures the forecast page, the tip, the early warning and the command line
// show.
#include <optional>

#include "platform/base/AutomationDate.h"
#include "usage/HistoryResult.h"
#include "usage/PeriodForecast.h"

class CUsageAccount;

struct ForecastReading {
    // Of the history's reading: a sum that cannot be read counts as none (as the period's running
    // figures do), and says so here.
    HistoryResult result = HistoryResult::Ok;
    // None with a closing day of 0 ("do not reset"): a period without an end has no forecast.
    std::optional<PeriodBounds> period;
    ForecastInput input;
    PeriodForecast forecast;
};

// includeRunning: the running connection's bytes count as used (and recent).
ForecastReading ReadPeriodForecast(CUsageAccount& account, platform::LocalTime now,
                                   bool includeRunning);
