// Arrival and removal: the tracker over recorded udev events and folder scans, and the monitor
// live on a virtual device folder (inotify).
#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "DeviceTestFiles.h"
#include "TempDir.h"
#include "platform/devices/DeviceMonitor.h"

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

// A card on /dev/pts/7 as read at one moment; made: when that port was made.
VirtualDevice CardOnPort(const std::string& tag, long long made) {
    VirtualDevice d = TestCardDevice("/dev/pts/7", tag);
    d.port = {0x19, 9, 0x8807, made, 0};
    return d;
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
    struct Case {
        const char* what;
        std::vector<VirtualDevice> before, now;
        std::vector<std::pair<int, const char*>> events;  // event, the tag of its card
    };
    const Case cases[] = {
        {"one gone, one new",
         {CardOnPort("A", 1), CardOnPort("B", 1)},
         {CardOnPort("B", 1), CardOnPort("C", 1)},
         {{kDbtDeviceRemoveComplete, "A"}, {kDbtDeviceArrival, "C"}}},
        {"unchanged",
         {CardOnPort("B", 1), CardOnPort("C", 1)},
         {CardOnPort("B", 1), CardOnPort("C", 1)},
         {}},
        {"no port at all", {TestCardDevice("", "D")}, {TestCardDevice("", "D")}, {}},
        // Its port went and another took the path before this scan, announced anew.
        {"port replaced at the same path",
         {CardOnPort("A", 1), CardOnPort("B", 1)},
         {CardOnPort("A", 2), CardOnPort("B", 1)},
         {{kDbtDeviceRemoveComplete, "A"}, {kDbtDeviceArrival, "A"}}},
    };
    for (const auto& c : cases) {
        DeviceEventTracker tracker;
        tracker.SeedVirtual(c.before);
        std::vector<DeviceEvent> out;
        tracker.OnVirtualScan(c.now, out);
        ASSERT_EQ(out.size(), c.events.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].event, c.events[i].first) << c.what << " #" << i;
            EXPECT_EQ(out[i].interfaceName,
                      ModemInterfaceName(std::string("USB\\VID_1209&PID_0007&MI_00\\SIM&") +
                                         c.events[i].second))
                << c.what << " #" << i;
        }
        out.clear();
        tracker.OnVirtualScan(c.now, out);
        EXPECT_TRUE(out.empty()) << c.what << ": the same folder again";
    }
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
    // Its number may go to another program's terminal at once: newer than the file, not ours.
    ASSERT_TRUE(WaitForTickAfter(dir.path() + "/card.device"));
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
    ASSERT_TRUE(WaitForTickAfter(dir.path() + "/card.device"));  // as above
    pty.reset();  // the announcing program died; its file stays behind
    auto events = WaitForEvents(monitor, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, kDbtDeviceRemoveComplete);
}

// The port goes and another takes its path before the monitor looks again, as a freed
// pseudo-terminal number is taken by the next program that asks for one. The path here is a link
// (outside the watched folder, so only the rescan sees it) that the test points at its new port.
TEST(DeviceMonitorLive, PortReplacedAtItsPathIsARemovalFirst) {
    struct Case {
        const char* what;
        bool announcedAnew;  // the file written again for the new port
        std::vector<int> events;
    };
    const Case cases[] = {
        {"a stale file names another's port", false, {kDbtDeviceRemoveComplete}},
        {"the card announced on a new port", true, {kDbtDeviceRemoveComplete, kDbtDeviceArrival}},
    };
    for (const auto& c : cases) {
        TempDir dir, ports;
        const std::string link = ports.path() + "/ttyCard", file = dir.path() + "/card.device";
        const VirtualDevice card = TestCardDevice(link, "R");
        auto first = std::make_unique<TestPty>();
        PointLink(link, first->path());
        WriteDeviceFile(dir.path(), "card.device", card);
        DeviceMonitor monitor(dir.path(), false);
        ASSERT_TRUE(monitor.Start()) << c.what;

        ASSERT_TRUE(WaitForTickAfter(file)) << c.what;
        TestPty second;
        first.reset();
        PointLink(link, second.path());
        if (c.announcedAnew) WriteDeviceFile(dir.path(), "card.device", card);

        auto events = WaitForEvents(monitor, c.events.size());
        std::vector<DeviceEvent> more;  // nothing after them, at least one rescan later
        ASSERT_TRUE(monitor.Wait(1500, more)) << c.what;
        events.insert(events.end(), more.begin(), more.end());
        ASSERT_EQ(events.size(), c.events.size()) << c.what;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].event, c.events[i]) << c.what << " #" << i;
            EXPECT_EQ(events[i].interfaceName,
                      ModemInterfaceName("USB\\VID_1209&PID_0007&MI_00\\SIM&R"))
                << c.what << " #" << i;
        }
    }
}

// Whether this machine lets a process hear the kernel's device events at all, asked of the
// kernel itself and not of the monitor: a monitor that fails to watch must fail the test, not
// skip it.
namespace {
bool MachineGivesDeviceEvents(std::string& why) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) {
        why = std::string("no NETLINK_KOBJECT_UEVENT socket here: ") + std::strerror(errno);
        return false;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1;  // the kernel's own events, which need no udev daemon
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!bound)
        why = std::string("the NETLINK_KOBJECT_UEVENT socket cannot be bound here: ") +
              std::strerror(errno);
    ::close(fd);
    return bound;
}
}  // namespace

TEST(DeviceMonitorLive, UdevMonitorOpens) {
    if (!std::filesystem::exists("/sys/class/tty"))
        GTEST_SKIP() << "no sysfs on this machine: udev has nothing to report";
    std::string why;
    if (!MachineGivesDeviceEvents(why)) GTEST_SKIP() << why;
    TempDir dir;
    DeviceMonitor monitor(dir.path(), true);
    ASSERT_TRUE(monitor.Start());
    ASSERT_TRUE(monitor.WatchingUdev())
        << "this machine gives device events, yet the monitor does not watch them";
    EXPECT_EQ(monitor.Fds().size(), 3u);
    std::vector<DeviceEvent> events;
    EXPECT_TRUE(monitor.Wait(100, events));
}
