#include "usage/CUsageAccount.h"

#include <gtest/gtest.h>

#include "HistoryTestUtil.h"
#include "usage/PeriodList.h"

namespace {

// The running connection as the monitor's snapshot gives it.
ConnectionSnapshot Running(const char* entry, std::int64_t sent, std::int64_t received,
                           std::uint64_t ms) {
    ConnectionSnapshot c;
    c.state = ConnectionState::Up;
    c.entry = entry;
    c.sent = sent;
    c.received = received;
    c.milliseconds = ms;
    return c;
}

class UsageAccountTest : public HistoryFileTest {
protected:
    void SetUp() override {
        ASSERT_EQ(account.HistoryDb.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    }

    // The worked example's two-stage plan.
    void UseTwoStagePlan() {
        // In bytes the plan gives 20000 × 128 = 2,560,000 free and a cap at 5000 / 0.05 × 128 =
        // 12,800,000. The notice falls at 80 % of 4000, which is 3200, or 8,192,000 bytes. The
        // figures expected in the tests below follow from these three.
        account.ChargeType = 3;
        account.PacketSize = 128;
        account.PacketCharge2 = 0.05;
        account.FreePackets = 20000;
        account.FreeCall1 = 1000;
        account.MaxCharge2 = 5000;
        account.NoticeCharge = 4000;
        account.NoticeRatio = 80;
        // Derives the byte limits from the fields above; a field changed after this has no effect
        // on them until it is called again.
        account.RecomputePlan();
    }

    // A finished connection as the monitor tells it.
    HistoryResult Finish(const char* end, std::int64_t sent, std::int64_t received,
                         std::uint64_t ms = 60000, const char* entry = "mopera.net") {
        ConnectionSnapshot ended = Running(entry, sent, received, ms);
        ended.state = ConnectionState::Ended;
        ended.end = TimeAt(end);
        account.FollowConnection(ended);
        account.ConnectionEndSeen(ended.end);
        return account.RecordConnection(false, TimeAt(end));
    }

    // Gives the rows in table order, which the tests index with the oldest first.
    std::vector<HistoryRecord> Rows() {
        std::vector<HistoryRecord> rows;
        account.HistoryDb.OpenTable();
        for (auto* t = account.HistoryDb.Table(); t && !t->IsEOF(); t->MoveNext())
            rows.push_back(t->Current());
        account.HistoryDb.CloseTable();
        return rows;
    }

    CUsageAccount account;
};

// The stored values of a recorded connection, bit for bit as the files have always held them:
// the start is the end less the duration in the stored dates' own arithmetic, which is not
// always the stored value of the start's second (the first two rows).
TEST_F(UsageAccountTest, RecordedRowsHoldTheStoredValuesOfBefore) {
    const struct {
        const char* end;
        std::uint64_t ms;
        double start, endStored, duration;
    } cases[] = {
        {"2008/02/22 12:00:10", 3599000, 0x1.3498eabb5aa49p+15, 0x1.3499000f2b9d6p+15,
         0x1.553d0f8cb4870p-5},
        {"2008/02/22 01:01:01", 61000, 0x1.3498155555556p+15, 0x1.349815b1df624p+15,
         0x1.722833944a55bp-11},
        {"2008/05/20 12:00:00", 90061, 0x1.3548ff7777777p+15, 0x1.3549000000000p+15,
         0x1.1111111111111p-10},
        {"1899/12/29 06:00:00", 3723456, -0x1.34f8091a2b3c5p+0, -0x1.4000000000000p+0,
         0x1.60fedcba98765p-5},
        {"1899/12/30 00:00:30", 45000, -0x1.fff49f49f49f4p+0, 0x1.6c16c16c16c17p-12,
         0x1.1111111111111p-11},
        {"2026/12/18 23:59:59", 86399999, 0x1.6a4c000000000p+15, 0x1.6a4dfffe7ba37p+15,
         0x1.fffe7ba375f32p-1},
        {"2008/03/31 23:59:59", 1, 0x1.34e5fffe7ba37p+15, 0x1.34e5fffe7ba37p+15, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        ASSERT_EQ(account.HistoryDb.DeleteAll(), HistoryResult::Ok);
        ASSERT_EQ(Finish(c.end, 1, 2, c.ms), HistoryResult::Ok);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].TIME_START.m_dt, c.start);
        EXPECT_EQ(rows[0].TIME_END.m_dt, c.endStored);
        EXPECT_EQ(rows[0].TIME_DURATION.m_dt, c.duration);
    }
}

TEST_F(UsageAccountTest, RecordsWholeSecondsOnceAndClearsTheEnd) {
    ASSERT_EQ(Finish("2008/05/20 12:00:00", 10, 20, 90061), HistoryResult::Ok);
    EXPECT_FALSE(account.ConnectionEnd().has_value());
    // Nothing more to record until the next connection ends.
    EXPECT_EQ(account.RecordConnection(false, TimeAt("2008/05/20 12:01:00")), HistoryResult::NoRow);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ENTRY, "mopera.net");
    EXPECT_EQ(rows[0].TIME_END.Format("%Y/%m/%d %H:%M:%S"), "2008/05/20 12:00:00");
    EXPECT_EQ(rows[0].TIME_START.Format("%Y/%m/%d %H:%M:%S"), "2008/05/20 11:58:30");
    EXPECT_NEAR(rows[0].TIME_DURATION.m_dt * 86400, 90.0, 1e-6);
    EXPECT_EQ(rows[0].DATA_SEND, "10");
    EXPECT_EQ(rows[0].DATA_RECV, "20");
    EXPECT_FALSE(rows[0].CHARGE);  // no plan in force
}

