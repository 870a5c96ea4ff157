#include "platform/base/AutomationDate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

using platform::AutomationDateOf;
using platform::FormatLocalTime;
using platform::LocalTime;
using platform::LocalTimeOf;
using platform::ParseLocalTime;

namespace {

namespace chr = std::chrono;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string Text(LocalTime t) {
    return FormatLocalTime(t, "%Y/%m/%d %H:%M:%S");
}

// Stored values and the times they stand for. A whole second converts back to the very same
// double; the others to the stored value of the second they round to.
struct StoredCase {
    const char* name;
    double stored;
    const char* time;     // nullptr: no time
    double storedAgain;   // what the time is stored as
};

const StoredCase kStored[] = {
    {"epoch", 0.0, "1899/12/30 00:00:00", 0.0},
    {"epoch noon", 0.5, "1899/12/30 12:00:00", 0.5},
    {"day one", 1.0, "1899/12/31 00:00:00", 1.0},
    {"day before the epoch, 06:00", -1.25, "1899/12/29 06:00:00", -1.25},
    {"day before the epoch, 18:00", -1.75, "1899/12/29 18:00:00", -1.75},
    {"negative zero day counts forward", -0.5, "1899/12/30 12:00:00", 0.5},
    {"unix epoch", 25569.0, "1970/01/01 00:00:00", 25569.0},
    {"leap day evening", 39507.75, "2008/02/29 18:00:00", 39507.75},
    {"a second", 39588.0 + 45296 / 86400.0, "2008/05/20 12:34:56", 39588.0 + 45296 / 86400.0},
    {"0.4 s rounds down", 0.5 + 0.4 / 86400.0, "1899/12/30 12:00:00", 0.5},
    {"0.6 s rounds up", 0.5 + 0.6 / 86400.0, "1899/12/30 12:00:01", 0.5 + 1 / 86400.0},
    {"rounds into the next day", 1.0 - 0.2 / 86400.0, "1899/12/31 00:00:00", 1.0},
    {"first time of the range", -657434.0, "0100/01/01 00:00:00", -657434.0},
    {"last time of the range", 2958465.0 + 86399 / 86400.0, "9999/12/31 23:59:59",
     2958465.0 + 86399 / 86400.0},
    {"before the range", -657435.0, nullptr, 0},
    {"after the range", 2958466.0, nullptr, 0},
    {"far beyond", 1e300, nullptr, 0},
    {"not a number", kNaN, nullptr, 0},
    {"infinite", kInf, nullptr, 0},
    {"minus infinite", -kInf, nullptr, 0},
};

TEST(AutomationDate, StoredValuesAndTimesConvertBothWays) {
    for (const auto& c : kStored) {
        SCOPED_TRACE(c.name);
        const std::optional<LocalTime> t = LocalTimeOf(c.stored);
        if (!c.time) {
            EXPECT_FALSE(t.has_value());
            continue;
        }
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(Text(*t), c.time);
        EXPECT_EQ(AutomationDateOf(*t), c.storedAgain);  // the same bits, not nearly
    }
}

TEST(AutomationDate, LinearDaysOrderTheDaysBeforeTheEpoch) {
    const struct {
        double stored, linear;
    } cases[] = {{0.5, 0.5}, {-1.25, -0.75}, {-1.75, -0.25}, {-2.0, -2.0}, {-0.5, 0.5}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::LinearDaysOf(c.stored), c.linear) << c.stored;
        if (c.stored != -0.5) {  // -0.5 and 0.5 are one time; it is stored as 0.5
            EXPECT_EQ(platform::AutomationDateOfLinearDays(c.linear), c.stored) << c.linear;
        }
    }
    EXPECT_TRUE(std::isnan(platform::LinearDaysOf(kNaN)));
}

TEST(AutomationDate, TextsParseToTimesInTheRange) {
    const struct {
        const char* text;
        const char* time;  // nullptr: refused
    } cases[] = {
        {"2008/05/20", "2008/05/20 00:00:00"},
        {" 2008/5/2 7:08:09 ", "2008/05/02 07:08:09"},
        {"0100/01/01", "0100/01/01 00:00:00"},
        {"9999/12/31 23:59:59", "9999/12/31 23:59:59"},
        {"2008/02/29", "2008/02/29 00:00:00"},
        {"2007/02/29", nullptr},
        {"2008/13/01", nullptr},
        {"2008/00/10", nullptr},
        {"2008/01/00", nullptr},
        {"0099/12/31", nullptr},
        {"2008/01/01 24:00:00", nullptr},
        {"2008/01/01 00:60:00", nullptr},
        {"2008/01/01 00:00:60", nullptr},
        {"2008/01/01T00:00:00", nullptr},
        {"2008/01/01 00:00", nullptr},
        {"2008-01-01", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<LocalTime> t = ParseLocalTime(c.text);
        if (!c.time) {
            EXPECT_FALSE(t.has_value());
            continue;
        }
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(Text(*t), c.time);
    }
}

TEST(AutomationDate, FormatKnowsItsFields) {
    const LocalTime t = chr::local_days{chr::year{2008} / 5 / 2} + chr::hours(7) +
                        chr::minutes(8) + chr::seconds(9);
    EXPECT_EQ(FormatLocalTime(t, "%y%m%d %% %q at %H.%M.%S%"), "080502 % %q at 07.08.09%");
    EXPECT_EQ(FormatLocalTime(platform::kFirstLocalTime, "%Y"), "0100");
}

TEST(AutomationDate, NowIsTheWallClockOfTheZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    const auto utc = chr::floor<chr::seconds>(chr::system_clock::now()).time_since_epoch();
    const auto local = platform::LocalNow().time_since_epoch();
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_LE(std::abs((local - utc - chr::hours(9)).count()), 1);
}

}  // namespace
