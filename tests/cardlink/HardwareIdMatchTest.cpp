// The card's hardware-ID rules and the device-notification rules, as tables.
#include <gtest/gtest.h>

#include "cardlink/CardNotification.h"
#include "cardlink/CardProduct.h"
#include "cardlink/HardwareIdMatch.h"
#include "cardlink/KnownModems.h"
#include "platform/base/AsciiCase.h"
#include "platform/devices/DeviceIds.h"
#include "platform/devices/Devices.h"
#include "platform/devices/ModemNames.h"

using platform::EqualsNoCase;

using Ids = std::vector<std::string>;

// The header keeps the card's numbers and its ID strings as separate constants. This test builds
// the IDs from the numbers and compares them, so changing one without the other fails here.
TEST(CardProduct, IdsAgreeWithTheNumbers) {
    auto modem = platform::UsbHardwareIds(kCardUsbVendorId, kCardUsbProductId, std::nullopt,
                                          kCardModemInterface);
    // USB IDs are compared without regard to case, since the matching rules ignore it too; the PCI
    // IDs below must agree to the letter.
    EXPECT_TRUE(EqualsNoCase(modem.at(0), kCardModemInterfaceHardwareId));
    auto whole =
        platform::UsbHardwareIds(kCardUsbVendorId, kCardUsbProductId, std::nullopt, std::nullopt);
    EXPECT_TRUE(EqualsNoCase(whole.at(0), kCardDeviceHardwareId));
    auto pci =
        platform::PciHardwareIds(kCardPciVendorId, kCardPciDeviceId, kCardPciSubsystemVendorId,
                                 kCardPciSubsystemDeviceId, std::nullopt, 0x0C0310);
    EXPECT_EQ(pci.at(0), kCardHostControllerHardwareId);
    // With subsystem numbers of zero, and below of all ones, the first ID must still carry a
    // SUBSYS part. Those are the two forms the host controller rules accept only with the switch
    // on.
    EXPECT_EQ(platform::PciHardwareIds(kCardPciVendorId, kCardPciDeviceId, 0, 0, {}, 0x0C0310)[0],
              kCardHostControllerSubsysZeroId);
    EXPECT_EQ(platform::PciHardwareIds(kCardPciVendorId, kCardPciDeviceId, 0xFFFF, 0xFFFF, {},
                                       0x0C0310)[0],
              kCardHostControllerSubsysOnesId);
}

