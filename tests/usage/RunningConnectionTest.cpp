// The journal of a running connection: the rules on a row left behind, and the history file
// after a crash (a second account on the same file is the next start).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "HistoryTestUtil.h"
#include "usage/CUsageAccount.h"
#include "usage/RunningConnection.h"

namespace {

// The dates here count days as a double, so one second is 1/86400, and the journal's times can be
// shifted by adding multiples of it.
constexpr double kSec = 1.0 / 86400.0;

TEST(RunningRules, RefreshAtMostEveryTenSeconds) {
    using namespace std::chrono;
    // The base lies 1000 s after the clock's zero, so a default time_point is long out of date by
    // plain subtraction too. The limit itself counts as due: 9999 ms is too early, 10 s is not.
    const steady_clock::time_point t0{seconds(1000)};
    EXPECT_FALSE(RunningRefreshDue(t0, t0 + milliseconds(9999)));
    EXPECT_TRUE(RunningRefreshDue(t0, t0 + seconds(10)));
    EXPECT_TRUE(RunningRefreshDue(steady_clock::time_point{}, t0));  // never written yet
}

TEST(RunningRules, RowsThatCannotBeAndRowsFromTheFuture) {
    const double now = 40000.5;
    // Starts from a row that passes, so a case need only spell out what it spoils. The times are
    // days and the duration is milliseconds, which is why 65 s and 5 s before now go with 60000
    // ms.
    auto row = [&](double start, double refresh, std::int64_t ms, std::int64_t sent = 10,
                   std::int64_t recv = 20, const char* entry = "mopera.net", bool complete = true) {
        RunningConnection r;
        r.link = 4242;
        r.entry = entry;
        r.start = start;
        r.refresh = refresh;
        r.milliseconds = ms;
        r.sent = sent;
        r.received = recv;
        r.complete = complete;
        return r;
    };
    struct Case {
        // The duration has to fit between start and refresh: 600000 ms in a row whose two times
        // lie 60 s apart is torn. A refresh slightly ahead of now is put down to the clock, so 30
        // s passes while a whole day is FromFuture. That last row has its start at now and a
        // duration well within the day, so nothing else is wrong with it.
        const char* what;
        RunningConnection r;
        RunningFault fault;
    } cases[] = {
        {"a minute up, refreshed 5 s ago", row(now - 65 * kSec, now - 5 * kSec, 60000), RunningFault::None},
        {"just started", row(now, now, 0), RunningFault::None},
        {"a column missing", row(now - 65 * kSec, now - 5 * kSec, 60000, 10, 20, "x", false), RunningFault::Torn},
        {"no entry", row(now - 65 * kSec, now - 5 * kSec, 60000, 10, 20, ""), RunningFault::Torn},
        {"negative bytes", row(now - 65 * kSec, now - 5 * kSec, 60000, -1), RunningFault::Torn},
        {"negative duration", row(now - 65 * kSec, now - 5 * kSec, -1), RunningFault::Torn},
        {"refreshed before its start", row(now - 5 * kSec, now - 65 * kSec, 0), RunningFault::Torn},
        {"longer than start to refresh", row(now - 65 * kSec, now - 5 * kSec, 600000), RunningFault::Torn},
        {"no start", row(0, now, 0), RunningFault::Torn},
        {"refreshed 30 s ahead (clock)", row(now - 30 * kSec, now + 30 * kSec, 60000), RunningFault::None},
        {"refreshed tomorrow", row(now, now + 1, 60000), RunningFault::FromFuture},
    };
    // The text after the comparison names the failing case, since the loop reports the same source
    // line for the whole table.
    for (const auto& c : cases) EXPECT_EQ(CheckRunning(c.r, now), c.fault) << c.what;
    // The end of a settled connection is the earlier of its last refresh and now: half a day ago
    // stays as it is, and a refresh one day ahead is cut back to now.
    EXPECT_EQ(SettledEnd(row(now - 1, now - 0.5, 0), now), now - 0.5);
    EXPECT_EQ(SettledEnd(row(now, now + 1, 0), now), now) << "never after now";
}

// A handle and an entry name are not enough, because the system hands out process ids again. The
// start has to agree as well, which separates the adopted link from a later one with the same id.
TEST(RunningRules, SameLinkBySameHandleEntryAndUpByTheLastRefresh) {
    RunningConnection r;
    r.link = 4242;
    r.entry = "mopera.net";
    r.start = 40000.5;
    // With the last refresh 20 s after the row's start, the accepted starts run from 8 s before
    // the row's start to 23 s after it, and the refused one lies 80 s after it. The exact limit
    // between those is not pinned down here.
    r.refresh = 40000.5 + 20 * kSec;
    struct Case {
        const char* what;
        std::int64_t link;
        const char* entry;
        double start;
        bool same;
    } cases[] = {
        {"the same start", 4242, "mopera.net", r.start, true},
        // The adopted link's start comes from its interface, the row's from the dial's end.
        {"measured 5 s later", 4242, "mopera.net", r.start + 5 * kSec, true},
        {"measured 8 s earlier", 4242, "mopera.net", r.start - 8 * kSec, true},
        {"up just after the last refresh", 4242, "mopera.net", r.refresh + 3 * kSec, true},
        {"another pppd", 4243, "mopera.net", r.start, false},
        {"another entry", 4242, "other.apn", r.start, false},
        {"the process id used again by a later pppd", 4242, "mopera.net", r.refresh + 60 * kSec, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSameRunningLink(r, c.link, c.entry, c.start), c.same) << c.what;
}

class RunningJournalTest : public HistoryFileTest {
protected:
    // One run of the utility on the history file.
    struct Run {
        explicit Run(const std::string& path) {
            EXPECT_EQ(account.HistoryDb.Open(path, std::string(kTestPassword)), HistoryResult::Ok);
        }
        // The running connection as the monitor's snapshot gives it.
        void Follow(std::int64_t link, const char* entry, std::uint64_t ms, std::int64_t sent,
                    std::int64_t received) {
            ConnectionSnapshot c;
            c.state = ConnectionState::Up;
            c.link = link;
            c.entry = entry;
            c.milliseconds = ms;
            c.sent = sent;
            c.received = received;
            account.FollowConnection(c);
        }
        // The journal's refresh with those figures.
        HistoryResult Refresh(std::int64_t link, const char* entry, std::uint64_t ms,
                              std::int64_t sent, std::int64_t received, platform::LocalTime now) {
            Follow(link, entry, ms, sent, received);
            return account.RefreshRunning(now);
        }
        CUsageAccount account;
    };
    std::vector<HistoryRecord> Rows(CUsageAccount& a) {
        std::vector<HistoryRecord> rows;
        a.HistoryDb.OpenTable();
        for (auto* t = a.HistoryDb.Table(); t && !t->IsEOF(); t->MoveNext())
            rows.push_back(t->Current());
        a.HistoryDb.CloseTable();
        return rows;
    }
    std::size_t JournalRows(CUsageAccount& a) {
        std::vector<RunningConnection> rows;
        EXPECT_EQ(a.HistoryDb.ReadRunning(rows), HistoryResult::Ok);
        return rows.size();
    }
    static auto Gone() {
        return [](const RunningConnection&) { return false; };
    }
};

TEST_F(RunningJournalTest, ACrashedConnectionIsRecordedOnceWithItsLastFigures) {
    {
        Run run(Path());
        ASSERT_EQ(run.Refresh(4242, "mopera.net", 60000, 100, 200, TimeAt("2008/05/20 12:01:00")),
                  HistoryResult::Ok);
        ASSERT_EQ(run.Refresh(4242, "mopera.net", 70000, 150, 300, TimeAt("2008/05/20 12:01:10")),
                  HistoryResult::Ok);
    }  // killed: nothing recorded
    Run next(Path());
    std::vector<std::string> said;
    ASSERT_EQ(next.account.SettleRunning(TimeAt("2008/05/20 13:00:00"), Gone(), said),
              HistoryResult::Ok);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("mopera.net"), std::string::npos);
    const auto rows = Rows(next.account);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ENTRY.value_or(""), "mopera.net");
    EXPECT_EQ(std::stoll(rows[0].DATA_SEND.value_or("-1")), 150);
    EXPECT_EQ(std::stoll(rows[0].DATA_RECV.value_or("-1")), 300);
    EXPECT_NEAR(rows[0].TIME_END.m_dt, At("2008/05/20 12:01:10").m_dt, 0.5 * kSec) << "the last refresh";
    EXPECT_NEAR(rows[0].TIME_START.m_dt, At("2008/05/20 12:00:00").m_dt, 0.5 * kSec);
    EXPECT_EQ(next.account.PeriodBytes, 450);
    EXPECT_EQ(JournalRows(next.account), 0u);
    // A second look (this start again, or the adoption) records nothing more.
    said.clear();
    ASSERT_EQ(next.account.SettleRunning(TimeAt("2008/05/20 13:00:05"), Gone(), said),
              HistoryResult::Ok);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(Rows(next.account).size(), 1u);
}

