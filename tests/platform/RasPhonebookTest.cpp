#include "platform/ppp/RasPhonebook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "RasResultPrint.h"
#include "TempDir.h"
#include "platform/files/FileIo.h"
#include "platform/ppp/RasResults.h"

namespace {

using namespace platform;

class PhonebookTest : public ::testing::Test {
protected:
    std::string Read() const {
        std::string text;
        EXPECT_EQ(ReadWholeFile(pbk, text, 1 << 20), ReadStatus::Ok);
        return text;
    }
    // Replaces the whole file; binary mode keeps the CR LF line ends exactly as given.
    void Write(const std::string& text) const { std::ofstream(pbk, std::ios::binary) << text; }

    static RasEntry CardEntry(const std::string& phone) {
        RasEntry e;
        e.dwfOptions = 0x05A00318;
        e.szDeviceType = "modem";
        e.szDeviceName = "VOLANTE ZR5KA Modem";
        e.dwfNetProtocols = kRasnpIp;
        e.dwFramingProtocol = kRasfpPpp;
        e.szLocalPhoneNumber = phone;
        return e;
    }

    TempDir dir;
    // Built from dir, so it must be declared after it.
    std::string pbk = dir.path() + "/ZR5KAUTL.pbk";
};

TEST_F(PhonebookTest, NoFileMeansNoPhonebookUntilTheFirstWrite) {
    RasEntry e;
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(RasValidateEntryName(pbk, "a"), RasResult::CannotOpenPhonebook);
    EXPECT_EQ(RasGetEntryProperties(pbk, "a", e), RasResult::CannotOpenPhonebook);
    EXPECT_EQ(RasEnumEntries(pbk, names), RasResult::CannotOpenPhonebook);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(RasDeleteEntry(pbk, "a"), RasResult::CannotOpenPhonebook);
    EXPECT_EQ(RasRenameEntry(pbk, "a", "b"), RasResult::CannotOpenPhonebook);
    EXPECT_EQ(RasValidateEntryName("", "a"),
              RasResult::CannotOpenPhonebook);  // no system phonebook

    ASSERT_EQ(RasSetEntryProperties(pbk, "a", CardEntry("*99***1#")), RasResult::Success);
    EXPECT_EQ(RasValidateEntryName(pbk, "a"), RasResult::AlreadyExists);
    EXPECT_EQ(RasValidateEntryName(pbk, "A"), RasResult::AlreadyExists);  // names ignore ASCII case
    EXPECT_EQ(RasValidateEntryName(pbk, "b"), RasResult::Success);
}

TEST_F(PhonebookTest, PropertiesRoundTripAndOtherKeysStay) {
    RasEntry e = CardEntry("*99***2#");
    e.dwReserved1 = 7;
    e.guidId[0] = 0xab;
    e.guidId[15] = 0x01;
    ASSERT_EQ(RasSetEntryProperties(pbk, "apn.example", e), RasResult::Success);
    Write(Read() + "BindMsNetClient=0\r\nHandMade=yes\r\n");

    e.szDeviceName = " Quoted \"name\" ";  // blanks and quotes at the ends survive
    e.szLocalPhoneNumber = "*99***3#";
    ASSERT_EQ(RasSetEntryProperties(pbk, "apn.example", e), RasResult::Success);
    RasEntry back;
    ASSERT_EQ(RasGetEntryProperties(pbk, "apn.example", back), RasResult::Success);
    EXPECT_EQ(back.dwfOptions, 0x05A00318u);
    EXPECT_EQ(back.szDeviceType, "modem");
    EXPECT_EQ(back.szDeviceName, " Quoted \"name\" ");
    EXPECT_EQ(back.dwfNetProtocols, kRasnpIp);
    EXPECT_EQ(back.dwFramingProtocol, kRasfpPpp);
    EXPECT_EQ(back.szLocalPhoneNumber, "*99***3#");
    EXPECT_EQ(back.dwReserved1, 7u);
    EXPECT_EQ(back.guidId, e.guidId);
    const std::string text = Read();
    EXPECT_NE(text.find("BindMsNetClient=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("HandMade=yes\r\n"), std::string::npos);
    EXPECT_EQ(text.find("PhoneNumber=*99***2#"), std::string::npos);  // replaced, not added
}

TEST_F(PhonebookTest, SubEntriesAreWrittenAndDroppedWithTheirCount) {
    RasEntry e = CardEntry("");
    e.dwSubEntries = 2;
    e.subEntries = {{"modem", "Other Modem", "123"}, {"modem", "VOLANTE ZR5KA Modem", "*99***4#"}};
    ASSERT_EQ(RasSetEntryProperties(pbk, "multi", e), RasResult::Success);
    RasSubEntry sub;
    ASSERT_EQ(RasGetSubEntryProperties(pbk, "multi", 2, sub), RasResult::Success);
    EXPECT_EQ(sub.szDeviceName, "VOLANTE ZR5KA Modem");
    EXPECT_EQ(sub.szLocalPhoneNumber, "*99***4#");
    EXPECT_EQ(RasGetSubEntryProperties(pbk, "multi", 3, sub), RasResult::InvalidParameter);
    EXPECT_EQ(RasGetSubEntryProperties(pbk, "none", 1, sub), RasResult::CannotFindEntry);

    e.dwSubEntries = 0;
    ASSERT_EQ(RasSetEntryProperties(pbk, "multi", e), RasResult::Success);
    EXPECT_EQ(Read().find("Sub1"), std::string::npos);
}

TEST_F(PhonebookTest, DamagedOrHandEditedFileStillReads) {
    Write(
        "garbage before any section\r\n[broken\r\n[one]\r\nOptions=notanumber\r\n"
        "SubEntries=999999\r\nDeviceName\r\n=x\r\n\x01\x02\r\n[two]\r\nGuid=zz\r\n"
        "[one]\r\nOptions=5\r\n[bad]name]\r\n[ ]\r\n");
    std::vector<std::string> names;
    ASSERT_EQ(RasEnumEntries(pbk, names), RasResult::Success);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "bad"}));
    RasEntry e;
    ASSERT_EQ(RasGetEntryProperties(pbk, "one", e), RasResult::Success);
    EXPECT_EQ(e.dwfOptions, 0u);    // the first section counts; a non-number reads 0
    EXPECT_EQ(e.dwSubEntries, 0u);  // an absurd count is no multi-link entry
    ASSERT_EQ(RasGetEntryProperties(pbk, "two", e), RasResult::Success);
    EXPECT_EQ(e.guidId, (std::array<std::uint8_t, 16>{}));
    EXPECT_EQ(RasDeleteEntry(pbk, "one"), RasResult::Success);  // every copy of the section goes
    EXPECT_EQ(RasValidateEntryName(pbk, "one"), RasResult::Success);
    EXPECT_NE(Read().find("garbage before any section"), std::string::npos);
}

