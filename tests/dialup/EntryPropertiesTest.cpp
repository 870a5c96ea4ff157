// What the entry-properties dialog reads from and writes to a phonebook entry.
#include "dialup/EntryProperties.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryProperties, OptionsOurDialHonoursAndNothingElseChanges) {
    platform::RasEntry entry;
    // The dialog's three flags are bits in this value, and all three are set to begin with.
    entry.dwfOptions = 0x05A00318;  // as the utility creates entries
    entry.szDeviceName = "VOLANTE ZR5KA Modem";
    entry.szLocalPhoneNumber = "*99***1#";
    entry.dwSubEntries = 0;
    EntryProperties p = PropertiesOf(entry);
    EXPECT_EQ(p.device, "VOLANTE ZR5KA Modem");
    EXPECT_EQ(p.dialString, "*99***1#");
    EXPECT_TRUE(p.defaultRoute);
    EXPECT_TRUE(p.ipHeaderCompression);
    EXPECT_TRUE(p.swCompression);

    p.defaultRoute = false;
    p.swCompression = false;
    p.dialString = "*99***1,#";
    p.device = "Other Modem";
    // Writes the changed properties into the same entry, so option bits the dialog does not know
    // must survive.
    ApplyProperties(p, entry);
    // The two flags switched off clear 0x10 and 0x200 between them, which turns 0x05A00318 into
    // 0x05A00108.
    EXPECT_EQ(entry.dwfOptions, 0x05A00318u & ~0x10u & ~0x200u);
    EXPECT_EQ(entry.szLocalPhoneNumber, "*99***1,#");
    EXPECT_EQ(entry.szDeviceName, "Other Modem");
    EXPECT_EQ(PropertiesOf(entry).ipHeaderCompression, true);
}

TEST(EntryProperties, ModemChoices) {
    // The type is compared without regard to case, so "Modem" counts and "isdn" does not. One
    // modem name appears on two ports and must be offered once.
    const std::vector<platform::RasDevInfo> devices = {
        {"modem", "VOLANTE ZR5KA Modem", "/dev/ttyUSB0"},
        {"isdn", "Not A Modem", "/dev/ttyS1"},
        {"Modem", "Other Modem", "/dev/ttyACM0"},
        {"modem", "VOLANTE ZR5KA Modem", "/dev/ttyUSB3"},
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(ModemChoices(devices, "VOLANTE ZR5KA Modem"),
              (V{"VOLANTE ZR5KA Modem", "Other Modem"}));
    // The entry's present device comes first even when it is not plugged in; otherwise opening the
    // dialog would lose the setting.
    EXPECT_EQ(ModemChoices(devices, "Unplugged Modem"),
              (V{"Unplugged Modem", "VOLANTE ZR5KA Modem", "Other Modem"}));
    // An empty device name adds no blank choice.
    EXPECT_EQ(ModemChoices({}, ""), V{});
}

TEST(EntryProperties, DialStrings) {
    struct Case {
        std::string dial;
        bool ok;
    };
    // Digits, "*", "#" and the comma are accepted, up to 128 characters. Letters, blanks, ";" and
    // line breaks are refused, so a dial string cannot carry a second modem command such as the
    // ATH in the eighth row.
    const Case cases[] = {
        {"*99***1#", true},
        {"*99***10#", true},
        {"*99***1,#", true},
        {"0312345678", true},
        {"", false},
        {"*99***1x#", false},
        {"*99 1#", false},
        {"*99;\nATH", false},
        {std::string(128, '1'), true},
        {std::string(129, '1'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAcceptedDialString(c.dial), c.ok) << c.dial;
}

}  // namespace