TEST_F(RunningJournalTest, ANormalEndRemovesItsRowInTheSameStep) {
    Run run(Path());
    ASSERT_EQ(run.Refresh(4242, "mopera.net", 60000, 100, 200, TimeAt("2008/05/20 12:01:00")),
              HistoryResult::Ok);
    run.Follow(4242, "mopera.net", 65000, 120, 240);
    ASSERT_EQ(run.account.RecordConnection(true, TimeAt("2008/05/20 12:01:05")), HistoryResult::Ok);
    EXPECT_EQ(run.account.RunningLink, 0);
    EXPECT_EQ(JournalRows(run.account), 0u);
    std::vector<std::string> said;
    ASSERT_EQ(run.account.SettleRunning(TimeAt("2008/05/20 13:00:00"), Gone(), said),
              HistoryResult::Ok);
    EXPECT_TRUE(said.empty());
    ASSERT_EQ(Rows(run.account).size(), 1u);
    EXPECT_EQ(std::stoll(Rows(run.account)[0].DATA_SEND.value_or("-1")), 120);
}

// Killed twice while the same pppd stays up: the second start adopts it again and goes on with
// its row; after the second kill the pppd is gone too, and the next start records it once.
TEST_F(RunningJournalTest, TwoKillsInARowWithThePppdAdoptedBetweenThem) {
    {
        Run run(Path());
        ASSERT_EQ(run.Refresh(4242, "mopera.net", 10000, 10, 20, TimeAt("2008/05/20 12:00:10")),
                  HistoryResult::Ok);
    }
    {
        Run run(Path());
        std::vector<std::string> said;
        auto up = [](const RunningConnection& r) { return r.link == 4242; };
        ASSERT_EQ(run.account.SettleRunning(TimeAt("2008/05/20 12:00:30"), up, said),
                  HistoryResult::Ok);
        EXPECT_TRUE(said.empty()) << "its pppd is still up";
        EXPECT_EQ(JournalRows(run.account), 1u);
        // Adopted: the bytes count from the link's start, so they go on; its time, measured
        // from the interface, is 5 s short, and the row keeps its own start.
        std::vector<RunningConnection> rows;
        ASSERT_EQ(run.account.HistoryDb.ReadRunning(rows), HistoryResult::Ok);
        ASSERT_EQ(rows.size(), 1u);
        run.account.ContinueRunning(rows[0]);
        ASSERT_EQ(run.Refresh(4242, "mopera.net", 35000, 50, 90, TimeAt("2008/05/20 12:00:40")),
                  HistoryResult::Ok);
        EXPECT_TRUE(Rows(run.account).empty());
        ASSERT_EQ(run.account.HistoryDb.ReadRunning(rows), HistoryResult::Ok);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(rows[0].start, At("2008/05/20 12:00:00").m_dt, 0.5 * kSec);
        EXPECT_EQ(rows[0].milliseconds, 40000);
    }
    Run last(Path());
    std::vector<std::string> said;
    ASSERT_EQ(last.account.SettleRunning(TimeAt("2008/05/20 12:05:00"), Gone(), said),
              HistoryResult::Ok);
    const auto rows = Rows(last.account);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::stoll(rows[0].DATA_SEND.value_or("-1")), 50);
    EXPECT_EQ(std::stoll(rows[0].DATA_RECV.value_or("-1")), 90);
    EXPECT_NEAR(rows[0].TIME_END.m_dt, At("2008/05/20 12:00:40").m_dt, 0.5 * kSec);
    EXPECT_NEAR(rows[0].TIME_START.m_dt, At("2008/05/20 12:00:00").m_dt, 0.5 * kSec);
}

