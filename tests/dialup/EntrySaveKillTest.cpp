// Every save of entries killed at each of its renames, writes and fsyncs: the next command sees
// each entry as it was before or as it is after, never a phonebook entry without a record, and
// the next save removes what the killed one left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "CliProcess.h"
#include "TempDir.h"
#include "platform/files/FileIo.h"
#include "platform/files/IniSections.h"
#include "platform/files/StaleTemporaries.h"

namespace {

namespace fs = std::filesystem;

struct SaveCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;  // the password, where the command reads one
};

class EntrySaveKillTest : public ::testing::TestWithParam<SaveCase> {
protected:
    std::string Folder(const TempDir& common) const {
        return common.path() + "/Quillon Works/ZR5KA Utility";
    }
    // Two entries, with passwords, and one history row.
    void Prepare(const TempDir& common) const {
        ASSERT_EQ(RunCli(common.path(), {"entries-reset"}).exitCode, 0);
        ASSERT_EQ(RunCli(common.path(), {"entry-create", "1", "apn.one", "user1", "*99***2#"},
                         "pw1\n")
                      .exitCode,
                  0);
        ASSERT_EQ(RunCli(common.path(), {"entry-create", "4", "apn.four", "user4", "*99***5#"},
                         "pw4\n")
                      .exitCode,
                  0);
        ASSERT_EQ(RunCli(common.path(),
                         {"history-add", "apn.one", "2026/12/01 10:00:00", "60000", "10", "20"})
                      .exitCode,
                  0);
    }
    // What a user sees of the entries and the history, as text.
    std::string State(const TempDir& common) const {
        const CliResult list = RunCli(common.path(), {"entries"});
        std::string state = list.out;
        std::istringstream lines(list.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("slot", 0) != 0) continue;
            const std::string name = line.substr(line.find('=') + 1);
            if (!name.empty()) state += RunCli(common.path(), {"entry-show", name}).out;
        }
        return state + RunCli(common.path(), {"history"}).out;
    }
    // The phonebook's entries must all have a record: the names the listing shows.
    void ExpectNoOrphans(const TempDir& common) const {
        std::string text;
        if (platform::ReadWholeFile(Folder(common) + "/ZR5KAUTL.pbk", text, 1 << 20) !=
            platform::ReadStatus::Ok)
            return;
        const std::string listing = RunCli(common.path(), {"entries"}).out;
        for (const std::string& section : platform::IniSectionNames(text))
            EXPECT_NE(listing.find("=" + section + "\n"), std::string::npos)
                << "phonebook entry without a record: " << section;
    }
    std::vector<std::string> Temporaries(const TempDir& common) const {
        std::vector<std::string> found;
        const std::string cred = "ZR5KAUTL.pbk." + std::to_string(::geteuid()) + ".cred";
        for (const auto& e : fs::directory_iterator(Folder(common))) {
            const std::string name = e.path().filename().string();
            for (const std::string& file : std::vector<std::string>{"ZR5KAUTL.dat", "ZR5KAUTL.pbk", "ZR5KAUTL.ini", cred})
                if (platform::IsTemporaryOf(file, name)) found.push_back(name);
        }
        return found;
    }
    void AgeTemporaries(const TempDir& common) const {
        for (const std::string& name : Temporaries(common)) {
            const std::string path = Folder(common) + "/" + name;
            struct utimbuf old {};
            old.actime = old.modtime = ::time(nullptr) - 120;
            ::utime(path.c_str(), &old);
        }
    }
};

TEST_P(EntrySaveKillTest, AKillAtAnyStepLeavesTheOldOrTheNewState) {
    const SaveCase& c = GetParam();
    std::string before, after;
    {
        TempDir common;
        Prepare(common);
        before = State(common);
        const CliResult done = RunCli(common.path(), c.args, c.input);
        ASSERT_EQ(done.exitCode, 0) << done.out;
        after = State(common);
        ASSERT_NE(before, after) << "the command changes nothing";
    }
    int kills = 0;
    for (const char* call : {"rename", "write", "fsync"}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(n));
            TempDir common;
            Prepare(common);
            const std::string inject = std::string("inject=") + call +
                                       ":signal=SIGKILL:when=" + std::to_string(n);
            const CliResult killed =
                RunCli(common.path(), c.args, c.input,
                       {"strace", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                        inject});
            ASSERT_NE(killed.exitCode, 127) << "strace is missing";
            const std::string state = State(common);
            EXPECT_TRUE(state == before || state == after) << "after a kill:\n"
                                                            << state << "before:\n"
                                                            << before << "after:\n"
                                                            << after;
            ExpectNoOrphans(common);
            // The next save of each file removes what the killed one left.
            AgeTemporaries(common);
            ASSERT_EQ(RunCli(common.path(), {"entry-create", "9", "apn.nine", "u9", "*99***10#"},
                             "pw9\n")
                          .exitCode,
                      0);
            EXPECT_TRUE(Temporaries(common).empty()) << Temporaries(common)[0];
            if (killed.signal == 0) break;  // the command ran past its last such call
            ++kills;
            ASSERT_LT(n, 200) << "the command never ends";
        }
    }
    EXPECT_GT(kills, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, EntrySaveKillTest,
    ::testing::Values(
        SaveCase{"create", {"entry-create", "7", "apn.seven", "user7", "*99***8#"}, "pw7\n"},
        SaveCase{"rename", {"entry-rename", "apn.four", "apn.cuatro"}, ""},
        SaveCase{"credentials", {"entry-credentials", "apn.four", "other"}, "\n"},
        SaveCase{"delete", {"entry-delete", "apn.one"}, ""},
        SaveCase{"reset", {"entries-reset"}, ""},
        SaveCase{"history", {"history-add", "apn.four", "2026/12/02 10:00:00", "1000", "1", "2"},
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
