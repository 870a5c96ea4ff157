// zr5ka-cli's usage commands, run as the program they are, on a fresh data folder each.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>
#include <sys/stat.h>
#include <signal.h>
#include <pwd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HistoryTestUtil.h"
#include "usage/CHistoryDb.h"
#include "usage/HistoryFile.h"

namespace {

// The status stays -1 if the command could not be started or did not exit normally, so it cannot
// be mistaken for a real exit code.
struct CliRun {
    int status = -1;
    std::string out;
};

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// GoogleTest builds a new fixture for each test, and with it a new folder. The calls within one
// test share that folder, so records and settings written by one call are seen by the next.
class CliUsageTest : public ::testing::Test {
protected:
    // Runs the program through the shell, waits for its end and returns its standard output and
    // exit code. Error output is dropped, so the tests compare the result lines alone.
    CliRun Cli(const std::vector<std::string>& args) {
        // env sets the variable for the child alone; the test process keeps its own environment.
        std::string cmd = "env ZR5KA_COMMON_APPDATA=" + Quote(dir.path()) + " " +
                          Quote(std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli");
        for (const auto& a : args) cmd += " " + Quote(a);
        cmd += " 2>/dev/null";
        CliRun r;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        // Called after reading to the end of the output, so the child is not cut off while still
        // writing. pclose returns a wait status, from which the exit code has to be extracted.
        const int st = ::pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    // The history file's place below the data folder. Tests use it to look at the file or to
    // prepare it before a command runs.
    std::string Mdb() const { return dir.path() + "/Quillon Works/ZR5KA Utility/ZR5KAUTL.mdb"; }

    TempDir dir;
};

// The same plan as the worked example in ChargeModelTest, with 2560000 free bytes and the cap at
// 12800000, so the expected charges can be compared.
const std::vector<std::string> kTwoStage = {"--charge-type",   "3",    "--packet-size",  "128",
                                            "--packet-charge", "0.05", "--free-packets", "20000",
                                            "--free-call",     "1000", "--max-charge",   "5000",
                                            "--notice-charge", "4000", "--notice-ratio", "80"};

// Takes the first list by value and appends to that copy, so kTwoStage stays usable for later
// calls.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CliUsageTest, RecordsListsSumsAndClears) {
    // The duration is in milliseconds and the time is the end of the connection: 90061 is listed
    // as 90 seconds, with the start at 11:58:30. The 1000000 bytes leave 1560000 free and 11800000
    // to the cap.
    CliRun r = Cli(With(
        {"history-add", "mopera.net", "2008/05/20 12:00:00", "90061", "1000000", "0"}, kTwoStage));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "result=0\n");
    ASSERT_EQ(
        Cli(With({"history-add", "it's odd", "2008/05/31 23:59:59", "1000", "3000000", "1000000"},
                 kTwoStage))
            .status,
        0);
    // Added without plan options, so its charge column is empty and both remaining amounts are 0.
    ASSERT_EQ(Cli({"history-add", "x", "2008/06/01 00:00:00", "0", "5", "6"}).status, 0);

    r = Cli({"history"});
    ASSERT_EQ(r.status, 0);
    // The second record's charge covers the period so far, not just its own 4000000 bytes. With
    // the 1000000 sent on 20 May the total is 5000000, which leaves 7800000 to the cap and costs
    // 1953.
    EXPECT_EQ(r.out,
              "mopera.net\t2008/05/20 11:58:30\t2008/05/20 12:00:00\t90\t1000000\t0\t1560000\t"
              "11800000\t1000\n"
              "it's odd\t2008/05/31 23:59:58\t2008/05/31 23:59:59\t1\t3000000\t1000000\t0\t"
              "7800000\t1953\n"
              "x\t2008/06/01 00:00:00\t2008/06/01 00:00:00\t0\t5\t6\t0\t0\t\n"
              "result=0\n");

