// The signal and registration timeline: one reading every 5 s at most, 31 days kept, read back
// in bounded time from a file of any size, and rows that cannot be true left out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "HistoryTestUtil.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryFile.h"
#include "usage/SignalTimeline.h"

namespace {

using std::chrono::seconds;

TEST(SignalTimelineRules, OneEveryFiveSecondsAndThirtyOneDays) {
    const platform::LocalTime t = TimeAt("2027/01/10 12:00:00");
    const struct {
        std::optional<platform::LocalTime> last;
        platform::LocalTime now;
        bool due;
    } cases[] = {
        {std::nullopt, t, true},         {t, t, false},
        {t, t + seconds(4), false},      {t, t + seconds(5), true},
        {t, t - seconds(1), true},  // the clock set back
    };
    for (const auto& c : cases) EXPECT_EQ(IsReadingDue(c.last, c.now), c.due);
    EXPECT_EQ(TimeText(TimelinePruneBefore(t)), "2026/12/10 12:00:00");
    EXPECT_TRUE(IsStoredReadingValid(0, 0));
    EXPECT_TRUE(IsStoredReadingValid(9, 5));
    EXPECT_FALSE(IsStoredReadingValid(10, 1));
    EXPECT_FALSE(IsStoredReadingValid(3, 6));
    EXPECT_FALSE(IsStoredReadingValid(-1, 1));
}

class SignalTimelineTest : public HistoryFileTest {};

TEST_F(SignalTimelineTest, ReadingsAreKeptReadBackAndPruned) {
    CUsageAccount account;
    ASSERT_EQ(OpenHistoryFile(account.HistoryDb, Path()), HistoryResult::Ok);
    const platform::LocalTime t = platform::LocalNow();
    EXPECT_EQ(account.RecordSignal(3, 1, t), HistoryResult::Ok);
    EXPECT_EQ(account.RecordSignal(2, 1, t + seconds(2)), HistoryResult::NoRow);  // too soon
    EXPECT_EQ(account.RecordSignal(1, 5, t + seconds(5)), HistoryResult::Ok);
    // One older than 31 days, written straight: the pruning step takes it.
    ASSERT_EQ(account.HistoryDb.WriteSignalReading({t - std::chrono::days(40), 2, 1}),
              HistoryResult::Ok);
    std::vector<SignalReading> rows;
    ASSERT_EQ(account.HistoryDb.ReadSignalReadings(platform::kFirstLocalTime, rows),
              HistoryResult::Ok);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(account.HistoryDb.PruneSignalReadings(TimelinePruneBefore(t)), HistoryResult::Ok);
    ASSERT_EQ(account.HistoryDb.ReadSignalReadings(platform::kFirstLocalTime, rows),
              HistoryResult::Ok);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].level, 3);
    EXPECT_EQ(rows[1].level, 1);
    EXPECT_EQ(rows[1].registration, 5);
    ASSERT_EQ(account.HistoryDb.ReadSignalReadings(t + seconds(1), rows), HistoryResult::Ok);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(account.HistoryDb.Close(), HistoryResult::Ok);
}

}  // namespace
