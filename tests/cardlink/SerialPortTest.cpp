// The serial channel on a pseudo-terminal whose other side the test holds.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <string>
#include <unistd.h>

#include "PtyPair.h"
#include "cardlink/CSerialPort.h"
#include "cardlink/PortLock.h"
#include "platform/Event.h"

using namespace cardlink;

namespace {

// Counts notifications and signals an event on every delivery.
class CountingPort : public CSerialPort {
public:
    // The worker calls the overrides: it must be gone before this object's members are.
    ~CountingPort() override { Close(); }
    void OnReceive(std::uint32_t count) override {
        received += count;
        data.Set();
        CSerialPort::OnReceive(count);
    }
    void OnTransmitComplete() override {
        ++transmitted;
        sent.Set();
    }
    std::atomic<std::uint32_t> received{0};
    std::atomic<int> transmitted{0};
    platform::Event data;
    platform::Event sent;
};

std::string Drain(CSerialPort& port) {
    std::string all, block;
    while (port.ReadString(block, CSerialPort::kMaxBlock) == kSerialOk) all += block;
    return all;
}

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
    EXPECT_EQ(port.Write(3, "abc"), kSerialOpenFailed);
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), kSerialNotRunning);
    EXPECT_EQ(port.Close(), kSerialOk);
    EXPECT_EQ(port.Close(), kSerialOk);
    EXPECT_EQ(port.SetHardwareFlowControl(), kSerialOk);
    EXPECT_EQ(port.SetTimeouts(CommTimeouts{}), kSerialSetupFailed);
}

TEST(SerialPort, WritesInOrderReadsBurstsAndNotifies) {
    PtyPair pty;
    CountingPort port;
    ASSERT_EQ(port.Open(pty.path()), kSerialOk);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.DevicePath(), pty.path());
    EXPECT_EQ(port.SetHardwareFlowControl(), kSerialOk);  // no modem lines on a pty: no failure

    std::uint8_t buf[CSerialPort::kMaxBlock];
    std::uint32_t count = 99;
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), kSerialQueueEmpty);
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(port.Write(0, ""), kSerialOk);
    EXPECT_EQ(port.WriteString("AT"), kSerialOk);
    EXPECT_EQ(port.WriteString("I0"), kSerialOk);
    EXPECT_EQ(port.Write(1, "\r"), kSerialOk);
    EXPECT_EQ(pty.Receive(5), "ATI0\r");
    for (int i = 0; i < 100 && port.transmitted == 0; ++i) port.sent.Wait(100);
    EXPECT_GE(port.transmitted.load(), 1);

    pty.Send("\r\nOK\r\n");
    ASSERT_TRUE(port.data.Wait(10000));
    std::string got = Drain(port);
    for (int i = 0; i < 100 && got.size() < 6; ++i)
        if (port.data.Wait(100)) got += Drain(port);
    EXPECT_EQ(got, "\r\nOK\r\n");
    EXPECT_EQ(port.received.load(), 6u);
    EXPECT_EQ(port.Close(), kSerialOk);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), kSerialNotRunning);
}

TEST(SerialPort, ReadStringStopsAtNul) {
    PtyPair pty;
    CountingPort port;
    ASSERT_EQ(port.Open(pty.path()), kSerialOk);
    pty.Send(std::string("ab\0cd", 5));
    ASSERT_TRUE(port.data.Wait(10000));
    std::string text;
    ASSERT_EQ(port.ReadString(text, CSerialPort::kMaxBlock), kSerialOk);
    EXPECT_EQ(text, "ab");
}

TEST(SerialPort, HangUpEndsTheWorkerAndCloseStillWorks) {
    PtyPair pty;
    CountingPort port;
    ASSERT_EQ(port.Open(pty.path()), kSerialOk);
    pty.DropOwnSlave();
    pty.CloseMaster();  // the card is pulled
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(port.Write(2, "AT"), kSerialOk);  // queued; nobody writes it any more
    std::uint8_t buf[CSerialPort::kMaxBlock];
    std::uint32_t count = 0;
    EXPECT_EQ(port.ReadChunk(sizeof buf, count, buf), kSerialQueueEmpty);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, HoldsTheUucpLockWhileOpen) {
    PtyPair pty;
    const std::string lock = LockFileFor(pty.path());
    CSerialPort port;
    ASSERT_EQ(port.Open(pty.path()), kSerialOk);
    std::ifstream in(lock);
    int pid = 0;
    in >> pid;
    EXPECT_EQ(pid, getpid());
    EXPECT_EQ(port.Close(), kSerialOk);
    EXPECT_NE(access(lock.c_str(), F_OK), 0);
}

TEST(SerialPort, LockedPortDoesNotOpenStaleLockIsTakenOver) {
    PtyPair pty;
    const std::string lock = LockFileFor(pty.path());
    CSerialPort first;
    ASSERT_EQ(first.Open(pty.path()), kSerialOk);
    CSerialPort second;
    EXPECT_EQ(second.Open(pty.path()), kSerialOpenFailed);  // after its retry
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(first.Close(), kSerialOk);

    {
        std::ofstream(lock) << "  99999999\n";  // no such process
    }
    EXPECT_EQ(second.Open(pty.path()), kSerialOk);
    EXPECT_EQ(second.Close(), kSerialOk);
}

TEST(SerialPort, MissingDeviceFailsWithOne) {
    CSerialPort port;
    EXPECT_EQ(port.Open("/nonexistent/ttyUSB7"), kSerialOpenFailed);
    EXPECT_FALSE(port.IsOpen());
}

TEST(SerialPort, NotATerminalFailsWithTwo) {
    CSerialPort port;
    EXPECT_EQ(port.Open("/dev/null"), kSerialSetupFailed);
    EXPECT_FALSE(port.IsOpen());
}

}  // namespace
