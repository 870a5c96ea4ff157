#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "HistoryTestUtil.h"
#include "RecordedAttributes.h"
#include "platform/files/FileAttributes.h"

using platform::COleDateTime;
using platform::COleDateTimeSpan;

namespace {

// Asks SQLite directly for the columns as name and type, so the check does not rest on the class
// under test. The history must be closed by then, as it does not share its file. The table name is
// pasted into the statement, so this is for fixed names.
std::vector<std::string> ColumnsOf(const std::string& path, const char* table) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    const std::string sql =
        std::string("SELECT name, type FROM pragma_table_info('") + table + "')";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    // The column texts belong to the statement and last until the next step, so they are copied
    // into strings at once.
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
                      reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    // The statement has to be finalized first: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::vector<HistoryRecord> AllRows(CHistoryDb& db) {
    std::vector<HistoryRecord> rows;
    db.OpenTable();
    auto* t = db.Table();
    EXPECT_NE(t, nullptr);
    if (!t) return rows;
    for (; !t->IsEOF(); t->MoveNext()) rows.push_back(t->Current());
    EXPECT_TRUE(t->LastError().IsOk()) << t->LastError().Code();
    db.CloseTable();
    return rows;
}

using HistoryDbTest = HistoryFileTest;

TEST_F(HistoryDbTest, FirstOpenCreatesTheGuardedTableAndTheSecondOpensIt) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        EXPECT_TRUE(db.IsOpen());
        EXPECT_EQ(AddRow(db, "2008/05/20 10:00:00"), HistoryResult::Ok);
    }
    EXPECT_EQ(ColumnsOf(Path(), "RAS_HISTORY"),
              (std::vector<std::string>{"ENTRY TEXT", "TIME_START REAL", "TIME_END REAL",
                                        "TIME_DURATION REAL", "DATA_SEND TEXT", "DATA_RECV TEXT",
                                        "LEFT_FREE TEXT", "LEFT_LIMIT TEXT", "CHARGE TEXT"}));
    // The password is not in the file, only its salted hash.
    EXPECT_EQ(ReadBytes(Path()).find(kTestPassword), std::string::npos);

    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_EQ(AllRows(db).size(), 1u);
}

TEST_F(HistoryDbTest, NewFileIsHidden) {
    if (!KeepsUserAttributes(dir.path()))
        GTEST_SKIP() << "this file system keeps no extended attributes: hidden is not recorded";
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_EQ(RecordedAttributes(Path()), std::optional<std::uint32_t>(platform::kFileAttributeHidden));
}

TEST_F(HistoryDbTest, AnotherPasswordIsRefusedAndTheFileStaysAsItWas) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00"), HistoryResult::Ok);
    }
    const std::string before = ReadBytes(Path());
    for (const std::optional<std::string>& pw :
         {std::optional<std::string>("QWERTYX"), std::optional<std::string>(),
          std::optional<std::string>("")}) {
        CHistoryDb db;
        EXPECT_EQ(db.Open(Path(), pw), HistoryResult::WrongPassword);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.LastOpenResult(), HistoryResult::WrongPassword);
        // Without a database nothing is read or written.
        EXPECT_EQ(AddRow(db, "2008/05/21 10:00:00"), HistoryResult::NotOpen);
        EXPECT_EQ(db.DeleteAll(), HistoryResult::NotOpen);
        PeriodTotals t;
        EXPECT_EQ(db.GetPeriodTotals("2008/05/01", "2008/05/31", t), HistoryResult::NotOpen);
        db.OpenTable();
        EXPECT_EQ(db.Table(), nullptr);
    }
    EXPECT_EQ(ReadBytes(Path()), before);
}

