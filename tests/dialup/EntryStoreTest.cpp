// The entry store file: loading, saving and what damage does to it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ChildProcess.h"
#include "TempDir.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/EntryStore.h"
#include "dialup/DialupResults.h"
#include "dialup/EntryStoreImage.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileIo.h"
#include "platform/files/StagedFile.h"

namespace {

class EntryStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Open(m); }
    void Open(EntryStore& manager) const {
        manager.Initialize(store.c_str(), pbk.c_str(), "VOLANTE ZR5KA Modem");
    }
    static void Put(EntryStore& manager, int slot, const char* name, const char* user,
                    const char* password) {
        EntryTable table = manager.Table();
        SetEntryField(table[slot].name, name);
        SetEntryField(table[slot].user, user);
        SetEntryField(table[slot].password, password);
        manager.ReplaceTable(table);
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
    EntryStore m;
};

TEST_F(EntryStoreTest, SaveAndLoadRoundTripExactly7710EncryptedBytes) {
    Put(m, 0, "mobile.example.jp", "user0", "secret-password");
    Put(m, 9, "last.example", "", "");
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.size(), 7710u);
    EXPECT_EQ(bytes.find("secret-password"), std::string::npos);
    EXPECT_EQ(bytes.find("mobile.example"), std::string::npos);

    EntryStore again;
    Open(again);
    EXPECT_EQ(again.LoadEntries(), DialupCode::Success);
    EXPECT_EQ(std::memcmp(again.Table().data(), m.Table().data(), kStoreBytes), 0);
    EXPECT_EQ(again.EntryName(0), "mobile.example.jp");
    EXPECT_EQ(again.EntryPassword(0), "secret-password");
    EXPECT_EQ(again.FindEntrySlot("last.example"), 9);
    EXPECT_EQ(again.FindEntrySlot("LAST.example"), -1);  // exact, case-sensitive
    EXPECT_EQ(again.EntryName(10), "");
}

TEST_F(EntryStoreTest, MissingStoreOrPathIs951AndKeepsTheTable) {
    Put(m, 2, "kept", "", "");
    EXPECT_EQ(m.LoadEntries(), DialupCode::StoreFileError);
    EXPECT_EQ(m.StoreLoadState(), EntryStore::StoreState::Missing);
    EXPECT_EQ(m.EntryName(2), "kept");
    EntryStore unset;
    EXPECT_EQ(unset.LoadEntries(), DialupCode::StoreFileError);
    EXPECT_EQ(unset.SaveEntries(), DialupCode::StoreFileError);
}

// A store that is not the image of a save is damaged: the table is cleared, the file is kept
// aside under another name, never overwritten, and the next save starts a new store.
class DamagedStoreTest : public EntryStoreTest {
protected:
    void ExpectKeptAside(EntryStore& loader, const std::string& expectedBytes) {
        EXPECT_EQ(loader.StoreLoadState(), EntryStore::StoreState::Damaged);
        EXPECT_EQ(loader.Table(), EntryTable{}) << "the whole table is cleared";
        ASSERT_FALSE(loader.StoreKeptAside().empty());
        EXPECT_EQ(loader.StoreKeptAside().rfind(store + ".damaged-", 0), 0u)
            << loader.StoreKeptAside();
        EXPECT_FALSE(platform::PathExists(store));
        if (!expectedBytes.empty()) {
            std::string kept;
            ASSERT_EQ(platform::ReadWholeFile(loader.StoreKeptAside(), kept, 1 << 20),
                      platform::ReadStatus::Ok);
            EXPECT_EQ(kept, expectedBytes);
        }
    }
};

