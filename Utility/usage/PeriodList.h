#pragma once
// Billing periods. A period is handed around as a PeriodRange text: "YYYY/MM/DD - YYYY/MM/DD",
// first and last day, both inclusive.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/AutomationDate.h"

inline constexpr const char* kPeriodDateFormat = "%Y/%m/%d";

// Appends the periods from the one holding `to` back to the one holding `from`, newest first.
// Charge day 1-30 closes a period on that day of the month (or the last day of a shorter month);
// 31 and 32 give calendar months; 0 or below gives one item from `from` to `to` and leaves
// periodEnd alone. periodEnd, when given, gets 23:59:59 of the last day of the last item listed.
// Nothing is appended when a bound is no time or lies outside the calendar's range.
void BuildPeriodList(std::vector<std::string>& list, int chargeDay,
                     std::optional<platform::LocalTime> from, std::optional<platform::LocalTime> to,
                     std::optional<platform::LocalTime>* periodEnd = nullptr);

// The first and the last day of a PeriodRange ("YYYY/MM/DD" each).
std::string PeriodStartText(std::string_view range);
std::string PeriodEndText(std::string_view range);