    // Plain column sums over the two May records: 1000 + 1953 = 2953 and 11800000 + 7800000 =
    // 19600000. The record of 1 June lies outside.
    r = Cli({"totals", "--period", "2008/05/01", "2008/05/31"});
    EXPECT_EQ(r.out,
              "TIME_DURATION_SUM=91\nDATA_SEND_SUM=4000000\nDATA_RECV_SUM=1000000\n"
              "LEFT_FREE_SUM=1560000\nLEFT_LIMIT_SUM=19600000\nCHARGE_SUM=2953\nresult=0\n");
    // Totals by entry give three sums, without the remaining amounts and the charge. The
    // apostrophe in the name must survive both storing and looking up.
    r = Cli({"totals", "--entry", "it's odd"});
    EXPECT_EQ(r.out,
              "TIME_DURATION_SUM=1\nDATA_SEND_SUM=3000000\nDATA_RECV_SUM=1000000\nresult=0\n");

    // Without a charge day, the periods are calendar months. They are listed newest first and span
    // the stored records.
    r = Cli({"periods"});
    EXPECT_EQ(r.out,
              "period=2008/06/01 - 2008/06/30\nperiod=2008/05/01 - 2008/05/31\nperiod_end=\n"
              "result=0\n");
    // The charge day is the last day of a period, so the record of 20 May falls into the one that
    // began on 21 April.
    r = Cli({"periods", "--charge-day", "20"});
    EXPECT_EQ(r.out,
              "period=2008/05/21 - 2008/06/20\nperiod=2008/04/21 - 2008/05/20\nperiod_end=\n"
              "result=0\n");

