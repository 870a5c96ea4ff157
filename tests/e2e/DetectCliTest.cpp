// zr5ka-cli find-port, eject and watch over a virtual device folder that the test fills itself.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>
#include <thread>

#include "ChildProcess.h"
#include "TempDir.h"
#include "platform/DeviceTestFiles.h"

namespace {

const std::string kCli = std::string(ZR5KA_BINARY_DIR) + "/zr5ka-cli";

// No card program takes part: the tests write and delete the device files themselves, so what
// zr5ka-cli reports follows from files whose contents the test knows exactly.
class DetectCli : public ::testing::Test {
protected:
    std::vector<std::string> Env() const {
        return {"ZR5KA_DEVICE_DIR=" + devices_.path(), "ZR5KA_COMMON_APPDATA=" + data_.path()};
    }
    std::string Run(std::vector<std::string> args, int* status = nullptr) {
        args.insert(args.begin(), kCli);
        return RunToEnd(args, Env(), status);
    }
    const std::string& Folder() const { return devices_.path(); }

    TempDir devices_, data_;
};

// A module that counts as the card only with --pelican. Its instance id is fixed, so the path that
// watch prints can be compared with a literal.
platform::VirtualDevice Qualcomm3197(const std::string& port) {
    platform::VirtualDevice d;
    d.modem.instanceId = "USB\\VID_05C6&PID_3197&MI_00\\SIM&Q";
    d.modem.hardwareIds = {"USB\\Vid_05c6&Pid_3197&Rev_0000&MI_00", "USB\\Vid_05c6&Pid_3197&MI_00"};
    d.modem.portName = port;
    d.modem.modemName = "Qualcomm USB Modem 3197";
    return d;
}

}  // namespace

TEST_F(DetectCli, FindPortFindsTheAnnouncedCard) {
    int status;
    EXPECT_EQ(Run({"find-port"}, &status), "port=\nresult=10\n");
    // The exit status goes with the result: 1 when no port is found, 0 when one is, and 2 for an
    // option the program does not know.
    EXPECT_EQ(status, 1);
    TestPty pty;
    WriteDeviceFile(Folder(), "card.device", TestCardDevice(pty.path(), "F"));
    EXPECT_EQ(Run({"find-port"}, &status), "port=" + pty.path() + "\nresult=11\n");
    EXPECT_EQ(status, 0);
    Run({"find-port", "--bogus"}, &status);
    EXPECT_EQ(status, 2);
}

TEST_F(DetectCli, QualcommModuleOnlyWithPelican) {
    TestPty pty;
    WriteDeviceFile(Folder(), "module.device", Qualcomm3197(pty.path()));
    EXPECT_EQ(Run({"find-port"}), "port=\nresult=10\n");
    EXPECT_EQ(Run({"find-port", "--pelican"}), "port=" + pty.path() + "\nresult=11\n");
}

TEST_F(DetectCli, EjectAsksTheAnnouncingProgram) {
    int status;
    EXPECT_EQ(Run({"eject"}, &status), "result=0\n");
    EXPECT_EQ(status, 1);

    // A stand-in for the announcing program: removes its file, then answers.
    const std::string sock = Folder() + "/card.ctl";
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // copy adds no terminator, so the last byte is left out and stays zero from the initialisation
    // above, which keeps the path terminated.
    sock.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The socket listens before the thread and the eject start, so a connection made before accept
    // is reached waits in the queue and is not refused.
    ASSERT_EQ(::listen(listener, 2), 0);
    auto device = TestCardDevice("", "E");
    // The device file names the socket, and this is how eject learns where to send its request.
    device.modem.ejectChannel = sock;
    WriteDeviceFile(Folder(), "card.device", device);
    std::thread program([&] {
        int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) return;
        char buf[32];
        (void)!::read(c, buf, sizeof buf);
        // Removed before the answer goes out, so that whoever reads the OK already finds the card
        // gone.
        std::filesystem::remove(Folder() + "/card.device");
        (void)!::write(c, "OK\n", 3);
        ::close(c);
    });
    EXPECT_EQ(Run({"eject"}, &status), "result=1\n");
    EXPECT_EQ(status, 0);
    // The thread serves a single connection and then ends; joining it first makes sure it is
    // finished with the listener and the device file before either is touched again.
    program.join();
    ::close(listener);
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/card.device"));
    EXPECT_EQ(Run({"find-port"}), "port=\nresult=10\n");

    // Announced as not removable: no request at all.
    device.modem.removable = false;
    // Has to be written again, because the thread above deleted it when it answered the eject.
    WriteDeviceFile(Folder(), "card.device", device);
    EXPECT_EQ(Run({"eject"}), "result=0\n");
}

