// Every save of entries killed at each of its renames, writes and fsyncs: the next command sees
// each entry as it was before or as it is after, never a phonebook entry without a record nor
// credentials of an entry that is gone, takes the entries' turn the killed one held, and the
// next save removes what the killed one left behind. A damaged phonebook that the killed command
// found is kept aside whole, once. And since a power loss keeps less than a kill, every staged
// save syncs its temporary before its rename and the folder after, as keeping a file aside does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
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
    bool damagedPhonebook = false;  // the command finds the phonebook in UTF-16
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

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
        if (GetParam().damagedPhonebook) DamagePhonebook(common);
    }
    std::string Phonebook(const TempDir& common) const { return Folder(common) + "/ZR5KAUTL.pbk"; }
    // The phonebook as another program saved it: in UTF-16.
    void DamagePhonebook(const TempDir& common) const {
        std::string text, wide = "\xFF\xFE";
        ASSERT_EQ(platform::ReadWholeFile(Phonebook(common), text, 1 << 20),
                  platform::ReadStatus::Ok);
        for (char c : text) wide += std::string{c, '\0'};
        std::ofstream(Phonebook(common), std::ios::binary | std::ios::trunc) << wide;
    }
    // The damaged phonebook is never lost: in its place still, or kept aside once, whole.
    void ExpectDamagedPhonebookKept(const TempDir& common, const std::string& damaged) const {
        std::vector<std::string> kept;
        for (const auto& e : fs::directory_iterator(Folder(common)))
            if (e.path().filename().string().rfind("ZR5KAUTL.pbk.damaged-", 0) == 0)
                kept.push_back(e.path().string());
        std::string text;
        (void)platform::ReadWholeFile(Phonebook(common), text, 1 << 20);
        if (text == damaged) {
            EXPECT_TRUE(kept.empty());
            return;
        }
        ASSERT_EQ(kept.size(), 1u);
        std::string aside;
        ASSERT_EQ(platform::ReadWholeFile(kept[0], aside, 1 << 20), platform::ReadStatus::Ok);
        EXPECT_EQ(aside, damaged);
    }
    // This user's credentials are all of entries that the listing shows.
    void ExpectNoStaleCredentials(const TempDir& common) const {
        std::string text;
        const std::string cred =
            Phonebook(common) + "." + std::to_string(::geteuid()) + ".cred";
        if (platform::ReadWholeFile(cred, text, 1 << 20) != platform::ReadStatus::Ok) return;
        const std::string listing = RunCli(common.path(), {"entries"}).out;
        for (const std::string& section : platform::IniSectionNames(text))
            EXPECT_NE(listing.find("=" + section + "\n"), std::string::npos)
                << "credentials of an entry that is gone: " << section;
    }
    // What a user sees of the entries and the history, as text.
    std::string State(const TempDir& common) const {
        const CliResult list = RunCli(common.path(), {"entries"});
        // Whichever command finds a damaged phonebook says so, once: that is no state.
        std::string state;
        std::istringstream listed(list.out);
        for (std::string line; std::getline(listed, line);)
            if (line.rfind("reason=the phonebook ", 0) != 0) state += line + "\n";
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
            std::string damaged;
            if (c.damagedPhonebook) {
                ASSERT_EQ(platform::ReadWholeFile(Phonebook(common), damaged, 1 << 20),
                          platform::ReadStatus::Ok);
            }
            const std::string inject = std::string("inject=") + call +
                                       ":signal=SIGKILL:when=" + std::to_string(n);
            const CliResult killed =
                RunCli(common.path(), c.args, c.input,
                       {"strace", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                        inject});
            ASSERT_NE(killed.exitCode, 127) << "strace is missing";
            const std::string state = State(common);
            // The killed command's turn ended with it: the next one is not refused.
            EXPECT_EQ(state.find("result=95"), std::string::npos) << state;
            EXPECT_TRUE(state == before || state == after) << "after a kill:\n"
                                                            << state << "before:\n"
                                                            << before << "after:\n"
                                                            << after;
            ExpectNoOrphans(common);
            ExpectNoStaleCredentials(common);
            if (c.damagedPhonebook) ExpectDamagedPhonebookKept(common, damaged);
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

// A kill keeps the page cache; a power loss does not. Each staged save must therefore sync its
// temporary before the rename that puts it in place, and the folder after it, or the store can be
// empty after the machine comes back. Seen from outside, as the calls the command makes.
class StagedSaveSyncTest : public EntrySaveKillTest {
protected:
    // The calls of the traced command, one a line: fsync(3</path>) = 0, rename("a", "b") = 0.
    static std::vector<std::string> Calls(const std::string& log) {
        std::vector<std::string> calls;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t call = line.find_first_not_of("0123456789 ");
            if (call != std::string::npos) calls.push_back(line.substr(call));
        }
        return calls;
    }
    // The path of a synced descriptor ("fsync(3</a/b>) = 0"), or nothing for another line.
    static std::optional<std::string> SyncedPath(const std::string& call) {
        if (call.rfind("fsync(", 0) != 0 && call.rfind("fdatasync(", 0) != 0) return std::nullopt;
        const std::size_t open = call.find('<'), close = call.rfind(">) = 0");
        if (open == std::string::npos || close == std::string::npos || close < open)
            return std::nullopt;
        return call.substr(open + 1, close - open - 1);
    }
    // The two names of a rename ("rename(\"a\", \"b\") = 0"), or nothing for another line.
    static std::optional<std::pair<std::string, std::string>> Renamed(const std::string& call) {
        if (call.rfind("rename", 0) != 0 || call.find(") = 0") == std::string::npos)
            return std::nullopt;
        std::vector<std::string> quoted;
        for (std::size_t at = call.find('"'); at != std::string::npos && quoted.size() < 2;
             at = call.find('"', at)) {
            const std::size_t end = call.find('"', at + 1);
            if (end == std::string::npos) break;
            quoted.push_back(call.substr(at + 1, end - at - 1));
            at = end + 1;
        }
        if (quoted.size() != 2) return std::nullopt;
        return std::make_pair(quoted[0], quoted[1]);
    }
};