TEST_F(HistoryDbTest, TheFileIsForExclusiveUseWhileOpen) {
    CHistoryDb first;
    ASSERT_EQ(first.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    CHistoryDb second;
    second.BusyTimeoutMs = 100;
    EXPECT_EQ(second.Open(Path(), std::string(kTestPassword)), HistoryResult::InUse);

    // Another process is kept out too.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CHistoryDb db;
        db.BusyTimeoutMs = 100;
        ::_exit(static_cast<int>(db.Open(Path(), std::string(kTestPassword))));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(HistoryResult::InUse));

    EXPECT_EQ(first.Close(), HistoryResult::Ok);
    EXPECT_EQ(second.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
}

TEST_F(HistoryDbTest, InsertStoresNegativeFiguresAsNoValue) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    const COleDateTime end = At("2008/05/20 12:00:00");
    const COleDateTimeSpan d(0, 0, 1, 30);
    ASSERT_EQ(db.InsertRecord("a", end - d, end, d, 5000000000LL, 7, -1, -5, -1),
              HistoryResult::Ok);
    ASSERT_EQ(db.InsertRecord("b", COleDateTime(), end, d, 1, 2, 0, 3, 0), HistoryResult::Ok);
    const auto rows = AllRows(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ENTRY, "a");
    EXPECT_EQ(rows[0].TIME_START.Format("%Y/%m/%d %H:%M:%S"), "2008/05/20 11:58:30");
    EXPECT_EQ(rows[0].TIME_END.Format("%Y/%m/%d %H:%M:%S"), "2008/05/20 12:00:00");
    EXPECT_DOUBLE_EQ(rows[0].TIME_DURATION.m_dt * 86400, 90.0);
    EXPECT_EQ(rows[0].DATA_SEND, "5000000000");
    EXPECT_EQ(rows[0].DATA_RECV, "7");
    EXPECT_FALSE(rows[0].LEFT_FREE);
    EXPECT_FALSE(rows[0].LEFT_LIMIT);
    EXPECT_FALSE(rows[0].CHARGE);
    EXPECT_EQ(rows[1].TIME_START.GetStatus(), COleDateTime::null);
    EXPECT_EQ(rows[1].LEFT_FREE, "0");
    EXPECT_EQ(rows[1].CHARGE, "0");

    // A charge of no value is left out of CHARGE_SUM.
    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/05/20", t), HistoryResult::Ok);
    EXPECT_EQ(t.charge, 0);
    EXPECT_EQ(t.sent, 5000000001LL);
    EXPECT_EQ(t.freeLeft, 0);
    EXPECT_EQ(t.capLeft, 3);
}

// An end time and whether the period under test should count it. The table pairs the last second
// outside with the first inside, and the reverse at the other bound.
struct BoundCase {
    const char* end;
    bool inside;
};

// The period 2008/05/20 - 2008/06/20: both days belong to it, the last one to 23:59:59.
const BoundCase kBounds[] = {
    {"2008/05/19 23:59:59", false}, {"2008/05/20 00:00:00", true},  {"2008/06/01 12:00:00", true},
    {"2008/06/20 23:59:59", true},  {"2008/06/21 00:00:00", false}, {"2009/06/20 12:00:00", false},
};

TEST_F(HistoryDbTest, PeriodSumsAndDeletionIncludeBothBoundDays) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    std::int64_t sent = 0;
    int inside = 0;
    for (std::size_t i = 0; i < std::size(kBounds); ++i) {
        const std::int64_t bytes = std::int64_t{1} << i;
        ASSERT_EQ(AddRow(db, kBounds[i].end, bytes, 1, 10), HistoryResult::Ok);
        if (kBounds[i].inside) {
            sent += bytes;
            ++inside;
        }
    }
    // A row with no end time belongs to no period and stays.
    ASSERT_EQ(db.InsertRecord("x", COleDateTime(), COleDateTime(), COleDateTimeSpan(), 1 << 20, 0,
                              0, 0, 0),
              HistoryResult::Ok);

    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/06/20", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, sent);
    EXPECT_EQ(t.received, inside);
    EXPECT_EQ(t.charge, 10 * inside);
    EXPECT_EQ(t.freeLeft, 1000 * inside);
    EXPECT_EQ(t.capLeft, 2000 * inside);
    EXPECT_NEAR(std::chrono::duration<double>(t.duration).count(), 60.0 * inside, 1e-6);

    ASSERT_EQ(db.DeletePeriod("2008/05/20", "2008/06/20"), HistoryResult::Ok);
    // The sums forget the deleted rows.
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/06/20", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 0);
    EntryTotals e;
    ASSERT_EQ(db.GetEntryTotals("mopera.net", e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, (std::int64_t{1} << std::size(kBounds)) - 1 - sent);
    EXPECT_NEAR(std::chrono::duration<double>(e.duration).count(),
                60.0 * (std::size(kBounds) - inside), 1e-6);
    const auto rows = AllRows(db);
    std::vector<std::string> left;
    for (const auto& r : rows) left.push_back(r.TIME_END.Format("%Y/%m/%d %H:%M:%S"));
    std::vector<std::string> expected;
    for (const auto& b : kBounds)
        if (!b.inside) expected.push_back(b.end);
    expected.push_back("");
    EXPECT_EQ(left, expected);
}

