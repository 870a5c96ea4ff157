#include "platform/base/OleDate.h"

#include <chrono>

namespace platform {

namespace {

namespace chr = std::chrono;

}  // namespace

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    // Any year: the calendar repeats every 400 years, and the remainder is a year chrono holds.
    const chr::month_day_last md{chr::month(static_cast<unsigned>(month))};
    const chr::year_month_day_last last{chr::year(year % 400), md};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

bool IsCalendarDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

COleDateTimeSpan::COleDateTimeSpan(std::int64_t days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) +
             (static_cast<double>(hours) * 3600.0 + minutes * 60.0 + seconds) / 86400.0) {}

COleDateTime::COleDateTime(double dt) : m_dt(dt) {
    m_status = LocalTimeOf(dt) ? valid : invalid;
}

COleDateTime COleDateTime::FromLocalTime(LocalTime t) {
    if (!IsInCalendarRange(t)) {
        COleDateTime bad;
        bad.m_status = invalid;
        return bad;
    }
    return COleDateTime(AutomationDateOf(t));
}

std::optional<LocalTime> COleDateTime::ToLocalTime() const {
    if (m_status != valid) return std::nullopt;
    return LocalTimeOf(m_dt);
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    Assign(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime() {
    return FromLocalTime(LocalNow());
}

void COleDateTime::Assign(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || !IsCalendarDate(year, month, day) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return;
    }
    const chr::year_month_day date{chr::year(year), chr::month(static_cast<unsigned>(month)),
                                   chr::day(static_cast<unsigned>(day))};
    m_dt = AutomationDateOf(chr::local_days(date) + chr::hours(hour) + chr::minutes(minute) +
                            chr::seconds(second));
    m_status = valid;
}

double COleDateTime::LinearDays() const {
    return LinearDaysOf(m_dt);
}

COleDateTime COleDateTime::FromLinearDays(double days) {
    return COleDateTime(AutomationDateOfLinearDays(days));
}

std::optional<DateTimeFields> COleDateTime::Fields() const {
    const std::optional<LocalTime> t = ToLocalTime();
    if (!t) return std::nullopt;
    const chr::local_days day = chr::floor<chr::days>(*t);
    const chr::year_month_day date(day);
    const chr::hh_mm_ss<chr::seconds> time(*t - day);
    DateTimeFields out;
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.hour = static_cast<int>(time.hours().count());
    out.minute = static_cast<int>(time.minutes().count());
    out.second = static_cast<int>(time.seconds().count());
    return out;
}

std::string COleDateTime::Format(std::string_view format) const {
    const std::optional<LocalTime> t = ToLocalTime();
    return t ? FormatLocalTime(*t, format) : std::string();
}

bool COleDateTime::ParseDateTime(std::string_view text) {
    const std::optional<LocalTime> t = ParseLocalTime(text);
    if (!t) {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    m_dt = AutomationDateOf(*t);
    m_status = valid;
    return true;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
    if (m_status != valid || span.m_status != COleDateTimeSpan::valid) {
        COleDateTime r = *this;
        if (r.m_status == valid) r.m_status = invalid;
        return r;
    }
    return FromLinearDays(LinearDays() + span.m_span);
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
    COleDateTimeSpan negative(-span.m_span);
    negative.m_status = span.m_status;
    return *this + negative;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    COleDateTimeSpan r(LinearDays() - other.LinearDays());
    if (m_status != valid || other.m_status != valid) r.m_status = COleDateTimeSpan::invalid;
    return r;
}

}  // namespace platform
