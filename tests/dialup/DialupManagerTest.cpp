// The entry operations keep the phonebook and the entry store in step, also when the store
// cannot be saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "ChildProcess.h"
#include "RasResultPrint.h"
#include "TempDir.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/EntryStore.h"
#include "dialup/DialupResults.h"
#include "platform/files/FileIo.h"
#include "platform/ppp/RasDialParams.h"
#include "platform/ppp/RasPhonebook.h"
#include "platform/ppp/RasResults.h"
#include "platform/process/Pause.h"

namespace {

using namespace platform;

class DialupManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Open(m); }
    void Open(EntryStore& manager) const {
        manager.Initialize(store.c_str(), pbk.c_str(), "VOLANTE ZR5KA Modem");
    }
    std::vector<std::string> PhonebookNames() const {
        std::vector<std::string> names;
        EXPECT_EQ(RasEnumEntries(pbk, names), platform::RasResult::Success);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The names of the store as a restarted utility would see them.
    std::vector<std::string> StoredNames() const {
        EntryStore fresh;
        Open(fresh);
        std::vector<std::string> names;
        for (int k = 0; k < kEntrySlots; ++k)
            if (!fresh.EntryName(k).empty()) names.push_back(fresh.EntryName(k));
        std::sort(names.begin(), names.end());
        return names;
    }
    void ExpectInStep(const std::vector<std::string>& expected) const {
        EXPECT_EQ(PhonebookNames(), expected);
        EXPECT_EQ(StoredNames(), expected);
    }
    std::string Bytes(const std::string& path) const {
        std::string bytes;
        ReadWholeFile(path, bytes, 1 << 20);
        return bytes;
    }
    // From now on the store cannot be saved (its folder is a file), the phonebook still can.
    void BreakStore() {
        std::ofstream(dir.path() + "/file") << "x";
        m.SetStorePath(dir.path() + "/file/ZR5KAUTL.dat");
    }

    // The pauses between the phonebook's listing attempts take no time here.
    platform::PauseInstaller noPause{[](std::chrono::milliseconds) {}};
    TempDir dir;
    std::string store = dir.path() + "/ZR5KAUTL.dat";
    std::string pbk = dir.path() + "/ZR5KAUTL.pbk";
    EntryStore m;
};

