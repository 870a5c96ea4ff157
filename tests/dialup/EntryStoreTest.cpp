// The entry store file: loading, saving and what damage does to it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "TempDir.h"
#include "dialup/CDialupManager.h"
#include "dialup/DialupResults.h"
#include "dialup/EntryStoreImage.h"
#include "platform/FileAttributes.h"
#include "platform/FileIo.h"
#include "platform/StagedFile.h"

namespace {

class EntryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Open(m); }
    void Open(CDialupManager& manager) const {
        manager.Initialize(store.c_str(), pbk.c_str(), "VOLANTE ZR5KA Modem", 0);
    }
    static void Put(CDialupManager& manager, int slot, const char* name, const char* user,
                    const char* password) {
        SetEntryField(manager.Entries[slot].name, name);
        SetEntryField(manager.Entries[slot].user, user);
        SetEntryField(manager.Entries[slot].password, password);
    }
    std::string FileBytes() const {
        std::string bytes;
        EXPECT_EQ(platform::ReadWholeFile(store, bytes, 1 << 20), platform::ReadStatus::Ok);
        return bytes;
    }
    void WriteBytes(const std::string& bytes) const {
        std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
    }

    TempDir dir;
    std::string store = dir.path() + "/ZR5KAUTL.dat";
    std::string pbk = dir.path() + "/ZR5KAUTL.pbk";
    CDialupManager m;
};

TEST_F(EntryStoreTest, SaveAndLoadRoundTripExactly7710EncryptedBytes) {
    Put(m, 0, "mobile.example.jp", "user0", "secret-password");
    Put(m, 9, "last.example", "", "");
    ASSERT_EQ(m.SaveEntries(), DialupResult::Success);
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.size(), 7710u);
    EXPECT_EQ(bytes.find("secret-password"), std::string::npos);
    EXPECT_EQ(bytes.find("mobile.example"), std::string::npos);

    CDialupManager again;
    Open(again);
    EXPECT_EQ(again.LoadEntries(), DialupResult::Success);
    EXPECT_EQ(std::memcmp(again.Entries.data(), m.Entries.data(), kStoreBytes), 0);
    EXPECT_EQ(again.EntryName(0), "mobile.example.jp");
    EXPECT_EQ(again.EntryPassword(0), "secret-password");
    EXPECT_EQ(again.FindEntrySlot("last.example"), 9);
    EXPECT_EQ(again.FindEntrySlot("LAST.example"), -1);  // exact, case-sensitive
    EXPECT_EQ(again.EntryName(10), "");
}

TEST_F(EntryStoreTest, MissingStoreOrPathIs951AndKeepsTheTable) {
    Put(m, 2, "kept", "", "");
    EXPECT_EQ(m.LoadEntries(), DialupResult::StoreFileError);
    EXPECT_EQ(m.EntryName(2), "kept");
    CDialupManager unset;
    EXPECT_EQ(unset.LoadEntries(), DialupResult::StoreFileError);
    EXPECT_EQ(unset.SaveEntries(), DialupResult::StoreFileError);
    std::filesystem::create_directory(store);  // not a file
    EXPECT_EQ(m.LoadEntries(), DialupResult::StoreFileError);
    EXPECT_EQ(m.SaveEntries(), DialupResult::StoreFileError);
}

TEST_F(EntryStoreTest, ShortStoreLoadsTheRecordsItHolds) {
    for (int k = 0; k < kEntrySlots; ++k) Put(m, k, ("slot" + std::to_string(k)).c_str(), "u", "p");
    ASSERT_EQ(m.SaveEntries(), 0);
    const std::string full = FileBytes();
    // Two whole records, then the first 300 bytes of the third (its name and part of its user).
    WriteBytes(full.substr(0, 2 * 771 + 300));
    CDialupManager fresh;
    Open(fresh);
    Put(fresh, 7, "before", "", "");  // beyond the prefix: keeps what it had
    ASSERT_EQ(fresh.LoadEntries(), DialupResult::Success);
    EXPECT_EQ(fresh.EntryName(0), "slot0");
    EXPECT_EQ(fresh.EntryName(1), "slot1");
    EXPECT_EQ(fresh.EntryName(2), "slot2");
    EXPECT_EQ(fresh.EntryUserName(2), "u");
    EXPECT_EQ(fresh.EntryPassword(2), "");
    EXPECT_EQ(fresh.EntryName(3), "");
    EXPECT_EQ(fresh.EntryName(7), "before");

    WriteBytes("");  // an empty file decrypts to nothing and changes nothing
    EXPECT_EQ(fresh.LoadEntries(), DialupResult::Success);
    EXPECT_EQ(fresh.EntryName(7), "before");
}

TEST_F(EntryStoreTest, LongStoreUsesTheFirst7710BytesAndTheNextSaveWrites7710) {
    Put(m, 4, "four", "u4", "p4");
    ASSERT_EQ(m.SaveEntries(), 0);
    WriteBytes(FileBytes() + std::string(5000, '\x5a'));
    CDialupManager fresh;
    Open(fresh);
    EXPECT_EQ(fresh.LoadEntries(), DialupResult::Success);
    EXPECT_EQ(fresh.EntryName(4), "four");
    ASSERT_EQ(fresh.SaveEntries(), 0);
    EXPECT_EQ(FileBytes().size(), 7710u);
}

