#include "platform/base/AutomationDate.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {

namespace chr = std::chrono;

constexpr double kSecondsPerDay = 86400.0;
constexpr std::int64_t kFirstSecond = (kFirstLocalTime - kAutomationEpoch).count();
constexpr std::int64_t kLastSecond = (kLastLocalTime - kAutomationEpoch).count();

void Append(std::string& out, const char* format, int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, value);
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

double AutomationDateOf(LocalTime t) {
    const chr::local_days day = chr::floor<chr::days>(t);
    const auto n = static_cast<double>((day - kAutomationEpoch).count());
    const double timeOfDay = static_cast<double>((t - day).count()) / kSecondsPerDay;
    return n >= 0 ? n + timeOfDay : n - timeOfDay;
}

std::optional<LocalTime> LocalTimeOf(double automationDate) {
    const double linear = LinearDaysOf(automationDate);
    if (!std::isfinite(linear)) return std::nullopt;
    const double s = std::round(linear * kSecondsPerDay);
    if (s < static_cast<double>(kFirstSecond) || s > static_cast<double>(kLastSecond))
        return std::nullopt;
    return kAutomationEpoch + chr::seconds(static_cast<std::int64_t>(s));
}

double LinearDaysOf(double automationDate) {
    if (automationDate >= 0.0 || !std::isfinite(automationDate)) return automationDate;
    const double whole = std::trunc(automationDate);
    return whole + (whole - automationDate);
}

double AutomationDateOfLinearDays(double linearDays) {
    if (linearDays >= 0.0) return linearDays;
    const double whole = std::floor(linearDays);
    const double frac = linearDays - whole;
    return frac == 0.0 ? whole : whole - frac;
}

LocalTime LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The clock as it runs in UTC when the zone cannot be applied (it always can on Linux).
    if (!::localtime_r(&t, &tm)) return LocalTime(chr::seconds(t));
    const chr::year_month_day date{chr::year(tm.tm_year + 1900),
                                   chr::month(static_cast<unsigned>(tm.tm_mon + 1)),
                                   chr::day(static_cast<unsigned>(tm.tm_mday))};
    return chr::local_days(date) + chr::hours(tm.tm_hour) + chr::minutes(tm.tm_min) +
           chr::seconds(tm.tm_sec);
}

std::string FormatLocalTime(LocalTime t, std::string_view format) {
    const chr::local_days day = chr::floor<chr::days>(t);
    const chr::year_month_day date(day);
    const chr::hh_mm_ss<chr::seconds> time(t - day);
    const int year = static_cast<int>(date.year());
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i]) {
            case 'Y':
                Append(out, "%04d", year);
                break;
            case 'y':
                Append(out, "%02d", year % 100);
                break;
            case 'm':
                Append(out, "%02d", static_cast<int>(static_cast<unsigned>(date.month())));
                break;
            case 'd':
                Append(out, "%02d", static_cast<int>(static_cast<unsigned>(date.day())));
                break;
            case 'H':
                Append(out, "%02d", static_cast<int>(time.hours().count()));
                break;
            case 'M':
                Append(out, "%02d", static_cast<int>(time.minutes().count()));
                break;
            case 'S':
                Append(out, "%02d", static_cast<int>(time.seconds().count()));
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

std::optional<LocalTime> ParseLocalTime(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    const std::string_view s = text.substr(b, e - b);
    std::size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, sec = 0;
    bool ok = ReadNumber(s, pos, 4, y) && Expect(s, pos, '/') && ReadNumber(s, pos, 2, mo) &&
              Expect(s, pos, '/') && ReadNumber(s, pos, 2, d);
    if (ok && pos < s.size()) {
        const std::size_t gap = pos;
        while (pos < s.size() && s[pos] == ' ') ++pos;
        ok = pos > gap && ReadNumber(s, pos, 2, h) && Expect(s, pos, ':') &&
             ReadNumber(s, pos, 2, mi) && Expect(s, pos, ':') && ReadNumber(s, pos, 2, sec);
    }
    if (!ok || pos != s.size() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    const chr::year_month_day date{chr::year(y), chr::month(static_cast<unsigned>(mo)),
                                   chr::day(static_cast<unsigned>(d))};
    if (!date.ok()) return std::nullopt;
    const LocalTime t =
        chr::local_days(date) + chr::hours(h) + chr::minutes(mi) + chr::seconds(sec);
    if (!IsInCalendarRange(t)) return std::nullopt;
    return t;
}

}  // namespace platform
