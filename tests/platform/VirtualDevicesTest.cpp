// The virtual device folder: device files, their reading, and the enumeration over both sources.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "DeviceTestFiles.h"
#include "TempDir.h"
#include "platform/devices/DeviceSources.h"

using namespace platform;

namespace {

// Base text for the damaged cases below, which each change it in one or two places. It has no port
// line, so the parsed modem has an empty port name.
const std::string kGood =
    "ZR5KA-DEVICE 1\n"
    "instance=USB\\VID_1209&PID_0007&MI_00\\SIM&1\n"
    "hardware_id=USB\\Vid_1209&Pid_0007&MI_00\n"
    "hardware_id=USB\\Vid_1209&Pid_0007\n"
    "modem_name=VOLANTE ZR5KA Modem\n"
    "removable=1\n"
    "controller_instance=PCI\\VEN_1033&DEV_0035&SUBSYS_00071209\\SIM&1\n"
    "controller_hardware_id=PCI\\VEN_1033&DEV_0035&SUBSYS_00071209\n"
    "eject=/run/card.ctl\n"
    "pid=1\n"
    "end\n";

// Changes only the first occurrence. When the searched text is missing the input comes back
// unchanged, so a mistyped pattern in a case would test the good file instead.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The id of a process that has ended (a child that was reaped).
long StalePid() {
    // The child leaves through _exit so that it runs none of the test program's exit handlers.
    // Reaping it matters: an unreaped child would still hold its process id.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(DeviceFile, ParsesACompleteFile) {
    VirtualDevice d;
    ASSERT_TRUE(ParseDeviceFile(kGood, d));
    EXPECT_EQ(d.modem.instanceId, "USB\\VID_1209&PID_0007&MI_00\\SIM&1");
    EXPECT_EQ(d.modem.hardwareIds.size(), 2u);
    EXPECT_EQ(d.modem.portName, "");
    EXPECT_EQ(d.modem.modemName, "VOLANTE ZR5KA Modem");
    EXPECT_TRUE(d.modem.removable);
    // No line of kGood mentions disableable; the parser sets it by itself, here and for the
    // controller below.
    EXPECT_TRUE(d.modem.disableable);
    ASSERT_TRUE(d.hasController);
    EXPECT_EQ(d.controller.hardwareIds.front(), "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209");
    EXPECT_EQ(d.controller.ejectChannel, "/run/card.ctl");
    EXPECT_TRUE(d.controller.removable && d.controller.disableable);
    EXPECT_EQ(d.pid, 1);

    // Formatting the parsed copy again must give the same text, so whatever the formatter writes
    // survives a parse.
    VirtualDevice again;
    ASSERT_TRUE(ParseDeviceFile(FormatDeviceFile(d), again));
    EXPECT_EQ(FormatDeviceFile(again), FormatDeviceFile(d));
}

TEST(DeviceFile, DamagedFilesAreRefused) {
    // Only the first two cases are accepted. The CRLF one changes just the header and the end
    // line, so both line endings mix in one text. Cutting 4 characters removes the whole "end\n",
    // cutting 1 only its newline. The control character literal is split because "\x01A" would be
    // read as one longer hex escape. The binary case gives its length explicitly, since a plain C
    // string would stop at the first zero byte.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"CRLF lines", Replace(Replace(kGood, "1\n", "1\r\n"), "end\n", "end\r\n"), true},
        {"unknown key and comment", Replace(kGood, "end\n", "colour=blue\n# note\nend\n"), true},
        {"empty", "", false},
        {"header only", "ZR5KA-DEVICE 1\n", false},
        {"other version", Replace(kGood, "DEVICE 1", "DEVICE 2"), false},
        {"truncated before end", kGood.substr(0, kGood.size() - 4), false},
        {"last line without newline", kGood.substr(0, kGood.size() - 1), false},
        {"half written", kGood.substr(0, kGood.size() / 2), false},
        {"no instance", Replace(kGood, "instance=", "x_instance="), false},
        {"two instances", Replace(kGood, "removable=1\n", "removable=1\ninstance=A\\B\n"), false},
        {"no hardware id",
         Replace(Replace(kGood, "hardware_id=USB\\Vid_1209&Pid_0007&MI_00\n", ""),
                 "hardware_id=USB\\Vid_1209&Pid_0007\n", ""),
         false},
        {"# in instance", Replace(kGood, "SIM&1\n", "SIM#1\n"), false},
        {"empty hardware id",
         Replace(kGood, "hardware_id=USB\\Vid_1209&Pid_0007\n", "hardware_id=\n"), false},
        {"control character",
         Replace(kGood, "VOLANTE",
                 "VOL\x01"
                 "ANTE"),
         false},
        {"bad removable", Replace(kGood, "removable=1", "removable=yes"), false},
        {"relative port", Replace(kGood, "removable=1\n", "removable=1\nport=ttyUSB0\n"), false},
        {"line without =", Replace(kGood, "removable=1\n", "removable=1\ngarbage\n"), false},
        {"controller without ids",
         Replace(kGood, "controller_hardware_id=PCI\\VEN_1033&DEV_0035&SUBSYS_00071209\n", ""),
         false},
        {"socket path too long", Replace(kGood, "/run/card.ctl", "/" + std::string(200, 'x')),
         false},
        {"id too long", Replace(kGood, "SIM&1\n", std::string(300, 'A') + "\n"), false},
        {"bad pid", Replace(kGood, "pid=1", "pid=-1"), false},
        {"pid with leading zero", Replace(kGood, "pid=1", "pid=01"), false},
        {"binary", std::string("ZR5KA-DEVICE 1\n\0\0\0\nend\n", 24), false},
    };
    for (const auto& c : cases) {
        VirtualDevice d;
        EXPECT_EQ(ParseDeviceFile(c.text, d), c.ok) << c.what;
    }
}