TEST_F(DialupManagerTest, CreateWritesTheEntryPropertiesCredentialsAndRecord) {
    ASSERT_EQ(m.CreateEntry(0, "mobile.example.jp", "em", "pw0", "*99***1#"), DialupCode::Success);
    RasEntry e;
    ASSERT_EQ(RasGetEntryProperties(pbk, "mobile.example.jp", e), platform::RasResult::Success);
    EXPECT_EQ(e.dwfOptions, 0x05A00318u);
    EXPECT_EQ(e.szDeviceType, "modem");
    EXPECT_EQ(e.szDeviceName, "VOLANTE ZR5KA Modem");
    EXPECT_EQ(e.dwfNetProtocols, kRasnpIp);
    EXPECT_EQ(e.dwFramingProtocol, kRasfpPpp);
    EXPECT_EQ(e.szLocalPhoneNumber, "*99***1#");
    const std::string text = Bytes(pbk);
    EXPECT_NE(text.find("BindMsNetClient=0\r\nms_msclient=0\r\nms_server=0\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("pw0"), std::string::npos);

    std::string user, password, phone;
    ASSERT_EQ(m.GetEntry("mobile.example.jp", user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, "em");
    EXPECT_EQ(password, "pw0");
    EXPECT_EQ(phone, "*99***1#");
    ExpectInStep({"mobile.example.jp"});
    const std::vector<std::string> slots = m.ListEntrySlots();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(slots[0], "mobile.example.jp");
}

TEST_F(DialupManagerTest, EveryOperationKeepsPhonebookAndStoreInStep) {
    ASSERT_EQ(m.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), DialupCode::Success);
    ASSERT_EQ(m.CreateEntry(4, "b.example", "ub", "pb", "*99***5#"), DialupCode::Success);
    ExpectInStep({"a.example", "b.example"});

    const std::string pbkBefore = Bytes(pbk), storeBefore = Bytes(store);
    EXPECT_EQ(m.CreateEntry(2, "a.example", "x", "y", "z"), platform::RasResult::AlreadyExists);
    EXPECT_EQ(m.CreateEntry(2, "bad name", "x", "y", "z"), platform::RasResult::InvalidName);
    EXPECT_EQ(m.CreateEntry(2, "", "x", "y", "z"), DialupCode::EntryNameEmpty);
    EXPECT_EQ(m.CreateEntry(10, "c.example", "x", "y", "z"), platform::RasResult::InvalidParameter);
    EXPECT_EQ(m.CreateEntry(2, "c.example", std::string(257, 'u'), "y", "z"),
              platform::RasResult::InvalidParameter);
    EXPECT_EQ(Bytes(pbk), pbkBefore);
    EXPECT_EQ(Bytes(store), storeBefore);

    ASSERT_EQ(m.SetEntryCredentials("b.example", "ub2", "pb2"), DialupCode::Success);
    EntryStore fresh;
    Open(fresh);
    EXPECT_EQ(fresh.EntryUserName(4), "ub2");
    EXPECT_EQ(fresh.EntryPassword(4), "pb2");
    RasDialParams params{"b.example", {}, {}};
    bool saved = false;
    ASSERT_EQ(RasGetEntryDialParams(pbk, params, saved), platform::RasResult::Success);
    EXPECT_EQ(params.szPassword, "pb2");

    EXPECT_EQ(m.RenameEntry("a.example", "b.example"), platform::RasResult::AlreadyExists);
    ASSERT_EQ(m.RenameEntry("a.example", "c.example"), DialupCode::Success);
    ExpectInStep({"b.example", "c.example"});
    EXPECT_EQ(m.FindEntrySlot("c.example"), 0);
    std::string user, password, phone;
    ASSERT_EQ(m.GetEntry("c.example", user, password, phone), DialupCode::Success);
    EXPECT_EQ(password, "pa");
    EXPECT_EQ(phone, "*99***1#");

    ASSERT_EQ(m.DeleteEntry("c.example"), DialupCode::Success);
    ExpectInStep({"b.example"});
    EXPECT_EQ(m.FindEntrySlot("b.example"), 4) << "slots are never compacted";
    EXPECT_EQ(m.DeleteEntry("c.example"), platform::RasResult::CannotFindEntry);

    ASSERT_EQ(m.ResetEntries(), DialupCode::Success);
    ExpectInStep({});
    EXPECT_EQ(m.Table(), EntryTable{});
}

TEST_F(DialupManagerTest, AFailingSaveUndoesThePhonebookChange) {
    ASSERT_EQ(m.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), DialupCode::Success);
    ASSERT_EQ(m.CreateEntry(1, "b.example", "ub", "pb", "*99***2#"), DialupCode::Success);
    const std::string pbkBefore = Bytes(pbk);
    const std::string storeBefore = Bytes(store);
    const EntryTable tableBefore = m.Table();
    BreakStore();

    EXPECT_EQ(m.CreateEntry(2, "c.example", "uc", "pc", "*99***3#"), DialupCode::StoreFileError);
    EXPECT_EQ(m.SetEntryCredentials("a.example", "new", "new"), DialupCode::StoreFileError);
    EXPECT_EQ(m.RenameEntry("a.example", "d.example"), DialupCode::StoreFileError);
    EXPECT_EQ(m.DeleteEntry("b.example"), DialupCode::StoreFileError);
    EXPECT_EQ(m.ResetEntries(), DialupCode::StoreFileError);

    EXPECT_EQ(m.Table(), tableBefore);
    EXPECT_EQ(Bytes(store), storeBefore);
    ExpectInStep({"a.example", "b.example"});
    std::string user, password, phone;
    ASSERT_EQ(m.Book().GetPhonebookEntry("a.example", user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, "ua");
    EXPECT_EQ(password, "pa");
    EXPECT_EQ(Bytes(pbk), pbkBefore);
}

// Root writes wherever it likes, so the read-only folder is tried by an unprivileged child.
TEST_F(DialupManagerTest, AReadOnlyDataFolderChangesNothing) {
    ASSERT_EQ(m.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), DialupCode::Success);
    ASSERT_EQ(m.CreateEntry(1, "b.example", "ub", "pb", "*99***2#"), DialupCode::Success);
    const std::string pbkBefore = Bytes(pbk), storeBefore = Bytes(store);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const int status = RunInChild(
        [&] {
            EntryStore child;
            Open(child);
            int failures = 0;
            failures += !child.CreateEntry(2, "c.example", "uc", "pc", "*99***3#").IsSuccess();
            failures += !child.RenameEntry("a.example", "d.example").IsSuccess();
            failures += !child.DeleteEntry("b.example").IsSuccess();
            failures += !child.ResetEntries().IsSuccess();
            return failures;
        },
        true);
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(status, 4) << "every change must fail (125: privileges could not be dropped)";
    EXPECT_EQ(Bytes(pbk), pbkBefore);
    EXPECT_EQ(Bytes(store), storeBefore);
    ExpectInStep({"a.example", "b.example"});
}

// A phonebook entry without a record goes; a record whose phonebook entry is gone holds its slot
// and gets its entry again, from the record (as creating into that slot would say it is taken).
TEST_F(DialupManagerTest, ListEntrySlotsRemovesEntriesWithoutARecordAndRemakesRecordsEntries) {
    ASSERT_EQ(m.CreateEntry(3, "a.example", "ua", "pa", "*99***4#"), DialupCode::Success);
    ASSERT_EQ(m.CreateEntry(5, "b.example", "ub", "pb", "*99***6#"), DialupCode::Success);
    std::ofstream(pbk, std::ios::app) << "[by.hand]\r\nDeviceType=modem\r\nPhoneNumber=123\r\n";
    ASSERT_EQ(RasDeleteEntry(pbk, "b.example"),
              platform::RasResult::Success);  // a record whose entry went by hand

    const std::vector<std::string> slots = m.ListEntrySlots();
    std::vector<std::string> expected(10);
    expected[3] = "a.example";
    expected[5] = "b.example";
    EXPECT_EQ(slots, expected);
    EXPECT_EQ(PhonebookNames(), (std::vector<std::string>{"a.example", "b.example"}));
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a.example", "b.example"}))
        << "the store is not changed by listing";
    std::string user, password, phone;
    ASSERT_EQ(m.Book().GetPhonebookEntry("b.example", user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, "ub");
    EXPECT_EQ(password, "pb");
    EXPECT_EQ(phone, "*99***6#");
}

TEST_F(DialupManagerTest, EmptyPhonebookListsNoNamesAfterItsRetries) {
    EXPECT_TRUE(m.Book().EnumPhonebookEntries().empty());
    EXPECT_EQ(m.ListEntrySlots(), std::vector<std::string>(10));
}

TEST_F(DialupManagerTest, RepairSingleLinkOverTheCardWritesNothing) {
    ASSERT_EQ(m.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), DialupCode::Success);
    const std::string before = Bytes(pbk);
    EXPECT_EQ(m.Book().RepairEntry("a.example", 0, nullptr), DialupCode::Success);
    EXPECT_EQ(m.Book().RepairEntry("a.example", 1, nullptr), DialupCode::Success);
    EXPECT_EQ(Bytes(pbk), before);
    EXPECT_EQ(m.Book().RepairEntry("none.example", 1, nullptr), platform::RasResult::CannotFindEntry);
}

TEST_F(DialupManagerTest, RepairMovesAnEntryBackToTheCardModem) {
    ASSERT_EQ(m.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), DialupCode::Success);
    RasEntry e;
    ASSERT_EQ(RasGetEntryProperties(pbk, "a.example", e), platform::RasResult::Success);
    e.szDeviceName = "Some Other Modem";
    ASSERT_EQ(RasSetEntryProperties(pbk, "a.example", e), platform::RasResult::Success);
    EXPECT_EQ(m.Book().RepairEntry("a.example", 0, nullptr), DialupCode::EntryDeviceChanged);
    ASSERT_EQ(RasGetEntryProperties(pbk, "a.example", e), platform::RasResult::Success);
    EXPECT_EQ(e.szDeviceName, "VOLANTE ZR5KA Modem");
    EXPECT_EQ(e.szLocalPhoneNumber, "*99***1#");
    EXPECT_EQ(m.Book().RepairEntry("a.example", 0, "Another Modem"),
              DialupCode::EntryDeviceChanged);
    ASSERT_EQ(RasGetEntryProperties(pbk, "a.example", e), platform::RasResult::Success);
    EXPECT_EQ(e.szDeviceName, "Another Modem");
}

