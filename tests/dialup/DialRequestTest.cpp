// The dial request a stored phonebook entry gives: its options bits become pppd's options, its
// number the dial string, and a password pipe is there exactly when there is something to send.
#include "dialup/DialEntryLookup.h"

#include <gtest/gtest.h>

#include <vector>

#include "TempDir.h"
#include "platform/ppp/PppdArgs.h"
#include "platform/ppp/RasPhonebook.h"
#include "RasResultPrint.h"

namespace {

using platform::RasResult;

TEST(DialRequest, TheEntryOptionsBecomePppdOptions) {
    struct Case {
        const char* what;
        std::uint32_t options;
        bool defaultRoute, headerCompression, swCompression;
    };
    const Case cases[] = {
        {"as the utility writes new entries", 0x05A00318, true, true, true},
        {"none", 0, false, false, false},
        {"only the default route", platform::kRaseoRemoteDefaultGateway, true, false, false},
        {"only header compression", platform::kRaseoIpHeaderCompression, false, true, false},
        {"only software compression", platform::kRaseoSwCompression, false, false, true},
        {"bits of no pppd meaning", platform::kRaseoModemLights | platform::kRaseoPreviewUserPw,
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::RasEntry entry;
        entry.dwfOptions = c.options;
        entry.szLocalPhoneNumber = "*99***1#";
        entry.szDeviceName = "VOLANTE ZR5KA Modem";
        const auto r =
            DialRequestOf("/x/ZR5KAUTL.pbk", "mobile.example.jp", entry, "/dev/ttyUSB2", {});
        EXPECT_EQ(r.defaultRoute, c.defaultRoute);
        EXPECT_EQ(r.ipHeaderCompression, c.headerCompression);
        EXPECT_EQ(r.swCompression, c.swCompression);
        EXPECT_TRUE(r.usePeerDns);  // not an entry option: always
        EXPECT_EQ(r.port, "/dev/ttyUSB2");
        EXPECT_EQ(r.phoneNumber, "*99***1#");
        EXPECT_EQ(r.entryName, "mobile.example.jp");
        EXPECT_EQ(r.deviceName, "VOLANTE ZR5KA Modem");
        EXPECT_EQ(r.phonebook, "/x/ZR5KAUTL.pbk");
    }
}

TEST(DialRequest, APasswordPipeOnlyWithSomethingToSend) {
    struct Case {
        DialCredentials credentials;
        bool pipe;
    };
    const Case cases[] = {
        {{"", ""}, false},
        {{"em", ""}, true},  // pppd asks for a password once it has a user name
        {{"", "pw"}, true},
        {{"em", "pw"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.credentials.userName + "/" + c.credentials.password);
        const auto r =
            DialRequestOf("/x.pbk", "apn", platform::RasEntry{}, "/dev/ttyUSB2", c.credentials);
        EXPECT_EQ(r.hasPassword, c.pipe);
        EXPECT_EQ(r.userName, c.credentials.userName);
        // The password itself is never part of the request: it goes to pppd's pipe.
        std::vector<std::string> args;
        platform::PppDialRequest dialable = r;
        dialable.phoneNumber = "*99#";
        dialable.notifyName = "0123456789abcdef0123456789abcdef";
        ASSERT_EQ(platform::BuildPppdArguments(dialable, args), RasResult::Success);
        for (const std::string& a : args) EXPECT_EQ(a.find("pw"), std::string::npos) << a;
    }
}

TEST(DialRequest, LookUpTellsAMissingEntryAndAMissingModem) {
    TempDir dir;
    const std::string pbk = dir.path() + "/ZR5KAUTL.pbk";
    EXPECT_EQ(LookUpDialEntry(pbk, "apn").result, RasResult::CannotOpenPhonebook);
    platform::RasEntry entry;
    entry.szDeviceName = "No Such Modem";
    entry.szLocalPhoneNumber = "*99***1#";
    ASSERT_EQ(platform::RasSetEntryProperties(pbk, "apn", entry), RasResult::Success);
    EXPECT_EQ(LookUpDialEntry(pbk, "other").result, RasResult::CannotFindEntry);
    const StoredDialEntry stored = LookUpDialEntry(pbk, "apn");
    EXPECT_EQ(stored.result, RasResult::PortNotAvailable);
    EXPECT_EQ(stored.entry.szLocalPhoneNumber, "*99***1#");
    // A device node names itself: such an entry dials over it.
    entry.szDeviceName = "/dev/ttyUSB7";
    ASSERT_EQ(platform::RasSetEntryProperties(pbk, "apn", entry), RasResult::Success);
    const StoredDialEntry direct = LookUpDialEntry(pbk, "apn");
    EXPECT_EQ(direct.result, RasResult::Success);
    EXPECT_EQ(direct.port, "/dev/ttyUSB7");
    EXPECT_TRUE(direct.credentials.userName.empty());
}

}  // namespace
