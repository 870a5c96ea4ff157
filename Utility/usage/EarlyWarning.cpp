#include "usage/EarlyWarning.h"

#include <utility>

#include "usage/PeriodList.h"

EarlyWarning::EarlyWarning(std::string iniPath) : iniPath_(std::move(iniPath)) {}

bool EarlyWarning::Check(const ForecastReading& reading, platform::LocalTime now) {
    // A clock set back reads the file again too.
    if (!loaded_ || now - *loaded_ >= kReloadEvery || now < *loaded_) {
        settings_ = LoadForecastSettings(iniPath_);
        loaded_ = now;
    }
    if (!reading.period || !IsEarlyWarningDue(reading.forecast, now, settings_.earlyWarningDays))
        return false;
    const std::string period = platform::FormatLocalTime(reading.period->start, kPeriodDateFormat);
    if (settings_.warnedPeriod == period) return false;
    settings_.warnedPeriod = period;
    // A file that cannot be written still warns once in this run.
    (void)SaveWarnedPeriod(iniPath_, period);
    return true;
}
