#pragma once
// The early warning of the charge notice while connected: given once a billing period, when the
// whole period's pace reaches the notice amount within the chosen days. The period it was given
// in is kept in the settings file before it is shown, so a restart does not give it again (as
// the charge notice, which the period's use itself keeps). The days are read again from the
// file now and then, so a change on the plan page holds without telling it.
#include <optional>
#include <string>

#include "platform/base/AutomationDate.h"
#include "usage/ForecastReading.h"
#include "usage/ForecastSettings.h"

class EarlyWarning {
public:
    explicit EarlyWarning(std::string iniPath);

    // Due now: the period is taken as warned (here and in the file) before true returns.
    [[nodiscard]] bool Check(const ForecastReading& reading, platform::LocalTime now);
    int Days() const { return settings_.earlyWarningDays; }

    static constexpr std::chrono::seconds kReloadEvery{10};

private:
    std::string iniPath_;
    ForecastSettings settings_;
    std::optional<platform::LocalTime> loaded_;
};
