#include "platform/base/OleDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::COleDateTime;
using platform::COleDateTimeSpan;
using platform::DateTimeFields;

namespace {

struct CalendarCase {
    const char* name;
    DateTimeFields fields;
    double dt;
};

// Known automation values, including the days before 1899-12-30 where the fraction still
// counts forward.
const CalendarCase kCalendar[] = {
    {"epoch", {1899, 12, 30, 0, 0, 0}, 0.0},
    {"epoch noon", {1899, 12, 30, 12, 0, 0}, 0.5},
    {"day one", {1899, 12, 31, 0, 0, 0}, 1.0},
    {"first of 1900", {1900, 1, 1, 0, 0, 0}, 2.0},
    {"day before epoch 06:00", {1899, 12, 29, 6, 0, 0}, -1.25},
    {"day before epoch 18:00", {1899, 12, 29, 18, 0, 0}, -1.75},
    {"unix epoch", {1970, 1, 1, 0, 0, 0}, 25569.0},
    {"millennium", {2000, 1, 1, 0, 0, 0}, 36526.0},
    {"leap day", {2008, 2, 29, 0, 0, 0}, 39507.0},
    {"leap day evening", {2008, 2, 29, 18, 0, 0}, 39507.75},
    {"first valid day", {100, 1, 1, 0, 0, 0}, -657434.0},
    {"last valid day", {9999, 12, 31, 0, 0, 0}, 2958465.0},
};

TEST(OleDate, CalendarFieldsAndValuesConvertBothWays) {
    for (const auto& c : kCalendar) {
        SCOPED_TRACE(c.name);
        const auto& f = c.fields;
        COleDateTime d(f.year, f.month, f.day, f.hour, f.minute, f.second);
        ASSERT_EQ(d.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(d.m_dt, c.dt);
        const std::optional<DateTimeFields> back = COleDateTime(c.dt).Fields();
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->year, f.year);
        EXPECT_EQ(back->month, f.month);
        EXPECT_EQ(back->day, f.day);
        EXPECT_EQ(back->hour, f.hour);
        EXPECT_EQ(back->minute, f.minute);
        EXPECT_EQ(back->second, f.second);
    }
}

TEST(OleDate, FieldsOutOfRangeGiveInvalid) {
    const DateTimeFields bad[] = {
        {2007, 2, 29, 0, 0, 0}, {2008, 2, 30, 0, 0, 0}, {2008, 13, 1, 0, 0, 0},
        {2008, 0, 1, 0, 0, 0},  {2008, 4, 31, 0, 0, 0}, {2008, 1, 1, 24, 0, 0},
        {2008, 1, 1, 0, 60, 0}, {2008, 1, 1, 0, 0, 60}, {99, 12, 31, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2008, 1, 0, 0, 0, 0},
    };
    for (const auto& f : bad) {
        SCOPED_TRACE(testing::Message() << f.year << "/" << f.month << "/" << f.day << " " << f.hour
                                        << ":" << f.minute << ":" << f.second);
        COleDateTime d(f.year, f.month, f.day, f.hour, f.minute, f.second);
        EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(d.Format("%Y/%m/%d"), "");
        EXPECT_FALSE(d.Fields().has_value());
    }
    EXPECT_TRUE(COleDateTime(2000, 2, 29, 0, 0, 0).IsValid());  // 400-year leap
}

TEST(OleDate, RawValuesOutsideTheRangeAreInvalid) {
    EXPECT_TRUE(COleDateTime(2958465.99998).IsValid());  // 9999-12-31 23:59:58.x
    EXPECT_FALSE(COleDateTime(2958466.0).IsValid());     // 10000-01-01
    // This is below the first valid day's number, -657434.0, yet it is noon on that same day. The
    // lower limit must therefore shut out -657435.0 and not everything under -657434.0.
    EXPECT_TRUE(COleDateTime(-657434.5).IsValid());      // 0100-01-01 12:00
    EXPECT_FALSE(COleDateTime(-657435.0).IsValid());     // 0099-12-31
    // Ordered comparisons with NaN are false, so a test that only asks whether the value is too
    // low or too high would accept it.
    EXPECT_FALSE(COleDateTime(std::nan("")).IsValid());
    EXPECT_FALSE(COleDateTime(std::numeric_limits<double>::infinity()).IsValid());
    // This fits no integer type, so the range has to be checked before the day is converted to an
    // integer.
    EXPECT_FALSE(COleDateTime(1e300).IsValid());
}

TEST(OleDate, TimeOfDayRoundsToTheNearestSecond) {
    EXPECT_EQ(COleDateTime(0.5 + 0.4 / 86400).Format("%Y/%m/%d %H:%M:%S"), "1899/12/30 12:00:00");
    EXPECT_EQ(COleDateTime(0.5 + 0.6 / 86400).Format("%Y/%m/%d %H:%M:%S"), "1899/12/30 12:00:01");
    // The time is 86399.8 seconds into the day, which rounds to 86400 and has to carry into the
    // next date instead of showing 24:00:00.
    EXPECT_EQ(COleDateTime(1.0 - 0.2 / 86400).Format("%Y/%m/%d %H:%M:%S"), "1899/12/31 00:00:00");
}

TEST(OleDate, FormatsOnlyValidValues) {
    COleDateTime d(2008, 5, 20, 23, 59, 59);
    EXPECT_EQ(d.Format("%Y/%m/%d"), "2008/05/20");
    EXPECT_EQ(d.Format("%Y/%m/%d %H:%M:%S"), "2008/05/20 23:59:59");
    // The result is 08 from %y, one percent sign from the doubled one, and %q copied as it stands
    // because it is no known code.
    EXPECT_EQ(d.Format("%y%%%q"), "08%%q");
    EXPECT_EQ(COleDateTime(100, 1, 2, 3, 4, 5).Format("%Y/%m/%d %H:%M:%S"), "0100/01/02 03:04:05");
    COleDateTime none;
    EXPECT_EQ(none.GetStatus(), COleDateTime::null);
    EXPECT_EQ(none.m_dt, 0.0);
    EXPECT_EQ(none.Format("%Y/%m/%d"), "");
}

struct ParseCase {
    const char* text;
    bool ok;
    const char* formatted;  // "%Y/%m/%d %H:%M:%S" of the result when ok
};

// Day, month and hour may have one digit, and blanks round the whole text are ignored. A time
// needs all three parts and a blank before it; signs, other separators and trailing text fail the
// parse.
const ParseCase kParse[] = {
    {"2008/02/29", true, "2008/02/29 00:00:00"},
    {"2008/02/29 23:59:59", true, "2008/02/29 23:59:59"},
    {"  2008/2/9 1:02:03  ", true, "2008/02/09 01:02:03"},
    {"0100/01/01", true, "0100/01/01 00:00:00"},
    {"9999/12/31 23:59:59", true, "9999/12/31 23:59:59"},
    {"2007/02/29", false, ""},
    {"2008/02/29 24:00:00", false, ""},
    {"2008/02/29 12:00", false, ""},
    {"2008/02/2912:00:00", false, ""},
    {"2008-02-29", false, ""},
    {"2008/02/29x", false, ""},
    {"12345/01/01", false, ""},
    {"0099/12/31", false, ""},
    {"", false, ""},
    {"   ", false, ""},
    {"2008/02/29 23:59:59 extra", false, ""},
    {"2008/+2/29", false, ""},
};

TEST(OleDate, ParsesTheDateAndDateTimeForms) {
    for (const auto& c : kParse) {
        SCOPED_TRACE(c.text);
        // The object starts out valid, so a failed parse has to set the invalid status itself and
        // cannot just leave the object alone.
        COleDateTime d(1.0);
        EXPECT_EQ(d.ParseDateTime(c.text), c.ok);
        EXPECT_EQ(d.GetStatus(), c.ok ? COleDateTime::valid : COleDateTime::invalid);
        EXPECT_EQ(d.Format("%Y/%m/%d %H:%M:%S"), c.formatted);
    }
}

TEST(OleDate, ArithmeticAndOrderGoThroughTheLinearDayCount) {
    const COleDateTimeSpan second(0, 0, 0, 1);
    EXPECT_EQ((COleDateTime(2008, 3, 1, 0, 0, 0) - second).Format("%Y/%m/%d %H:%M:%S"),
              "2008/02/29 23:59:59");
    EXPECT_EQ((COleDateTime(2007, 12, 31, 23, 59, 59) + second).Format("%Y/%m/%d %H:%M:%S"),
              "2008/01/01 00:00:00");

    const COleDateTime epoch(0.0);
    // Six hours before zero is -0.25 on the linear scale, which is day -1 plus 0.75 of a day and
    // so is stored as -1.75.
    const COleDateTime back = epoch - COleDateTimeSpan(0, 6, 0, 0);
    EXPECT_DOUBLE_EQ(back.m_dt, -1.75);  // 1899-12-29 18:00
    const COleDateTime morning(-1.25);   // 1899-12-29 06:00
    EXPECT_TRUE(morning < back);         // although -1.25 > -1.75 as numbers
    EXPECT_TRUE(back < epoch);
    // On the linear scale morning is -1 + 0.25 = -0.75, so the difference is 0.5 + 0.75 = 1.25.
    // Subtracting the stored numbers would give 1.75. The next line runs the same sum the other
    // way.
    EXPECT_DOUBLE_EQ((COleDateTime(0.5) - morning).GetTotalDays(), 1.25);
    EXPECT_DOUBLE_EQ((morning + COleDateTimeSpan(1.25)).m_dt, 0.5);

    COleDateTime none;
    EXPECT_FALSE((none + second).IsValid());
    // Adding to a null date keeps it null, whereas a difference with a null date gives an invalid
    // span.
    EXPECT_EQ((none + second).GetStatus(), COleDateTime::null);
    EXPECT_EQ((COleDateTime(1.0) - none).GetStatus(), COleDateTimeSpan::invalid);
    // One second more is 10000-01-01, so the result of a sum is checked against the range too.
    EXPECT_FALSE((COleDateTime(9999, 12, 31, 23, 59, 59) + second).IsValid());
}

TEST(OleDate, SpansCountDays) {
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(1, 12, 0, 0).GetTotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(COleDateTimeSpan(0, 0, 1, 30).GetTotalSeconds(), 90.0);
    EXPECT_DOUBLE_EQ((COleDateTimeSpan(1.0) - COleDateTimeSpan(0.25)).GetTotalDays(), 0.75);
}

TEST(OleDate, CurrentTimeIsValidInWholeSeconds) {
    const COleDateTime now = COleDateTime::GetCurrentTime();
    ASSERT_TRUE(now.IsValid());
    EXPECT_GE(now.Fields().value_or(DateTimeFields{}).year, 2020);
    const double seconds = now.m_dt * 86400.0;
    EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
}

TEST(OleDate, CalendarHelpers) {
    EXPECT_EQ(platform::DaysInMonth(2008, 2), 29);
    EXPECT_EQ(platform::DaysInMonth(2100, 2), 28);
    // A month outside the year has no days, so the caller gets 0.
    EXPECT_EQ(platform::DaysInMonth(2008, 13), 0);
    EXPECT_TRUE(platform::IsCalendarDate(50, 2, 28));  // calendar only, no range
    EXPECT_FALSE(platform::IsCalendarDate(2008, 4, 31));
}

}  // namespace
