// Reading the history while its writer (the utility) has it open: readers never write, never
// create, never keep the writer waiting; a second writer is still kept out.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "HistoryTestUtil.h"
#include "usage/HistoryRowSet.h"

namespace {

using HistoryReaderTest = HistoryFileTest;

std::size_t RowsOf(CHistoryDb& db) {
    HistoryRowSet rows;
    EXPECT_EQ(LoadHistoryRows(db, rows), HistoryResult::Ok);
    return rows.Size();
}

TEST_F(HistoryReaderTest, AReaderSeesTheWritersRowsAndNeverHoldsItUp) {
    CHistoryDb writer;
    ASSERT_EQ(writer.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    ASSERT_EQ(AddRow(writer, "2008/05/20 10:00:00"), HistoryResult::Ok);

    CHistoryDb reader;
    ASSERT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_EQ(RowsOf(reader), 1u);
    // More rows than one read takes, written between the reader's reads.
    std::vector<HistoryRecord> many(10000);
    for (auto& r : many) {
        r.ENTRY = "bulk";
        r.TIME_END = At("2008/05/21 10:00:00");
        r.DATA_SEND = "1";
    }
    ASSERT_EQ(writer.InsertRecords(many), HistoryResult::Ok);
    EXPECT_EQ(RowsOf(reader), 10001u);
    PeriodTotals t;
    EXPECT_EQ(reader.GetPeriodTotals("2008/05/01", "2008/05/31", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 10100);
    // The writer is not kept waiting by an open reader.
    EXPECT_EQ(AddRow(writer, "2008/05/22 10:00:00"), HistoryResult::Ok);
    EXPECT_EQ(writer.DeleteAll(), HistoryResult::Ok);
    EXPECT_EQ(writer.Compact(), HistoryResult::Ok);
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_EQ(RowsOf(reader), 0u);  // the file it opened, emptied before the compaction
    CHistoryDb again;
    ASSERT_EQ(again.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_EQ(RowsOf(again), 0u);
    // Reading writes nothing.
    EXPECT_NE(reader.InsertRecord("r", At("2008/05/20 10:00:00"), At("2008/05/20 10:00:00"),
                                  platform::COleDateTimeSpan(), 1, 1, 1, 1, 1),
              HistoryResult::Ok);
}

TEST_F(HistoryReaderTest, ASecondWriterIsKeptOutAlsoAfterACompaction) {
    CHistoryDb writer;
    ASSERT_EQ(writer.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    ASSERT_EQ(writer.Compact(), HistoryResult::Ok);
    CHistoryDb reader;
    EXPECT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CHistoryDb db;
        ::_exit(static_cast<int>(db.Open(Path(), std::string(kTestPassword))));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(HistoryResult::InUse));
}

TEST_F(HistoryReaderTest, AReaderCreatesNothingAndChangesNothing) {
    CHistoryDb reader;
    EXPECT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::NoFile);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    WriteBytes(Path(), "");
    EXPECT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::NoFile);
    {
        CHistoryDb writer;
        ASSERT_EQ(writer.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        ASSERT_EQ(AddRow(writer, "2008/05/20 10:00:00"), HistoryResult::Ok);
    }
    const std::string before = ReadBytes(Path());
    EXPECT_EQ(reader.OpenForReading(Path(), std::string("OTHERPW")), HistoryResult::WrongPassword);
    ASSERT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_EQ(RowsOf(reader), 1u);
    EXPECT_EQ(reader.Close(), HistoryResult::Ok);
    EXPECT_EQ(ReadBytes(Path()), before);
    WriteBytes(Path(), "SQLite format 3" + std::string(200, '\x7f'));
    EXPECT_EQ(reader.OpenForReading(Path(), std::string(kTestPassword)), HistoryResult::NotHistory);
}

}  // namespace