TEST_P(StagedSaveSyncTest, EachTemporaryIsSyncedBeforeItsRenameAndTheFolderAfter) {
    const SaveCase& c = GetParam();
    TempDir common;
    Prepare(common);
    TempDir traceDir;
    const std::string log = traceDir.path() + "/calls";
    // LeakSanitizer cannot run under ptrace; the leak checks run in every other test.
    const CliResult done =
        RunCli(common.path(), c.args, c.input,
               {"strace", "-f", "-qq", "-y", "-o", log, "-e",
                "trace=fsync,fdatasync,rename,renameat,renameat2"},
               {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_NE(done.exitCode, 127) << "strace is missing";
    ASSERT_EQ(done.exitCode, 0) << done.out;
    std::string text;
    ASSERT_EQ(platform::ReadWholeFile(log, text, 1 << 24), platform::ReadStatus::Ok);
    const std::vector<std::string> calls = Calls(text);
    const std::string folder = Folder(common);
    int renames = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto names = Renamed(calls[i]);
        if (!names) continue;
        ++renames;
        SCOPED_TRACE(calls[i]);
        EXPECT_EQ(names->second.substr(0, names->second.find_last_of('/')), folder);
        bool syncedBefore = false;
        for (std::size_t j = 0; j < i && !syncedBefore; ++j)
            syncedBefore = SyncedPath(calls[j]) == names->first;
        EXPECT_TRUE(syncedBefore) << "the temporary was not synced before its rename:\n" << text;
        bool folderAfter = false;
        for (std::size_t j = i + 1; j < calls.size() && !Renamed(calls[j]) && !folderAfter; ++j)
            folderAfter = SyncedPath(calls[j]) == folder;
        EXPECT_TRUE(folderAfter) << "the folder was not synced after the rename:\n" << text;
    }
    EXPECT_GT(renames, 0) << "the save put no staged file in place:\n" << text;
}

const SaveCase kEntrySaves[] = {
    {"create", {"entry-create", "7", "apn.seven", "user7", "*99***8#"}, "pw7\n"},
    {"rename", {"entry-rename", "apn.four", "apn.cuatro"}, ""},
    {"credentials", {"entry-credentials", "apn.four", "other"}, "\n"},
    {"delete", {"entry-delete", "apn.one"}, ""},
    {"reset", {"entries-reset"}, ""},
    {"replace", {"entry-create", "--replace", "4", "apn.other", "u", "*99***5#"}, "pw\n"},
    {"create_damaged", {"entry-create", "7", "apn.seven", "user7", "*99***8#"}, "pw7\n", true},
    {"delete_damaged", {"entry-delete", "apn.one"}, "", true},
};

// The entries' saves and the history's (which SQLite keeps, not a staged file).
std::vector<SaveCase> AllSaves() {
    std::vector<SaveCase> all(std::begin(kEntrySaves), std::end(kEntrySaves));
    all.push_back({"history", {"history-add", "apn.four", "2026/12/02 10:00:00", "1000", "1", "2"},
                   ""});
    return all;
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Saves, EntrySaveKillTest, ::testing::ValuesIn(AllSaves()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Saves, StagedSaveSyncTest, ::testing::ValuesIn(kEntrySaves), kCaseName);

}  // namespace