    r = Cli({"history-clear"});
    EXPECT_EQ(r.out, "result=0\n");
    EXPECT_EQ(Cli({"history"}).out, "result=0\n");
    // Clearing removes the records but keeps the file.
    EXPECT_TRUE(std::filesystem::is_regular_file(Mdb()));
}

TEST_F(CliUsageTest, PeriodsBetweenDates) {
    // February has no 30th, so that period ends on the 28th and the next begins on 1 March. The
    // start date 2007/01/01 lies in the period from 2006/12/31, which closes the list; period_end
    // gives that period's last second.
    CliRun r = Cli(
        {"periods", "--charge-day", "30", "--from", "2007/01/01", "--to", "2007/04/15 10:00:00"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "period=2007/03/31 - 2007/04/30\nperiod=2007/03/01 - 2007/03/30\n"
              "period=2007/01/31 - 2007/02/28\nperiod=2006/12/31 - 2007/01/30\n"
              "period_end=2007/01/30 23:59:59\nresult=0\n");
    // Charge day 0 makes no monthly cuts: the given dates form a single period.
    r = Cli({"periods", "--charge-day", "0", "--from", "2008/01/15", "--to", "2008/03/02"});
    EXPECT_EQ(r.out, "period=2008/01/15 - 2008/03/02\nperiod_end=\nresult=0\n");
}

TEST_F(CliUsageTest, PlanAndChargeUnderOptionsAndTheSettingsFile) {
    // No charge day is given here, so the 32 in the output is the default. The lines from
    // ActivePlan on are computed from the settings above them.
    CliRun r = Cli(With({"plan"}, kTwoStage));
    EXPECT_EQ(r.out,
              "ChargeType=3\nFreePackets=20000\nFreeCall1=1000\nPacketCharge2=0.05\n"
              "MaxCharge2=5000\nPacketSize=128\nNoticeCharge=4000\nNoticeRatio=80\nChargeDay=32\n"
              "ActivePlan=3\nBaseFee=1000\nCapFee=5000\nFreeBytes=2560000\nCapBytes=12800000\n"
              "NoticeBytes=8192000\n");
    EXPECT_EQ(Cli(With({"charge", "5000000"}, kTwoStage)).out,
              "charge=1953\nfree_left=0\ncap_left=7800000\n");
    // Has to run before the settings file is written below, because it shows the answer with no
    // plan at all.
    EXPECT_EQ(Cli({"charge", "1000"}).out, "charge=---\nfree_left=0\ncap_left=0\n");

    // The settings file's plan, one figure overridden for the call.
    std::filesystem::create_directories(dir.path() + "/Quillon Works/ZR5KA Utility");
    WriteBytes(dir.path() + "/Quillon Works/ZR5KA Utility/ZR5KAUTL.ini",
               "[DUP_CONFIG]\r\nChargeType=2\r\nPacketCharge2=0.2\r\nMaxCharge2=100\r\n");
    // The file names no packet size, and the result fits 128: the cap of 100 at 0.2 is 500 packets
    // or 64000 bytes, so 63999 leaves 1 and costs 99.
    EXPECT_EQ(Cli({"charge", "63999"}).out, "charge=99\nfree_left=0\ncap_left=1\n");
    // The option wins over the file. A cap of 50 is reached at 32000 bytes, so 63999 is already
    // past it.
    EXPECT_EQ(Cli({"charge", "63999", "--max-charge", "50"}).out,
              "charge=50\nfree_left=0\ncap_left=0\n");
}

TEST_F(CliUsageTest, BadArgumentsAreUsageErrorsAndWriteNothing) {
    // Many rows sit right at an edge: charge day 33 is refused while 32 is the default, and
    // 100000000 free packets is one more than the largest allowance in ChargeModelTest. Others are
    // malformed, such as 30 February, a decimal comma or trailing letters.
    const std::vector<std::vector<std::string>> bad = {
        {"history-add", "e", "2008/05/20", "1", "2", "3"},  // no time of day
        {"history-add", "e", "2008/02/30 12:00:00", "1", "2", "3"},
        {"history-add", "e", "2008/05/20 12:00:00", "1x", "2", "3"},
        {"history-add", "e", "2008/05/20 12:00:00", "1", "-2", "3"},
        {"history-add", "", "2008/05/20 12:00:00", "1", "2", "3"},
        {"history-add", "e", "2008/05/20 12:00:00", "1", "2"},
        {"totals", "--period", "2008/05/01"},
        {"totals", "--period", "2008-05-01", "2008/05/31"},
        {"totals", "--period", "2008/05/01 00:00:00", "2008/05/31"},
        {"periods", "--from", "2008/01/01"},
        {"periods", "--charge-day", "x"},
        {"plan", "--packet-charge", "0,05"},
        {"plan", "--bogus", "1"},
        // Plan figures the plan page would not take.
        {"plan", "--charge-type", "9"},
        {"plan", "--charge-type", "-1"},
        {"charge", "1000", "--free-packets", "0"},
        {"charge", "1000", "--free-packets", "100000000"},
        {"charge", "1000", "--free-call", "1000000"},
        {"charge", "1000", "--max-charge", "-5"},
        {"charge", "1000", "--packet-size", "0"},
        {"charge", "1000", "--notice-charge", "99999999999"},
        {"charge", "1000", "--notice-ratio", "49"},
        {"charge", "1000", "--notice-ratio", "101"},
        {"periods", "--charge-day", "33"},
        {"plan", "--packet-charge", "0.0005"},
        {"plan", "--packet-charge", "1000000"},
        {"plan", "--packet-charge", "-0.2"},
        {"charge"},
        {"charge", "12abc"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
        // Status 2 marks a usage error, apart from the 1 that a failed operation returns.
        EXPECT_EQ(Cli(args).status, 2);
    }
    // Even the refused history-add calls must not have created the history file, so arguments are
    // checked before it is opened.
    EXPECT_FALSE(std::filesystem::exists(Mdb()));
}

TEST_F(CliUsageTest, AnUnusableHistoryFileIsReportedAndKept) {
    std::filesystem::create_directories(dir.path() + "/Quillon Works/ZR5KA Utility");
    // Plain text in place of the database. The commands below include clearing and adding, the two
    // most likely to replace the file.
    WriteBytes(Mdb(), "not a database");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"history"},
          {"history-clear"},
          {"history-add", "e", "2008/05/20 12:00:00", "1", "2", "3"},
          {"totals", "--entry", "e"}}) {
        SCOPED_TRACE(args[0]);
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "result=7\n");
    }
    // Compared byte for byte after all four commands, so a silent repair or a fresh database would
    // be noticed.
    EXPECT_EQ(ReadBytes(Mdb()), "not a database");
}

