// Arrival and removal: the tracker over recorded udev events and folder scans, and the monitor
// live on a virtual device folder (inotify).
#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>

#include "DeviceTestFiles.h"
#include "TempDir.h"
#include "platform/DeviceMonitor.h"

using namespace platform;

namespace {

UdevDevice Record(const std::string& syspath, const std::string& subsystem,
                  const std::string& devtype = "") {
    UdevDevice d;
    d.syspath = syspath;
    d.sysname = syspath.substr(syspath.find_last_of('/') + 1);
    d.subsystem = subsystem;
    d.devtype = devtype;
    return d;
}

// A composite USB modem with one tty on interface 0, under /sys/devices/usb1/<port>.
void AddModem(RecordedUdevSource& source, const std::string& port, const std::string& product) {
    UdevDevice dev = Record("/sys/devices/usb1/" + port, "usb", "usb_device");
    dev.properties["PRODUCT"] = product;
    dev.properties["TYPE"] = "0/0/0";
    dev.attributes["bNumInterfaces"] = " 2";
    source.Add(dev);
    UdevDevice iface = Record(dev.syspath + "/" + port + ":1.0", "usb", "usb_interface");
    iface.attributes["bInterfaceNumber"] = "00";
    source.Add(iface);
}

UdevDevice Tty(const std::string& port, const std::string& name) {
    UdevDevice tty = Record("/sys/devices/usb1/" + port + "/" + port + ":1.0/tty/" + name, "tty");
    tty.devnode = "/dev/" + name;
    return tty;
}

// Waits (generously) until the monitor has delivered at least count events.
std::vector<DeviceEvent> WaitForEvents(DeviceMonitor& monitor, std::size_t count) {
    std::vector<DeviceEvent> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (all.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::vector<DeviceEvent> some;
        if (!monitor.Wait(500, some)) break;
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

}  // namespace

TEST(ModemInterfaceNames, InstanceIdWithSeparatorsAndClass) {
    EXPECT_EQ(ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\3-1&0000"),
              "\\\\?\\USB#VID_1209&PID_0007&MI_00#3-1&0000#{2c7089aa-2e0e-11d1-b114-00c04fc2aae4}");
}

TEST(EventTracker, UdevArrivalAndRemovalCarryTheSameName) {
    RecordedUdevSource source;
    AddModem(source, "1-1", "1209/7/100");
    source.Add(Tty("1-1", "ttyUSB0"));
    DeviceEventTracker tracker;
    tracker.SeedReal(source);

    std::vector<DeviceEvent> out;
    tracker.OnUdevEvent(source, "add", Tty("1-1", "ttyUSB0"), out);
    EXPECT_TRUE(out.empty()) << "present at the start: no arrival";

    AddModem(source, "1-2", "5c6/3197/0");
    tracker.OnUdevEvent(source, "add", Tty("1-2", "ttyUSB1"), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].event, kDbtDeviceArrival);
    EXPECT_EQ(out[0].interfaceName, ModemInterfaceName("USB\\VID_05C6&PID_3197&MI_00\\1-2&0000"));
    tracker.OnUdevEvent(source, "change", Tty("1-2", "ttyUSB1"), out);
    tracker.OnUdevEvent(source, "add", Record("/sys/devices/platform/tty/ttyS0", "tty"), out);
    EXPECT_EQ(out.size(), 1u);

    // The device is gone from sysfs by the time its removal arrives.
    RecordedUdevSource empty;
    tracker.OnUdevEvent(empty, "remove", Tty("1-2", "ttyUSB1"), out);
    tracker.OnUdevEvent(empty, "remove", Tty("1-1", "ttyUSB0"), out);
    tracker.OnUdevEvent(empty, "remove", Tty("1-9", "ttyUSB9"), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].event, kDbtDeviceRemoveComplete);
    EXPECT_EQ(out[1].interfaceName, out[0].interfaceName);
    EXPECT_EQ(out[2].interfaceName, ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\1-1&0000"));
}

TEST(EventTracker, FolderScansGiveRemovalsThenArrivals) {
    DeviceEventTracker tracker;
    tracker.SeedVirtual({TestCardDevice("", "A"), TestCardDevice("", "B")});
    std::vector<DeviceEvent> out;
    tracker.OnVirtualScan({TestCardDevice("", "B"), TestCardDevice("", "C")}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].event, kDbtDeviceRemoveComplete);
    EXPECT_NE(out[0].interfaceName.find("SIM&A#"), std::string::npos);
    EXPECT_EQ(out[1].event, kDbtDeviceArrival);
    EXPECT_NE(out[1].interfaceName.find("SIM&C#"), std::string::npos);
    out.clear();
    tracker.OnVirtualScan({TestCardDevice("", "B"), TestCardDevice("", "C")}, out);
    EXPECT_TRUE(out.empty());
}