TEST_F(EntryStoreTest, A256CharacterNameIsValidA257thClearsTheTable) {
    Put(m, 1, "other", "u", "p");
    Put(m, 3, std::string(256, 'n').c_str(), "u", "p");
    ASSERT_EQ(m.SaveEntries(), 0);
    CDialupManager fresh;
    Open(fresh);
    ASSERT_EQ(fresh.LoadEntries(), DialupResult::Success);
    EXPECT_EQ(fresh.EntryName(3), std::string(256, 'n'));

    const char* fields[] = {"name", "user", "password"};
    for (int field = 0; field < 3; ++field) {
        SCOPED_TRACE(fields[field]);
        CDialupManager bad;
        Open(bad);
        bad.Entries = m.Entries;
        reinterpret_cast<char*>(&bad.Entries[3])[257 * field + 256] = 'x';  // no terminator
        ASSERT_EQ(bad.SaveEntries(), 0);
        CDialupManager loader;
        Open(loader);
        Put(loader, 8, "in memory", "", "");
        EXPECT_EQ(loader.LoadEntries(), DialupResult::StoreDamaged);
        EXPECT_EQ(loader.Entries, EntryTable{}) << "the whole table is cleared";
    }
}

TEST_F(EntryStoreTest, AnotherPassPhraseGives952) {
    CDialupManager other;
    Open(other);
    other.StorePassphrase = "OTHERPW";
    Put(other, 0, "written.elsewhere", "u", "p");
    ASSERT_EQ(other.SaveEntries(), 0);
    EXPECT_EQ(m.LoadEntries(), DialupResult::StoreDamaged);
    EXPECT_EQ(m.Entries, EntryTable{});
    EXPECT_EQ(other.LoadEntries(), DialupResult::Success);  // and its own phrase reads it
}

TEST_F(EntryStoreTest, RandomContentNeverLoadsGarbage) {
    std::string noise(7710, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131) ^ 0x5c);
    WriteBytes(noise);
    EXPECT_EQ(m.LoadEntries(), DialupResult::StoreDamaged);
    EXPECT_EQ(m.Entries, EntryTable{});
    ASSERT_EQ(m.SaveEntries(), 0);  // the next save writes the cleared table
    EXPECT_EQ(m.LoadEntries(), DialupResult::Success);
}

TEST_F(EntryStoreTest, StoresOfAnyLengthGiveAClearResult) {
    std::uint32_t seed = 12345;
    for (std::size_t length : {1u, 256u, 770u, 771u, 772u, 7709u, 7710u, 7711u, 20000u}) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
        WriteBytes(bytes);
        CDialupManager fresh;
        Open(fresh);
        const int rc = fresh.LoadEntries();
        EXPECT_TRUE(rc == DialupResult::Success || rc == DialupResult::StoreDamaged) << rc;
        if (rc == DialupResult::StoreDamaged) {
            EXPECT_EQ(fresh.Entries, EntryTable{});
        }
        EXPECT_TRUE(HasTerminators(fresh.Entries));
    }
}

TEST_F(EntryStoreTest, SavingOverAHiddenFileLeavesItHidden) {
    ASSERT_EQ(m.SaveEntries(), 0);
    std::uint32_t attributes = 0;
    ASSERT_TRUE(platform::GetFileAttributesOf(store, attributes))
        << "this file system keeps no attributes; the test cannot check them";
    EXPECT_EQ(attributes, platform::kFileAttributeHidden);
    ASSERT_TRUE(platform::SetFileAttributesOf(
        store, platform::kFileAttributeHidden | platform::kFileAttributeReadOnly));
    Put(m, 5, "five", "", "");
    ASSERT_EQ(m.SaveEntries(), 0);
    ASSERT_TRUE(platform::GetFileAttributesOf(store, attributes));
    EXPECT_EQ(attributes, platform::kFileAttributeHidden);
    CDialupManager fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryName(5), "five");
}

TEST_F(EntryStoreTest, AFailingSaveReturns951AndKeepsTheOldFile) {
    Put(m, 0, "old.entry", "u", "p");
    ASSERT_EQ(m.SaveEntries(), 0);
    const std::string before = FileBytes();
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the data folder: no writes for others
    Put(m, 0, "new.entry", "u", "p");
    const int status = RunInChild([&] { return m.SaveEntries(); }, true);
    EXPECT_EQ(status, DialupResult::StoreFileError % 256);
    EXPECT_EQ(FileBytes(), before);
    CDialupManager fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryName(0), "old.entry");
}

TEST_F(EntryStoreTest, ACrashBetweenWritingAndRenamingLeavesTheOldStore) {
    Put(m, 0, "old.entry", "u", "p");
    ASSERT_EQ(m.SaveEntries(), 0);
    const std::string before = FileBytes();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        CDialupManager child;
        Open(child);
        Put(child, 0, "new.entry", "u", "p");
        platform::StagedFile file;
        char ok = child.StageStoreFile(file) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();  // killed here, before the rename
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y');
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(FileBytes(), before);
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        leftovers += e.path().filename().string().rfind("ZR5KAUTL.dat.", 0) == 0;
    EXPECT_EQ(leftovers, 1) << "the staged file was written but never renamed";
    CDialupManager fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryName(0), "old.entry");
    Put(fresh, 0, "after.crash", "u", "p");
    ASSERT_EQ(fresh.SaveEntries(), 0);
    CDialupManager last;
    Open(last);
    EXPECT_EQ(last.EntryName(0), "after.crash");
}

}  // namespace
