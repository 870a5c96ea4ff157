// Files the history database cannot use: each is refused with a clear result, left exactly as
// it was, and the database stays closed. Rows with values that are not numbers or not dates are
// read without harm.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "HistoryTestUtil.h"
#include "usage/HistorySchema.h"

using platform::COleDateTime;

namespace {

void MakeHistory(const std::string& path, int rows) {
    CHistoryDb db;
    ASSERT_EQ(db.Open(path, std::string(kTestPassword)), HistoryResult::Ok);
    std::vector<HistoryRecord> batch(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        auto& r = batch[static_cast<std::size_t>(i)];
        r.ENTRY = "entry-" + std::to_string(i % 7);
        r.TIME_END = COleDateTime(39500.0 + i / 100.0);
        r.TIME_START = r.TIME_END;
        r.DATA_SEND = std::to_string(i);
        r.DATA_RECV = std::to_string(2 * i);
        r.CHARGE = "1";
    }
    ASSERT_EQ(db.InsertRecords(batch), HistoryResult::Ok);
}

// Replaces bytes in place and keeps the file size. The pattern changes from byte to byte and
// repeats after 256, so the damaged stretch is not one repeated value. The range is checked first,
// as writing past the end of the string would be undefined.
void Overwrite(const std::string& path, std::size_t offset, std::size_t length) {
    std::string bytes = ReadBytes(path);
    ASSERT_LE(offset + length, bytes.size());
    for (std::size_t i = 0; i < length; ++i) bytes[offset + i] = static_cast<char>(0xA5 ^ i);
    WriteBytes(path, bytes);
}

// Where the engine's answer depends on the bytes cut away: any failure will do.
constexpr std::optional<HistoryResult> kAnyFailure;

struct BadFileCase {
    const char* name;
    std::function<void(const std::string& path, const std::string& folder)> plant;
    std::optional<HistoryResult> expected;
};

const BadFileCase kBadFiles[] = {
    {"plain text", [](auto& p, auto&) { WriteBytes(p, "this is not a database\r\n"); },
     HistoryResult::NotHistory},
    {"binary junk", [](auto& p, auto&) { WriteBytes(p, std::string(8192, '\x9c')); },
     HistoryResult::NotHistory},
    {"SQLite file of another program", [](auto& p, auto&) { RawExec(p, "CREATE TABLE t(x)"); },
     HistoryResult::NotHistory},
    {"history without its gate",
     [](auto& p, auto&) {
         MakeHistory(p, 1);
         RawExec(p, "DROP TABLE HISTORY_GATE");
     },
     HistoryResult::NotHistory},
    {"history without its table",
     [](auto& p, auto&) {
         MakeHistory(p, 1);
         RawExec(p, "DROP TABLE RAS_HISTORY");
     },
     HistoryResult::NotHistory},
    {"history of a newer version",
     [](auto& p, auto&) {
         MakeHistory(p, 3);
         RawExec(p, "PRAGMA user_version=" + std::to_string(kHistorySchemaVersion + 1));
     },
     HistoryResult::NewerVersion},
    {"damaged schema page",
     [](auto& p, auto&) {
         MakeHistory(p, 3);
         Overwrite(p, 100, 600);
     },
     HistoryResult::Damaged},
    {"damaged header",
     [](auto& p, auto&) {
         MakeHistory(p, 3);
         Overwrite(p, 0, 16);
     },
     HistoryResult::NotHistory},
    {"cut short",
     [](auto& p, auto&) {
         MakeHistory(p, 3000);
         std::filesystem::resize_file(p, 1500);
     },
     kAnyFailure},
    {"a folder", [](auto& p, auto&) { std::filesystem::create_directory(p); },
     HistoryResult::NotHistory},
    {"a link to a history file",
     [](auto& p, auto& folder) {
         MakeHistory(folder + "/elsewhere.mdb", 1);
         std::filesystem::create_symlink(folder + "/elsewhere.mdb", p);
     },
     HistoryResult::NotHistory},
};

using HistoryBadFileTest = HistoryFileTest;

TEST_F(HistoryBadFileTest, UnusableFilesAreRefusedAndLeftUntouched) {
    for (const auto& c : kBadFiles) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string path = folder.path() + "/ZR5KAUTL.mdb";
        c.plant(path, folder.path());
        const bool isFile = std::filesystem::is_regular_file(path);
        const std::string before = isFile ? ReadBytes(path) : "";
        const std::string elsewhere = ReadBytes(folder.path() + "/elsewhere.mdb");

        CHistoryDb db;
        const HistoryResult rc = db.Open(path, std::string(kTestPassword));
        if (c.expected == kAnyFailure)
            EXPECT_NE(rc, HistoryResult::Ok);
        else
            EXPECT_EQ(rc, *c.expected) << HistoryResultText(rc);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(AddRow(db, "2008/05/20 10:00:00"), HistoryResult::NotOpen);
        EXPECT_EQ(db.Compact(), HistoryResult::CompactFailed);
        EXPECT_EQ(db.Close(), HistoryResult::Ok);
        if (isFile) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        EXPECT_EQ(ReadBytes(folder.path() + "/elsewhere.mdb"), elsewhere);
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/tmp.mdb"));
    }
}

