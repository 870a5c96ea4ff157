#pragma once
// An automation date as a stored column holds it (see AutomationDate.h): the raw double with a
// status, null (no value), invalid (no number, or outside the range) or valid. Arithmetic and
// comparisons go through the linear day count, so stored values before 1899-12-30 order as
// times. Code that works with times uses platform::LocalTime; this type is for the values of
// the history's rows as the file has them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/AutomationDate.h"

namespace platform {

// Calendar date and time of day, local time, no time zone.
struct DateTimeFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// True for a Gregorian date with month 1-12 and a day that exists in that month (any year).
bool IsCalendarDate(int year, int month, int day);
int DaysInMonth(int year, int month);

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    explicit COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(std::int64_t days, int hours, int minutes, int seconds);

    double GetTotalDays() const { return m_span; }
    double GetTotalSeconds() const { return m_span * 86400.0; }
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const {
        return COleDateTimeSpan(m_span + o.m_span);
    }
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const {
        return COleDateTimeSpan(m_span - o.m_span);
    }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    // Null with the date 0.0: "no time", the state of a connection end before any connection.
    COleDateTime() = default;
    // A raw value; valid when it lies in the range (and is a number), else invalid.
    explicit COleDateTime(double dt);
    // Invalid when the fields do not form a date and time in the range.
    COleDateTime(int year, int month, int day, int hour, int minute, int second);

    // Now, local time, whole seconds.
    static COleDateTime GetCurrentTime();
    // The stored value of a time; invalid outside the range.
    static COleDateTime FromLocalTime(LocalTime t);
    // The time a valid value stands for, to the nearest second; none otherwise.
    std::optional<LocalTime> ToLocalTime() const;
    static COleDateTime Null() { return COleDateTime(); }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }

    // The calendar fields of a valid value, rounded to the nearest second; none otherwise.
    std::optional<DateTimeFields> Fields() const;

    // %Y %m %d %H %M %S %y and %%; other characters are copied. Empty when not valid.
    std::string Format(std::string_view format) const;
    // "YYYY/MM/DD" or "YYYY/MM/DD HH:MM:SS" (blanks around it allowed). On failure the status is
    // invalid and false is returned.
    bool ParseDateTime(std::string_view text);

    // Days since 1899-12-30 counted straight through (-0.75 for -1.25).
    double LinearDays() const;
    static COleDateTime FromLinearDays(double days);

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    // Order in time (through the linear day count); the status is not looked at.
    bool operator<(const COleDateTime& o) const { return LinearDays() < o.LinearDays(); }
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }
    bool operator==(const COleDateTime& o) const {
        return m_status == o.m_status && m_dt == o.m_dt;
    }

    double m_dt = 0.0;
    DateTimeStatus m_status = null;

private:
    // Valid with the value of the fields, or invalid (value 0.0) when they form no date and time
    // of the range.
    void Assign(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace platform
