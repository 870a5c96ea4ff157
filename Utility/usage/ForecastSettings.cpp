#include "usage/ForecastSettings.h"

#include "platform/files/Ini.h"

namespace {
constexpr std::string_view kDaysKey = "EarlyWarningDays";
constexpr std::string_view kWarnedKey = "EarlyWarningPeriod";
}  // namespace

ForecastSettings LoadForecastSettings(const std::string& iniPath) {
    ForecastSettings s;
    const int days = platform::GetPrivateProfileInt(kSectionForecast, kDaysKey, 0, iniPath);
    s.earlyWarningDays = days >= 0 && days <= kMaxEarlyWarningDays ? days : 0;
    s.warnedPeriod = platform::GetPrivateProfileString(kSectionForecast, kWarnedKey, "", iniPath);
    return s;
}

bool SaveEarlyWarningDays(const std::string& iniPath, int days) {
    return platform::WritePrivateProfileInt(kSectionForecast, kDaysKey, days, iniPath);
}

bool SaveWarnedPeriod(const std::string& iniPath, const std::string& periodStart) {
    return platform::WritePrivateProfileString(kSectionForecast, kWarnedKey, periodStart, iniPath);
}