TEST_F(HistoryBadFileTest, DamagedDataPagesGiveEngineResultsNotCrashes) {
    MakeHistory(Path(), 5000);
    const auto size = std::filesystem::file_size(Path());
    Overwrite(Path(), static_cast<std::size_t>(size / 2), 8192);
    CHistoryDb db;
    const HistoryResult open = db.Open(Path(), std::string(kTestPassword));
    ASSERT_EQ(open, HistoryResult::Ok) << HistoryResultText(open);
    PeriodTotals t;
    EntryTotals e;
    std::vector<std::string> names;
    HistoryResult results[] = {
        db.GetPeriodTotals("2008/01/01", "2009/12/31", t),
        db.GetEntryTotals("entry-3", e),
        db.GetEntryNames(names),
        db.DeletePeriod("2008/01/01", "2009/12/31"),
    };
    bool sawDamage = false;
    for (auto rc : results) {
        EXPECT_TRUE(rc == HistoryResult::Ok || rc == HistoryResult::Damaged)
            << HistoryResultText(rc);
        sawDamage = sawDamage || rc == HistoryResult::Damaged;
    }
    EXPECT_TRUE(sawDamage);
}

TEST_F(HistoryBadFileTest, TextsThatAreNoNumbersAndValuesThatAreNoDates) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", 100, 200, 10), HistoryResult::Ok);
    }
    // What a hand or another tool could leave in the file.
    RawExec(Path(),
            "INSERT INTO RAS_HISTORY VALUES('a', 'x', 39588.5, 'x', 'abc', '12abc', '-3', ' 7', "
            "'5yen');"
            "INSERT INTO RAS_HISTORY VALUES('b', NULL, 'garbage', 0.001, '1', '1', '1', '1', '1');"
            "INSERT INTO RAS_HISTORY VALUES('c', NULL, 1e300, 0.001, '1', '1', '1', '1', '1');"
            "INSERT INTO RAS_HISTORY VALUES('d', NULL, -1e6, 0.001, '1', '1', '1', '1', '1');"
            "INSERT INTO RAS_HISTORY VALUES('e', NULL, x'00ff', 0.001, '1', '1', '1', '1', '1');");
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);

    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/05/20", t), HistoryResult::Ok);
    // A figure that is not a plain whole number counts as no value: never a negative sum.
    EXPECT_EQ(t.sent, 100);                                 // "abc"
    EXPECT_EQ(t.received, 200);                             // "12abc"
    EXPECT_EQ(t.freeLeft, 1000);                            // "-3"
    EXPECT_EQ(t.capLeft, 2000);                             // " 7"
    EXPECT_EQ(t.charge, 10);                                // "5yen"
    EXPECT_NEAR(std::chrono::duration<double>(t.duration).count(), 60.0, 1e-6);  // "x" is no span

    std::optional<platform::LocalTime> first, last;
    ASSERT_EQ(db.GetEndTimeRange(first, last), HistoryResult::Ok);
    EXPECT_EQ(TimeText(first), "2008/05/20 10:00:00");
    EXPECT_EQ(TimeText(last), "2008/05/20 12:00:00");

    db.OpenTable();
    std::vector<COleDateTime::DateTimeStatus> ends;
    for (auto* r = db.Table(); !r->IsEOF(); r->MoveNext())
        ends.push_back(r->Current().TIME_END.GetStatus());
    db.CloseTable();
    EXPECT_EQ(ends, (std::vector<COleDateTime::DateTimeStatus>{
                        COleDateTime::valid, COleDateTime::valid, COleDateTime::invalid,
                        COleDateTime::invalid, COleDateTime::invalid, COleDateTime::invalid}));

    // Only rows whose end is a date in the range go.
    ASSERT_EQ(db.DeletePeriod("0100/01/01", "9999/12/31"), HistoryResult::Ok);
    std::vector<std::string> names;
    ASSERT_EQ(db.GetEntryNames(names), HistoryResult::Ok);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "d", "e"}));

    // A date out of range given to a query is a bad text, not a row.
    EXPECT_EQ(db.GetPeriodTotals("2008/05/20", "10000/01/01", t), HistoryResult::BadText);
    EXPECT_EQ(db.DeletePeriod("0099/12/31", "2008/05/20"), HistoryResult::BadText);
}