// Adopted after a crash and ended while the utility watches: recorded once, from the row's start.
TEST_F(RunningJournalTest, AContinuedConnectionIsRecordedFromTheStartOfItsRow) {
    {
        Run run(Path());
        ASSERT_EQ(run.Refresh(4242, "mopera.net", 30000, 10, 20, TimeAt("2008/05/20 12:00:30")),
                  HistoryResult::Ok);
    }
    Run run(Path());
    std::vector<RunningConnection> rows;
    ASSERT_EQ(run.account.HistoryDb.ReadRunning(rows), HistoryResult::Ok);
    ASSERT_EQ(rows.size(), 1u);
    run.account.ContinueRunning(rows[0]);
    run.Follow(4242, "mopera.net", 55000, 70, 80);  // the adopted link's own time, 5 s short
    ASSERT_EQ(run.account.RecordConnection(true, TimeAt("2008/05/20 12:01:00")), HistoryResult::Ok);
    EXPECT_EQ(run.account.RunningStart, 0);
    EXPECT_EQ(JournalRows(run.account), 0u);
    const auto recorded = Rows(run.account);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_NEAR(recorded[0].TIME_START.m_dt, At("2008/05/20 12:00:00").m_dt, 0.5 * kSec);
    EXPECT_EQ(std::stoll(recorded[0].DATA_SEND.value_or("-1")), 70);
    // The next connection is measured as it is.
    ASSERT_EQ(run.Refresh(5151, "mopera.net", 10000, 1, 2, TimeAt("2008/05/20 12:10:00")),
              HistoryResult::Ok);
    ASSERT_EQ(run.account.HistoryDb.ReadRunning(rows), HistoryResult::Ok);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].start, At("2008/05/20 12:09:50").m_dt, 0.5 * kSec);
}