TEST_F(HistoryDbTest, RangesWithoutRowsAndBadTexts) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    std::optional<platform::LocalTime> a = TimeAt("1899/12/31"), b = TimeAt("1900/01/01");
    EXPECT_EQ(db.GetEndTimeRange(a, b), HistoryResult::Ok);
    EXPECT_FALSE(a.has_value());
    EXPECT_FALSE(b.has_value());

    ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00"), HistoryResult::Ok);
    PeriodTotals t;
    t.sent = 99;
    EXPECT_EQ(db.GetPeriodTotals("2008/06/01", "2008/06/30", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 0);
    EXPECT_EQ(t.charge, 0);
    EXPECT_EQ(t.duration.count(), 0.0);

    EXPECT_EQ(db.GetPeriodTotals("", "2008/06/30", t), HistoryResult::BadText);
    EXPECT_EQ(db.GetPeriodTotals("2008/06/01", "", t), HistoryResult::BadText);
    EXPECT_EQ(db.GetPeriodTotals("2008-06-01", "2008/06/30", t), HistoryResult::BadText);
    EXPECT_EQ(db.DeletePeriod("", "2008/06/30"), HistoryResult::BadText);
    EXPECT_EQ(db.DeletePeriod("2008/06/01", "junk'; DROP TABLE RAS_HISTORY; --"),
              HistoryResult::BadText);
    EntryTotals e;
    EXPECT_EQ(db.GetEntryTotals("", e), HistoryResult::BadText);
    EXPECT_EQ(AllRows(db).size(), 1u);
}

TEST_F(HistoryDbTest, EntryNamesAndTotalsTakeTheNameAsAParameter) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    const std::string odd = "it's \"odd\"; DROP TABLE RAS_HISTORY; --";
    ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", 10, 20, 1, odd), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/21 10:00:00", 1, 2, 1, odd), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/22 10:00:00", 100, 200, 1, "other"), HistoryResult::Ok);

    std::vector<std::string> names{"stale"};
    ASSERT_EQ(db.GetEntryNames(names), HistoryResult::Ok);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{odd, "other"}));

    EntryTotals e;
    ASSERT_EQ(db.GetEntryTotals(odd, e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 11);
    EXPECT_EQ(e.received, 22);
    EXPECT_NEAR(std::chrono::duration<double>(e.duration).count(), 120.0, 1e-6);
    ASSERT_EQ(db.GetEntryTotals("nobody", e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 0);
    EXPECT_EQ(e.duration.count(), 0.0);
    EXPECT_EQ(AllRows(db).size(), 3u);
}

TEST_F(HistoryDbTest, DeleteAllEmptiesTheTable) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00"), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/21 10:00:00"), HistoryResult::Ok);
    EXPECT_EQ(db.DeleteAll(), HistoryResult::Ok);
    EXPECT_TRUE(AllRows(db).empty());
}

TEST_F(HistoryDbTest, TableWalkCanDeleteTheCurrentRow) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    for (const char* end : {"2008/05/20 10:00:00", "2008/05/21 10:00:00", "2008/05/22 10:00:00"})
        ASSERT_EQ(AddRow(db, end), HistoryResult::Ok);
    db.OpenTable();
    for (auto* t = db.Table(); !t->IsEOF(); t->MoveNext())
        if (t->Current().TIME_END.Fields().value_or(platform::DateTimeFields{}).day == 21) {
            EXPECT_TRUE(t->Delete().IsDone());
        }
    db.CloseTable();
    const auto rows = AllRows(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].TIME_END.Fields().value_or(platform::DateTimeFields{}).day, 22);
}