TEST_F(HistoryBadFileTest, AnEmptyFileLeftByAnInterruptedCreationIsCreatedAgain) {
    WriteBytes(Path(), "");
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    EXPECT_EQ(AddRow(db, "2008/05/20 10:00:00"), HistoryResult::Ok);
}

TEST_F(HistoryBadFileTest, AFolderThatCannotBeWrittenGivesCreateFailed) {
    CHistoryDb db;
    EXPECT_EQ(db.Open(dir.path() + "/missing/ZR5KAUTL.mdb", std::string(kTestPassword)),
              HistoryResult::CreateFailed);
    EXPECT_FALSE(db.IsOpen());
}

}  // namespace

namespace {

TEST_F(HistoryBadFileTest, ChangesByAnotherToolKeepTheSumsRight) {
    {
        CHistoryDb db;
        ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", 100, 1, 10, "a"), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/21 10:00:00", 200, 2, 20, "b"), HistoryResult::Ok);
        ASSERT_EQ(AddRow(db, "2008/05/22 10:00:00", 400, 4, 40, "a"), HistoryResult::Ok);
    }
    RawExec(Path(),
            "UPDATE RAS_HISTORY SET DATA_SEND = '1000', TIME_END = 39591.5 WHERE DATA_SEND = '100';"
            "DELETE FROM RAS_HISTORY WHERE ENTRY = 'b';");
    CHistoryDb db;
    ASSERT_EQ(db.Open(Path(), std::string(kTestPassword)), HistoryResult::Ok);
    PeriodTotals t;
    ASSERT_EQ(db.GetPeriodTotals("2008/05/20", "2008/05/22", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 400);  // the changed row moved to 2008/05/23
    EXPECT_EQ(t.charge, 40);
    ASSERT_EQ(db.GetPeriodTotals("2008/05/23", "2008/05/23", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 1000);
    EntryTotals e;
    ASSERT_EQ(db.GetEntryTotals("a", e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 1400);
    ASSERT_EQ(db.GetEntryTotals("b", e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 0);
    std::vector<std::string> names;
    ASSERT_EQ(db.GetEntryNames(names), HistoryResult::Ok);
    EXPECT_EQ(names, std::vector<std::string>{"a"});
    ASSERT_EQ(db.DeleteAll(), HistoryResult::Ok);
    ASSERT_EQ(db.GetPeriodTotals("2008/05/01", "2008/05/31", t), HistoryResult::Ok);
    EXPECT_EQ(t.sent, 0);
    ASSERT_EQ(AddRow(db, "2008/05/20 10:00:00", 7, 1, 10, "a"), HistoryResult::Ok);
    ASSERT_EQ(db.GetEntryTotals("a", e), HistoryResult::Ok);
    EXPECT_EQ(e.sent, 7);  // the trigger is back after emptying the table
}

}  // namespace

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// A history the engine could only read would lose every connection: refused, left as it is.
TEST_F(HistoryBadFileTest, AFileThatCannotBeWrittenIsRefused) {
    MakeHistory(Path(), 3);
    ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string before = ReadBytes(Path());
    // Root may write anything: the open runs as an ordinary user then.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        CHistoryDb db;
        const HistoryResult rc = db.Open(Path(), std::string(kTestPassword));
        ::_exit(rc == HistoryResult::ReadOnly && !db.IsOpen() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(Path()), before);
}

}  // namespace