// The CSV export read back by Python's csv module: the same rows and fields as the history's
// own listing, also while another process (the utility) has the file open for writing.
TEST_F(CliUsageTest, CsvRoundTripEqualsTheListingWhileTheFileIsInUse) {
    const std::vector<std::string> names = {"a,b", "say \"hi\"", "ドコモ,接続", "plain", "x\"y,z\""};
    int i = 0;
    for (const auto& n : names) {
        char end[32];
        std::snprintf(end, sizeof end, "2008/05/%02d 12:00:00", 20 - i);  // stored newest first
        ASSERT_EQ(Cli({"history-add", n, end, std::to_string(1000 * (i + 1)), "12345", "678"})
                      .status,
                  0);
        ++i;
    }
    CHistoryDb utility;
    ASSERT_EQ(OpenHistoryFile(utility, Mdb()), HistoryResult::Ok);
    // Writing stays with the utility.
    CliRun r = Cli({"history-add", "late", "2008/05/25 12:00:00", "1", "2", "3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "result=9\n");

    const CliRun listing = Cli({"history"});
    ASSERT_EQ(listing.status, 0);
    const std::string csv = dir.path() + "/out.csv";
    r = Cli({"history", "--csv", csv});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "file=" + csv + "\nrows=5\nresult=0\n");
    const CliRun stdoutCsv = Cli({"history", "--csv"});
    EXPECT_EQ(stdoutCsv.out, ReadBytes(csv));

    // Python's reading, rows put back into the listing's form and its (stored) order.
    const std::string py =
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline='')))\n"
        "assert rows[0]==['ENTRY','TIME_START','TIME_END','TIME_DURATION','DATA_SEND',"
        "'DATA_RECV','LEFT_FREE','LEFT_LIMIT','CHARGE','ROAMING'],rows[0]\n"
        "ends=[r[2] for r in rows[1:]]\n"
        "assert ends==sorted(ends),ends\n"
        "assert all(r[9]=='' for r in rows[1:])\n"  // none made while roaming
        "for r in reversed(rows[1:]): print('\\t'.join(r[:9]))\n";
    const std::string script = dir.path() + "/read.py";
    WriteBytes(script, py);
    FILE* p = ::popen(("python3 '" + script + "' '" + csv + "'").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string back;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) back.append(buf, n);
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_EQ(back + "result=0\n", listing.out);
    EXPECT_NE(back.find("ドコモ,接続\t2008/05/18"), std::string::npos) << back;
}

TEST_F(CliUsageTest, AnExportThatCannotBeWrittenSaysSoAndLeavesNothing) {
    std::vector<HistoryRecord> rows(200);
    for (auto& r : rows) {
        r.ENTRY = "mopera.net";
        r.TIME_END = At("2008/05/20 12:00:00");
    }
    {
        std::filesystem::create_directories(std::filesystem::path(Mdb()).parent_path());
        CHistoryDb db;
        ASSERT_EQ(OpenHistoryFile(db, Mdb()), HistoryResult::Ok);
        ASSERT_EQ(db.InsertRecords(rows), HistoryResult::Ok);
    }
    const std::string out = dir.path() + "/out";
    std::filesystem::create_directories(out);
    WriteBytes(out + "/afile", "x");
    const struct {
        const char* what;
        std::string prefix;  // shell words before the command
        std::string target;
    } cases[] = {
        {"no such folder", "", out + "/missing/h.csv"},
        {"a file where the folder belongs", "", out + "/afile/h.csv"},
        {"a folder where the file belongs", "", out},
        {"a folder no one may write", "", "/proc/h.csv"},
        // The file size limit stops the write half-way (EFBIG).
        {"the write fails half-way", "trap '' XFSZ; ulimit -f 4; ", out + "/h.csv"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string cmd = k.prefix + "env ZR5KA_COMMON_APPDATA=" + Quote(dir.path()) + " " +
                                Quote(std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli") +
                                " history --csv " + Quote(k.target) + " 2>&1";
        FILE* p = ::popen(("sh -c " + Quote(cmd)).c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string said;
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) said.append(buf, n);
        const int st = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << said;
        EXPECT_NE(said.find(k.target + ": "), std::string::npos) << said;
        EXPECT_NE(said.find("nothing was written"), std::string::npos) << said;
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(out))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"afile"});
    }
}