TEST_F(UsageAccountTest, AConnectionLongerThan2To31MillisecondsKeepsItsWholeLength) {
    // The low 32 bits alone would give 90 s for the first and a negative length for the second.
    const std::uint64_t ms = (std::uint64_t{1} << 32) + 90000;
    ASSERT_EQ(Finish("2008/05/20 12:00:00", 1, 1, ms), HistoryResult::Ok);
    ASSERT_EQ(Finish("2008/06/20 12:00:00", 1, 1, (std::uint64_t{1} << 31) + 1000),
              HistoryResult::Ok);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0].TIME_DURATION.m_dt * 86400, 4295057.0, 1e-3);
    EXPECT_EQ(rows[0].TIME_START.Format("%Y/%m/%d %H:%M:%S"), "2008/03/31 18:55:43");
    EXPECT_NEAR(rows[1].TIME_DURATION.m_dt * 86400, 2147484.0, 1e-3);
    EXPECT_TRUE(rows[1].TIME_START < rows[1].TIME_END);
}

TEST_F(UsageAccountTest, StampingEndsTheConnectionNow) {
    account.FollowConnection(Running("e", 0, 0, 5000));
    ASSERT_EQ(account.RecordConnection(true, TimeAt("2008/05/20 12:00:00")), HistoryResult::Ok);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].TIME_END.Format("%Y/%m/%d %H:%M:%S"), "2008/05/20 12:00:00");
    EXPECT_FALSE(account.ConnectionEnd().has_value());
}