TEST(VirtualFolder, ReadsGoodFilesAndSkipsBadOnes) {
    TempDir dir;
    TestPty pty;
    const std::string& f = dir.path();
    // Written before a-card on purpose: the result must follow the file names, not the order of
    // creation.
    WriteDeviceFile(f, "b-card.device", TestCardDevice(pty.path(), "B"));
    WriteDeviceFile(f, "a-card.device", TestCardDevice(pty.path(), "A"));
    WriteDeviceFile(f, "gone-port.device", TestCardDevice(f + "/no-such-tty", "C"));
    // This port path exists but is an ordinary file, not a terminal, so the device is dropped like
    // the one whose port is missing.
    WriteDeviceFile(f, "regular-port.device", TestCardDevice(f + "/a-card.device", "D"));
    WriteText(f + "/half.device", kGood.substr(0, 50));
    WriteText(f + "/garbage.device", std::string(1000, '\xff'));
    // The content of this file and of other.txt is valid, so the name alone must keep them out.
    WriteText(f + "/.hidden.device.tmp", kGood);
    WriteText(f + "/other.txt", kGood);
    WriteText(f + "/huge.device", std::string(100 * 1024, '#') + kGood);
    std::filesystem::create_directory(f + "/folder.device");
    // The link leads to a good file. Were it followed, device A would be listed twice.
    std::filesystem::create_symlink(f + "/a-card.device", f + "/link.device");
    auto alive = TestCardDevice(pty.path(), "E");
    // A file naming a running process counts, here the test itself; the one naming an ended
    // process is skipped.
    alive.pid = ::getpid();
    WriteDeviceFile(f, "e-alive.device", alive);
    auto stale = TestCardDevice(pty.path(), "S");
    stale.pid = StalePid();
    WriteDeviceFile(f, "stale.device", stale);

    std::vector<VirtualDevice> devices;
    ASSERT_TRUE(ReadVirtualDevices(f, devices));
    // Left are a-card, b-card and e-alive, in that order.
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].modem.instanceId, "USB\\VID_1209&PID_0007&MI_00\\SIM&A");
    EXPECT_EQ(devices[2].modem.instanceId, "USB\\VID_1209&PID_0007&MI_00\\SIM&E");
    EXPECT_EQ(devices[0].modem.portName, pty.path());
    EXPECT_EQ(devices[0].modem.deviceFile, f + "/a-card.device");
    EXPECT_EQ(devices[1].modem.instanceId, "USB\\VID_1209&PID_0007&MI_00\\SIM&B");

    // A port that vanishes takes its device with it.
    pty.Close();
    ASSERT_TRUE(ReadVirtualDevices(f, devices));
    EXPECT_TRUE(devices.empty());
}

