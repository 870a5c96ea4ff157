// Hardware IDs in the system's form, and the modem ports and host controllers found in recorded
// udev property sets and on this machine's udev.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices/DeviceIds.h"
#include "platform/devices/HostControllers.h"
#include "platform/devices/ModemPorts.h"
#include "platform/devices/ModemNames.h"

using namespace platform;
using Ids = std::vector<std::string>;

namespace {

// The table the layer that knows the products hands in at start-up.
constexpr KnownModem kHandedModems[] = {
    {0x1209, 0x0007, "VOLANTE ZR5KA Modem"},
    {0x05c6, 0x3197, "Qualcomm USB Modem 3197"},
    {0x05c6, 0x3100, "Qualcomm USB CDC Modem 3100"},
};

// A file that cannot be opened gives an empty string, which LoadRecorded reports with the file's
// name.
std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(ZR5KA_SOURCE_DIR) + "/tests/platform/data/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

RecordedUdevSource LoadRecorded(const std::string& name) {
    std::vector<UdevDevice> devices;
    const std::string text = ReadData(name);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_TRUE(ParseUdevExport(text, devices));
    RecordedUdevSource source;
    for (auto& d : devices) source.Add(std::move(d));
    return source;
}

}  // namespace

TEST(HardwareIdFormat, UsbIdsOfInterfaceAndWholeDevice) {
    // A revision of 0 is still a revision and gets its Rev_0000 entry; only an absent one, as in
    // the next case, drops the longer ID. In the same way an absent interface drops the MI part,
    // while interface 0 gives MI_00.
    EXPECT_EQ(UsbHardwareIds(0x05c6, 0x3197, 0x0000, 0),
              (Ids{"USB\\Vid_05c6&Pid_3197&Rev_0000&MI_00", "USB\\Vid_05c6&Pid_3197&MI_00"}));
    EXPECT_EQ(UsbHardwareIds(0x1209, 0x0007, std::nullopt, 2),
              (Ids{"USB\\Vid_1209&Pid_0007&MI_02"}));
    EXPECT_EQ(UsbHardwareIds(0xABCD, 0x00EF, 0x1234, std::nullopt),
              (Ids{"USB\\Vid_abcd&Pid_00ef&Rev_1234", "USB\\Vid_abcd&Pid_00ef"}));
    EXPECT_EQ(UsbInstanceId(0x05c6, 0x3197, 0, "2-1&0000"),
              "USB\\VID_05C6&PID_3197&MI_00\\2-1&0000");
    EXPECT_EQ(UsbInstanceId(0x05c6, 0x3100, std::nullopt, "A#B\\C"),
              "USB\\VID_05C6&PID_3100\\A_B_C");
}

TEST(HardwareIdFormat, PciSubsystemIsDeviceThenVendor) {
    struct Case {
        std::uint16_t vendor, device;
        const char* text;
    } cases[] = {
        {0x1AF4, 0x1045, "10451AF4"}, {0x1209, 0x0007, "00071209"}, {0x0000, 0x0000, "00000000"},
        {0xFFFF, 0xFFFF, "FFFFFFFF"}, {0x17aa, 0x20f1, "20F117AA"},
    };
    // The arguments are vendor, then device, but the text has the device first: 0x17aa and 0x20f1
    // give 20F117AA.
    for (const auto& c : cases) EXPECT_EQ(PciSubsystemText(c.vendor, c.device), c.text);
    // The IDs run from the most specific to the most general. Class 0x0C0310 appears once with all
    // six digits and once cut to its first four, 0C03.
    EXPECT_EQ(PciHardwareIds(0x1033, 0x0035, 0x1209, 0x0007, 0x43, 0x0C0310),
              (Ids{"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43",
                   "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209", "PCI\\VEN_1033&DEV_0035&CC_0C0310",
                   "PCI\\VEN_1033&DEV_0035&CC_0C03"}));
    // Without a revision the REV entry is left out, so three of the four IDs remain.
    EXPECT_EQ(PciHardwareIds(0x8086, 0x2934, 0x17AA, 0x20F0, std::nullopt, 0x0C0300).size(), 3u);
}

