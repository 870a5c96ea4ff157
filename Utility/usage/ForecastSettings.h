#pragma once
// The forecast's settings in the settings file, a section of their own: the early warning's days
// (0: off) and the period it was last given in, so that it comes once a period across restarts,
// as the charge notice does.
#include <string>
#include <string_view>

inline constexpr std::string_view kSectionForecast = "FORECAST";
inline constexpr int kMaxEarlyWarningDays = 30;

struct ForecastSettings {
    int earlyWarningDays = 0;  // 0 (off) to kMaxEarlyWarningDays
    std::string warnedPeriod;  // the first day ("YYYY/MM/DD") of the period last warned in
};

// A value outside 0 to kMaxEarlyWarningDays (a hand-edited file) reads as off.
ForecastSettings LoadForecastSettings(const std::string& iniPath);
[[nodiscard]] bool SaveEarlyWarningDays(const std::string& iniPath, int days);
[[nodiscard]] bool SaveWarnedPeriod(const std::string& iniPath, const std::string& periodStart);