// Hand-made rows: spans beyond any date read as no value (as 5,000 days does); control
// characters and a NUL in an entry name are shown escaped and left out of the CSV, so no line
// is cut or glued to the next.
TEST_F(CliUsageTest, HostileStoredValuesNeitherOverflowNorBreakLines) {
    ASSERT_EQ(Cli({"history-add", "seed", "2008/05/20 12:00:00", "60", "1", "2"}).status, 0);
    RawExec(Mdb(),
            "DELETE FROM RAS_HISTORY;"
            "INSERT INTO RAS_HISTORY (ENTRY, TIME_END, TIME_DURATION) VALUES"
            " ('huge', 39588.5, 1e20), ('max', 39588.5, 1e308), ('long', 39588.5, 5000),"
            " ('minus', 39588.5, -1e300), ('fine', 39588.5, 0.5),"
            " (CAST(X'610062' AS TEXT), 39588.5, NULL),"
            " (CAST(X'74090a0d1b7f7a' AS TEXT), 39588.5, NULL);");
    const CliRun listing = Cli({"history"});
    ASSERT_EQ(listing.status, 0) << listing.out;
    const char* tail = "\t2008/05/20 12:00:00\t\t\t\t\t\t\n";
    EXPECT_EQ(listing.out, std::string("huge\t") + tail + "max\t" + tail + "long\t" + tail +
                               "minus\t" + tail + "fine\t\t2008/05/20 12:00:00\t43200\t\t\t\t\t\n" +
                               "a\\x00b\t" + tail + "t\\x09\\x0a\\x0d\\x1b\\x7fz\t" + tail +
                               "result=0\n");
    const CliRun csv = Cli({"history", "--csv"});
    ASSERT_EQ(csv.status, 0);
    EXPECT_EQ(csv.out.find('\0'), std::string::npos);
    EXPECT_EQ(csv.out.find("9223372036854775807"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\nab,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\ntz,"), std::string::npos) << csv.out;
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 8) << csv.out;  // header + 7 rows
}

// A writer killed inside its write leaves a hot journal beside the file. The readers roll it back
// (as the next writer would) when they may write the folder, and see the rows before the write;
// one that may not says that the next writer completes it.
class InterruptedWriteTest : public CliUsageTest {
protected:
    // The history with two rows, and a raw writer killed in the middle of adding many more.
    void KillAWriterMidWrite() {
        ASSERT_EQ(Cli({"history-add", "one", "2008/05/20 12:00:00", "60", "100", "200"}).status, 0);
        ASSERT_EQ(Cli({"history-add", "two", "2008/05/21 12:00:00", "60", "100", "200"}).status, 0);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(Mdb().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
                ::_exit(2);
            // A small cache spills the changed pages into the file before the end.
            const char* sql =
                "PRAGMA cache_size=2; BEGIN IMMEDIATE;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000)"
                " INSERT INTO RAS_HISTORY (ENTRY, TIME_END, DATA_SEND)"
                " SELECT printf('bulk%d', i), 39590.5, '1' FROM n;";
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
            if (::write(ready[1], "r", 1) != 1) ::_exit(4);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        struct stat st {};
        ASSERT_EQ(::stat((Mdb() + "-journal").c_str(), &st), 0) << "no hot journal left";
        ASSERT_GT(st.st_size, 0);
    }
};

TEST_F(InterruptedWriteTest, ReadersThatMayWriteRollTheJournalBack) {
    KillAWriterMidWrite();
    const CliRun listing = Cli({"history"});
    EXPECT_EQ(listing.status, 0) << listing.out;
    EXPECT_EQ(std::count(listing.out.begin(), listing.out.end(), '\n'), 3) << listing.out;
    const CliRun totals = Cli({"totals", "--period", "2008/05/01", "2008/05/31"});
    EXPECT_EQ(totals.status, 0) << totals.out;
    EXPECT_NE(totals.out.find("DATA_SEND_SUM=200\n"), std::string::npos) << totals.out;
    const CliRun periods = Cli({"periods"});
    EXPECT_EQ(periods.status, 0) << periods.out;
    struct stat st {};
    EXPECT_TRUE(::stat((Mdb() + "-journal").c_str(), &st) != 0 || st.st_size == 0);
}

TEST_F(InterruptedWriteTest, AReaderThatMayNotWriteSaysTheNextWriterCompletesIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    KillAWriterMidWrite();
    // The other user may reach and read the file, not write it or its folder.
    for (std::filesystem::path p = Mdb(); p != std::filesystem::path(dir.path()).parent_path();
         p = p.parent_path())
        ::chmod(p.c_str(), std::filesystem::is_directory(p) ? 0755 : 0644);
    ::chmod((Mdb() + "-journal").c_str(), 0644);
    const std::string bin = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli";
    const std::string cmd = "setpriv --reuid=" + std::to_string(nobody->pw_uid) +
                            " --regid=" + std::to_string(nobody->pw_gid) +
                            " --clear-groups env ZR5KA_COMMON_APPDATA=" + Quote(dir.path()) + " " +
                            Quote(bin) + " history 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int st = ::pclose(p);
    if (out.find("Permission denied") != std::string::npos ||
        (WIFEXITED(st) && WEXITSTATUS(st) == 126))
        GTEST_SKIP() << "user nobody cannot run the program here: " << out;
    EXPECT_EQ(out, "zr5ka-cli: " + Mdb() +
                       ": a write to the history database was interrupted; the next writer will "
                       "complete it; it was left as it is\nresult=13\n");
    // The next writer completes it, and the rows are as before the write.
    ASSERT_EQ(Cli({"history-add", "three", "2008/05/22 12:00:00", "60", "1", "2"}).status, 0);
    const CliRun listing = Cli({"history"});
    EXPECT_EQ(std::count(listing.out.begin(), listing.out.end(), '\n'), 4) << listing.out;
}

}  // namespace

namespace {

// The closing-day-31 February of the forecast's table, through real history rows: 2,800,000
// bytes by 2027/02/15 00:00, 1,800,000 of them since 2027/02/09.
TEST_F(CliUsageTest, ForecastEqualsTheHandComputation) {
    for (const auto& row : std::vector<std::vector<std::string>>{
             {"a", "2027/02/03 12:00:00", "60000", "1000000", "0"},
             {"b", "2027/02/10 12:00:00", "60000", "600000", "400000"},
             {"a", "2027/02/14 20:00:00", "60000", "0", "800000"},
             // After the time asked about: not counted.
             {"a", "2027/03/01 08:00:00", "60000", "5000000", "0"}})
        ASSERT_EQ(Cli(With({"history-add", row[0], row[1], row[2], row[3], row[4]}, kTwoStage))
                      .status,
                  0);
    CliRun r = Cli(With({"forecast", "--at", "2027/02/15 00:00:00", "--charge-day", "31"},
                        kTwoStage));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "at=2027/02/15 00:00:00\n"
              "period_start=2027/02/01 00:00:00\nperiod_end=2027/02/28 23:59:59\ndays_left=14\n"
              "used_bytes=2800000\nrecent_start=2027/02/09 00:00:00\nrecent_bytes=1800000\n"
              "forecast_bytes=5600000\nrecent_pace_bytes=7000000\nlow_bytes=5600000\n"
              "high_bytes=7000000\ncharge=2187\nlow_charge=2187\nhigh_charge=2734\n"
              "notice_budget=385142\ncap_budget=714285\nnotice_reached=0\ncap_reached=0\n"
              "notice_at=---\nresult=0\n");

    // No unit price: no charge, no notice, no cap; the volume still.
    r = Cli({"forecast", "--at", "2027/02/15 00:00:00", "--charge-day", "31", "--charge-type",
             "3", "--free-packets", "20000", "--free-call", "1000", "--max-charge", "5000"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("forecast_bytes=5600000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("charge=---\nlow_charge=---\nhigh_charge=---\n"), std::string::npos);
    EXPECT_NE(r.out.find("notice_budget=---\ncap_budget=---\n"), std::string::npos);

    // "Do not reset": a period without an end has no forecast.
    r = Cli(With({"forecast", "--at", "2027/02/15 00:00:00", "--charge-day", "0"}, kTwoStage));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "at=2027/02/15 00:00:00\nperiod=---\nresult=0\n");
}

TEST_F(CliUsageTest, ForecastRefusesBadArguments) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"forecast", "--at"},
             {"forecast", "--at", "2027/02/30"},
             {"forecast", "--at", "tomorrow"},
             {"forecast", "2027/02/15"},
             {"forecast", "--at", "2027/02/15", "--at", "2027/02/16"},
             {"forecast", "--charge-day", "40"}})
        EXPECT_EQ(Cli(args).status, 2) << args.back();
    // An empty history: nothing used, the whole allowance over the days left.
    const CliRun r = Cli(With({"forecast", "--at", "2027/01/11 00:00:00"}, kTwoStage));
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("used_bytes=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("notice_budget=390095\ncap_budget=609523\n"), std::string::npos);
}

}  // namespace