TEST(CardModemIds, MatchingRules) {
    struct Case {
        const char* what;
        Ids ids;
        bool acceptOtherModems;
        int match;
    } cases[] = {
        {"modem interface", {"USB\\Vid_1209&Pid_0007&MI_00"}, false, 0},
        {"whole device", {"USB\\Vid_1209&Pid_0007"}, false, 0},
        {"lower case", {"usb\\vid_1209&pid_0007&mi_00"}, false, 0},
        {"upper case", {"USB\\VID_1209&PID_0007&MI_00"}, false, 0},
        {"revision form first",
         {"USB\\Vid_1209&Pid_0007&Rev_0100&MI_00", "USB\\Vid_1209&Pid_0007&MI_00"},
         false,
         1},
        {"several ids, whole device last", {"X", "Y", "USB\\Vid_1209&Pid_0007"}, false, 2},
        {"other interface", {"USB\\Vid_1209&Pid_0007&MI_01"}, false, -1},
        {"prefix is not equal", {"USB\\Vid_1209&Pid_00071"}, false, -1},
        {"shorter is not equal", {"USB\\Vid_1209&Pid_000"}, false, -1},
        {"empty list", {}, false, -1},
        {"empty string", {""}, true, -1},
        {"3197 without switch", {"USB\\Vid_05c6&Pid_3197&MI_00"}, false, -1},
        {"3197 with switch", {"USB\\Vid_05c6&Pid_3197&MI_00"}, true, 0},
        {"3197 upper case with switch", {"USB\\VID_05C6&PID_3197&MI_00"}, true, 0},
        {"3197 whole device never", {"USB\\Vid_05c6&Pid_3197"}, true, -1},
        {"3100 without switch", {"USB\\Vid_05c6&Pid_3100"}, false, -1},
        {"3100 with switch", {"USB\\Vid_05c6&Pid_3100"}, true, 0},
        {"3100 interface never", {"USB\\Vid_05c6&Pid_3100&MI_00"}, true, -1},
        {"card with switch too", {"USB\\Vid_1209&Pid_0007"}, true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchCardModemIds(c.ids, c.acceptOtherModems),
                  c.match < 0 ? std::nullopt : std::optional<std::size_t>(c.match))
            << c.what;
}

TEST(CardHostControllerIds, MatchingRules) {
    struct Case {
        const char* id;
        bool acceptOtherModems;
        bool match;
    } cases[] = {
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209", false, true},
        {"pci\\ven_1033&dev_0035&subsys_00071209", false, true},
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43", false, false},
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_12090007", false, false},  // vendor and device swapped
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_00000000", false, false},
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_00000000", true, true},
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_ffffffff", true, true},
        {"PCI\\VEN_1033&DEV_0035&SUBSYS_FFFFFFFF", false, false},
        {"PCI\\VEN_1033&DEV_00E0&SUBSYS_00000000", true, false},
        {"PCI\\VEN_1033&DEV_0035&CC_0C0310", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCardHostControllerId(c.id, c.acceptOtherModems), c.match)
            << c.id << " " << c.acceptOtherModems;
}

// The first 4 characters are dropped unseen, the text is cut at its last "#", and each "#" left
// becomes a backslash. "\\?\A#B#C#D" goes to "A#B#C#D", then "A#B#C", then "A\B\C". With no "#"
// after the first 4 characters the call fails, while a "#" directly after them gives an empty path
// and still succeeds.
TEST(InterfaceName, BecomesTheDeviceInstancePath) {
    struct Case {
        const char* name;
        bool ok;
        const char* path;
    } cases[] = {
        {"\\\\?\\USB#Vid_1209&Pid_0007&MI_00#6&1a2b&0&0000#{2c7089aa-2e0e-11d1-b114-00c04fc2aae4}",
         true, "USB\\Vid_1209&Pid_0007&MI_00\\6&1a2b&0&0000"},
        {"\\\\?\\usb#vid_05c6&pid_3100#qc3100-0001#{2c7089aa-2e0e-11d1-b114-00c04fc2aae4}", true,
         "usb\\vid_05c6&pid_3100\\qc3100-0001"},
        {"\\\\?\\A#B#C#D", true, "A\\B\\C"},
        {"\\\\?\\X#", true, "X"},
        {"\\\\?\\#", true, ""},
        {"\\\\?\\USB\\Vid_1209&Pid_0007", false, ""},  // no "#": ignored
        {"\\\\?\\", false, ""},                        // not longer than 4
        {"#abc", false, ""},
        {"", false, ""},
        {"ab#de", false, ""},  // its "#" is among the 4 characters that go
        {"abcd#", true, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that a success which leaves the path untouched shows up, above all
        // in the rows that expect an empty one.
        std::string path = "stale";
        EXPECT_EQ(DeviceInterfaceNameToPath(c.name, path), c.ok) << c.name;
        // After a failure the content of path is left open, so callers must look at the result
        // first.
        if (c.ok) {
            EXPECT_EQ(path, c.path) << c.name;
        }
    }
}

TEST(CardDevicePath, PrefixMatchWithAndWithoutPelicanMode) {
    struct Case {
        const char* path;
        bool acceptOtherModems;
        bool card;
    } cases[] = {
        {"USB\\Vid_1209&Pid_0007&MI_00\\6&1a2b&0&0000", false, true},
        {"usb\\vid_1209&pid_0007&mi_00\\x", false, true},
        {"USB\\VID_1209&PID_0007&MI_02\\x", false,
         true},  // the device ID is a prefix of every interface
        {"USB\\VID_1209&PID_0007\\SERIAL", false, true},
        {"USB\\VID_1209&PID_000", false, false},  // shorter than any ID
        {"USB\\VID_1209&PID_0008\\x", false, false},
        {"USB\\VID_05C6&PID_3197&MI_00\\x", false, false},
        {"USB\\VID_05C6&PID_3197&MI_00\\x", true, true},
        {"USB\\VID_05C6&PID_3197&MI_01\\x", true, false},
        {"USB\\VID_05C6&PID_3100\\x", false, false},
        {"USB\\VID_05C6&PID_3100\\x", true, true},
        {"USB\\VID_05C6&PID_3100&MI_00\\x", true, true},
        {"", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCardDevicePath(c.path, c.acceptOtherModems), c.card)
            << c.path << " " << c.acceptOtherModems;

    // From a device's instance id through its interface name and back, as the handler sees it.
    std::string path;
    ASSERT_TRUE(DeviceInterfaceNameToPath(
        platform::ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\3-1&0000"), path));
    EXPECT_EQ(path, "USB\\VID_1209&PID_0007&MI_00\\3-1&0000");
    EXPECT_TRUE(IsCardDevicePath(path, false));
}

TEST(CardNotification, ArrivalAndRemovalOfTheCardOnly) {
    const std::string card =
        platform::ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\ZR5KASIM&1A&0000");
    const std::string module =
        platform::ModemInterfaceName("USB\\VID_05C6&PID_3197&MI_00\\ZR5KASIM&1B&0000");
    struct Case {
        std::uint32_t event;
        std::string name;
        bool acceptOtherModems;
        CardNotice notice;
    } cases[] = {
        {platform::kDbtDeviceArrival, card, false, CardNotice::Arrival},
        {platform::kDbtDeviceRemoveComplete, card, false, CardNotice::Removal},
        {0x8003, card, false, CardNotice::None},  // remove pending: not looked at
        {0x0007, card, false, CardNotice::None},
        {platform::kDbtDeviceArrival, module, false, CardNotice::None},
        {platform::kDbtDeviceArrival, module, true, CardNotice::Arrival},
        {platform::kDbtDeviceRemoveComplete, module, true, CardNotice::Removal},
        {platform::kDbtDeviceArrival, "\\\\?\\USB\\VID_1209&PID_0007", false, CardNotice::None},
        {platform::kDbtDeviceArrival, "\\\\?\\", false, CardNotice::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadCardNotification(c.event, c.name, c.acceptOtherModems), c.notice)
            << c.name << " " << c.event;
}

// The device listing of the platform layer knows the modems by number once the card link has
// handed it its table.
TEST(KnownModems, TheCardLinkHandsThePlatformItsModems) {
    // Must come before the lookups, which answer from the table handed over here.
    cardlink::RegisterKnownModems();
    EXPECT_EQ(platform::KnownModemName(0x1209, 0x0007), "VOLANTE ZR5KA Modem");
    EXPECT_EQ(platform::KnownModemName(0x05c6, 0x3197), "Qualcomm USB Modem 3197");
    EXPECT_EQ(platform::KnownModemName(0x05c6, 0x3100), "Qualcomm USB CDC Modem 3100");
    // Vendor and product must both be in the table: 05c6 is known from the two modems above, but
    // with an unlisted product the name is empty.
    EXPECT_EQ(platform::KnownModemName(0x05c6, 0x9001), "");
}