// Rows that were written by hand or damaged, and one from the future: each said; the torn ones
// dropped, the future one recorded with now as its end; the rows recorded before are kept.
TEST_F(RunningJournalTest, TornAndFutureRowsAreSaidAndNothingRecordedBeforeIsLost) {
    {
        Run run(Path());
        run.Follow(0, "earlier.apn", 1000, 1, 2);
        ASSERT_EQ(run.account.RecordConnection(true, TimeAt("2008/05/19 10:00:00")),
                  HistoryResult::Ok);
        ASSERT_EQ(run.Refresh(7, "future.apn", 60000, 5, 6, TimeAt("2008/05/21 12:00:00")),
                  HistoryResult::Ok);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    for (const char* sql : {
             "INSERT INTO RUNNING_CONNECTION VALUES(8, 'torn.apn', NULL, 39588.5, 1000, 1, 1)",
             "INSERT INTO RUNNING_CONNECTION VALUES(9, 'text.apn', 39588.4, 39588.5, 'lots', 1, 1)",
             "INSERT INTO RUNNING_CONNECTION VALUES(10, 'neg.apn', 39588.4, 39588.5, 1000, -5, 1)"})
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);

    Run next(Path());
    std::vector<std::string> said;
    const platform::LocalTime now = TimeAt("2008/05/20 12:00:00");
    ASSERT_EQ(next.account.SettleRunning(now, Gone(), said), HistoryResult::Ok);
    ASSERT_EQ(said.size(), 4u);
    int dropped = 0, future = 0;
    for (const auto& s : said) {
        dropped += s.find("cannot be read") != std::string::npos;
        future += s.find("refreshed after now") != std::string::npos;
    }
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(future, 1);
    const auto rows = Rows(next.account);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ENTRY.value_or(""), "earlier.apn");
    EXPECT_EQ(rows[1].ENTRY.value_or(""), "future.apn");
    EXPECT_NEAR(rows[1].TIME_END.m_dt, platform::AutomationDateOf(now), 0.5 * kSec);
    EXPECT_EQ(JournalRows(next.account), 0u);
}

// A reader (the CLI's history commands, the history list) sees the rows and never settles.
TEST_F(RunningJournalTest, AReaderLeavesTheJournalAlone) {
    Run run(Path());
    ASSERT_EQ(run.Refresh(4242, "mopera.net", 60000, 100, 200, TimeAt("2008/05/20 12:01:00")),
              HistoryResult::Ok);
    CHistoryDb reader;
    ASSERT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    std::vector<RunningConnection> rows;
    ASSERT_EQ(reader.ReadRunning(rows), HistoryResult::Ok);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(reader.DeleteRunning(4242), HistoryResult::ReadOnly);
    EXPECT_EQ(JournalRows(run.account), 1u);
}

}  // namespace