// A freed port's path given to another program's port: the file is older than that port.
TEST(VirtualFolder, PortNewerThanItsFileIsNotTheDevices) {
    // The device file names a link in a second folder, so the port path stays the same while the
    // terminal behind it is exchanged.
    TempDir dir, ports;
    const std::string link = ports.path() + "/ttyCard", file = dir.path() + "/card.device";
    auto before = std::make_unique<TestPty>();
    PointLink(link, before->path());
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice(link, "L"));
    std::vector<VirtualDevice> devices;
    ASSERT_TRUE(ReadVirtualDevices(dir.path(), devices));
    ASSERT_EQ(devices.size(), 1u);
    // The stamp identifies the terminal behind the path, which the path alone cannot do.
    const PortStamp seen = devices[0].port;
    EXPECT_NE(seen.device, 0u);
    ASSERT_TRUE(ReadVirtualDevices(dir.path(), devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].port, seen) << "the same port read twice";

    // File times advance in ticks. Without the wait the new terminal could carry the same time as
    // the device file and would not count as newer.
    ASSERT_TRUE(WaitForTickAfter(file));
    // Opened while the first terminal is still open, so the system cannot hand out the same
    // terminal number again.
    TestPty after;
    before.reset();
    PointLink(link, after.path());
    ASSERT_TRUE(ReadVirtualDevices(dir.path(), devices));
    EXPECT_TRUE(devices.empty());

    // Announced again for the new port, it is the device once more, on another port.
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice(link, "L"));
    ASSERT_TRUE(ReadVirtualDevices(dir.path(), devices));
    ASSERT_EQ(devices.size(), 1u);
    // Same device file name and same link, yet another stamp: a caller can tell that the port was
    // exchanged.
    EXPECT_NE(devices[0].port, seen);
}

TEST(VirtualFolder, MissingOrSharedFolderGivesNoDevices) {
    TempDir dir;
    std::vector<VirtualDevice> devices;
    EXPECT_FALSE(ReadVirtualDevices(dir.path() + "/missing", devices));
    // An empty port name does not drop the device; it is listed without a port.
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice("", "A"));
    ASSERT_TRUE(ReadVirtualDevices(dir.path(), devices));
    EXPECT_EQ(devices.size(), 1u);
    // Anybody could announce devices in a folder others may write.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    EXPECT_FALSE(ReadVirtualDevices(dir.path(), devices));
    // The vector still held the card from the read before, so a refused folder must also empty it.
    EXPECT_TRUE(devices.empty());
}

// A file another user wrote (while the folder was briefly open to them), or one others may
// write, is not believed; the user's own and root's are.
TEST(VirtualFolder, OnlyTheUsersOwnOrRootsUnsharedFilesAreBelieved) {
    TempDir dir;
    TestPty pty;
    const std::string& f = dir.path();
    WriteDeviceFile(f, "a-own.device", TestCardDevice(pty.path(), "A"));
    ASSERT_EQ(::chmod((f + "/a-own.device").c_str(), 0644), 0);
    WriteDeviceFile(f, "b-group.device", TestCardDevice(pty.path(), "B"));
    ASSERT_EQ(::chmod((f + "/b-group.device").c_str(), 0660), 0);
    WriteDeviceFile(f, "c-world.device", TestCardDevice(pty.path(), "C"));
    ASSERT_EQ(::chmod((f + "/c-world.device").c_str(), 0606), 0);
    WriteDeviceFile(f, "d-fifo.device", TestCardDevice(pty.path(), "D"));
    ASSERT_EQ(::unlink((f + "/d-fifo.device").c_str()), 0);
    ASSERT_EQ(::mkfifo((f + "/d-fifo.device").c_str(), 0600), 0);  // must not block the scan
    const bool root = ::geteuid() == 0;
    if (root) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        WriteDeviceFile(f, "e-other.device", TestCardDevice("/dev/tty", "E"));
        ASSERT_EQ(::chown((f + "/e-other.device").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod((f + "/e-other.device").c_str(), 0600), 0);
    }
    std::vector<VirtualDevice> devices;
    ASSERT_TRUE(ReadVirtualDevices(f, devices));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].modem.instanceId, "USB\\VID_1209&PID_0007&MI_00\\SIM&A");
    if (!root) GTEST_SKIP() << "another user's file needs root to be made";
}

