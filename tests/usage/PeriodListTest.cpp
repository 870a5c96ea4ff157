#include "usage/PeriodList.h"

#include <gtest/gtest.h>

#include <vector>

using platform::LocalTime;

namespace {

LocalTime At(const char* text) {
    const std::optional<LocalTime> t = platform::ParseLocalTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(LocalTime{});
}

struct PeriodCase {
    int chargeDay;
    const char* from;
    const char* to;
    std::vector<std::string> periods;
    const char* periodEnd;  // "" when it is not written
};

const PeriodCase kPeriods[] = {
    {32,
     "2008/02/10 12:00:00",
     "2008/02/10 12:00:00",
     {"2008/02/01 - 2008/02/29"},
     "2008/02/29 23:59:59"},
    {20,
     "2008/05/25 00:00:00",
     "2008/05/25 00:00:00",
     {"2008/05/21 - 2008/06/20"},
     "2008/06/20 23:59:59"},
    {20,
     "2008/05/20 23:59:59",
     "2008/05/20 23:59:59",
     {"2008/04/21 - 2008/05/20"},
     "2008/05/20 23:59:59"},
    {1,
     "2008/01/05 00:00:00",
     "2008/01/05 00:00:00",
     {"2008/01/02 - 2008/02/01"},
     "2008/02/01 23:59:59"},
    {30,
     "2007/01/01",
     "2007/04/15",
     {"2007/03/31 - 2007/04/30", "2007/03/01 - 2007/03/30", "2007/01/31 - 2007/02/28",
      "2006/12/31 - 2007/01/30"},
     "2007/01/30 23:59:59"},
    {31,
     "2007/01/01",
     "2007/04/15",
     {"2007/04/01 - 2007/04/30", "2007/03/01 - 2007/03/31", "2007/02/01 - 2007/02/28",
      "2007/01/01 - 2007/01/31"},
     "2007/01/31 23:59:59"},
    {32,
     "2007/01/01",
     "2007/04/15",
     {"2007/04/01 - 2007/04/30", "2007/03/01 - 2007/03/31", "2007/02/01 - 2007/02/28",
      "2007/01/01 - 2007/01/31"},
     "2007/01/31 23:59:59"},
    {0, "2008/01/15 10:00:00", "2008/03/02 08:00:00", {"2008/01/15 - 2008/03/02"}, ""},
    {-3, "2008/01/15", "2008/01/15", {"2008/01/15 - 2008/01/15"}, ""},
    // Across the end of a year.
    {20, "2008/12/25", "2008/12/25", {"2008/12/21 - 2009/01/20"}, "2009/01/20 23:59:59"},
    {20,
     "2008/12/10",
     "2009/01/05",
     {"2008/12/21 - 2009/01/20", "2008/11/21 - 2008/12/20"},
     "2008/12/20 23:59:59"},
    {1, "2008/12/31", "2009/01/01", {"2008/12/02 - 2009/01/01"}, "2009/01/01 23:59:59"},
    {1,
     "2009/01/01 23:59:59",
     "2009/01/02",
     {"2009/01/02 - 2009/02/01", "2008/12/02 - 2009/01/01"},
     "2009/01/01 23:59:59"},
    {31,
     "2008/12/31 23:59:59",
     "2009/01/01",
     {"2009/01/01 - 2009/01/31", "2008/12/01 - 2008/12/31"},
     "2008/12/31 23:59:59"},
    {32,
     "2007/12/15",
     "2008/01/15",
     {"2008/01/01 - 2008/01/31", "2007/12/01 - 2007/12/31"},
     "2007/12/31 23:59:59"},
    // Leap February and short months.
    {29, "2008/02/29", "2008/02/29", {"2008/01/30 - 2008/02/29"}, "2008/02/29 23:59:59"},
    {29, "2008/03/01", "2008/03/01", {"2008/03/01 - 2008/03/29"}, "2008/03/29 23:59:59"},
    {30,
     "2008/02/15",
     "2008/03/15",
     {"2008/03/01 - 2008/03/30", "2008/01/31 - 2008/02/29"},
     "2008/02/29 23:59:59"},
    {30,
     "2009/02/28",
     "2009/03/01",
     {"2009/03/01 - 2009/03/30", "2009/01/31 - 2009/02/28"},
     "2009/02/28 23:59:59"},
    {31,
     "2008/02/29 23:59:59",
     "2008/02/29 23:59:59",
     {"2008/02/01 - 2008/02/29"},
     "2008/02/29 23:59:59"},
    {1, "2008/02/29", "2008/03/01", {"2008/02/02 - 2008/03/01"}, "2008/03/01 23:59:59"},
    // A hand-edited day above 32 counts as 32.
    {1000000000, "2008/02/10", "2008/02/10", {"2008/02/01 - 2008/02/29"}, "2008/02/29 23:59:59"},
};

TEST(PeriodList, BuildsThePeriodsNewestFirst) {
    for (const auto& c : kPeriods) {
        SCOPED_TRACE(testing::Message()
                     << "charge day " << c.chargeDay << " from " << c.from << " to " << c.to);
        std::vector<std::string> list{"kept"};
        std::optional<LocalTime> end = At("2000/01/01");
        BuildPeriodList(list, c.chargeDay, At(c.from), At(c.to), &end);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.periods.begin(), c.periods.end());
        EXPECT_EQ(list, expected);
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(platform::FormatLocalTime(*end, "%Y/%m/%d %H:%M:%S"),
                  *c.periodEnd ? c.periodEnd : "2000/01/01 00:00:00");
    }
}

TEST(PeriodList, InvalidBoundsListNothing) {
    std::vector<std::string> list;
    BuildPeriodList(list, 32, std::nullopt, At("2008/01/01"));
    BuildPeriodList(list, 0, At("2008/01/01"), platform::LocalTimeOf(1e300));
    // Times beyond the calendar's range are no bounds either.
    BuildPeriodList(list, 32, platform::kFirstLocalTime - std::chrono::seconds(1),
                    At("2008/01/01"));
    BuildPeriodList(list, 0, At("2008/01/01"), platform::kLastLocalTime + std::chrono::seconds(1));
    EXPECT_TRUE(list.empty());
}

TEST(PeriodList, FromAfterToListsNothing) {
    std::vector<std::string> list;
    BuildPeriodList(list, 32, At("2008/05/01"), At("2008/04/10"));
    EXPECT_TRUE(list.empty());
}

TEST(PeriodList, TheRangeTextsSplitIntoTheirDays) {
    EXPECT_EQ(PeriodStartText("2008/05/21 - 2008/06/20"), "2008/05/21");
    EXPECT_EQ(PeriodEndText("2008/05/21 - 2008/06/20"), "2008/06/20");
}

}  // namespace
