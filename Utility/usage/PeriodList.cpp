#include "usage/PeriodList.h"

using platform::COleDateTime;
using platform::COleDateTimeSpan;
using platform::IsCalendarDate;

namespace {

void NormaliseMonth(int& month, int& year) {
    if (month < 1) {
        month += 12;
        --year;
    } else if (month > 12) {
        month -= 12;
        ++year;
    }
}

std::string Range(const COleDateTime& first, const COleDateTime& last) {
    return first.Format(kPeriodDateFormat) + " - " + last.Format(kPeriodDateFormat);
}

}  // namespace

void BuildPeriodList(std::vector<std::string>& list, int chargeDay, const COleDateTime& from,
                     const COleDateTime& to, COleDateTime* periodEnd) {
    if (!from.IsValid() || !to.IsValid()) return;
    if (chargeDay <= 0) {
        list.push_back(Range(from, to));
        return;
    }
    // Above 32 every day count gives calendar months, as 32 does; a hand-edited value of
    // millions must not count down day by day.
    if (chargeDay > 32) chargeDay = 32;
    platform::DateTimeFields t;
    to.GetFields(t);
    int endMonth = t.month + (t.day > chargeDay ? 1 : 0);
    int startMonth = endMonth - 1;
    int endYear = t.year, startYear = t.year;
    const COleDateTimeSpan lastSecond(0, 23, 59, 59);

    COleDateTime working = to;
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
        const COleDateTime first(startYear, startMonth, startDay, 0, 0, 0);
        working = COleDateTime(endYear, endMonth, endDay, 0, 0, 0);
        // Outside the calendar's range there is nothing more to list.
        if (!first.IsValid() || !working.IsValid()) return;
        const COleDateTime end = working + lastSecond;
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
