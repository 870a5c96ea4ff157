// The RAS device list over the devices layer, and the modem the entries use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TempDir.h"
#include "dialup/DialupResultPrint.h"
#include "dialup/Phonebook.h"
#include "platform/DeviceTestFiles.h"
#include "platform/devices/Devices.h"
#include "platform/ppp/RasDevices.h"

namespace {

using platform::RasDevInfo;

TEST(RasDevicesOfModemPorts, EveryPortIsAModemInTheSameOrder) {
    platform::DeviceInfo card, nameless;
    card.portName = "/dev/ttyUSB0";
    card.modemName = "VOLANTE ZR5KA Modem";
    nameless.portName = "/dev/ttyACM3";
    // A port without a modem name gets one made from its path, so /dev/ttyACM3 is listed as "Modem
    // on /dev/ttyACM3".
    const auto devices = platform::RasDevicesOfModemPorts({nameless, card});
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_TRUE((devices[0] == RasDevInfo{"modem", "Modem on /dev/ttyACM3", "/dev/ttyACM3"}));
    EXPECT_TRUE((devices[1] == RasDevInfo{"modem", "VOLANTE ZR5KA Modem", "/dev/ttyUSB0"}));
}

// The virtual card announces itself as the real one does; SelectModem finds it among others.
class VirtualModemTest : public ::testing::Test {
protected:
    // The devices layer runs inside the test's own process here, so the folder is handed over
    // through the process environment. TearDown takes it out again, or later tests in the same
    // program would inherit it.
    void SetUp() override { ::setenv("ZR5KA_DEVICE_DIR", folder.path().c_str(), 1); }
    void TearDown() override { ::unsetenv("ZR5KA_DEVICE_DIR"); }
    TempDir folder;  // private to this user, as the devices layer wants it
    TestPty cardPort, otherPort;
};

TEST_F(VirtualModemTest, TheVirtualCardIsListedAndChosen) {
    platform::VirtualDevice other = TestCardDevice(otherPort.path(), "2");
    other.modem.modemName = "Some Other Modem";
    WriteDeviceFile(folder.path(), "a-other.device", other);
    WriteDeviceFile(folder.path(), "b-card.device", TestCardDevice(cardPort.path(), "1"));

    std::vector<RasDevInfo> devices;
    ASSERT_EQ(platform::RasEnumDevices(devices), platform::RasResult::Success);
    auto has = [&](const RasDevInfo& d) {
        return std::find(devices.begin(), devices.end(), d) != devices.end();
    };
    EXPECT_TRUE(has({"modem", "VOLANTE ZR5KA Modem", cardPort.path()}));
    EXPECT_TRUE(has({"modem", "Some Other Modem", otherPort.path()}));

    Phonebook ras;
    ASSERT_EQ(ras.SetModemName("previous"), DialupCode::Success);
    ASSERT_EQ(ras.SelectModem(0), DialupCode::Success);
    EXPECT_EQ(ras.ModemName(), "VOLANTE ZR5KA Modem");
}

TEST_F(VirtualModemTest, NoAcceptableModemKeepsTheName) {
    platform::VirtualDevice other = TestCardDevice(otherPort.path(), "2");
    other.modem.modemName = "Some Other Modem";
    WriteDeviceFile(folder.path(), "other.device", other);
    Phonebook ras;
    ASSERT_EQ(ras.SetModemName("previous"), DialupCode::Success);
    std::vector<RasDevInfo> devices;
    ASSERT_EQ(platform::RasEnumDevices(devices), platform::RasResult::Success);
    bool realCard = false;  // a real card on this machine would be chosen, rightly
    for (const auto& d : devices) realCard = realCard || d.szDeviceName.rfind("VOLANTE", 0) == 0;
    if (realCard) GTEST_FAIL() << "a card is attached to this machine; the test needs none";
    EXPECT_EQ(ras.SelectModem(1), DialupCode::ModemNotFound);
    EXPECT_EQ(ras.ModemName(), "previous");
}

}  // namespace
