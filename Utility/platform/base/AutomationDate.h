#pragma once
// Times inside the utility are local wall-clock times, std::chrono::local_seconds: what the
// windows show and what billing periods are cut by. Where a file stores a time (the history
// database's columns, its journal of running connections) it is an automation date: a double
// counting days since 1899-12-30 00:00, the fraction being the time of day. Before that day the
// whole part counts back and the fraction still counts forward (-1.25 is 1899-12-29 06:00).
// The functions here are where the two meet. The calendar's range is 0100-01-01 to
// 9999-12-31 23:59:59.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using LocalTime = std::chrono::local_seconds;
// A span in days, its fraction included: how the history stores and sums durations.
using DayCount = std::chrono::duration<double, std::ratio<86400>>;

// 1899-12-30 00:00, day 0 of the automation dates.
inline constexpr std::chrono::local_days kAutomationEpoch{std::chrono::year{1899} / 12 / 30};
inline constexpr LocalTime kFirstLocalTime{
    std::chrono::local_days{std::chrono::year{100} / 1 / 1}};
inline constexpr LocalTime kLastLocalTime{
    std::chrono::local_days{std::chrono::year{9999} / 12 / 31} + std::chrono::seconds{86399}};

inline constexpr bool IsInCalendarRange(LocalTime t) {
    return t >= kFirstLocalTime && t <= kLastLocalTime;
}

// The automation date of a time in the range: the same double the files have always held for it.
double AutomationDateOf(LocalTime t);
// The time an automation date stands for, to the nearest second; none when it is no number or
// lies outside the range.
std::optional<LocalTime> LocalTimeOf(double automationDate);

// An automation date as days since 1899-12-30 counted straight through (-0.75 for -1.25), in
// which stored values are ordered and subtracted; and back.
double LinearDaysOf(double automationDate);
double AutomationDateOfLinearDays(double linearDays);

// Now, the local wall-clock time (the zone and its daylight saving time of TZ or the system),
// whole seconds.
LocalTime LocalNow();

// %Y %m %d %H %M %S %y and %%; other characters are copied.
std::string FormatLocalTime(LocalTime t, std::string_view format);
// "YYYY/MM/DD" or "YYYY/MM/DD HH:MM:SS" (blanks around it allowed), a date of the range; none
// otherwise.
std::optional<LocalTime> ParseLocalTime(std::string_view text);

}  // namespace platform