TEST_F(DamagedStoreTest, StoresOfAnyOtherLengthAreKeptAside) {
    for (int k = 0; k < kEntrySlots; ++k) Put(m, k, ("slot" + std::to_string(k)).c_str(), "u", "p");
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    const std::string full = FileBytes();
    // Cut inside the third record, cut at a record boundary (its bytes read as terminators), empty,
    // and longer than a store.
    for (const std::string& bytes : {full.substr(0, 2 * 771 + 300), full.substr(0, 3 * 771),
                                     std::string(), full + std::string(5000, '\x5a')}) {
        SCOPED_TRACE(bytes.size());
        WriteBytes(bytes);
        EntryStore loader;
        Put(loader, 7, "in memory", "", "");
        loader.Initialize(store.c_str(), pbk.c_str(), "VOLANTE ZR5KA Modem");
        ExpectKeptAside(loader, bytes);
        ASSERT_EQ(loader.SaveEntries(), DialupCode::Success);
        EXPECT_EQ(FileBytes().size(), 7710u);
        ::unlink(loader.StoreKeptAside().c_str());
    }
}

TEST_F(DamagedStoreTest, A256CharacterNameIsValidA257thMakesTheStoreDamaged) {
    Put(m, 1, "other", "u", "p");
    Put(m, 3, std::string(256, 'n').c_str(), "u", "p");
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    EntryStore fresh;
    Open(fresh);
    ASSERT_EQ(fresh.StoreLoadState(), EntryStore::StoreState::Clean);
    EXPECT_EQ(fresh.EntryName(3), std::string(256, 'n'));

    const char* fields[] = {"name", "user", "password"};
    for (int field = 0; field < 3; ++field) {
        SCOPED_TRACE(fields[field]);
        EntryStore bad;
        EntryTable table = m.Table();
        reinterpret_cast<char*>(&table[3])[257 * field + 256] = 'x';  // no terminator
        bad.ReplaceTable(table);
        bad.SetStorePath(store);
        ASSERT_EQ(bad.SaveEntries(), DialupCode::Success);
        EntryStore loader;
        loader.SetStorePath(store);
        EXPECT_EQ(loader.LoadEntries(), DialupCode::StoreDamaged);
        ExpectKeptAside(loader, "");
    }
}

TEST_F(DamagedStoreTest, GarbageAfterAFieldsTerminatorMakesTheStoreDamaged) {
    Put(m, 2, "name", "u", "p");
    EntryTable table = m.Table();
    reinterpret_cast<char*>(&table[2])[10] = 'g';  // after "name\0", inside the field
    m.ReplaceTable(table);
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    EntryStore loader;
    loader.SetStorePath(store);
    EXPECT_EQ(loader.LoadEntries(), DialupCode::StoreDamaged);
    ExpectKeptAside(loader, "");
}

TEST_F(DamagedStoreTest, AnotherPassPhraseGives952) {
    EntryStore other("OTHERPW");
    other.SetStorePath(store);
    Put(other, 0, "written.elsewhere", "u", "p");
    ASSERT_EQ(other.SaveEntries(), DialupCode::Success);
    const std::string written = FileBytes();
    EXPECT_EQ(m.LoadEntries(), DialupCode::StoreDamaged);
    ExpectKeptAside(m, written);
    // Renamed back, its own phrase reads it.
    ASSERT_EQ(::rename(m.StoreKeptAside().c_str(), store.c_str()), 0);
    EXPECT_EQ(other.LoadEntries(), DialupCode::Success);
}

TEST_F(DamagedStoreTest, RandomContentNeverLoadsGarbage) {
    std::string noise(7710, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131) ^ 0x5c);
    WriteBytes(noise);
    EXPECT_EQ(m.LoadEntries(), DialupCode::StoreDamaged);
    ExpectKeptAside(m, noise);
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);  // the next save writes the cleared table
    EXPECT_EQ(m.LoadEntries(), DialupCode::Success);
}

TEST_F(DamagedStoreTest, StoresOfAnyLengthGiveAClearResult) {
    std::uint32_t seed = 12345;
    for (std::size_t length : {1u, 256u, 770u, 771u, 772u, 7709u, 7710u, 7711u, 20000u}) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
        WriteBytes(bytes);
        EntryStore fresh;
        Open(fresh);
        EXPECT_EQ(fresh.StoreLoadState(), EntryStore::StoreState::Damaged);
        ExpectKeptAside(fresh, bytes);
        EXPECT_TRUE(HasTerminators(fresh.Table()));
    }
}