TEST_F(DetectCli, WatchShowsArrivalAndRemoval) {
    ChildProcess watch({kCli, "watch", "--events", "4"}, Env());
    ASSERT_TRUE(watch.Started());
    auto first = watch.ReadLine();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rfind("watching=1", 0), 0u) << *first;

    TestPty pty;
    WriteDeviceFile(Folder(), "card.device", TestCardDevice(pty.path(), "W"));
    // The last argument of TestCardDevice ends up as the tail of the instance id, here "SIM&W".
    // Each event is awaited before the next change to the folder, so a file cannot come and go
    // unnoticed between two looks.
    EXPECT_EQ(watch.ReadLine(), "event=arrival path=USB\\VID_1209&PID_0007&MI_00\\SIM&W card=1");
    std::filesystem::remove(Folder() + "/card.device");
    // The file is already gone when this line is printed, so the path and the card value have to
    // come from what the watcher remembered of it.
    EXPECT_EQ(watch.ReadLine(), "event=removal path=USB\\VID_1209&PID_0007&MI_00\\SIM&W card=1");
    WriteDeviceFile(Folder(), "module.device", Qualcomm3197(pty.path()));
    // The watcher reports devices other than the card too, and marks them card=0.
    EXPECT_EQ(watch.ReadLine(), "event=arrival path=USB\\VID_05C6&PID_3197&MI_00\\SIM&Q card=0");
    std::filesystem::remove(Folder() + "/module.device");
    EXPECT_EQ(watch.ReadLine(), "event=removal path=USB\\VID_05C6&PID_3197&MI_00\\SIM&Q card=0");
    EXPECT_EQ(watch.Wait(), 0);
}

TEST_F(DetectCli, WatchWithPelicanAndInterrupt) {
    ChildProcess watch({kCli, "watch", "--pelican"}, Env());
    ASSERT_TRUE(watch.ReadLine());
    TestPty pty;
    WriteDeviceFile(Folder(), "module.device", Qualcomm3197(pty.path()));
    // The same module that gives card=0 in the test above: the switch changes how it is classed,
    // not whether it is reported.
    EXPECT_EQ(watch.ReadLine(), "event=arrival path=USB\\VID_05C6&PID_3197&MI_00\\SIM&Q card=1");
    // Without --events the watch has no end of its own. The 0 below shows that the interrupt is
    // handled, since Wait gives -1 for a program the signal killed.
    watch.Signal(SIGINT);
    EXPECT_EQ(watch.Wait(), 0);
}

TEST_F(DetectCli, DevicesListsWhatDiscoverySees) {
    TestPty pty;
    WriteDeviceFile(Folder(), "card.device", TestCardDevice(pty.path(), "D"));
    int status;
    const std::string out = Run({"devices"}, &status);
    EXPECT_EQ(status, 0) << out;
    const std::string suffix = ".instance=USB\\VID_1209&PID_0007&MI_00\\SIM&D\n";
    // Only the end of each key is matched, because the part before it may depend on what else is
    // attached to the machine. The closing newline keeps a longer value from matching.
    EXPECT_NE(out.find(suffix), std::string::npos) << out;
    EXPECT_NE(out.find(".port=" + pty.path() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find(".name=VOLANTE ZR5KA Modem\n"), std::string::npos) << out;
    // The subsystem id holds the same numbers as the USB id, product first: PID 0007 and VID 1209
    // give 00071209.
    EXPECT_NE(out.find(".id1=PCI\\VEN_1033&DEV_0035&SUBSYS_00071209\n"), std::string::npos) << out;
}
