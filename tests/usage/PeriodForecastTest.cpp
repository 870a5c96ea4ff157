#include "usage/PeriodForecast.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

using platform::LocalTime;

namespace {

LocalTime At(const char* text) {
    const std::optional<LocalTime> t = platform::ParseLocalTime(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(LocalTime{});
}

std::string Text(LocalTime t) {
    return platform::FormatLocalTime(t, "%Y/%m/%d %H:%M:%S");
}

ChargeSettings Plan(int type, double price, int freePackets, int freeCall, int maxCharge,
                    int noticeCharge, int noticeRatio, int chargeDay) {
    ChargeSettings s;
    s.ChargeType = type;
    s.PacketSize = 128;
    s.PacketCharge2 = price;
    s.FreePackets = freePackets;
    s.FreeCall1 = freeCall;
    s.MaxCharge2 = maxCharge;
    s.NoticeCharge = noticeCharge;
    s.NoticeRatio = noticeRatio;
    s.ChargeDay = chargeDay;
    return s;
}

// The two-stage plan of the charge model's worked example: 1000 yen with 2,560,000 bytes free,
// 0.05 yen a 128-byte packet beyond, capped at 5000 yen (12,800,000 bytes); the notice at 80 %
// of 4000 yen, 3200 yen, comes at 8,192,000 bytes.
ChargeSettings TwoStage(int chargeDay = 32) {
    return Plan(3, 0.05, 20000, 1000, 5000, 4000, 80, chargeDay);
}

constexpr std::int64_t kNone = -1;  // no budget, no notice time

struct ForecastCase {
    const char* name;
    ChargeSettings settings;
    const char* now;
    std::int64_t used, recent;
    // Expected, each worked by hand (see the comments).
    const char* periodStart;
    const char* periodEnd;
    int daysLeft;
    std::int64_t bytes, recentPaceBytes;
    std::int32_t charge, lowCharge, highCharge;
    std::int64_t noticeBudget, capBudget;
    bool noticeReached, capReached;
    const char* noticeAt;  // "" for none
};

const ForecastCase kCases[] = {
    // Nothing used at the period's first second: nothing ahead, the base fee; the whole
    // allowance over all 31 days: 8192000 / 31, 12800000 / 31.
    {"an empty period", TwoStage(), "2027/01/01 00:00:00", 0, 0,
     "2027/01/01 00:00:00", "2027/01/31 23:59:59", 31, 0, 0, 1000, 1000, 1000,
     264258, 412903, false, false, ""},
    // Ten days in with nothing used: no division by the zero pace; 21 days left.
    {"no usage", TwoStage(), "2027/01/11 00:00:00", 0, 0,
     "2027/01/01 00:00:00", "2027/01/31 23:59:59", 21, 0, 0, 1000, 1000, 1000,
     390095, 609523, false, false, ""},
    // One hour in, 1,000,000 bytes: the pace is taken over one whole day, 1e6 / 86400 a second;
    // 2,674,800 s are left: 1e6 + 1e6 * 2674800 / 86400 = 31,958,333; past the cap. The notice
    // is 7,192,000 bytes away: 621,388.8 s, the next whole second 2027/01/08 05:36:29.
    {"a period's first hour", TwoStage(), "2027/01/01 01:00:00", 1000000, 1000000,
     "2027/01/01 00:00:00", "2027/01/31 23:59:59", 31, 31958333, 31958333, 5000, 5000, 5000,
     232000, 380645, false, false, "2027/01/08 05:36:29"},
    // Closing day 31 in February: the period is the calendar month of 28 days. 14 days gone,
    // 2,800,000 bytes: 200,000 a day, 5,600,000 at the end; the recent days from 2027/02/09
    // (6 whole days at 00:00 of the 15th) 1,800,000: 300,000 a day, 2,800,000 + 14 * 300,000. Charges: (5600000 - 2560000) / 128 = 23750
    // packets, 1187.5 + 1000 yen; (7000000 - 2560000) / 128 = 34687 packets, 1734.35 + 1000.
    // The notice (5,392,000 bytes away) is 26.96 days off at 200,000 a day: not in the period.
    {"closing day 31 in February", TwoStage(31), "2027/02/15 00:00:00", 2800000, 1800000,
     "2027/02/01 00:00:00", "2027/02/28 23:59:59", 14, 5600000, 7000000, 2187, 2187, 2734,
     385142, 714285, false, false, ""},
    // Closing day 20: 2027/01/21 - 2027/02/20; 2027/02/05 12:00 is 15.5 days in with
    // 3,100,000 bytes: 200,000 a day, 15.5 days more: 6,200,000; the recent 6.5 days 1,300,000,
    // the same pace. (6200000 - 2560000) / 128 = 28437 packets: 1421.85 + 1000 yen.
    {"closing day 20 across the month", TwoStage(20), "2027/02/05 12:00:00", 3100000, 1300000,
     "2027/01/21 00:00:00", "2027/02/20 23:59:59", 16, 6200000, 6200000, 2421, 2421, 2421,
     318250, 606250, false, false, ""},
    // The flat plan charges its fee whatever the volume; it has neither notice nor cap budget.
    {"the flat plan", Plan(4, -1, -1, -1, 4000, -1, -1, 32), "2027/01/16 00:00:00", 1500000,
     600000, "2027/01/01 00:00:00", "2027/01/31 23:59:59", 16, 3100000, 3100000, 4000, 4000,
     4000, kNone, kNone, false, false, ""},
    // 13,000,000 bytes after 15 days: past the cap and the notice; budgets 0; 13e6 * 31 / 15.
    {"the cap reached", TwoStage(), "2027/01/16 00:00:00", 13000000, 5200000,
     "2027/01/01 00:00:00", "2027/01/31 23:59:59", 16, 26866666, 26866666, 5000, 5000, 5000,
     0, 0, true, true, ""},
    // No unit price: no plan in force, so no charge, no notice and no cap; the volume still.
    {"a plan with missing figures", Plan(3, -1, 20000, 1000, 5000, 4000, 80, 32),
     "2027/01/16 00:00:00", 1500000, 600000, "2027/01/01 00:00:00", "2027/01/31 23:59:59", 16,
     3100000, 3100000, kNoCharge, kNoCharge, kNoCharge, kNone, kNone, false, false, ""},
    // 12 days, 6,000,000 bytes: 500,000 a day, 19 days more. The notice 2,192,000 bytes away:
    // 4.384 days, 378,777.6 s, within the period: 2027/01/17 09:12:58 (the next whole second).
    {"the notice ahead", TwoStage(), "2027/01/13 00:00:00", 6000000, 3000000,
     "2027/01/01 00:00:00", "2027/01/31 23:59:59", 19, 15500000, 6000000 + 500000 * 19,
     5000, 5000, 5000, 115368, 357894, false, false, "2027/01/17 09:12:58"},
};

class Forecast : public ::testing::TestWithParam<ForecastCase> {};

TEST_P(Forecast, EqualsTheHandComputation) {
    const ForecastCase& c = GetParam();
    const LocalTime now = At(c.now);
    const std::optional<PeriodBounds> period = CurrentPeriod(c.settings.ChargeDay, now);
    ASSERT_TRUE(period.has_value());
    EXPECT_EQ(Text(period->start), c.periodStart);
    EXPECT_EQ(Text(period->end), c.periodEnd);
    ForecastInput in;
    in.period = *period;
    in.now = now;
    in.usedBytes = c.used;
    in.recentBytes = c.recent;
    in.recentStart = RecentStart(*period, now);
    const PeriodForecast f = ForecastPeriod(c.settings, ComputePlanFigures(c.settings), in);
    EXPECT_EQ(f.daysLeft, c.daysLeft);
    EXPECT_EQ(f.usedBytes, c.used);
    EXPECT_EQ(f.bytes, c.bytes);
    EXPECT_EQ(f.recentPaceBytes, c.recentPaceBytes);
    EXPECT_EQ(f.lowBytes, std::min(c.bytes, c.recentPaceBytes));
    EXPECT_EQ(f.highBytes, std::max(c.bytes, c.recentPaceBytes));
    EXPECT_EQ(f.charge, c.charge);
    EXPECT_EQ(f.lowCharge, c.lowCharge);
    EXPECT_EQ(f.highCharge, c.highCharge);
    EXPECT_EQ(f.noticeBudget.value_or(kNone), c.noticeBudget);
    EXPECT_EQ(f.capBudget.value_or(kNone), c.capBudget);
    EXPECT_EQ(f.noticeReached, c.noticeReached);
    EXPECT_EQ(f.capReached, c.capReached);
    EXPECT_EQ(f.noticeAt ? Text(*f.noticeAt) : std::string(), c.noticeAt);
}

INSTANTIATE_TEST_SUITE_P(Periods, Forecast, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

PeriodForecast ForecastAt(const PeriodBounds& period, const char* now, std::int64_t used,
                          std::int64_t recent) {
    ForecastInput in;
    in.period = period;
    in.now = At(now);
    in.usedBytes = used;
    in.recentBytes = recent;
    in.recentStart = RecentStart(period, in.now);
    const ChargeSettings s = TwoStage();
    return ForecastPeriod(s, ComputePlanFigures(s), in);
}

const PeriodBounds kJanuary{At("2027/01/01 00:00:00"), At("2027/01/31 23:59:59")};

// The clock set back into the previous period while January's figures are shown: the time
// counts as January's first second, not as minus a day.
TEST(ForecastBadInput, AClockSetBackCountsAsThePeriodsStart) {
    const PeriodForecast f = ForecastAt(kJanuary, "2026/12/31 22:00:00", 1000000, 1000000);
    EXPECT_EQ(f.daysLeft, 31);
    EXPECT_EQ(f.bytes, 1000000 + 1000000 * 31);
    EXPECT_EQ(f.noticeBudget.value_or(kNone), (8192000 - 1000000) / 31);
    // The period holding the set-back clock is December's.
    const std::optional<PeriodBounds> p = CurrentPeriod(32, At("2026/12/31 22:00:00"));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(Text(p->start), "2026/12/01 00:00:00");
}

TEST(ForecastBadInput, ATimePastThePeriodLeavesOneDay) {
    const PeriodForecast f = ForecastAt(kJanuary, "2027/02/03 10:00:00", 3100000, 700000);
    EXPECT_EQ(f.daysLeft, 1);
    EXPECT_EQ(f.bytes, 3100000);
}

TEST(ForecastBadInput, HostileSumsStayInsideTheType) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    PeriodForecast f = ForecastAt(kJanuary, "2027/01/02 00:00:00", kMax, kMax);
    EXPECT_EQ(f.bytes, kMax);
    EXPECT_EQ(f.charge, 5000);
    f = ForecastAt(kJanuary, "2027/01/02 00:00:00", -5, -7);
    EXPECT_EQ(f.usedBytes, 0);
    EXPECT_EQ(f.bytes, 0);
    // The recent bytes cannot be more than the period's.
    // (6 recent days since 2027/01/05 at 1,000,000: 21 days more at a sixth of it a day.)
    f = ForecastAt(kJanuary, "2027/01/11 00:00:00", 1000000, 9000000);
    EXPECT_EQ(f.recentPaceBytes, 1000000 + 3500000);
}

TEST(ForecastPeriodBounds, NoPeriodWithoutAReset) {
    EXPECT_FALSE(CurrentPeriod(0, At("2027/01/11 00:00:00")).has_value());
    EXPECT_FALSE(CurrentPeriod(-3, At("2027/01/11 00:00:00")).has_value());
}

TEST(ForecastPeriodBounds, RecentDaysStartAtThePeriod) {
    EXPECT_EQ(Text(RecentStart(kJanuary, At("2027/01/20 15:00:00"))), "2027/01/14 00:00:00");
    EXPECT_EQ(Text(RecentStart(kJanuary, At("2027/01/03 15:00:00"))), "2027/01/01 00:00:00");
}

struct WarningCase {
    const char* now;
    std::int64_t used;
    int days;
    bool due;
};

// At 500,000 bytes a day from 6,000,000 bytes on 2027/01/13 the notice (8,192,000) comes on
// 2027/01/17 09:12:58, 4.384 days ahead.
const WarningCase kWarnings[] = {
    {"2027/01/13 00:00:00", 6000000, 0, false},  // off
    {"2027/01/13 00:00:00", 6000000, 4, false},  // 4.38 days ahead: not yet
    {"2027/01/13 00:00:00", 6000000, 5, true},
    {"2027/01/13 00:00:00", 9000000, 30, false},  // the notice itself is past: it says so
    {"2027/01/13 00:00:00", 0, 30, false},        // nothing used: no pace
};

TEST(EarlyWarning, DueWithinTheChosenDays) {
    for (const WarningCase& c : kWarnings) {
        const PeriodForecast f = ForecastAt(kJanuary, c.now, c.used, c.used / 2);
        EXPECT_EQ(IsEarlyWarningDue(f, At(c.now), c.days), c.due) << c.used << " " << c.days;
    }
}

}  // namespace