TEST(HardwareIdFormat, ParseHexAcceptsOnlyHexOfTheGivenLength) {
    struct Case {
        const char* text;
        std::size_t digits;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"05c6", 4, 0x05c6}, {"0x0c0310", 6, 0x0c0310}, {" 2\n", 2, 2},  {"C0310", 6, 0xC0310},
        {"", 4, {}},         {"12345", 4, {}},          {"12g4", 4, {}}, {"0x", 4, {}},
        {"-1", 4, {}},
    };
    // The digit count is an upper limit: five digits pass where six are allowed, but five fail
    // where four are. The 0x prefix and surrounding white space do not count towards it, and a
    // prefix with no digits after it is no number.
    for (const auto& c : cases) EXPECT_EQ(ParseHex(c.text, c.digits), c.value) << c.text;
}

TEST(ModemName, KnownTableThenUdevNamesThenSysfs) {
    // The table is shared by the whole process and each call replaces it. A test that depends on
    // the names therefore sets the table itself, whatever ran before.
    SetKnownModems({});
    EXPECT_EQ(KnownModemName(0x1209, 0x0007), "");
    SetKnownModems(kHandedModems);
    EXPECT_EQ(KnownModemName(0x1209, 0x0007), "VOLANTE ZR5KA Modem");
    EXPECT_EQ(KnownModemName(0x05c6, 0x3100), "Qualcomm USB CDC Modem 3100");
    EXPECT_EQ(KnownModemName(0x05c6, 0x9001), "");

    UdevDevice tty, dev;
    // From here each step adds a source that outranks the earlier ones, while the earlier values
    // stay in place. With nothing set the fixed fallback name is used.
    EXPECT_EQ(ModemNameFromRecord(tty, dev), "USB Modem");
    dev.attributes["manufacturer"] = " Acme\x01 ";
    dev.attributes["product"] = "X1";
    // The control character and the outer spaces are dropped from the manufacturer.
    EXPECT_EQ(ModemNameFromRecord(tty, dev), "Acme X1 Modem");
    dev.properties["ID_VENDOR"] = "Acme_Inc";
    EXPECT_EQ(ModemNameFromRecord(tty, dev), "Acme_Inc X1 Modem");
    dev.properties["ID_VENDOR_ENC"] = "Acme\\x20Inc\\x2";
    // The encoded property outranks the plain one. Its \x20 becomes a space, while the cut-off \x2
    // at the end is no complete escape and stays as text.
    EXPECT_EQ(ModemNameFromRecord(tty, dev), "Acme Inc\\x2 X1 Modem");
    // Set on the tty record and not on the device, it still wins over every vendor value of the
    // device.
    tty.properties["ID_VENDOR_FROM_DATABASE"] = "Acme Corporation";
    EXPECT_EQ(ModemNameFromRecord(tty, dev), "Acme Corporation X1 Modem");
}

TEST(UdevExport, ParsesRecordsAndRejectsOneWithoutPath) {
    std::vector<UdevDevice> out;
    // The first record ends in several blank lines, which must not produce an empty record. The
    // second uses CRLF line ends and has a property without an equals sign, which is skipped
    // without failing the parse.
    ASSERT_TRUE(
        ParseUdevExport("P: /devices/a\nN: ttyX\nE: SUBSYSTEM=tty\nA: remove=\n\n\n"
                        "P: /devices/b\r\nU: usb\r\nT: usb_device\r\nE: BAD\r\n",
                        out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].syspath, "/sys/devices/a");
    EXPECT_EQ(out[0].sysname, "a");
    EXPECT_EQ(out[0].devnode, "/dev/ttyX");
    EXPECT_EQ(out[0].subsystem, "tty");
    // The attribute has an empty value, so what counts here is that it is present.
    EXPECT_TRUE(out[0].HasAttribute("remove"));
    EXPECT_EQ(out[1].subsystem, "usb");
    EXPECT_EQ(out[1].devtype, "usb_device");
    EXPECT_TRUE(out[1].properties.empty());
    EXPECT_FALSE(ParseUdevExport("N: ttyX\nE: SUBSYSTEM=tty\n", out));
    // Empty text is a success with no records, unlike a record that lacks its P line.
    EXPECT_TRUE(ParseUdevExport("", out));
    EXPECT_TRUE(out.empty());
}