// A folder owned by another user is not read, even when others may not write it.
TEST(VirtualFolder, AnotherUsersFolderGivesNoDevices) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder to another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    TempDir dir;
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice("", "A"));
    ASSERT_EQ(::chown(dir.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    std::vector<VirtualDevice> devices;
    EXPECT_FALSE(ReadVirtualDevices(dir.path(), devices));
    // A link to a trusted folder is not followed either.
    TempDir links;
    TempDir own;
    WriteDeviceFile(own.path(), "card.device", TestCardDevice("", "A"));
    ASSERT_EQ(::symlink(own.path().c_str(), (links.path() + "/devices").c_str()), 0);
    EXPECT_FALSE(ReadVirtualDevices(links.path() + "/devices", devices));
    EXPECT_TRUE(ReadVirtualDevices(own.path(), devices));
}

// The lookup order is ZR5KA_DEVICE_DIR, taken as the whole path, then XDG_RUNTIME_DIR with
// /zr5ka/devices added, then a folder in /tmp carrying the effective user id. Both variables are
// left unset for the tests that follow in this process.
TEST(VirtualFolder, FolderComesFromTheEnvironment) {
    ::setenv("ZR5KA_DEVICE_DIR", "/x/devices", 1);
    EXPECT_EQ(VirtualDeviceFolder(), "/x/devices");
    ::unsetenv("ZR5KA_DEVICE_DIR");
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(VirtualDeviceFolder(), "/run/user/1000/zr5ka/devices");
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(VirtualDeviceFolder(), "/tmp/zr5ka-" + std::to_string(::geteuid()) + "/devices");

    TempDir dir;
    const std::string nested = dir.path() + "/a/b/devices";
    // The parents a and b do not exist yet and are created too. Mode 0700 matters because
    // ReadVirtualDevices refuses a folder that others may write.
    ASSERT_TRUE(EnsureVirtualDeviceFolder(nested));
    struct stat st;
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(EnsureVirtualDeviceFolder("relative/devices"));
}

TEST(Enumeration, RealDevicesFirstThenVirtualOnes) {
    TempDir dir;
    WriteDeviceFile(dir.path(), "card.device", TestCardDevice("", "V"));
    RecordedUdevSource udev;
    UdevDevice dev;
    dev.syspath = "/sys/devices/usb1/1-1";
    dev.subsystem = "usb";
    dev.devtype = "usb_device";
    // The kernel writes vendor, product and release in hexadecimal without leading zeros, so 5c6
    // means 05C6.
    dev.properties["PRODUCT"] = "5c6/3100/0";
    dev.properties["TYPE"] = "2/0/0";
    udev.Add(dev);
    UdevDevice tty;
    // The path lies below that of the USB device above, which is what ties the port to it.
    tty.syspath = "/sys/devices/usb1/1-1/1-1:1.0/tty/ttyACM0";
    tty.subsystem = "tty";
    tty.devnode = "/dev/ttyACM0";
    udev.Add(tty);

    std::vector<DeviceInfo> out;
    ASSERT_TRUE(EnumerateModemPortsFrom(&udev, dir.path(), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].portName, "/dev/ttyACM0");
    EXPECT_EQ(out[1].instanceId, "USB\\VID_1209&PID_0007&MI_00\\SIM&V");
    // The vector is reused: it held two ports and now holds one controller, so each call replaces
    // the old content. The recorded source has no controller, so this one comes from the device
    // file.
    ASSERT_TRUE(EnumerateUsbHostControllersFrom(&udev, dir.path(), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].hardwareIds.back(), "PCI\\VEN_1033&DEV_0035&SUBSYS_00071209");

    udev.SetListFails(true);  // the virtual folder alone still gives a list
    ASSERT_TRUE(EnumerateModemPortsFrom(&udev, dir.path(), out));
    EXPECT_EQ(out.size(), 1u);
    // The call fails only when neither source can give a list, whether udev fails or, as in the
    // next call, is not there at all.
    EXPECT_FALSE(EnumerateModemPortsFrom(&udev, dir.path() + "/missing", out));
    EXPECT_FALSE(EnumerateModemPortsFrom(nullptr, dir.path() + "/missing", out));
    EXPECT_TRUE(out.empty());
}

// A stand-in for the announcing program's eject socket: answers one request with a fixed line.
class EjectAnswerer {
public:
    // Binds and listens before the thread starts, so a client may connect as soon as the
    // constructor has returned; the connection waits in the backlog until it is accepted. The
    // copied path stops one byte short of the zeroed buffer, which keeps its terminating zero.
    EjectAnswerer(const std::string& path, std::string answer) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(fd_, 4) != 0)
            throw std::runtime_error("socket");
        thread_ = std::thread([this, answer] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[64];
            ssize_t n = ::read(c, buf, sizeof buf);
            request_ = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
            // An empty answer closes the connection without a reply. The odd cast only silences
            // the warning about an unused result.
            if (!answer.empty()) (void)!::write(c, answer.data(), answer.size());
            ::close(c);
        });
    }
    // The thread is joined before the descriptor is closed, so accept never works on a closed or
    // reused number.
    ~EjectAnswerer() {
        ::shutdown(fd_, SHUT_RDWR);  // wakes the accept when no request came
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    // Waits for the thread, which makes reading request_ possible without a lock. Call it after
    // the request has been sent, as it blocks until a client has come. A second call just returns
    // the stored text.
    std::string Request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    std::string path_;
    int fd_ = -1;
    std::thread thread_;
    std::string request_;
};

