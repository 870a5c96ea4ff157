// The signal timeline of a hostile file: ten million rows, read back bounded and pruned (slow:
// the file takes a while to fill).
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

class SignalTimelineTest : public HistoryFileTest {};

// Ten million rows in a hostile file (levels and registrations out of range, texts, times far
// apart): the read is bounded, what cannot be true is left out, the pruning takes the old ones.
TEST_F(SignalTimelineTest, AHostileFileOfTenMillionRowsIsBoundedAndPruned) {
    {
        CHistoryDb db;
        ASSERT_EQ(OpenHistoryFile(db, Path()), HistoryResult::Ok);
        EXPECT_EQ(db.Close(), HistoryResult::Ok);
    }
    const double now = platform::AutomationDateOf(platform::LocalNow());
    // Half within the last day, half two months back; every 7th level is 12, every 11th
    // registration 9, every 13th time a text.
    RawExec(Path(),
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999999) "
            "INSERT INTO SIGNAL_TIMELINE(TIME, LEVEL, REGISTRATION) SELECT CASE WHEN i % 13 = 0 "
            "THEN 'x' WHEN i % 2 = 0 THEN " +
                std::to_string(now) + " - (i % 86400) / 86400.0 ELSE " + std::to_string(now - 60) +
                " END, CASE WHEN i % 7 = 0 THEN 12 ELSE i % 4 END, CASE WHEN i % 11 = 0 THEN 9 "
                "ELSE 1 END FROM n;");
    CUsageAccount account;
    ASSERT_EQ(OpenHistoryFile(account.HistoryDb, Path()), HistoryResult::Ok);
    std::vector<SignalReading> rows;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(account.HistoryDb.ReadSignalReadings(platform::kFirstLocalTime, rows),
              HistoryResult::Ok);
    EXPECT_LE(rows.size(), kTimelineMaxRows);
    for (const SignalReading& r : rows) ASSERT_TRUE(IsStoredReadingValid(r.level, r.registration));
    // The first reading of a run prunes: the old half and the text times go.
    EXPECT_EQ(account.RecordSignal(3, 1, platform::LocalNow()), HistoryResult::Ok);
    ASSERT_EQ(account.HistoryDb.ReadSignalReadings(platform::kFirstLocalTime, rows),
              HistoryResult::Ok);
    for (const SignalReading& r : rows)
        ASSERT_GE(r.time, TimelinePruneBefore(platform::LocalNow()) - seconds(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
    EXPECT_EQ(account.HistoryDb.Close(), HistoryResult::Ok);
}

}  // namespace