TEST(RecordedUdev, ModemPortsWithTheirIdsPortsNamesAndStatus) {
    SetKnownModems(kHandedModems);
    RecordedUdevSource source = LoadRecorded("udev-modems.txt");
    std::vector<DeviceInfo> modems;
    ASSERT_TRUE(ListModemPorts(source, modems));
    ASSERT_EQ(modems.size(), 5u);  // the platform serial port and ptmx have no USB parent

    EXPECT_EQ(modems[0].hardwareIds,
              (Ids{"USB\\Vid_05c6&Pid_3197&Rev_0000&MI_00", "USB\\Vid_05c6&Pid_3197&MI_00"}));
    EXPECT_EQ(modems[0].instanceId, "USB\\VID_05C6&PID_3197&MI_00\\2-1&0000");
    EXPECT_EQ(modems[0].portName, "/dev/ttyUSB1");
    EXPECT_EQ(modems[0].modemName, "Qualcomm USB Modem 3197");
    EXPECT_TRUE(modems[0].removable);

    // A CDC modem is served as a whole device, its serial number as the instance.
    EXPECT_EQ(modems[1].hardwareIds,
              (Ids{"USB\\Vid_05c6&Pid_3100&Rev_0000", "USB\\Vid_05c6&Pid_3100"}));
    EXPECT_EQ(modems[1].instanceId, "USB\\VID_05C6&PID_3100\\QC3100-0001");
    EXPECT_EQ(modems[1].portName, "/dev/ttyACM0");
    EXPECT_EQ(modems[1].modemName, "Qualcomm USB CDC Modem 3100");
    EXPECT_FALSE(modems[1].removable);

    // This device gives neither a revision nor an interface number, so a single ID is left, as
    // UsbHardwareIds builds it for two absent values.
    EXPECT_EQ(modems[2].hardwareIds, (Ids{"USB\\Vid_fff0&Pid_0001"}));
    EXPECT_EQ(modems[2].instanceId, "USB\\VID_FFF0&PID_0001\\EM100X");
    EXPECT_EQ(modems[2].modemName, "Example Modems EM 100 Modem");

    EXPECT_EQ(modems[3].hardwareIds,
              (Ids{"USB\\Vid_1209&Pid_0007&Rev_0100&MI_00", "USB\\Vid_1209&Pid_0007&MI_00"}));
    EXPECT_EQ(modems[3].instanceId, "USB\\VID_1209&PID_0007&MI_00\\3-1&0000");
    EXPECT_EQ(modems[3].portName, "/dev/ttyUSB0");
    EXPECT_EQ(modems[3].modemName, "VOLANTE ZR5KA Modem");
    EXPECT_TRUE(modems[3].removable);
    EXPECT_TRUE(modems[3].disableable);
    // The same vendor and product as the entry before; only the interface number tells the two
    // ports apart. The last ID is the one without the revision.
    EXPECT_EQ(modems[4].hardwareIds.back(), "USB\\Vid_1209&Pid_0007&MI_01");
    EXPECT_EQ(modems[4].portName, "/dev/ttyUSB3");
}

TEST(RecordedUdev, HostControllersWithSubsystemInTheSystemsForm) {
    RecordedUdevSource source = LoadRecorded("udev-modems.txt");
    std::vector<DeviceInfo> hcs;
    ASSERT_TRUE(ListUsbHostControllers(source, hcs));
    ASSERT_EQ(hcs.size(), 3u);  // the CardBus bridge and the SATA controller are not USB
    // Index 1 is the ID without the revision. The subsystem reads as device 20F0, then vendor
    // 17AA.
    EXPECT_EQ(hcs[0].hardwareIds[1], "PCI\\VEN_8086&DEV_2934&SUBSYS_20F017AA");
    EXPECT_FALSE(hcs[0].removable);
    // The two flags are independent: the first controller has neither, the second can be disabled
    // but not removed, and the third has both.
    EXPECT_FALSE(hcs[0].disableable);
    EXPECT_EQ(hcs[1].hardwareIds[0], "PCI\\VEN_8086&DEV_293A&SUBSYS_20F117AA&REV_03");
    EXPECT_FALSE(hcs[1].removable);
    EXPECT_TRUE(hcs[1].disableable);
    EXPECT_EQ(hcs[2].hardwareIds,
              (Ids{"PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43",
                   "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209", "PCI\\VEN_1033&DEV_0035&CC_0C0310",
                   "PCI\\VEN_1033&DEV_0035&CC_0C03"}));
    // The instance ID is the first hardware ID followed by the last element of the sysfs path,
    // with colons turned into underscores: 0000:16:00.0 becomes 0000_16_00.0.
    EXPECT_EQ(hcs[2].instanceId, "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209&REV_43\\0000_16_00.0");
    EXPECT_TRUE(hcs[2].removable);
    EXPECT_TRUE(hcs[2].disableable);
    EXPECT_EQ(hcs[2].sysPath, "/sys/devices/pci0000:00/0000:00:1e.0/0000:15:00.0/0000:16:00.0");
}