namespace {

// The timeline through the program: the readings in time order, since a time, and as CSV.
TEST_F(CliUsageTest, SignalHistoryListsSinceAndExports) {
    ASSERT_EQ(Cli({"history"}).status, 0);  // the data folder and an empty history
    const platform::LocalTime now = std::chrono::floor<std::chrono::seconds>(platform::LocalNow());
    {
        CHistoryDb db;
        ASSERT_EQ(OpenHistoryFile(db, Mdb()), HistoryResult::Ok);
        ASSERT_EQ(db.WriteSignalReading({now - std::chrono::hours(2), 3, 1}), HistoryResult::Ok);
        ASSERT_EQ(db.WriteSignalReading({now - std::chrono::hours(1), 1, 5}), HistoryResult::Ok);
        ASSERT_EQ(db.Close(), HistoryResult::Ok);
    }
    const auto text = [](platform::LocalTime t) {
        return platform::FormatLocalTime(t, "%Y/%m/%d %H:%M:%S");
    };
    CliRun r = Cli({"signal-history"});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, text(now - std::chrono::hours(2)) + "\t3\t1\n" +
                         text(now - std::chrono::hours(1)) + "\t1\t5\nresult=0\n");
    r = Cli({"signal-history", "--since", text(now - std::chrono::minutes(90))});
    EXPECT_EQ(r.out, text(now - std::chrono::hours(1)) + "\t1\t5\nresult=0\n");
    const std::string csv = dir.path() + "/signal.csv";
    r = Cli({"signal-history", "--csv", csv});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "file=" + csv + "\nrows=2\nresult=0\n");
    EXPECT_EQ(ReadBytes(csv), "TIME,LEVEL,REGISTRATION\r\n" + text(now - std::chrono::hours(2)) +
                                  ",3,1\r\n" + text(now - std::chrono::hours(1)) + ",1,5\r\n");
    // Bad input: a usage error, nothing written.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"signal-history", "--since"},
             {"signal-history", "--since", "yesterday"},
             {"signal-history", "--csv", ""},
             {"signal-history", "extra"}})
        EXPECT_EQ(Cli(args).status, 2) << args.back();
    EXPECT_EQ(Cli({"signal-history", "--csv", dir.path() + "/no/such/folder/x.csv"}).status, 1);
}