TEST(VirtualEject, RequestGoesToTheAnnouncingProgram) {
    TempDir dir;
    struct Case {
        const char* answer;
        CmResult result;
        const char* veto;
    } cases[] = {
        {"OK\n", CmResult::Success, ""},
        {"OK ejected\r\n", CmResult::Success, ""},
        {"ok\n", CmResult::Failure, ""},
        {"VETO pppd\n", CmResult::RemoveVetoed, "pppd"},
        {"ERROR busy\n", CmResult::Failure, ""},
        {"", CmResult::Failure, ""},  // closed without an answer
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string sock = dir.path() + "/s" + std::to_string(n++);
        VirtualDevice device = TestCardDevice("", "E");
        device.modem.ejectChannel = sock;
        WriteDeviceFile(dir.path(), "card.device", device);
        std::vector<VirtualDevice> read;
        ASSERT_TRUE(ReadVirtualDevices(dir.path(), read));
        ASSERT_EQ(read.size(), 1u);
        const DeviceInfo& hc = read[0].controller;
        const NodeStatus node = GetDevNodeStatus(hc);
        ASSERT_EQ(node.result, CmResult::Success);
        EXPECT_EQ(node.status & (kDnDisableable | kDnRemovable), kDnDisableable | kDnRemovable);

        EjectAnswerer answerer(sock, c.answer);
        const EjectAnswer answer = RequestDeviceEject(hc);
        EXPECT_EQ(answer.result, c.result) << c.answer;
        EXPECT_EQ(answer.vetoName, c.veto);
        EXPECT_EQ(answerer.Request(), "eject\n");
    }
    // Nobody listening: refused, no hang.
    VirtualDevice device = TestCardDevice("", "F");
    device.modem.ejectChannel = dir.path() + "/nobody";
    WriteDeviceFile(dir.path(), "card.device", device);
    std::vector<VirtualDevice> read;
    ASSERT_TRUE(ReadVirtualDevices(dir.path(), read));
    EXPECT_EQ(RequestDeviceEject(read[0].controller).result, CmResult::Failure);
    // The file gone: the node is gone.
    std::filesystem::remove(dir.path() + "/card.device");
    const NodeStatus gone = GetDevNodeStatus(read[0].controller);
    EXPECT_EQ(gone.result, CmResult::NoSuchDevnode);
    EXPECT_EQ(gone.status, 0u);
    EXPECT_EQ(RequestDeviceEject(read[0].controller).result, CmResult::NoSuchDevnode);
}

TEST(RealEject, WritesTheSysfsRemoveOfTheNode) {
    TempDir dir;  // stands for the node's sysfs folder
    DeviceInfo node;
    node.sysPath = dir.path();
    node.removable = node.disableable = true;
    EXPECT_EQ(RequestDeviceEject(node).result, CmResult::Failure);  // no remove attribute
    WriteText(dir.path() + "/remove", "");
    EXPECT_EQ(RequestDeviceEject(node).result, CmResult::Success);
    std::ifstream in(dir.path() + "/remove");
    std::string written;
    in >> written;
    EXPECT_EQ(written, "1");
    node.sysPath = dir.path() + "/gone";
    EXPECT_EQ(RequestDeviceEject(node).result, CmResult::NoSuchDevnode);
}

// Without the right to remove the node, the request is refused (as a user, not as root).
TEST(RealEject, RefusedWithoutTheRight) {
    TempDir dir;
    DeviceInfo node;
    node.sysPath = dir.path();
    WriteText(dir.path() + "/remove", "");
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    // As in sysfs only the owner (root) may write; a test run by a user takes writing from itself.
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod((dir.path() + "/remove").c_str(), root ? 0200 : 0400), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && ::setuid(65534) != 0) ::_exit(100);
        ::_exit(static_cast<int>(RequestDeviceEject(node).result));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(CmResult::AccessDenied));
}