TEST(DeviceMonitorLive, FolderGivesArrivalAndRemoval) {
    TempDir dir;
    const std::string folder = dir.path() + "/devices";  // created by the monitor
    TestPty pty;
    DeviceMonitor monitor(folder, false);
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(monitor.WatchingFolder());
    EXPECT_FALSE(monitor.WatchingUdev());
    EXPECT_EQ(monitor.Fds().size(), 2u);  // the folder and its rescan timer

    // Half written: nothing yet; once complete: the arrival.
    const std::string text = FormatDeviceFile(TestCardDevice(pty.path(), "L"));
    WriteText(folder + "/card.device", text.substr(0, text.size() / 2));
    std::vector<DeviceEvent> none;
    ASSERT_TRUE(monitor.Wait(300, none));
    EXPECT_TRUE(none.empty());
    WriteText(folder + "/card.device", text);
    auto events = WaitForEvents(monitor, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, kDbtDeviceArrival);
    EXPECT_EQ(events[0].interfaceName, ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\SIM&L"));

    std::filesystem::remove(folder + "/card.device");
    events = WaitForEvents(monitor, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, kDbtDeviceRemoveComplete);
    EXPECT_EQ(events[0].interfaceName, ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\SIM&L"));
}

// An owner that reads only when one of Fds() is ready, as a window's event loop does.
TEST(DeviceMonitorLive, PortThatVanishesIsSeenByAnOwnerThatOnlyPolls) {
    TempDir dir;
    auto pty = std::make_unique<TestPty>();
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice(pty->path(), "Q"));
    DeviceMonitor monitor(dir.path(), false);
    ASSERT_TRUE(monitor.Start());
    pty.reset();
    std::vector<DeviceEvent> events;
    for (int round = 0; round < 40 && events.empty(); ++round) {
        std::vector<pollfd> fds;
        for (int fd : monitor.Fds()) fds.push_back({fd, POLLIN, 0});
        ASSERT_GE(::poll(fds.data(), fds.size(), 500), 0);
        for (const auto& p : fds)
            if (p.revents & POLLIN) {
                monitor.Read(events);
                break;
            }
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, kDbtDeviceRemoveComplete);
}

TEST(DeviceMonitorLive, PortThatVanishesIsARemoval) {
    TempDir dir;
    auto pty = std::make_unique<TestPty>();
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice(pty->path(), "P"));
    DeviceMonitor monitor(dir.path(), false);
    ASSERT_TRUE(monitor.Start());
    pty.reset();  // the announcing program died; its file stays behind
    auto events = WaitForEvents(monitor, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, kDbtDeviceRemoveComplete);
}

TEST(DeviceMonitorLive, UdevMonitorOpens) {
    if (!std::filesystem::exists("/sys/class/tty"))
        GTEST_SKIP() << "no sysfs on this machine: udev has nothing to report";
    TempDir dir;
    DeviceMonitor monitor(dir.path(), true);
    ASSERT_TRUE(monitor.Start());
    if (!monitor.WatchingUdev())
        GTEST_SKIP() << "the udev event socket cannot be opened here (netlink refused)";
    EXPECT_EQ(monitor.Fds().size(), 3u);
    std::vector<DeviceEvent> events;
    EXPECT_TRUE(monitor.Wait(100, events));
}
