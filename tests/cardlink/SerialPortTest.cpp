// The serial channel on a pseudo-terminal whose other side the test holds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "PtyPair.h"
#include "TempDir.h"
#include "cardlink/CSerialPort.h"
#include "cardlink/PortLock.h"
#include "platform/process/Pause.h"

using namespace cardlink;

namespace {

// Opening a port that is not there waits this long before its second try, not 5 s.
constexpr int kShortRetryMs = 50;

std::string Drain(CSerialPort& port) {
    std::string all, block;
    while (port.ReadString(block, CSerialPort::kMaxBlock) == SerialResult::Ok) all += block;
    return all;
}

// Works out the lock file Open is expected to use. The device path is resolved first, because the
// lock is named after the real device and not after a link to it: /dev/pts/7 gives LCK..7. Returns
// "" when the device does not exist.
std::string LockFileFor(const std::string& device) {
    char real[PATH_MAX];
    if (!realpath(device.c_str(), real)) return "";
    return std::string(kPortLockDir) + "/" + PortLockName(real);
}

TEST(SerialPort, ClosedPortResults) {
    CSerialPort port;
    std::uint8_t buf[CSerialPort::kMaxBlock];
    std::uint32_t count = 99;
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Write(3, "abc"), SerialResult::OpenFailed);
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), SerialResult::NotRunning);
    EXPECT_EQ(port.Close(), SerialResult::Ok);
    EXPECT_EQ(port.Close(), SerialResult::Ok);
    EXPECT_EQ(port.SetHardwareFlowControl(), SerialResult::Ok);
    EXPECT_EQ(port.SetReadInterval(1), SerialResult::SetupFailed);
}

TEST(SerialPort, WritesInOrderReadsBurstsAndNotifies) {
    PtyPair pty;
    CSerialPort port;
    ASSERT_EQ(port.Open(pty.path()), SerialResult::Ok);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath(), pty.path());
    EXPECT_EQ(port.SetHardwareFlowControl(),
              SerialResult::Ok);  // no modem lines on a pty: no failure

    std::uint8_t buf[CSerialPort::kMaxBlock];
    std::uint32_t count = 99;
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), SerialResult::QueueEmpty);
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(port.Write(0, ""), SerialResult::Ok);
    EXPECT_EQ(port.WriteString("AT"), SerialResult::Ok);
    EXPECT_EQ(port.WriteString("I0"), SerialResult::Ok);
    EXPECT_EQ(port.Write(1, "\r"), SerialResult::Ok);
    EXPECT_EQ(pty.Receive(5), "ATI0\r");

    pty.Send("\r\nOK\r\n");
    ASSERT_TRUE(port.WaitForData(10000));
    std::string got = Drain(port);
    for (int i = 0; i < 100 && got.size() < 6; ++i)
        if (port.WaitForData(100)) got += Drain(port);
    EXPECT_EQ(got, "\r\nOK\r\n");
    EXPECT_FALSE(port.WaitForData(0));  // one signal for what was handed over, then none
    pty.Send(std::string("A\0B", 3));
    ASSERT_TRUE(port.WaitForData(10000));
    std::string bytes;
    EXPECT_EQ(port.TakeReceived(bytes), SerialResult::Ok);
    for (int i = 0; i < 100 && bytes.size() < 3; ++i)
        if (port.WaitForData(100)) (void)port.TakeReceived(bytes);  // checked below
    EXPECT_EQ(bytes, std::string("A\0B", 3));  // bytes as they came, NUL included
    EXPECT_EQ(port.TakeReceived(bytes), SerialResult::QueueEmpty);
    EXPECT_EQ(port.Close(), SerialResult::Ok);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), SerialResult::NotRunning);
    EXPECT_EQ(port.TakeReceived(bytes), SerialResult::NotRunning);
}

TEST(SerialPort, ReadStringStopsAtNul) {
    PtyPair pty;
    CSerialPort port;
    ASSERT_EQ(port.Open(pty.path()), SerialResult::Ok);
    pty.Send(std::string("ab\0cd", 5));
    ASSERT_TRUE(port.WaitForData(10000));
    std::string text;
    ASSERT_EQ(port.ReadString(text, CSerialPort::kMaxBlock), SerialResult::Ok);
    EXPECT_EQ(text, "ab");
}