// The end recorded: the user's hang-up wins over the moment the monitor saw the line go, and a
// new dial forgets an end that was never recorded.
TEST_F(UsageAccountTest, TheEndRecordedIsTheFirstKnownUnlessTheUserHungUp) {
    struct Case {
        const char* name;
        const char* set;   // the user's hang-up, or nullptr
        const char* seen;  // the monitor's, or nullptr
        bool dialledAgain;
        const char* recorded;  // nullptr: nothing recorded
    };
    const Case cases[] = {
        {"the line dropped", nullptr, "2008/05/20 12:00:07", false, "2008/05/20 12:00:07"},
        {"the user hung up first", "2008/05/20 12:00:00", "2008/05/20 12:00:07", false,
         "2008/05/20 12:00:00"},
        {"a new dial in between", nullptr, "2008/05/20 12:00:07", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(account.HistoryDb.DeleteAll(), HistoryResult::Ok);
        account.FollowConnection(Running("e", 1, 2, 5000));
        if (c.set) account.SetConnectionEnd(TimeAt(c.set));
        if (c.seen) account.ConnectionEndSeen(TimeAt(c.seen));
        if (c.dialledAgain) account.ForgetConnectionEnd();
        EXPECT_EQ(account.RecordConnection(false, TimeAt("2008/05/20 13:00:00")),
                  c.recorded ? HistoryResult::Ok : HistoryResult::NoRow);
        const auto rows = Rows();
        ASSERT_EQ(rows.size(), c.recorded ? 1u : 0u);
        if (c.recorded) {
            EXPECT_EQ(rows[0].TIME_END.Format("%Y/%m/%d %H:%M:%S"), c.recorded);
        }
    }
}

TEST_F(UsageAccountTest, RunningFiguresCarryForwardIntoEachRow) {
    UseTwoStagePlan();
    ASSERT_EQ(Finish("2008/05/10 12:00:00", 1000000, 0), HistoryResult::Ok);  // an earlier start
    account.ReloadPeriodTotals(TimeAt("2008/05/20 12:00:00"));
    EXPECT_EQ(account.PeriodBytes, 1000000);
    EXPECT_EQ(account.FreeBytesLeft, 1560000);
    EXPECT_EQ(account.CapBytesLeft, 11800000);
    EXPECT_EQ(account.NoticeBytesLeft, 7192000);

    account.FollowConnection(Running("mopera.net", 3000000, 1000000, 60000));
    std::int64_t bytes, freeLeft, capLeft;
    EXPECT_EQ(account.GetCurrentCharge(bytes, freeLeft, capLeft, false), 1000);
    EXPECT_EQ(account.GetCurrentCharge(bytes, freeLeft, capLeft, true), 1953);  // 5,000,000
    EXPECT_EQ(bytes, 4000000);
    EXPECT_EQ(freeLeft, 0);
    EXPECT_EQ(capLeft, 7800000);

    ASSERT_EQ(Finish("2008/05/20 13:00:00", 3000000, 1000000), HistoryResult::Ok);
    EXPECT_EQ(account.PeriodBytes, 5000000);
    EXPECT_EQ(account.FreeBytesLeft, 0);
    EXPECT_EQ(account.CapBytesLeft, 7800000);
    EXPECT_EQ(account.NoticeBytesLeft, 3192000);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].CHARGE, "1953");
    EXPECT_EQ(rows[1].LEFT_FREE, "0");
    EXPECT_EQ(rows[1].LEFT_LIMIT, "7800000");

    // A reload gives the same figures from the table.
    account.ReloadPeriodTotals(TimeAt("2008/05/21 00:00:00"));
    EXPECT_EQ(account.PeriodBytes, 5000000);
    EXPECT_EQ(account.NoticeBytesLeft, 3192000);
}

TEST_F(UsageAccountTest, ThePeriodEndsAfterItsLastSecond) {
    account.ChargeDay = 32;
    account.ReloadPeriodTotals(TimeAt("2008/02/10 12:00:00"));
    EXPECT_EQ(TimeText(account.PeriodEnd), "2008/02/29 23:59:59");
    EXPECT_FALSE(account.IsPeriodOver(TimeAt("2008/02/29 23:59:59")));
    EXPECT_TRUE(account.IsPeriodOver(TimeAt("2008/03/01 00:00:00")));
}