// A connection that ended before every period the history keeps goes with the oldest periods'
// pruning: history-add says so (its own result and reason) instead of reporting it recorded.
TEST_F(CliUsageTest, AConnectionOlderThanEveryKeptPeriodIsSaidNotRecorded) {
    for (int month = 1; month <= 16; ++month) {
        const std::string day = "2009/" + std::string(month < 10 ? "0" : "") +
                                std::to_string(month > 12 ? month - 12 : month) + "/10 12:00:00";
        const std::string date = month > 12 ? "2010" + day.substr(4) : day;
        ASSERT_EQ(Cli({"history-add", "kept", date, "1000", "1", "2"}).status, 0) << date;
    }
    for (const char* old : {"2008/06/15 08:00:00", "1969/12/31 23:00:00"}) {
        const CliRun r = Cli({"history-add", "too old", old, "1000", "1", "2"});
        EXPECT_EQ(r.status, 1) << old;
        EXPECT_NE(r.out.find("result=14\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("reason=the connection ended before every billing period"),
                  std::string::npos)
            << r.out;
    }
    EXPECT_EQ(Cli({"history"}).out.find("too old"), std::string::npos);
    // One within the kept periods is recorded as ever.
    const CliRun kept = Cli({"history-add", "recent", "2010/04/01 09:00:00", "1000", "1", "2"});
    EXPECT_EQ(kept.status, 0) << kept.out;
    EXPECT_NE(Cli({"history"}).out.find("recent"), std::string::npos);
}

}  // namespace
