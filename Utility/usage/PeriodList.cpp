#include "usage/PeriodList.h"

using platform::IsInCalendarRange;
using platform::LocalTime;

namespace {

namespace chr = std::chrono;

void NormaliseMonth(int& month, int& year) {
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
}

std::string Range(LocalTime first, LocalTime last) {
    return platform::FormatLocalTime(first, kPeriodDateFormat) + " - " +
           platform::FormatLocalTime(last, kPeriodDateFormat);
}

chr::year_month_day Date(int year, int month, int day) {
    return chr::year(year) / chr::month(static_cast<unsigned>(month)) /
           chr::day(static_cast<unsigned>(day));
}

bool IsCalendarDate(int year, int month, int day) {
    return Date(year, month, day).ok();
}

LocalTime DayOf(int year, int month, int day) {
    return chr::local_days{Date(year, month, day)};
}

}  // namespace

void BuildPeriodList(std::vector<std::string>& list, int chargeDay,
                     std::optional<LocalTime> fromTime, std::optional<LocalTime> toTime,
                     std::optional<LocalTime>* periodEnd) {
    if (!fromTime || !toTime || !IsInCalendarRange(*fromTime) || !IsInCalendarRange(*toTime))
        return;
    const LocalTime from = *fromTime, to = *toTime;
    if (chargeDay <= 0) {
        list.push_back(Range(from, to));
        return;
    }
    // Above 32 every day count gives calendar months, as 32 does; a hand-edited value of
    // millions must not count down day by day.
    if (chargeDay > 32) chargeDay = 32;
    const chr::year_month_day t{chr::floor<chr::days>(to)};
    const int toYear = static_cast<int>(t.year());
    const int toDay = static_cast<int>(static_cast<unsigned>(t.day()));
    int endMonth = static_cast<int>(static_cast<unsigned>(t.month())) + (toDay > chargeDay ? 1 : 0);
    int startMonth = endMonth - 1;
    int endYear = toYear, startYear = toYear;
    const chr::seconds lastSecond = chr::hours(23) + chr::minutes(59) + chr::seconds(59);

    LocalTime working = to;
    while (!(working < from)) {
        NormaliseMonth(startMonth, startYear);
        // The day after the charge day, moving into the next month past day 31.
        int startDay = chargeDay + 1;
        for (;; ++startDay) {
            if (startDay > 31) {
                startDay = 1;
                if (++startMonth > 12) {
                    startMonth = 1;
                    ++startYear;
                }
            }
            if (IsCalendarDate(startYear, startMonth, startDay)) break;
        }
        NormaliseMonth(endMonth, endYear);
        // The charge day, or the last day of a shorter month.
        int endDay = chargeDay;
        for (;; --endDay) {
            if (endDay < 1) {
                endDay = 31;
                if (--endMonth < 1) {
                    endMonth = 12;
                    --endYear;
                }
            }
            if (IsCalendarDate(endYear, endMonth, endDay)) break;
        }
        const LocalTime first = DayOf(startYear, startMonth, startDay);
        working = DayOf(endYear, endMonth, endDay);
        // Outside the calendar's range there is nothing more to list.
        if (!IsInCalendarRange(first) || !IsInCalendarRange(working)) return;
        const LocalTime end = working + lastSecond;
        if (end < from) return;
        list.push_back(Range(first, working));
        if (periodEnd) *periodEnd = end;
        if (startMonth == endMonth) {
            startMonth -= 2;
            endMonth -= 1;
        } else {
            startMonth -= 1;
            endMonth -= 1;
        }
    }
}

std::string PeriodStartText(std::string_view range) {
    return std::string(range.substr(0, 10));
}

std::string PeriodEndText(std::string_view range) {
    return std::string(range.size() >= 10 ? range.substr(range.size() - 10) : range);
}