// What a hostile user may put in the store's place: none of it loads, is followed, or is written
// through; the thing itself is kept aside.
TEST_F(DamagedStoreTest, WhatIsNotARegularFileIsKeptAsideNeverFollowed) {
    const std::string target = dir.path() + "/target";
    std::ofstream(target) << "not a store";
    struct Case {
        const char* what;
        std::function<int()> plant;
    };
    const Case cases[] = {
        {"fifo", [&] { return ::mkfifo(store.c_str(), 0666); }},
        {"folder", [&] { return ::mkdir(store.c_str(), 0777); }},
        {"link to a file", [&] { return ::symlink(target.c_str(), store.c_str()); }},
        {"link to /dev/zero", [&] { return ::symlink("/dev/zero", store.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.plant(), 0);
        EntryStore loader;
        loader.SetStorePath(store);
        EXPECT_EQ(loader.LoadEntries(), DialupCode::StoreDamaged);
        ExpectKeptAside(loader, "");
        Put(loader, 0, "fresh", "u", "p");
        ASSERT_EQ(loader.SaveEntries(), DialupCode::Success);
        EntryStore again;
        again.SetStorePath(store);
        EXPECT_EQ(again.LoadEntries(), DialupCode::Success);
        EXPECT_EQ(again.EntryName(0), "fresh");
        std::filesystem::remove_all(loader.StoreKeptAside());
        ::unlink(store.c_str());
    }
    std::string content;
    ASSERT_EQ(platform::ReadWholeFile(target, content, 100), platform::ReadStatus::Ok);
    EXPECT_EQ(content, "not a store");
}

TEST_F(DamagedStoreTest, AHugeStoreIsNotReadWhole) {
    {
        std::ofstream big(store, std::ios::binary);
        big.seekp(100 * 1024 * 1024 - 1);
        big.put('\0');
    }
    EntryStore loader;
    loader.SetStorePath(store);
    EXPECT_EQ(loader.LoadEntries(), DialupCode::StoreDamaged);
    ExpectKeptAside(loader, "");
}

TEST_F(EntryStoreTest, SavingOverAHiddenFileLeavesItHidden) {
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    std::uint32_t attributes = 0;
    ASSERT_TRUE(platform::GetFileAttributesOf(store, attributes))
        << "this file system keeps no attributes; the test cannot check them";
    EXPECT_EQ(attributes, platform::kFileAttributeHidden);
    ASSERT_TRUE(platform::SetFileAttributesOf(
        store, platform::kFileAttributeHidden | platform::kFileAttributeReadOnly));
    Put(m, 5, "five", "", "");
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    ASSERT_TRUE(platform::GetFileAttributesOf(store, attributes));
    EXPECT_EQ(attributes, platform::kFileAttributeHidden);
    EntryStore fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryName(5), "five");
}

TEST_F(EntryStoreTest, AFailingSaveReturns951AndKeepsTheOldFile) {
    Put(m, 0, "old.entry", "u", "p");
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    const std::string before = FileBytes();
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the data folder: no writes for others
    Put(m, 0, "new.entry", "u", "p");
    // The child's exit status says whether its save failed as it must.
    const int status =
        RunInChild([&] { return m.SaveEntries() == DialupCode::StoreFileError ? 1 : 0; }, true);
    EXPECT_EQ(status, 1) << "the save must fail with StoreFileError";
    EXPECT_EQ(FileBytes(), before);
    EntryStore fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryName(0), "old.entry");
}

TEST_F(EntryStoreTest, ACrashBetweenWritingAndRenamingLeavesTheOldStore) {
    Put(m, 0, "old.entry", "u", "p");
    ASSERT_EQ(m.SaveEntries(), DialupCode::Success);
    const std::string before = FileBytes();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        EntryStore child;
        Open(child);
        Put(child, 0, "new.entry", "u", "p");
        platform::StagedFile file;
        char ok = child.StageStoreFile(file).IsSuccess() ? 'y' : 'n';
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
    EntryStore fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryName(0), "old.entry");
    Put(fresh, 0, "after.crash", "u", "p");
    ASSERT_EQ(fresh.SaveEntries(), DialupCode::Success);
    EntryStore last;
    Open(last);
    EXPECT_EQ(last.EntryName(0), "after.crash");
}

}  // namespace