TEST_F(PhonebookTest, UnusableFilesAreNeverWritten) {
    std::filesystem::create_directory(pbk);  // a folder where the file should be
    EXPECT_EQ(RasSetEntryProperties(pbk, "a", CardEntry("")), RasResult::CannotOpenPhonebook);
    EXPECT_EQ(RasValidateEntryName(pbk, "a"), RasResult::CannotOpenPhonebook);
    std::filesystem::remove(pbk);
    const std::string target = dir.path() + "/elsewhere";
    std::ofstream(target) << "[a]\n";
    std::filesystem::create_symlink(target, pbk);  // never followed
    EXPECT_EQ(RasValidateEntryName(pbk, "a"), RasResult::CannotOpenPhonebook);
    EXPECT_EQ(RasSetEntryProperties(pbk, "b", CardEntry("")), RasResult::CannotOpenPhonebook);
    std::string text;
    ASSERT_EQ(ReadWholeFile(target, text, 100), ReadStatus::Ok);
    EXPECT_EQ(text, "[a]\n");
}

TEST_F(PhonebookTest, NamesAndValuesThatWouldBreakTheFileAreRefused) {
    EXPECT_EQ(RasSetEntryProperties(pbk, "a]b", CardEntry("")), RasResult::InvalidName);
    EXPECT_EQ(RasSetEntryProperties(pbk, "a\nb", CardEntry("")), RasResult::InvalidName);
    EXPECT_EQ(RasSetEntryProperties(pbk, "a", CardEntry("1\n[b]")), RasResult::InvalidParameter);
    EXPECT_FALSE(std::filesystem::exists(pbk));
    ASSERT_EQ(RasSetEntryProperties(pbk, "a", CardEntry("")), RasResult::Success);
    EXPECT_EQ(RasRenameEntry(pbk, "a", "b\r\n[c]"), RasResult::InvalidName);
    EXPECT_EQ(RasValidateEntryName(pbk, std::string("a\0", 2)), RasResult::InvalidName);
}

TEST_F(PhonebookTest, RenameAndDelete) {
    ASSERT_EQ(RasSetEntryProperties(pbk, "a", CardEntry("1")), RasResult::Success);
    ASSERT_EQ(RasSetEntryProperties(pbk, "b", CardEntry("2")), RasResult::Success);
    EXPECT_EQ(RasRenameEntry(pbk, "a", "B"), RasResult::AlreadyExists);
    EXPECT_EQ(RasRenameEntry(pbk, "x", "y"), RasResult::CannotFindEntry);
    EXPECT_EQ(RasRenameEntry(pbk, "a", "A"), RasResult::Success);  // only the case changes
    EXPECT_EQ(RasRenameEntry(pbk, "A", "c"), RasResult::Success);
    std::vector<std::string> names;
    ASSERT_EQ(RasEnumEntries(pbk, names), RasResult::Success);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b"}));
    RasEntry e;
    ASSERT_EQ(RasGetEntryProperties(pbk, "c", e), RasResult::Success);
    EXPECT_EQ(e.szLocalPhoneNumber, "1");
    EXPECT_EQ(RasDeleteEntry(pbk, "c"), RasResult::Success);
    EXPECT_EQ(RasDeleteEntry(pbk, "c"), RasResult::CannotFindEntry);
    ASSERT_EQ(RasEnumEntries(pbk, names), RasResult::Success);
    EXPECT_EQ(names, (std::vector<std::string>{"b"}));
}

}  // namespace
