// Writers of the history through zr5ka-cli, many at once, and rows that no sum may count.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "HistoryTestUtil.h"
#include "TempDir.h"
#include "usage/HistorySchema.h"

namespace {

TEST(HistoryWriters, TwentyAtOnceAllRecordTheirRows) {
    TempDir common;
    std::vector<std::thread> writers;
    std::vector<CliResult> results(20);
    for (int i = 0; i < 20; ++i)
        writers.emplace_back([&, i] {
            char end[32];
            std::snprintf(end, sizeof end, "2026/12/01 10:%02d:00", i);
            // Twenty processes queue up: on a loaded machine the last may wait more than the
            // 10 s a single writer waits by default.
            results[i] = RunCli(common.path(),
                                {"history-add", "apn." + std::to_string(i), end, "60000", "10", "20"},
                                "", {}, {"ZR5KA_HISTORY_WAIT_MS=120000"});
        });
    for (auto& w : writers) w.join();
    for (const CliResult& r : results) EXPECT_EQ(r.exitCode, 0) << r.out;
    const CliResult history = RunCli(common.path(), {"history"});
    int rows = 0;
    std::istringstream lines(history.out);
    for (std::string line; std::getline(lines, line);) rows += line.rfind("apn.", 0) == 0;
    EXPECT_EQ(rows, 20) << history.out;
}

TEST_F(HistoryFileTest, NegativeOrAbsurdFiguresNeverMakeANegativeSum) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", 100, 200, 10), HistoryResult::Ok);
    }
    // Hand-edited rows: a negative duration (-4.9 days), absurd ones, negative and huge figures.
    RawExec(Path(),
            "INSERT INTO RAS_HISTORY VALUES('a', NULL, 39588.5, -4.9, '-5', '-6', '-7', '-8', "
            "'-9');"
            "INSERT INTO RAS_HISTORY VALUES('a', NULL, 39588.5, 1e9, '9999999999999999', "
            "'99999999999999999999', '1e3', '0x10', '');"
            "INSERT INTO RAS_HISTORY VALUES('a', NULL, 39588.5, 'x', -5, 2.5, x'01', NULL, -1);");
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/05/20", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 100);
    EXPECT_EQ(t.received, 200);
    EXPECT_EQ(t.charge, 10);
    EXPECT_GE(t.freeLeft, 0);
    EXPECT_GE(t.capLeft, 0);
    EXPECT_NEAR(std::chrono::duration<double>(t.duration).count(), 60.0, 1e-6);
    // The linear walk of the rows reads them the same way (dates before 1899-12-31 use it).
    EntryTotals e;
    ASSERT_EQ(db.GetEntryTotals("a", e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 0);
    EXPECT_EQ(e.received, 0);
    EXPECT_EQ(std::chrono::duration<double>(e.duration).count(), 0.0);
    db.OpenTable();
    int negative = 0;
    for (auto* r = db.Table(); !r->IsEOF(); r->MoveNext())
        negative += r->Current().CHARGE && r->Current().CHARGE->find('-') != std::string::npos;
    db.CloseTable();
    EXPECT_EQ(negative, 0) << "a row reads a figure no sum counts";
}

TEST_F(HistoryFileTest, AnOlderFileGetsItsSumsRecomputed) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", 100, 200, 10), HistoryResult::Ok);
    }
    // As an older version left it: its own rules gave other sums.
    RawExec(Path(),
            "PRAGMA user_version=1; UPDATE RAS_HISTORY_DAYS SET SENT = -423300, CHARGE = -9; "
            "UPDATE RAS_HISTORY_ENTRIES SET SENT = -1;");
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/05/20", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 100);
    EXPECT_EQ(t.charge, 10);
    std::vector<std::string> names;
    ASSERT_EQ(db.GetEntryNames(names), HistoryResult::Ok);
    ASSERT_FALSE(names.empty());
    EntryTotals e;
    ASSERT_EQ(db.GetEntryTotals(names[0], e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 100);
}

// A compaction (the end of history-clear) killed at random moments: whatever copy it leaves has
// the history's mode, never one that opens the rows to more users, and the next writer removes
// the copy and its journal.
TEST_F(HistoryFileTest, AKilledCompactionLeavesCopiesOfTheHistorysModeThatTheNextWriterRemoves) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        std::vector<HistoryRecord> many(30000);
        for (auto& r : many) {
            r.ENTRY = std::string(40, 'e');
            r.TIME_END = At("2008/05/21 10:00:00");
            r.DATA_SEND = "1";
        }
        ASSERT_EQ(db.InsertRecords(many), HistoryResult::Ok);
    }
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    const std::string temp = CompactionTempPath(Path());
    const mode_t oldMask = ::umask(022);  // what the engine would give a file of its own: 0644
    int leftBehind = 0;
    for (int round = 0; round < 40 && leftBehind < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CHistoryDb db;
            if (db.Open(Path(), std::string(kTestPassword)) != HistoryResult::Ok) ::_exit(2);
            (void)db.Compact();  // killed before it ends, or not
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(1000 + (round * 7919) % 80000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (const std::string& f : {temp, temp + "-journal"}) {
            struct stat st {};
            if (::lstat(f.c_str(), &st) != 0) continue;
            ++leftBehind;
            EXPECT_EQ(st.st_mode & 07777, 0640u) << f << " in round " << round;
        }
        CHistoryDb next;
        ASSERT_EQ(next.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        struct stat st {};
        EXPECT_NE(::lstat(temp.c_str(), &st), 0) << "round " << round;
        EXPECT_NE(::lstat((temp + "-journal").c_str(), &st), 0) << "round " << round;
    }
    ::umask(oldMask);
    EXPECT_GT(leftBehind, 0) << "no kill came during a compaction";
}

}  // namespace