TEST(RecordedUdev, DamagedRecordsAreLeftOut) {
    RecordedUdevSource source;
    UdevDevice dev;
    dev.syspath = "/sys/devices/usb1/1-1";
    dev.subsystem = "usb";
    dev.devtype = "usb_device";
    dev.properties["PRODUCT"] = "zz/1/0";  // not hexadecimal
    source.Add(dev);
    UdevDevice tty;
    // The path lies below the USB device above, so the port does have a USB parent and is dropped
    // for that parent's unreadable PRODUCT.
    tty.syspath = "/sys/devices/usb1/1-1/1-1:1.0/tty/ttyUSB9";
    tty.subsystem = "tty";
    source.Add(tty);
    UdevDevice pci;
    pci.syspath = "/sys/devices/pci0000:00/0000:00:02.0";
    pci.subsystem = "pci";
    // The class is that of a USB controller, written without its leading zero, so the incomplete
    // PCI_ID is what keeps this device out.
    pci.properties["PCI_CLASS"] = "C0330";
    pci.properties["PCI_ID"] = "8086";  // no device number
    source.Add(pci);
    std::vector<DeviceInfo> out;
    // A damaged record is skipped and the listing still succeeds; false is kept for a source that
    // cannot list at all, as the last step shows.
    EXPECT_TRUE(ListModemPorts(source, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(ListUsbHostControllers(source, out));
    EXPECT_TRUE(out.empty());
    source.SetListFails(true);
    EXPECT_FALSE(ListModemPorts(source, out));
}

// This machine's udev (libudev over sysfs; no udev daemon is needed for enumeration).
TEST(LiveUdev, PciDevicesMatchTheirSysfsNumbers) {
    if (!std::filesystem::exists("/sys/bus/pci/devices"))
        GTEST_SKIP() << "no /sys/bus/pci on this machine: sysfs is not mounted or has no PCI bus";
    auto source = MakeSystemUdevSource();
    ASSERT_TRUE(source) << "libudev cannot be used although sysfs is there";
    std::vector<UdevDevice> pcis;
    ASSERT_TRUE(source->List("pci", pcis));
    ASSERT_FALSE(pcis.empty());
    for (const auto& pci : pcis) {
        auto read = [&](const char* name) {
            std::ifstream in(pci.syspath + "/" + name);
            std::string v;
            in >> v;
            // A file that is absent leaves the string empty, ParseHex then gives no value, and the
            // loop passes over that device.
            return ParseHex(v, 6);
        };
        auto sv = read("subsystem_vendor"), sd = read("subsystem_device");
        if (!sv || !sd) continue;
        // The property the IDs are built from says what sysfs says.
        std::string subsys = pci.Property("PCI_SUBSYS_ID");
        // Four digits, a separator and four digits make nine characters, as in 17AA:20F1. The
        // length is asserted first because the lines below cut at fixed positions and dereference
        // the parsed values.
        ASSERT_EQ(subsys.size(), 9u) << pci.syspath;
        // Both sides go through PciSubsystemText, so a difference in letter case or a 0x prefix
        // between udev and sysfs does not matter.
        EXPECT_EQ(
            PciSubsystemText(static_cast<std::uint16_t>(*ParseHex(subsys.substr(0, 4), 4)),
                             static_cast<std::uint16_t>(*ParseHex(subsys.substr(5), 4))),
            PciSubsystemText(static_cast<std::uint16_t>(*sv), static_cast<std::uint16_t>(*sd)));
        EXPECT_TRUE(pci.HasAttribute("remove")) << pci.syspath;
    }
    std::vector<DeviceInfo> hcs, modems;
    EXPECT_TRUE(ListUsbHostControllers(*source, hcs));
    // Four IDs mean that a revision was found too; without one there would be three.
    for (const auto& hc : hcs) EXPECT_EQ(hc.hardwareIds.size(), 4u) << hc.instanceId;
    EXPECT_TRUE(ListModemPorts(*source, modems));
    // rfind with position 0 can match only at the start, so this checks that the port name begins
    // with /dev/.
    for (const auto& m : modems) EXPECT_EQ(m.portName.rfind("/dev/", 0), 0u) << m.instanceId;
}