TEST(SerialPort, HangUpEndsTheWorkerAndCloseStillWorks) {
    PtyPair pty;
    CSerialPort port;
    ASSERT_EQ(port.Open(pty.path()), SerialResult::Ok);
    pty.DropOwnSlave();
    pty.CloseMaster();  // the card is pulled
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(port.Write(2, "AT"), SerialResult::Ok);  // queued; nobody writes it any more
    std::uint8_t buf[CSerialPort::kMaxBlock];
    std::uint32_t count = 0;
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), SerialResult::QueueEmpty);
    (void)port.Close();  // IsOpen is what is checked
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, HoldsTheUucpLockWhileOpen) {
    PtyPair pty;
    const std::string lock = LockFileFor(pty.path());
    CSerialPort port;
    ASSERT_EQ(port.Open(pty.path()), SerialResult::Ok);
    std::ifstream in(lock);
    int pid = 0;
    in >> pid;
    EXPECT_EQ(pid, getpid());
    EXPECT_EQ(port.Close(), SerialResult::Ok);
    EXPECT_NE(access(lock.c_str(), F_OK), 0);
}

TEST(SerialPort, LockedPortDoesNotOpenStaleLockIsTakenOver) {
    PtyPair pty;
    const std::string lock = LockFileFor(pty.path());
    CSerialPort first;
    ASSERT_EQ(first.Open(pty.path()), SerialResult::Ok);
    CSerialPort second;
    second.SetOpenRetryDelay(kShortRetryMs);
    EXPECT_EQ(second.Open(pty.path()), SerialResult::OpenFailed);  // after its retry
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(first.Close(), SerialResult::Ok);

    {
        std::ofstream(lock) << "  99999999\n";  // no such process
    }
    EXPECT_EQ(second.Open(pty.path()), SerialResult::Ok);
    EXPECT_EQ(second.Close(), SerialResult::Ok);
}

TEST(SerialPort, MissingDeviceFailsWithOne) {
    CSerialPort port;
    port.SetOpenRetryDelay(kShortRetryMs);
    EXPECT_EQ(port.Open("/nonexistent/ttyUSB7"), SerialResult::OpenFailed);
    EXPECT_FALSE(port.IsOpen());
}

// The pause before the second try is the calling thread's own (the windows keep their events
// going in it); the port does not sleep by itself.
TEST(SerialPort, TheRetryWaitsThroughTheThreadsPause) {
    std::vector<std::chrono::milliseconds> asked;
    platform::PauseInstaller pause([&](std::chrono::milliseconds d) { asked.push_back(d); });
    CSerialPort port;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.Open("/nonexistent/ttyUSB7"), SerialResult::OpenFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(asked, std::vector<std::chrono::milliseconds>{
                         std::chrono::milliseconds(CSerialPort::kOpenRetryDelayMs)});
}

TEST(SerialPort, NotATerminalFailsWithTwo) {
    CSerialPort port;
    port.SetOpenRetryDelay(kShortRetryMs);
    EXPECT_EQ(port.Open("/dev/null"), SerialResult::SetupFailed);
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, PortThatAppearsBeforeTheRetryOpens) {
    PtyPair pty;
    TempDir dir;
    const std::string link = dir.path() + "/card";
    CSerialPort port;
    port.SetOpenRetryDelay(1000);
    // The card's port comes a moment after the first try, as a card being plugged in does.
    std::thread plug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(symlink(pty.path().c_str(), link.c_str()), 0);
    });
    EXPECT_EQ(port.Open(link), SerialResult::Ok);
    plug.join();
    EXPECT_TRUE(port.IsOpen());
}

TEST(SerialPort, CloseWhileAWriteIsStuckEndsTheWorker) {
    PtyPair pty;  // the other side never reads: the port's output fills up
    CSerialPort port;
    ASSERT_EQ(port.Open(pty.path()), SerialResult::Ok);
    const std::string block(CSerialPort::kMaxBlock, 'x');
    for (int i = 0; i < 64; ++i) EXPECT_EQ(port.WriteString(block), SerialResult::Ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(port.Close(),
              SerialResult::Ok);  // returns: the stop reaches the worker's stalled write
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Open(pty.path()), SerialResult::Ok);  // and the object opens again
    EXPECT_EQ(port.Close(), SerialResult::Ok);
}

}  // namespace