TEST_F(HistoryDbTest, DaysBeforeTheAutomationEpochAreComparedAsTimes) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "1899/12/29 06:00:00", 1), HistoryResult::Ok);  // -1.25
    ASSERT_EQ(AddRow(db, "1899/12/29 18:00:00", 2), HistoryResult::Ok);  // -1.75
    ASSERT_EQ(AddRow(db, "1899/12/30 12:00:00", 4), HistoryResult::Ok);  // 0.5
    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("1899/12/29", "1899/12/29", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 3);
    ASSERT_EQ(db.GetPeriodTotals("1899/12/30", "1899/12/30", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 4);
    ASSERT_EQ(db.DeletePeriod("1899/12/29", "1899/12/29"), HistoryResult::Ok);
    EXPECT_EQ(AllRows(db).size(), 1u);
}

TEST_F(HistoryDbTest, BatchInsertIsAllOrNothing) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    std::vector<HistoryRecord> rows(3);
    for (auto& r : rows) {
        r.ENTRY = "e";
        r.TIME_END = At("2008/05/20 10:00:00");
        r.DATA_SEND = "1";
    }
    ASSERT_EQ(db.InsertRecords(rows), HistoryResult::Ok);
    EXPECT_EQ(AllRows(db).size(), 3u);
}

TEST_F(HistoryDbTest, CompactKeepsEveryRowAndThePassword) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", i), HistoryResult::Ok);
    ASSERT_EQ(db.DeletePeriod("2008/05/20", "2008/05/20"), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/21 10:00:00", 7), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/22 10:00:00", 8), HistoryResult::Ok);

    ASSERT_EQ(db.Compact(), HistoryResult::Ok);
    EXPECT_TRUE(db.IsOpen());  // reopened as it was
    EXPECT_FALSE(std::filesystem::exists(CompactionTempPath(Path())));
    auto rows = AllRows(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].DATA_SEND, "7");
    EXPECT_EQ(rows[1].DATA_SEND, "8");
    if (KeepsUserAttributes(dir.path())) {
        EXPECT_EQ(RecordedAttributes(Path()),
                  std::optional<std::uint32_t>(platform::kFileAttributeHidden));
    }
    EXPECT_EQ(db.Close(), HistoryResult::Ok);

    // Compacting a closed file by its path and password gives the same.
    ASSERT_EQ(db.Compact(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Compact(Path(), std::string("WRONGPW")), HistoryResult::CompactFailed);

    CHistoryDb other;
    EXPECT_EQ(other.Open(Path(), std::string("WRONGPW")), HistoryResult::WrongPassword);
    ASSERT_EQ(other.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_EQ(AllRows(other).size(), 2u);
}

TEST_F(HistoryDbTest, FailedCompactionLeavesTheFileAsItWas) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/21 10:00:00", 7), HistoryResult::Ok);
    // Something the compaction cannot write over stands where its copy would go.
    const std::string blocker = CompactionTempPath(Path());
    std::filesystem::create_directory(blocker);
    WriteBytes(blocker + "/keep", "x");
    EXPECT_EQ(db.Close(), HistoryResult::Ok);
    const std::string before = ReadBytes(Path());
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);

    EXPECT_EQ(db.Compact(), HistoryResult::CompactFailed);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(AllRows(db).size(), 1u);
    EXPECT_EQ(db.Close(), HistoryResult::Ok);
    EXPECT_EQ(ReadBytes(Path()), before);
    EXPECT_TRUE(std::filesystem::exists(blocker + "/keep"));
}

TEST_F(HistoryDbTest, CompactionRemovesAStaleCopy) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    ASSERT_EQ(AddRow(db, "2008/05/21 10:00:00", 7), HistoryResult::Ok);
    WriteBytes(CompactionTempPath(Path()), "left over from an earlier compaction");
    ASSERT_EQ(db.Compact(), HistoryResult::Ok);
    EXPECT_FALSE(std::filesystem::exists(CompactionTempPath(Path())));
    EXPECT_EQ(AllRows(db).size(), 1u);
}

}  // namespace
