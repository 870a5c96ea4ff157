// The marks of connections made while roaming: a table of the utility's own beside the history,
// written when a roaming connection is recorded, read with the rows; a file of the version
// before the marks opens with every row kept and RAS_HISTORY as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HistoryTestUtil.h"
#include "usage/CUsageAccount.h"
#include "usage/HistoryFile.h"
#include "usage/HistoryRowSet.h"

namespace {

class HistoryMarksTest : public HistoryFileTest {
protected:
    HistoryResult Record(CUsageAccount& account, const char* entry, const char* end, bool roaming) {
        ConnectionSnapshot c;
        c.state = ConnectionState::Ended;
        c.entry = entry;
        c.milliseconds = 60000;
        c.sent = 100;
        c.received = 200;
        account.FollowConnection(c);
        account.ConnectionRoaming = roaming;
        return account.RecordConnection(true, *platform::ParseLocalTime(end));
    }
    // RAS_HISTORY's columns as the engine lists them.
    std::string Columns() {
        std::string out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA table_info(RAS_HISTORY)", -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + " " +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 2)) + ";";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

constexpr const char* kColumns =
    "ENTRY TEXT;TIME_START REAL;TIME_END REAL;TIME_DURATION REAL;DATA_SEND TEXT;DATA_RECV TEXT;"
    "LEFT_FREE TEXT;LEFT_LIMIT TEXT;CHARGE TEXT;";

TEST_F(HistoryMarksTest, ARoamingConnectionIsMarkedAndOnlyIt) {
    CUsageAccount account;
    ASSERT_EQ(OpenHistoryFile(account.HistoryDb, Path()), HistoryResult::Ok);
    ASSERT_EQ(Record(account, "abroad", "2027/01/02 10:00:00", true), HistoryResult::Ok);
    EXPECT_FALSE(account.ConnectionRoaming);  // the next connection starts unmarked
    ASSERT_EQ(Record(account, "home", "2027/01/02 11:00:00", false), HistoryResult::Ok);
    HistoryRowSet rows;
    ASSERT_EQ(LoadHistoryRows(account.HistoryDb, rows), HistoryResult::Ok);
    ASSERT_EQ(rows.Size(), 2u);
    for (std::size_t r = 0; r < rows.Size(); ++r)
        EXPECT_EQ(rows.Roaming(r), *rows.Entry(r) == "abroad") << *rows.Entry(r);
    EXPECT_EQ(Columns(), kColumns);
    // The mark goes with its row.
    ASSERT_EQ(account.HistoryDb.DeleteAll(), HistoryResult::Ok);
    std::vector<std::pair<double, std::string>> marks;
    ASSERT_EQ(account.HistoryDb.ReadRoamingMarks(marks), HistoryResult::Ok);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(account.HistoryDb.Close(), HistoryResult::Ok);
}

TEST_F(HistoryMarksTest, AFileOfThePreviousVersionKeepsEveryRow) {
    {
        CHistoryDb db;
        ASSERT_EQ(OpenHistoryFile(db, Path()), HistoryResult::Ok);
        for (const char* end : {"2027/01/01 10:00:00", "2027/01/02 10:00:00", "2027/01/03 10:00:00"})
            ASSERT_EQ(AddRow(db, end), HistoryResult::Ok);
        EXPECT_EQ(db.Close(), HistoryResult::Ok);
    }
    // As the version before the marks left it.
    RawExec(Path(), "DROP TRIGGER CONNECTION_MARKS_REMOVE; DROP TABLE CONNECTION_MARKS;");
    CHistoryDb reader;  // a reader finds no marks and no fault
    ASSERT_EQ(OpenHistoryFileForReading(reader, Path()), HistoryResult::Ok);
    HistoryRowSet rows;
    ASSERT_EQ(LoadHistoryRows(reader, rows), HistoryResult::Ok);
    EXPECT_EQ(rows.Size(), 3u);
    EXPECT_EQ(reader.Close(), HistoryResult::Ok);

    CUsageAccount account;
    ASSERT_EQ(OpenHistoryFile(account.HistoryDb, Path()), HistoryResult::Ok);
    ASSERT_EQ(LoadHistoryRows(account.HistoryDb, rows), HistoryResult::Ok);
    EXPECT_EQ(rows.Size(), 3u);
    ASSERT_EQ(Record(account, "abroad", "2027/01/04 10:00:00", true), HistoryResult::Ok);
    ASSERT_EQ(LoadHistoryRows(account.HistoryDb, rows), HistoryResult::Ok);
    EXPECT_EQ(rows.Size(), 4u);
    EXPECT_EQ(Columns(), kColumns);
    EXPECT_EQ(account.HistoryDb.Close(), HistoryResult::Ok);
}

}  // namespace