TEST_F(UsageAccountTest, ChargeDayZeroCoversTheWholeHistoryAndNeverEnds) {
    ASSERT_EQ(Finish("2007/01/10 12:00:00", 100, 0), HistoryResult::Ok);
    ASSERT_EQ(Finish("2008/03/10 12:00:00", 20, 3), HistoryResult::Ok);
    account.ChargeDay = 0;
    account.PeriodEnd = TimeAt("2000/01/01");
    account.ReloadPeriodTotals(TimeAt("2008/05/20 12:00:00"));
    EXPECT_EQ(account.PeriodBytes, 123);
    EXPECT_EQ(TimeText(account.PeriodEnd, "%Y/%m/%d"), "2000/01/01");
    EXPECT_FALSE(account.IsPeriodOver(TimeAt("2030/01/01")));
    // The history is still kept to fifteen calendar months.
    ASSERT_EQ(Finish("2008/05/20 12:00:00", 1, 0), HistoryResult::Ok);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(UsageAccountTest, TheNoticeIsDueOnceAPeriod) {
    UseTwoStagePlan();
    account.ReloadPeriodTotals(TimeAt("2008/05/20 12:00:00"));
    ASSERT_EQ(account.NoticeBytesLeft, 8192000);
    EXPECT_FALSE(account.CheckChargeNotice(8191999));
    EXPECT_TRUE(account.CheckChargeNotice(8192000));
    EXPECT_EQ(account.NoticeBytesLeft, 0);
    EXPECT_FALSE(account.CheckChargeNotice(9000000));
    ASSERT_EQ(Finish("2008/05/20 13:00:00", 9000000, 0), HistoryResult::Ok);
    EXPECT_FALSE(account.CheckChargeNotice(1));
    account.ReloadPeriodTotals(TimeAt("2008/05/25 12:00:00"));
    EXPECT_FALSE(account.CheckChargeNotice(1));
    // The next period gives it again.
    account.ReloadPeriodTotals(TimeAt("2008/06/02 12:00:00"));
    EXPECT_EQ(account.NoticeBytesLeft, 8192000);
    EXPECT_TRUE(account.CheckChargeNotice(8200000));
}

TEST_F(UsageAccountTest, PlanChargeForBytes) {
    UseTwoStagePlan();
    // Starting at -1 shows that the call fills both values, since 0 is a valid result.
    std::int64_t freeLeft = -1, capLeft = -1;
    EXPECT_EQ(account.GetChargeForBytes(1000000, freeLeft, capLeft), 1000);
    EXPECT_EQ(freeLeft, 1560000);
    EXPECT_EQ(capLeft, 11800000);
    // 20,000,000 bytes would cost about 7812, so the maximum of 5000 applies, and what is left
    // stops at 0 and does not turn negative.
    EXPECT_EQ(account.GetChargeForBytes(20000000, freeLeft, capLeft), 5000);
    EXPECT_EQ(freeLeft, 0);
    EXPECT_EQ(capLeft, 0);
}

struct PruneCase {
    const char* name;
    int chargeDay;
    std::vector<const char*> ends;  // the last one is recorded through RecordConnection
    std::size_t kept;               // rows left, counted from the newest
};

// The oldest kept period is the fourteenth before that of the last row. For April 2008 by calendar
// months it starts on 2007/02/01; with charge day 20 periods run from the 21st to the 20th, so it
// starts on 2007/01/21. The cases put rows one second either side of such limits.
const PruneCase kPrune[] = {
    {"16 calendar months lose the oldest",
     32,
     {"2007/01/01 00:00:00", "2007/01/31 23:59:59", "2007/02/01 00:00:00", "2008/04/10 12:00:00"},
     2},
    {"15 calendar months keep all",
     32,
     {"2007/02/01 00:00:00", "2007/02/28 23:59:59", "2007/03/01 00:00:00", "2008/04/30 23:59:59"},
     4},
    {"charge day 20: 16 periods",
     20,
     {"2007/01/20 23:59:59", "2007/01/21 00:00:00", "2008/04/20 12:00:00"},
     2},
    {"charge day 20: 15 periods",
     20,
     {"2007/01/21 00:00:00", "2007/02/20 23:59:59", "2008/04/20 12:00:00"},
     3},
    {"charge day 0 prunes by calendar months",
     0,
     {"2007/01/15 00:00:00", "2007/02/15 00:00:00", "2008/04/10 12:00:00"},
     2},
};

TEST_F(UsageAccountTest, RecordingKeepsFifteenPeriods) {
    for (const auto& c : kPrune) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(account.HistoryDb.DeleteAll(), HistoryResult::Ok);
        account.ChargeDay = c.chargeDay;
        for (std::size_t i = 0; i + 1 < c.ends.size(); ++i)
            ASSERT_EQ(AddRow(account.HistoryDb, c.ends[i]), HistoryResult::Ok);
        ASSERT_EQ(Finish(c.ends.back(), 1, 1), HistoryResult::Ok);
        std::vector<std::string> ends;
        for (const auto& r : Rows()) ends.push_back(r.TIME_END.Format("%Y/%m/%d %H:%M:%S"));
        const std::vector<std::string> expected(c.ends.end() - static_cast<long>(c.kept),
                                                c.ends.end());
        EXPECT_EQ(ends, expected);
    }
}