TEST_F(DialupManagerTest, RepairRecreatesAMultiLinkEntry) {
    struct Case {
        const char* what;
        const char* cardLink;  // device of the second link
        const char* expectedPhone;
    };
    const Case cases[] = {
        {"card modem among the links", "volante zr5ka modem (2)", "*99***7#"},
        {"no card modem: the slot's dial string", "Other Modem 2", "*99***3#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m.ResetEntries(), DialupCode::Success);
        ASSERT_EQ(m.CreateEntry(2, "multi.example", "um", "pm", "*99***3#"), DialupCode::Success);
        RasEntry e;
        ASSERT_EQ(RasGetEntryProperties(pbk, "multi.example", e), platform::RasResult::Success);
        e.dwSubEntries = 2;
        e.dwDialMode = 1;
        e.subEntries = {{"modem", "Other Modem", "555"}, {"modem", c.cardLink, "*99***7#"}};
        e.szDeviceName = "Other Modem";
        ASSERT_EQ(RasSetEntryProperties(pbk, "multi.example", e), platform::RasResult::Success);

        EXPECT_EQ(m.Book().RepairEntry("multi.example", 3, nullptr), DialupCode::EntryRecreated);
        ASSERT_EQ(RasGetEntryProperties(pbk, "multi.example", e), platform::RasResult::Success);
        EXPECT_EQ(e.dwSubEntries, 0u);
        EXPECT_EQ(e.dwDialMode, 0u);
        EXPECT_EQ(e.szDeviceName, "VOLANTE ZR5KA Modem");
        EXPECT_EQ(e.szLocalPhoneNumber, c.expectedPhone);
        EXPECT_NE(Bytes(pbk).find("ms_server=0"), std::string::npos);
        RasDialParams params{"multi.example", {}, {}};
        bool saved = false;
        ASSERT_EQ(RasGetEntryDialParams(pbk, params, saved), platform::RasResult::Success);
        EXPECT_EQ(params.szUserName, "um");
        EXPECT_EQ(params.szPassword, "pm");
        ExpectInStep({"multi.example"});
    }
}

TEST_F(DialupManagerTest, RepairNeverDeletesAMultiLinkEntryItCannotRecreate) {
    RasEntry e;
    e.szDeviceType = "modem";
    e.szDeviceName = "Other Modem";
    e.dwSubEntries = 2;
    e.subEntries = {{"modem", "Other Modem", "1"}, {"modem", "Other Modem 2", "2"}};
    ASSERT_EQ(RasSetEntryProperties(pbk, "made_by_hand", e),
              platform::RasResult::Success);  // not a name we would create
    const std::string before = Bytes(pbk);
    EXPECT_EQ(m.Book().RepairEntry("made_by_hand", 1, nullptr), platform::RasResult::InvalidName);
    EXPECT_EQ(Bytes(pbk), before);
}

TEST_F(DialupManagerTest, PhoneNumberAndCredentialsOfThePhonebookSide) {
    ASSERT_EQ(m.CreateEntry(0, "a.example", "ua", "pa", "*99***1#"), DialupCode::Success);
    EXPECT_EQ(m.Book().SetEntryPhoneNumber("a.example", "*99***2#"), DialupCode::Success);
    std::string phone = "x";
    EXPECT_EQ(m.Book().GetEntryPhoneNumber("a.example", phone), DialupCode::Success);
    EXPECT_EQ(phone, "*99***2#");
    EXPECT_EQ(m.Book().GetEntryPhoneNumber("none.example", phone), platform::RasResult::CannotFindEntry);
    EXPECT_EQ(phone, "");
    EXPECT_EQ(m.Book().SetDialCredentials("none.example", "u", "p"), platform::RasResult::CannotFindEntry);
    std::string user = "keep", password = "keep";
    EXPECT_EQ(m.Book().GetPhonebookEntry("none.example", user, password, phone),
              DialupCode::Success);
    EXPECT_EQ(user, "keep") << "a name that does not exist leaves the outputs alone";
    // The store wins over the phonebook's parameters.
    ASSERT_EQ(m.Book().SetDialCredentials("a.example", "ras-user", "ras-pw"), DialupCode::Success);
    ASSERT_EQ(m.GetEntry("a.example", user, password, phone), DialupCode::Success);
    EXPECT_EQ(user, "ua");
    EXPECT_EQ(password, "pa");
}

}  // namespace
