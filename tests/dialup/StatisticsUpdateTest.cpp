/*
 * Checks how successive counter readings of a link become running totals. Each reading goes
 * through AccumulateStatistics, which adds what is new to the totals and keeps the reading in the
 * StatisticsCounters for the next call, so readings must be fed in order with the same counters
 * object. The cases tell a 32-bit wrap, where the duration goes on rising, from a link made again,
 * where the duration falls as well.
 */
#include "dialup/StatisticsUpdate.h"

#include <gtest/gtest.h>

namespace {

struct Step {
    std::uint32_t sent, received, duration;
};

// The totals start anew on each call, while last belongs to the caller, who can then check which
// reading was kept.
StatisticsTotals Accumulate(std::initializer_list<Step> steps, StatisticsCounters& last) {
    StatisticsTotals totals;
    for (const Step& s : steps) AccumulateStatistics({s.sent, s.received, s.duration}, last, totals);
    return totals;
}

}  // namespace

TEST(StatisticsUpdate, CounterIncrement) {
    EXPECT_EQ(CounterIncrement(0, 0), 0u);
    EXPECT_EQ(CounterIncrement(100, 250), 150u);
    // A wrap adds the true difference: 0xFFFFFFFF -> 0 is one byte.
    EXPECT_EQ(CounterIncrement(0xFFFFFFFFu, 0), 1u);
    EXPECT_EQ(CounterIncrement(0xFFFFFFF0u, 0x10), 0x20u);
    // The difference is taken modulo 2^32, so a counter that goes back by one looks like nearly a
    // full turn. A link made again therefore cannot be counted by this difference.
    EXPECT_EQ(CounterIncrement(1, 0), 0xFFFFFFFFu);
}

TEST(StatisticsUpdate, TotalsAcrossAWrap) {
    StatisticsCounters last;
    const auto t = Accumulate({{0xFFFFFF00u, 10, 1000}, {0x100, 20, 2000}}, last);
    EXPECT_EQ(t.BytesSent, 0x100000100LL);  // 0xFFFFFF00 + 0x200
    EXPECT_EQ(t.BytesReceived, 20);
    EXPECT_EQ(t.ConnectMilliseconds, 2000u);
    EXPECT_EQ(last.LastBytesSent, 0x100u);
    EXPECT_EQ(last.LastDuration, 2000u);
}

TEST(StatisticsUpdate, ZeroDurationLeavesTheTime) {
    StatisticsCounters last;
    // The bytes of a reading with duration 0 still count, 10 + (20 - 10) = 20 sent, but the time
    // and the remembered duration stay at 1000.
    const auto t = Accumulate({{10, 10, 1000}, {20, 30, 0}}, last);
    EXPECT_EQ(t.ConnectMilliseconds, 1000u);
    EXPECT_EQ(last.LastDuration, 1000u);
    EXPECT_EQ(t.BytesSent, 20);
    EXPECT_EQ(t.BytesReceived, 30);
}

TEST(StatisticsUpdate, CountersBackwardsAfterReconnect) {
    // The link was made again: time and bytes start from zero, which is no wrap.
    StatisticsCounters last;
    const auto t = Accumulate({{5000, 7000, 60000}, {300, 400, 2000}}, last);
    // The second reading is added whole and not as a difference: 5000 + 300 sent, 7000 + 400
    // received, 60000 + 2000 milliseconds.
    EXPECT_EQ(t.BytesSent, 5300);
    EXPECT_EQ(t.BytesReceived, 7400);
    EXPECT_EQ(t.ConnectMilliseconds, 62000u);
}

TEST(StatisticsUpdate, StartsFromZero) {
    StatisticsCounters last;
    const auto t = Accumulate({{0, 0, 0}}, last);
    EXPECT_EQ(t.BytesSent, 0);
    EXPECT_EQ(t.ConnectMilliseconds, 0u);
}
