#include "platform/base/OleDate.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

namespace chr = std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;
// Day 0 of the automation calendar, 1899-12-30, counted from 1970-01-01.
constexpr std::int64_t kOleEpochFromUnix = -25569;
// 0100-01-01 00:00:00 and 9999-12-31 23:59:59 as seconds since 1899-12-30.
constexpr std::int64_t kMinSeconds = -657434LL * kSecondsPerDay;
constexpr std::int64_t kMaxSeconds = 2958465LL * kSecondsPerDay + kSecondsPerDay - 1;

// Days since 1970-01-01 of a proleptic Gregorian date (a date of the calendar).
std::int64_t DaysFromCivil(int y, int m, int d) {
    const chr::year_month_day date{chr::year(y), chr::month(static_cast<unsigned>(m)),
                                   chr::day(static_cast<unsigned>(d))};
    return chr::sys_days(date).time_since_epoch().count();
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    const chr::year_month_day date{chr::sys_days(chr::days(z))};
    year = static_cast<int>(date.year());
    month = static_cast<int>(static_cast<unsigned>(date.month()));
    day = static_cast<int>(static_cast<unsigned>(date.day()));
}

// Whole seconds since 1899-12-30 of a linear day count, rounded to the nearest second;
// false when outside the range (or not a number).
bool LinearToSeconds(double linear, std::int64_t& seconds) {
    if (!std::isfinite(linear)) return false;
    const double s = std::round(linear * static_cast<double>(kSecondsPerDay));
    if (s < static_cast<double>(kMinSeconds) || s > static_cast<double>(kMaxSeconds)) return false;
    seconds = static_cast<std::int64_t>(s);
    return true;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void Append2(std::string& out, int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    out += buf;
}

// Reads 1 to maxDigits decimal digits at pos.
bool ReadNumber(std::string_view s, std::size_t& pos, int maxDigits, int& value) {
    int n = 0;
    value = 0;
    while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n > 0;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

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
    std::int64_t s;
    m_status = LinearToSeconds(LinearDays(), s) ? valid : invalid;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime COleDateTime::GetCurrentTime() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (t == static_cast<std::time_t>(-1) || !::localtime_r(&t, &tm)) {
        COleDateTime bad;
        bad.m_status = invalid;
        return bad;
    }
    return COleDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    if (year < 100 || year > 9999 || !IsCalendarDate(year, month, day) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const std::int64_t n = DaysFromCivil(year, month, day) - kOleEpochFromUnix;
    const double tod = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    m_dt = n >= 0 ? static_cast<double>(n) + tod : static_cast<double>(n) - tod;
    m_status = valid;
    return 0;
}

double COleDateTime::LinearDays() const {
    if (m_dt >= 0.0 || !std::isfinite(m_dt)) return m_dt;
    const double whole = std::trunc(m_dt);
    return whole + (whole - m_dt);
}

COleDateTime COleDateTime::FromLinearDays(double days) {
    double dt = days;
    if (days < 0.0) {
        const double whole = std::floor(days);
        const double frac = days - whole;
        dt = frac == 0.0 ? whole : whole - frac;
    }
    return COleDateTime(dt);
}

bool COleDateTime::GetFields(DateTimeFields& out) const {
    std::int64_t s;
    if (m_status != valid || !LinearToSeconds(LinearDays(), s)) return false;
    const std::int64_t days = FloorDiv(s, kSecondsPerDay);
    const std::int64_t sod = s - days * kSecondsPerDay;
    CivilFromDays(days + kOleEpochFromUnix, out.year, out.month, out.day);
    out.hour = static_cast<int>(sod / 3600);
    out.minute = static_cast<int>(sod / 60 % 60);
    out.second = static_cast<int>(sod % 60);
    return true;
}

int COleDateTime::Field(int DateTimeFields::*field) const {
    DateTimeFields f;
    return GetFields(f) ? f.*field : -1;
}

int COleDateTime::GetYear() const {
    return Field(&DateTimeFields::year);
}
int COleDateTime::GetMonth() const {
    return Field(&DateTimeFields::month);
}
int COleDateTime::GetDay() const {
    return Field(&DateTimeFields::day);
}
int COleDateTime::GetHour() const {
    return Field(&DateTimeFields::hour);
}
int COleDateTime::GetMinute() const {
    return Field(&DateTimeFields::minute);
}
int COleDateTime::GetSecond() const {
    return Field(&DateTimeFields::second);
}

std::string COleDateTime::Format(std::string_view format) const {
    DateTimeFields f;
    if (!GetFields(f)) return {};
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i]) {
            case 'Y': {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", f.year);
                out += buf;
                break;
            }
            case 'y':
                Append2(out, f.year % 100);
                break;
            case 'm':
                Append2(out, f.month);
                break;
            case 'd':
                Append2(out, f.day);
                break;
            case 'H':
                Append2(out, f.hour);
                break;
            case 'M':
                Append2(out, f.minute);
                break;
            case 'S':
                Append2(out, f.second);
                break;
            case '%':
                out += '%';
                break;
            default:
                out += '%';
                out += format[i];
        }
    }
    return out;
}

bool COleDateTime::ParseDateTime(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    const std::string_view s = text.substr(b, e - b);
    std::size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, sec = 0;
    bool ok = ReadNumber(s, pos, 4, y) && Expect(s, pos, '/') && ReadNumber(s, pos, 2, mo) &&
              Expect(s, pos, '/') && ReadNumber(s, pos, 2, d);
    if (ok && pos < s.size()) {
        std::size_t gap = pos;
        while (pos < s.size() && s[pos] == ' ') ++pos;
        ok = pos > gap && ReadNumber(s, pos, 2, h) && Expect(s, pos, ':') &&
             ReadNumber(s, pos, 2, mi) && Expect(s, pos, ':') && ReadNumber(s, pos, 2, sec);
    }
    if (!ok || pos != s.size()) {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    return SetDateTime(y, mo, d, h, mi, sec) == 0;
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