TEST_F(UsageAccountTest, HistoryPeriodsRunFromTheLatestToTheEarliestEnd) {
    std::vector<std::string> list{"stale"};
    EXPECT_EQ(account.GetHistoryPeriods(list, 32), HistoryResult::NoRow);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(AddRow(account.HistoryDb, "2008/03/10 00:00:00"), HistoryResult::Ok);
    ASSERT_EQ(AddRow(account.HistoryDb, "2008/05/10 00:00:00"), HistoryResult::Ok);
    ASSERT_EQ(account.GetHistoryPeriods(list, 32), HistoryResult::Ok);
    EXPECT_EQ(list, (std::vector<std::string>{"2008/05/01 - 2008/05/31", "2008/04/01 - 2008/04/30",
                                              "2008/03/01 - 2008/03/31"}));
    ASSERT_EQ(account.GetHistoryPeriods(list, 0), HistoryResult::Ok);
    EXPECT_EQ(list, (std::vector<std::string>{"2008/03/10 - 2008/05/10"}));
}

TEST(UsageAccountWithoutHistory, RunsAndRecordsNothing) {
    CUsageAccount account;
    account.ChargeType = 4;
    account.MaxCharge2 = 3000;
    account.RecomputePlan();
    account.ReloadPeriodTotals(TimeAt("2008/05/20 12:00:00"));
    EXPECT_EQ(account.PeriodBytes, 0);
    account.FollowConnection(Running("e", 10, 0, 1000));
    account.SetConnectionEnd(TimeAt("2008/05/20 12:00:00"));
    EXPECT_EQ(account.RecordConnection(false), HistoryResult::NotOpen);
    EXPECT_FALSE(account.ConnectionEnd().has_value());
    EXPECT_EQ(account.PeriodBytes, 10);
    std::vector<std::string> list;
    EXPECT_EQ(account.GetHistoryPeriods(list, 32), HistoryResult::NoRow);
}

TEST(UsageAccountWithoutHistory, AnEndThatIsNotValidRecordsNothing) {
    CUsageAccount account;
    // A time the history cannot store: after the calendar's last second.
    account.SetConnectionEnd(platform::kLastLocalTime + std::chrono::seconds(1));
    EXPECT_EQ(account.RecordConnection(false), HistoryResult::NoRow);
    EXPECT_FALSE(account.ConnectionEnd().has_value());
}

}  // namespace

#include <fstream>

#include "usage/UsageSettings.h"

namespace {

TEST(UsageSettings, LoadingThePlanDerivesItsFigures) {
    TempDir dir;
    const std::string ini = dir.path() + "/ZR5KAUTL.ini";
    std::ofstream(ini) << "[DUP_CONFIG]\nChargeType=2\nPacketCharge2=0.2\nMaxCharge2=100\n"
                          "ChargeDay=20\n";
    CUsageAccount account;
    LoadChargePlan(ini, account);
    EXPECT_EQ(account.ActivePlan, 2);
    EXPECT_EQ(account.CapBytes, 64000);
    EXPECT_EQ(account.ChargeDay, 20);
    // Before any reload the period counts as over, so the first update reloads it.
    EXPECT_TRUE(account.IsPeriodOver(TimeAt("2008/05/20 12:00:00")));
}

}  // namespace
